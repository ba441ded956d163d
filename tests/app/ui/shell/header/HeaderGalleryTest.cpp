// The calendar band laid out wide, in columns and stacked, the plain band, the year list, the
// verse editor and the settings card with its list open. The arrangement at each width is
// checked; with QM_SCREENSHOT_DIR set (under Xvfb, QT_QPA_PLATFORM=xcb) the pictures are saved.
#include "HeaderWorld.h"
#include "suite-ui/VantorAppHeaderLayout.h"
#include "app/ui/church-calendar/ChurchCalendarSettingsView.h"
#include "app/ui/settings/SettingsView.h"
#include "app/ui/shell/HeaderIdentity.h"
#include "app/ui/shell/HeaderNavigation.h"
#include "app/ui/shell/header/HeaderBibleBodyText.h"
#include "app/ui/shell/header/HeaderBibleInlineEditor.h"
#include "app/ui/shell/header/ScrivelAppHeaderLayout.h"
#include "app/ui/shell/header/ScrivelCalendarHeaderLayout.h"
#include "app/ui/shell/header/ScrivelPlainHeaderReading.h"
#include "app/ui/shell/header/ScrivelUpcomingSundayHeader.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QToolButton>

using namespace qm;
using namespace qm::test;

namespace {

// Without the variable nothing is written, so the checks in these tests run the same with or
// without pictures.
void save(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Handling one event can post others, such as a new layout pass after a resize, so one round may
// not be enough. The fixed count also ends the wait when events keep coming.
void settle() {
    for (int i = 0; i < 8; ++i) QApplication::processEvents();
}

}  // namespace

TEST(HeaderGallery, CalendarBandAtThreeWidths) {
    HeaderWorld w;
    // The calendar model reads the time through a function over this clock, so the date can still
    // be moved after the world is built.
    w.clock.current = seoul(2026, 3, 25, 10);
    w.model->setHeaderBibleResolvedContent(HeaderBibleResolvedContent{
        {u(u8"데살로니가전서 5:16-18"), u(u8"항상 기뻐하라\n쉬지 말고 기도하라\n범사에 감사하라")}, BibleTranslation::revisedKoreanClassic});
    w.model->setHeaderBibleLoadingState(HeaderBibleLoadingState::ready());
    w.model->setSermonLoadingState(SermonLoadingState::loading(QUuid::createUuid()));  // keeps the verse as set
    QWidget host;
    host.setAutoFillBackground(true);
    // host is declared after w and owns the band, so both are destroyed while the model and the
    // calendar they refer to still exist.
    auto* band = new ScrivelCalendarHeaderLayout(w.headerContext(), *w.calendar, new HeaderIdentity, new HeaderNavigation, &host);
    struct Case {
        int width;
        VantorHeaderArrangement arrangement;
        const char* name;
    };
    for (const Case& c : {Case{1200, VantorHeaderArrangement::wide, "band-wide"}, Case{820, VantorHeaderArrangement::columns, "band-columns"},
                          Case{560, VantorHeaderArrangement::stacked, "band-stacked"}}) {
        SCOPED_TRACE(c.name);
        // The height depends on the width, so it is asked for again in each case. No layout is set
        // on host here, which is why the band is resized by hand as well.
        host.resize(c.width, band->heightForWidth(c.width));
        band->resize(c.width, band->heightForWidth(c.width));
        host.show();
        settle();
        const auto* layout = band->findChild<VantorAppHeaderLayout*>();
        // Asked with the inner layout's own width, not c.width, because that layout is a child of
        // the band and need not fill it.
        EXPECT_EQ(layout->geometryFor(layout->width()).arrangement, c.arrangement);
        // Nothing overlaps: the slots' frames are apart.
        const auto g = layout->geometryFor(layout->width());
        // Starting b at a + 1 compares each pair of the four slots once, six pairs in all, and
        // never a frame with itself.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                EXPECT_FALSE(g.frames[a].intersects(g.frames[b])) << a << " and " << b;
        save(&host, QString::fromLatin1(c.name));
    }
    // The loop leaves the band at 560, so the year list and the verse editor are opened from the
    // stacked arrangement.
    band->sunday()->showYear();
    settle();
    save(band->sunday()->yearPopover(), QStringLiteral("year-list"));
    band->sunday()->yearPopover()->close();

    auto* body = band->findChild<HeaderBibleBodyText*>();
    // An ASSERT, because the lines below use the pointer and the test has to stop here if the band
    // shows no verse body.
    ASSERT_TRUE(body);
    body->openEditor();
    settle();
    save(body->editor(), QStringLiteral("verse-editor"));
    body->editor()->close();
}

TEST(HeaderGallery, PlainBandAndSettingsCard) {
    HeaderWorld w;
    // Set before the reading view is built, so the picture shows the plain band with a failed
    // verse.
    w.model->setHeaderBibleLoadingState(HeaderBibleLoadingState::failed(u(u8"개역한글 번역 자료를 준비하지 못했습니다.")));
    QWidget host;
    host.setAutoFillBackground(true);
    auto* band = new ScrivelAppHeaderLayout(new HeaderIdentity, nullptr, new HeaderNavigation,
                                            new ScrivelPlainHeaderReading(w.context()), &host);
    host.resize(1100, band->heightForWidth(1100));
    band->resize(host.size());
    host.show();
    settle();
    save(&host, QStringLiteral("band-plain"));

    ChurchCalendarSettingsView* card = nullptr;
    SettingsViewContext settingsContext;
    // The settings view makes its card through this function and offers the test no pointer to it
    // here, so the lambda keeps one in card. The captured variables are declared before settings
    // and so outlive it.
    settingsContext.makeChurchCalendarCard = [&](QWidget* parent) {
        // The store works on the same defaults and hub as the rest of the world, not on settings
        // of its own.
        card = new ChurchCalendarSettingsView(ChurchCalendarPreferencesStore::overDefaults(w.model->defaults(), &w.hub), {});
        card->setParent(parent);
        return card;
    };
    SettingsView settings(*w.model, w.model->defaults(), settingsContext);
    // The factory has to be called inside the SettingsView constructor: nothing has been shown yet
    // when this is checked.
    ASSERT_NE(card, nullptr);
    // Opened before the window is shown, so the width check below measures the card with its list
    // unfolded.
    card->importantGroupHeader()->setChecked(true);
    settings.show();
    settle();
    // The card fits the window's column: nothing of it is cut off at the side.
    EXPECT_GE(card->width(), card->minimumSizeHint().width());
    save(&settings, QStringLiteral("settings-card"));
}
