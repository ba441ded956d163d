// The shared design components.
#include "app/ui/components/QMAccessibleActions.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMEmptyState.h"
#include "app/ui/components/QMReadingOrder.h"
#include "app/ui/components/QMSearchField.h"
#include "app/ui/components/QMSettingsCard.h"
#include "../EventWaits.h"
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace qm {
namespace {

// Every drawn pixel of a symbol is the colour asked for; only its coverage varies.
void expectTintedShape(const QPixmap& pm, QRgb colour) {
    const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 255) continue;
            ++covered;
            EXPECT_EQ(p, colour) << x << "," << y;
        }
    EXPECT_GT(covered, 0);
}

// The offscreen platform knows no icon folders; the desktop's theme provides these.
class DesignSymbols : public ::testing::Test {
protected:
    void SetUp() override {
        m_paths = QIcon::themeSearchPaths();
        QIcon::setThemeSearchPaths(m_paths + QStringList{QStringLiteral("/usr/share/icons")});
    }
    void TearDown() override { QIcon::setThemeSearchPaths(m_paths); }

private:
    QStringList m_paths;
};

// Symbols are drawn for the size asked for (also sizes no fixed set would hold) and for
// the screen's pixel ratio, in the colour given.
TEST_F(DesignSymbols, DrawnAtTheRequestedSizeAndRatioInTheirColour) {
    const QIcon icon = QMDesign::symbol(QStringLiteral("gearshape"), QColor(0xD0, 0x10, 0x20));
    ASSERT_FALSE(icon.isNull());
    const struct {
        int points;
        qreal ratio;
        int pixels;
    } rows[] = {{16, 1.0, 16}, {18, 1.0, 18}, {13, 2.0, 26}, {40, 1.5, 60}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.points);
        const QPixmap pm = icon.pixmap(QSize(r.points, r.points), r.ratio);
        EXPECT_EQ(pm.size(), QSize(r.pixels, r.pixels));
        EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), r.ratio);
        expectTintedShape(pm, qRgb(0xD0, 0x10, 0x20));
    }
    EXPECT_TRUE(QMDesign::symbol(QStringLiteral("no.such.symbol"), Qt::red).isNull());
}

// One image per symbol, colour, size and mode, shared by every icon asking for it.
TEST_F(DesignSymbols, ImagesAreKeptPerNameColourSizeAndMode) {
    QPixmapCache::clear();
    const QColor blue(0x20, 0x40, 0xE0);
    const QPixmap first = QMDesign::symbol(QStringLiteral("lock"), blue).pixmap(QSize(20, 20), 1.0);
    const QPixmap again = QMDesign::symbol(QStringLiteral("lock"), blue).pixmap(QSize(20, 20), 1.0);
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    EXPECT_NE(QMDesign::symbol(QStringLiteral("lock"), Qt::black).pixmap(QSize(20, 20), 1.0).cacheKey(), first.cacheKey());
    EXPECT_NE(QMDesign::symbol(QStringLiteral("lock"), blue).pixmap(QSize(24, 24), 1.0).cacheKey(), first.cacheKey());
    EXPECT_NE(QMDesign::symbol(QStringLiteral("book"), blue).pixmap(QSize(20, 20), 1.0).cacheKey(), first.cacheKey());

    // The disabled image is the style's rendering of the tinted one, as for any icon.
    const QPixmap disabled = QMDesign::symbol(QStringLiteral("lock"), blue).pixmap(QSize(20, 20), 1.0, QIcon::Disabled);
    QStyleOption option;
    option.palette = QGuiApplication::palette();
    const QImage expected =
        QApplication::style()->generatedIconPixmap(QIcon::Disabled, first, &option).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(disabled.toImage().convertToFormat(QImage::Format_ARGB32), expected);
    EXPECT_NE(expected, first.toImage().convertToFormat(QImage::Format_ARGB32));
}

// A symbol label draws when it is shown, at its size for the screen's pixel ratio.
TEST_F(DesignSymbols, LabelDrawsItsSymbolWhenShown) {
    QWidget window;
    QLabel* label = QMDesign::symbolLabel(QStringLiteral("info.circle"), 14, QColor(0x30, 0x60, 0x90), &window);
    EXPECT_EQ(label->size(), QSize(14, 14));
    EXPECT_TRUE(label->pixmap().isNull());
    window.show();
    const QPixmap pm = label->pixmap();
    EXPECT_EQ(pm.size(), QSize(14, 14) * label->devicePixelRatioF());
    expectTintedShape(pm, qRgb(0x30, 0x60, 0x90));
    EXPECT_TRUE(label->accessibleName().isEmpty());
}

TEST(DesignComponents, SearchFieldClearButtonAppearsWithTextAndEmptiesIt) {
    QMSearchField field(QStringLiteral("템플릿 검색"));
    field.show();
    EXPECT_EQ(field.field()->placeholderText(), QStringLiteral("템플릿 검색"));
    EXPECT_EQ(field.field()->accessibleName(), QStringLiteral("템플릿 검색"));
    EXPECT_FALSE(field.clearButton()->isVisible());
    QStringList seen;
    QObject::connect(&field, &QMSearchField::textChanged, [&](const QString& t) { seen << t; });
    field.field()->insert(QStringLiteral("가"));
    EXPECT_TRUE(field.clearButton()->isVisible());
    EXPECT_EQ(field.clearButton()->accessibleName(), QStringLiteral("검색어 지우기"));
    field.clearButton()->click();
    EXPECT_EQ(field.text(), QString());
    EXPECT_FALSE(field.clearButton()->isVisible());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("가"), QString()}));
}

TEST(DesignComponents, SettingsCardBorderIsTwiceAsOpaqueUnderIncreasedContrast) {
    QMSettingsCard card;
    EXPECT_DOUBLE_EQ(card.borderOpacity(), 0.25);
    card.setIncreasedContrast(true);
    EXPECT_DOUBLE_EQ(card.borderOpacity(), 0.5);
}

TEST(DesignComponents, ColoursFollowThePalette) {
    QPalette light, dark;
    light.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Base, QColor(0x28, 0x28, 0x28));
    dark.setColor(QPalette::WindowText, Qt::white);
    EXPECT_NE(QMDesign::canvas(light), QMDesign::canvas(dark));
    EXPECT_NE(QMDesign::surface(light), QMDesign::surface(dark));
    EXPECT_NE(QMDesign::border(light), QMDesign::border(dark));
    EXPECT_NEAR(QMDesign::border(light).alphaF(), QMDesign::separator(light).alphaF() * 0.45, 0.01);
}

TEST(DesignComponents, EmptyStateDetailWrapsWithin380AndIsCentred) {
    const QString longDetail = QString(QStringLiteral("아주 긴 설명 문장입니다. ")).repeated(12);
    QMEmptyState state(QStringLiteral("제목"), QStringLiteral("book"), longDetail);
    state.resize(900, 600);
    state.show();
    QApplication::processEvents();
    EXPECT_LE(state.detailLabel()->width(), QMEmptyState::detailMaxWidth);
    EXPECT_TRUE(state.detailLabel()->wordWrap());
    EXPECT_TRUE(state.detailLabel()->alignment() & Qt::AlignHCenter);
    EXPECT_GT(state.detailLabel()->height(), state.detailLabel()->fontMetrics().lineSpacing() * 2);
    EXPECT_EQ(state.accessibleName(), QStringLiteral("제목. ") + longDetail);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A sidebar of rows beside a content header, where the second row is made after the header (as
// a folder added later is): Tab goes down the sidebar first, then to the header, and round.
TEST(ReadingOrder, TabFollowsTheLayoutsNotTheOrderOfMaking) {
    QWidget window;
    auto* columns = new QHBoxLayout(&window);
    auto* sidebar = new QWidget(&window);
    auto* rows = new QVBoxLayout(sidebar);
    auto* content = new QWidget(&window);
    auto* contentColumn = new QVBoxLayout(content);
    columns->addWidget(sidebar);
    columns->addWidget(content);
    auto* first = new QPushButton(QStringLiteral("첫 폴더"), sidebar);
    rows->addWidget(first);
    auto* header = new QPushButton(QStringLiteral("머리"), content);
    contentColumn->addWidget(header);
    auto* hidden = new QPushButton(QStringLiteral("숨김"), content);
    contentColumn->addWidget(hidden);
    auto* second = new QPushButton(QStringLiteral("둘째 폴더"), sidebar);
    rows->addWidget(second);
    auto* unfocused = new QWidget(sidebar);  // takes no focus: never a stop
    rows->addWidget(unfocused);
    window.show();
    hidden->hide();
    const QList<QWidget*> expected{first, second, header};
    EXPECT_EQ(QMDesign::readingOrder(&window), expected);

    first->setFocus();
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(QMDesign::moveFocusInReadingOrder(&window, true));
        visited << static_cast<QPushButton*>(window.focusWidget())->text();
    }
    EXPECT_EQ(visited, (QStringList{QStringLiteral("둘째 폴더"), QStringLiteral("머리"), QStringLiteral("첫 폴더")}));
    ASSERT_TRUE(QMDesign::moveFocusInReadingOrder(&window, false));
    EXPECT_EQ(window.focusWidget(), header);
}

QString readName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(none)");
}

// An open pop-up reads as what opened it: a combo box's list as the combo box, a menu as its
// button, a submenu as its entry; a pop-up with a name of its own keeps it.
TEST(PopupNames, APopupIsNamedAfterWhatOpensIt) {
    QMDesign::publishOpenPopups();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* combo = new QComboBox(&window);
    combo->setAccessibleName(QStringLiteral("적용 템플릿"));
    combo->addItems({QStringLiteral("기본 서식"), QStringLiteral("주일 예배")});
    column->addWidget(combo);
    auto* button = new QToolButton(&window);
    button->setAccessibleName(QStringLiteral("기도 폴더 관리"));
    button->setMenu(new QMenu(button));
    button->menu()->addAction(QStringLiteral("이름 변경"));
    QMenu* submenu = button->menu()->addMenu(QStringLiteral("다른 폴더로 이동"));
    submenu->addAction(QStringLiteral("찬양"));
    column->addWidget(button);
    auto* named = new QMenu(button);
    named->setAccessibleName(QStringLiteral("보기"));
    named->addAction(QStringLiteral("크게"));
    window.show();

    combo->showPopup();
    EXPECT_EQ(readName(combo->view()), QStringLiteral("적용 템플릿"));
    combo->hidePopup();
    for (QMenu* menu : {button->menu(), submenu, named}) {
        menu->popup(window.mapToGlobal(QPoint(10, 10)));
        menu->hide();
    }
    EXPECT_EQ(readName(button->menu()), QStringLiteral("기도 폴더 관리"));
    EXPECT_EQ(readName(submenu), QStringLiteral("다른 폴더로 이동"));
    EXPECT_EQ(readName(named), QStringLiteral("보기"));
}

// A menu entry pressed through its accessible action acts as a click on it: its menu and the
// menus it opened from close at once, and the entry runs after the press has returned (its
// work may open a window with a loop of its own).
TEST(PopupNames, APressedMenuEntryClosesItsMenusAndRunsAfterThePress) {
    QMDesign::publishOpenPopups();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* button = new QToolButton(&window);
    button->setAccessibleName(QStringLiteral("기도 폴더 관리"));
    column->addWidget(button);
    auto* menu = new QMenu(button);
    QMenu* submenu = menu->addMenu(QStringLiteral("다른 폴더로 &이동"));
    QAction* entry = submenu->addAction(QStringLiteral("찬양 && 경배"));
    QAction* off = submenu->addAction(QStringLiteral("설교"));
    off->setEnabled(false);
    int runs = 0;
    QObject::connect(entry, &QAction::triggered, &window, [&] { ++runs; });
    window.show();
    menu->popup(window.mapToGlobal(QPoint(10, 10)));
    submenu->popup(window.mapToGlobal(QPoint(60, 10)));
    ASSERT_TRUE(menu->isVisible() && submenu->isVisible());

    QAccessibleInterface* outer = QAccessible::queryAccessibleInterface(menu);
    ASSERT_TRUE(outer && outer->childCount() == 1);
    EXPECT_EQ(outer->child(0)->text(QAccessible::Name), QStringLiteral("다른 폴더로 이동"));
    EXPECT_EQ(outer->child(0)->role(), QAccessible::MenuItem);
    QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(submenu);
    ASSERT_TRUE(inner && inner->childCount() == 2);
    QAccessibleInterface* item = inner->child(0);
    ASSERT_TRUE(item && item->actionInterface());
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("찬양 & 경배"));
    EXPECT_EQ(item->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    EXPECT_TRUE(inner->child(1)->state().disabled);
    EXPECT_TRUE(inner->child(1)->actionInterface()->actionNames().isEmpty());

    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(submenu->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(test::waitUntil([&] { return runs == 1; }));
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

// A named combo box reads on Linux as its entry, and its label through the label relation;
// one without a name gets no label, and a second polish adds no second one.
TEST(ComboBoxLabels, ANamedComboBoxIsLabelledByItsName) {
    QMDesign::labelNamedComboBoxes();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* named = new QComboBox;
    named->setAccessibleName(QStringLiteral("성경 번역본"));
    named->addItems({QStringLiteral("개역한글"), QStringLiteral("개역개정")});
    column->addWidget(named);
    auto* plain = new QComboBox;
    plain->addItem(QStringLiteral("기본 서식"));
    column->addWidget(plain);
    window.show();
    QEvent polish(QEvent::Polish);
    QApplication::sendEvent(named, &polish);

    const auto labels = [](QWidget* w) {
        QStringList out;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        for (const auto& [other, relation] : iface->relations(QAccessible::Label)) out << other->text(QAccessible::Name);
        return out;
    };
    EXPECT_EQ(labels(named), QStringList{QStringLiteral("성경 번역본")});
    EXPECT_EQ(labels(plain), QStringList{});
    for (QLabel* label : window.findChildren<QLabel*>()) EXPECT_TRUE(label->isHidden());
}

// A scroll area's children are its viewport and its shown scroll bars; a child asked for after
// its scroll bar went away (as a screen reader asks by the count it read before) is none.
TEST(ScrollAreaChildren, AChildAskedForAfterItsScrollBarWentIsNone) {
    QMDesign::boundScrollAreaChildren();
    QScrollArea area;
    area.resize(200, 200);
    auto* content = new QWidget;
    content->setMinimumSize(100, 600);
    area.setWidget(content);
    area.show();
    ASSERT_TRUE(test::waitUntil([&] { return area.verticalScrollBar()->isVisible(); }));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&area);
    ASSERT_TRUE(iface);
    ASSERT_EQ(iface->childCount(), 2);
    EXPECT_EQ(iface->child(0)->object(), area.viewport());
    EXPECT_EQ(iface->child(1)->object(), area.verticalScrollBar()->parentWidget());
    EXPECT_EQ(iface->indexOfChild(iface->child(1)), 1);

    content->setMinimumSize(100, 50);
    content->resize(100, 50);
    ASSERT_TRUE(test::waitUntil([&] { return !area.verticalScrollBar()->isVisible(); }));
    EXPECT_EQ(iface->childCount(), 1);
    EXPECT_EQ(iface->child(1), nullptr);
    EXPECT_EQ(iface->child(5), nullptr);
    EXPECT_EQ(iface->child(-1), nullptr);
    EXPECT_EQ(iface->child(0)->object(), area.viewport());
}

// Side by side in a splitter, the panes are read left to right whatever order they were made in.
TEST(ReadingOrder, SplitterPanesAreReadInTheirPlaces) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* splitter = new QSplitter(Qt::Horizontal, &window);
    column->addWidget(splitter);
    auto* right = new QPushButton(QStringLiteral("본문"));
    auto* left = new QPushButton(QStringLiteral("목록"));
    splitter->addWidget(right);
    splitter->insertWidget(0, left);
    window.show();
    const QList<QWidget*> expected{left, right};
    EXPECT_EQ(QMDesign::readingOrder(&window), expected);
}

}  // namespace
}  // namespace qm
