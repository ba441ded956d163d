// The Sunday slot: its colour badges, its texts from the calendar, the year list, and when
// it is shown at all.
#include "HeaderWorld.h"
#include "app/ui/shell/header/LiturgicalColorBadge.h"
#include "app/ui/shell/header/ScrivelCalendarHeaderLayout.h"
#include "app/ui/shell/header/ScrivelUpcomingSundayHeader.h"
#include "app/ui/shell/HeaderIdentity.h"
#include "app/ui/shell/HeaderNavigation.h"
#include "suite-ui/VantorAppHeaderLayout.h"
#include "AssistiveText.h"
#include "../../EventWaits.h"
#include "app/ui/components/QMAccessibleActions.h"
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace qm;
using namespace qm::test;

TEST(UpcomingSunday, ColourBadges) {
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    struct Row {
        CCLiturgicalColor color;
        const char* text;
        QColor fill;
        QColor textColor;  // invalid: the primary text colour
        bool outlinedInHeader;
    };
    const std::vector<Row> rows{
        {CCLiturgicalColor::white, "흰색", QColor(255, 255, 255), QColor(0, 0, 0), true},
        {CCLiturgicalColor::green, "녹색", QColor(0x34, 0xC7, 0x59, 191), {}, false},
        {CCLiturgicalColor::purple, "보라색", QColor(0xAF, 0x52, 0xDE, 191), {}, false},
        {CCLiturgicalColor::red, "적색", QColor(0xFF, 0x3B, 0x30, 191), {}, false},
        {CCLiturgicalColor::black, "검정색", QColor(0, 0, 0, 204), QColor(255, 255, 255), false},
        {CCLiturgicalColor::notProvided, "미제공", QColor(0, 0, 0, 31), {}, false},
    };
    // The palette is passed in, so the expected values do not depend on the desktop's theme. One
    // palette with black window text serves every row.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const LiturgicalColorStyle style = liturgicalColorStyle(r.color, palette);
        EXPECT_EQ(style.text, QString::fromUtf8(r.text));
        // rgba() packs each channel, alpha included, into 8 bits. QColor's own == compares 16-bit
        // channels, so a fill made with an alpha of 0.75 would differ from one made with 191
        // although both draw alike.
        EXPECT_EQ(style.fill.rgba(), r.fill.rgba());
        // Two invalid QColors compare equal, so a row with {} passes only if the style leaves its
        // text colour unset. White and black must name theirs, since an unset colour is not equal
        // to a valid black.
        EXPECT_EQ(style.textColor, r.textColor);
        EXPECT_EQ(LiturgicalColorBadge(r.color, LiturgicalColorBadge::Place::header).outlined(), r.outlinedInHeader);
        EXPECT_FALSE(LiturgicalColorBadge(r.color, LiturgicalColorBadge::Place::list).outlined());
    }
}

TEST(UpcomingSunday, YearTitleInPlainDigits) {
    EXPECT_EQ(ScrivelUpcomingSundayHeader::yearTitle(2026), u(u8"2026년 교회력"));
    // A number formatted with group separators would give "12,026"; some locales leave four digits
    // ungrouped, so the five-digit year is the stricter case.
    EXPECT_EQ(ScrivelUpcomingSundayHeader::yearTitle(12026), u(u8"12026년 교회력"));
}

namespace {

// The world is held by reference and the layout is built from its context and calendar, so the
// world must outlive the Band. The tests declare the world first, and it is therefore destroyed
// last.
struct Band {
    HeaderWorld& w;
    QWidget host;
    ScrivelCalendarHeaderLayout* band;
    explicit Band(HeaderWorld& world) : w(world) {
        band = new ScrivelCalendarHeaderLayout(w.headerContext(), *w.calendar, new HeaderIdentity, new HeaderNavigation, &host);
    }
    QStringList texts() const {
        QStringList out;
        for (auto* l : band->sunday()->findChildren<QLabel*>())
            if (!l->text().isEmpty()) out << l->text();
        return out;
    }
};

}  // namespace

TEST(UpcomingSunday, FollowsTheCalendar) {
    HeaderWorld w;
    Band b(w);
    // No snapshot yet: the waiting texts, no badge, the current year's Sundays.
    EXPECT_FALSE(b.band->sunday()->isHidden());
    EXPECT_EQ(b.band->sunday()->content().title, u(u8"주일 정보를 준비하고 있습니다"));
    EXPECT_EQ(b.band->sunday()->content().detail, u(u8"오프라인 교회력을 확인하고 있습니다."));
    EXPECT_FALSE(b.band->sunday()->findChild<LiturgicalColorBadge*>());
    EXPECT_FALSE(b.band->sunday()->content().upcomingSunday);
    // With no snapshot the year comes from the world's clock in local time, so the expectation
    // converts the same way; around New Year the UTC year can be another one.
    EXPECT_EQ(b.band->sunday()->content().year, w.clock.now().toLocalTime().date().year());

    // 1 April 2026 is a Wednesday, so the coming Sunday is four days later, on 5 April.
    w.calendar->refresh(seoul(2026, 4, 1), BibleTranslation::revisedKoreanClassic);
    const auto& c = b.band->sunday()->content();
    EXPECT_EQ(c.title, QStringLiteral("2026.04.05"));
    EXPECT_EQ(c.detail, u(u8"부활주일 · 고난주간"));
    EXPECT_EQ(c.color, CCLiturgicalColor::white);
    EXPECT_EQ(c.year, 2026);
    EXPECT_EQ(c.upcomingSunday, CCLocalDate(2026, 4, 5));
    // The Sundays of 2026 run from 4 January to 27 December: 51 steps of seven days, so 52
    // entries.
    EXPECT_EQ(c.summaries.size(), 52);
    auto* badge = b.band->sunday()->findChild<LiturgicalColorBadge*>();
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->outlined());
    // The name joins a fixed lead, the title, the detail and the colour's word, so a change to one
    // of these texts must show up here too.
    EXPECT_EQ(b.band->sunday()->accessibleName(), u(u8"다가오는 주일 2026.04.05, 부활주일 · 고난주간, 흰색"));

    // Switched off: no Sunday slot at all, so the top row is the identity alone.
    w.startWith([](auto& p) { p.isEnabled = false; });
    // The host is never shown in this test, so isVisible() would be false in either state.
    // isHidden() tells whether the slot itself was hidden.
    EXPECT_TRUE(b.band->sunday()->isHidden());
    const auto* layout = b.band->findChild<VantorAppHeaderLayout*>();
    ASSERT_TRUE(layout);
    const VantorHeaderGeometry g = layout->geometryFor(std::nullopt);
    // A hidden slot must also give up its room: the geometry is asked directly, and an empty frame
    // leaves no gap beside the identity.
    EXPECT_EQ(g.frames[VantorHeaderGeometry::upcomingSunday].size(), QSizeF(0, 0));
}

TEST(UpcomingSunday, YearListHighlightsAndCentresTheComingSunday) {
    HeaderWorld w;
    w.clock.current = seoul(2026, 8, 5);  // the slot refreshes at this moment when shown
    Band b(w);
    // The popover's visibility, the viewport height and the row positions are read below, so the
    // host gets a real size and is shown first.
    b.host.resize(1200, 200);
    b.host.show();
    b.band->sunday()->showYear();
    // Layout requests and posted events are delivered by the event loop; the scroll position is
    // read after a few passes, once they have been handled.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QFrame* popover = b.band->sunday()->yearPopover();
    ASSERT_TRUE(popover && popover->isVisible());
    EXPECT_EQ(popover->accessibleName(), u(u8"2026년 교회력"));
    auto* list = popover->findChild<QScrollArea*>(QStringLiteral("scrivel.header.upcomingSunday.list"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), QSize(430, 420));
    QWidget* current = popover->findChild<QWidget*>(QStringLiteral("scrivel.header.sunday.2026-08-09"));
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->accessibleName().endsWith(u(u8"다가오는 주일, 녹색"))) << current->accessibleName().toStdString();
    // In the middle of what is seen.
    const int middle = list->verticalScrollBar()->value() + list->viewport()->height() / 2;
    // The row's geometry is relative to its parent, the scrolled content, so the middle is the
    // scroll offset plus half the viewport: scrolled to 1000 with 400 visible, it is 1200. 9
    // August is the 32nd of 52 Sundays, far enough from both ends to be centred, and one row
    // height of difference is allowed.
    EXPECT_NEAR(current->geometry().center().y(), middle, current->height());
    // Only one row is marked.
    int marked = 0;
    // The object name's prefix picks out the rows among all the popover's widgets. The mark is
    // searched inside the name because the colour follows it.
    for (auto* row : popover->findChildren<QWidget*>())
        if (row->objectName().startsWith(QStringLiteral("scrivel.header.sunday.")) && row->accessibleName().contains(u(u8"다가오는 주일")))
            ++marked;
    EXPECT_EQ(marked, 1);
    // Activating again never closes it.
    b.band->sunday()->showYear();
    EXPECT_TRUE(b.band->sunday()->isShowingYear());
    popover->close();
}

// A coming Sunday outside the list marks no row and the list opens at its top.
TEST(UpcomingSunday, NoRowForASundayOutsideTheList) {
    ScrivelUpcomingSundayHeader header;
    ScrivelUpcomingSundayHeader::Content content;
    content.title = QStringLiteral("2027.01.03");
    content.detail = u(u8"해당 연도 교회력 준비 중 · 날짜별 절기명 없음");
    content.year = 2026;
    content.upcomingSunday = CCLocalDate(2027, 1, 3);
    // The content is set by hand, without a calendar, so the list can end on 27 December while the
    // coming Sunday lies one week later, in another year than the list's.
    content.summaries = {{CCLocalDate(2026, 12, 27), QString(), CCLiturgicalColor::white}};
    header.setContent(content);
    header.showYear();
    auto* row = header.yearPopover()->findChild<QWidget*>(QStringLiteral("scrivel.header.sunday.2026-12-27"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->accessibleName(), u(u8"2026.12.27, 주일, 흰색"));  // an empty season reads "주일"
    EXPECT_EQ(header.yearPopover()->findChild<QScrollArea*>()->verticalScrollBar()->value(), 0);
    header.yearPopover()->close();
}

// The block as a screen reader or switch access uses it: one button whose press opens the year
// list, which is listed among the application's windows while open; Escape closes it.
TEST(UpcomingSunday, PressingTheBlockOpensAListedYearListThatEscapeCloses) {
    HeaderWorld w;
    w.clock.current = seoul(2026, 8, 5);
    Band b(w);
    b.host.resize(1200, 200);
    b.host.show();
    // Qt's own application interface leaves popup windows out of its children. This call comes
    // before the list opens, and the search through the children below relies on it.
    QMDesign::publishOpenPopups();
    ScrivelUpcomingSundayHeader* sunday = b.band->sunday();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(sunday);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    // The labels and the badge inside the block are not offered as separate children; what they
    // say has to be in the button's name.
    EXPECT_EQ(iface->childCount(), 0);
    EXPECT_TRUE(iface->text(QAccessible::Name).startsWith(u(u8"다가오는 주일 "))) << iface->text(QAccessible::Name).toStdString();
    ASSERT_TRUE(runAccessibleAction(sunday, QAccessibleActionInterface::pressAction()));
    // Waiting lets the test pass whether the press acts at once or on a later turn of the event
    // loop.
    ASSERT_TRUE(waitUntil([&] { return sunday->isShowingYear(); }));
    QFrame* popover = sunday->yearPopover();
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    int listedAt = -1;
    for (int i = 0; i < app->childCount(); ++i)
        if (QAccessibleInterface* c = app->child(i); c && c->object() == popover) listedAt = i;
    ASSERT_GE(listedAt, 0);
    // child() and indexOfChild() must agree, or a client that walks up from the popover and back
    // down would land on another window.
    EXPECT_EQ(app->indexOfChild(QAccessible::queryAccessibleInterface(popover)), listedAt);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(popover)->text(QAccessible::Name), u(u8"2026년 교회력"));
    auto* list = popover->findChild<QScrollArea*>(QStringLiteral("scrivel.header.upcomingSunday.list"));
    ASSERT_TRUE(list);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the list inside the popover, not to the popover itself, so Escape has to
    // work from the content as well.
    QApplication::sendEvent(list, &escape);
    EXPECT_FALSE(sunday->isShowingYear());
    // Closing must also take the popover out of the application's children, not just hide it.
    for (int i = 0; i < app->childCount(); ++i) EXPECT_NE(app->child(i)->object(), popover);
}
