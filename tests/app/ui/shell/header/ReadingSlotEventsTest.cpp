// The calendar header's reading slot over time: what refresh() does while the sermon data
// loads, the reaction to a settings change, the wait for midnight and its restart.
#include "HeaderWorld.h"
#include "app/ui/shell/header/HeaderChurchCalendarTopReadingView.h"
#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace qm;
using namespace qm::test;
using namespace std::chrono_literals;

namespace {

struct Slot {
    HeaderWorld& w;
    QWidget host;
    HeaderChurchCalendarTopReadingView* view;
    int verseRefreshes = 0;  // the model's verse refresh announces `preparing` each time

    explicit Slot(HeaderWorld& world) : w(world) {
        view = new HeaderChurchCalendarTopReadingView(w.headerContext(), *w.calendar, &host);
        QObject::connect(w.model.get(), &AppModel::headerBibleLoadingStateChanged, &host, [this] { ++verseRefreshes; });
    }
};

}  // namespace

TEST(HeaderReadingSlot, RefreshWhileTheSermonDataLoads) {
    HeaderWorld w;
    const SermonLoadingState loading = SermonLoadingState::loading(QUuid::createUuid(), 0.2);
    w.model->setSermonLoadingState(loading);
    Slot slot(w);
    const int64_t before = w.calendar->readingGeneration();
    slot.view->refresh();
    EXPECT_EQ(w.calendar->readingGeneration(), before + 1);  // the calendar is refreshed
    EXPECT_EQ(slot.verseRefreshes, 0);                       // the verse is not
    EXPECT_EQ(QM_VALUE(w.calendar->snapshot()).sunday, CCLocalDate(2026, 3, 8));
    // The same state assigned again is no change.
    w.model->setSermonLoadingState(loading);
    EXPECT_EQ(w.calendar->readingGeneration(), before + 1);
    // The end of the load changes the state: refreshed again, now with the verse.
    w.model->setSermonLoadingState(SermonLoadingState::ready());
    EXPECT_GE(w.calendar->readingGeneration(), before + 2);
    EXPECT_GE(slot.verseRefreshes, 1);
}

TEST(HeaderReadingSlot, InTheLectionaryTheVerseIsLeftAlone) {
    HeaderWorld w;
    w.startWith([](auto& p) { p.bibleMode = ChurchCalendarBibleMode::lectionary; });
    Slot slot(w);
    slot.view->refresh();
    EXPECT_EQ(slot.verseRefreshes, 0);
    EXPECT_TRUE(slot.view->usesLectionary());
}

// The reloaded preferences are in the calendar model before its refresh; the verse is not
// touched; the midnight wait starts over.
TEST(HeaderReadingSlot, SettingsChangeReloadsThenRefreshes) {
    HeaderWorld w;
    Slot slot(w);
    std::optional<ChurchCalendarPreferences> seenAtRefresh;
    QObject::connect(w.calendar.get(), &ScrivelChurchCalendarViewModel::snapshotChanged, &slot.host,
                     [&] { seenAtRefresh = w.calendar->preferences(); });
    const int64_t generation = w.calendar->readingGeneration();
    const int64_t schedule = slot.view->midnightSchedule().generation;
    w.savePreferences([](auto& p) { p.bibleMode = ChurchCalendarBibleMode::lectionary; });
    ASSERT_TRUE(seenAtRefresh);
    EXPECT_EQ(seenAtRefresh->bibleMode, ChurchCalendarBibleMode::lectionary);
    EXPECT_EQ(w.calendar->readingGeneration(), generation + 1);
    EXPECT_EQ(slot.view->midnightSchedule().generation, schedule + 1);
    EXPECT_EQ(slot.verseRefreshes, 0);
    // Lectionary now, without a provider: the slot waits for a reading.
    EXPECT_EQ(slot.view->snapshot(), VantorTopReadingSnapshot::preparing());
}

TEST(HeaderReadingSlot, MidnightWaits) {
    struct Row {
        const char* name;
        QDateTime now;
        std::chrono::milliseconds wait;
    };
    for (const Row& r : {Row{"an hour before midnight", seoul(2026, 3, 4, 23), 3600000ms},
                         Row{"50 ms before midnight", seoul(2026, 3, 4, 23, 59, 59, 950), 100ms},
                         Row{"exactly midnight: the next one", seoul(2026, 3, 5, 0), 86400000ms},
                         Row{"Seoul's midnight, whatever the zone", QDateTime(QDate(2026, 3, 4), QTime(14, 0), Qt::UTC), 3600000ms}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(midnightWait(builtInCalendar(), r.now), r.wait);
    }

    HeaderWorld w;
    w.clock.current = seoul(2026, 3, 7, 23, 30);
    Slot slot(w);
    slot.host.show();  // on screen: refreshed, and the wait begins
    ASSERT_EQ(w.timer->waits.size(), 1u);
    EXPECT_EQ(w.timer->waits.back(), 1800000ms);
    EXPECT_EQ(QM_VALUE(w.calendar->snapshot()).sunday, CCLocalDate(2026, 3, 8));
    // Midnight: the calendar turns to Sunday's own day and the next wait is a whole day.
    w.clock.current = seoul(2026, 3, 8, 0, 0, 0, 20);
    const int64_t generation = w.calendar->readingGeneration();
    const int verses = slot.verseRefreshes;
    w.timer->pending();
    EXPECT_EQ(w.calendar->readingGeneration(), generation + 1);
    EXPECT_EQ(QM_VALUE(w.calendar->snapshot()).today, CCLocalDate(2026, 3, 8));
    EXPECT_EQ(slot.verseRefreshes, verses);  // only the calendar
    ASSERT_EQ(w.timer->waits.size(), 2u);
    EXPECT_EQ(w.timer->waits.back(), 86399980ms);
    // Off screen the wait is cancelled.
    slot.host.hide();
    EXPECT_FALSE(w.timer->pending);
}

TEST(HeaderReadingSlot, EveryEventRefreshesAndRestartsTheWait) {
    HeaderWorld w;
    Slot slot(w);
    slot.host.show();
    struct Event {
        const char* name;
        std::function<void()> send;
    };
    const std::vector<Event> events{{"activation", [&] { w.events.becomeActive(); }},
                                    {"wake", [&] { w.events.wake(); }},
                                    {"clock set", [&] { w.events.setClock(); }},
                                    {"time zone", [&] { w.events.changeTimeZone(); }}};
    for (const Event& e : events) {
        SCOPED_TRACE(e.name);
        const int64_t generation = w.calendar->readingGeneration();
        const int64_t schedule = slot.view->midnightSchedule().generation;
        const size_t waits = w.timer->waits.size();
        const int cancels = w.timer->cancels;
        w.clock.advance(3600);
        e.send();
        EXPECT_EQ(w.calendar->readingGeneration(), generation + 1);
        EXPECT_EQ(slot.view->midnightSchedule().generation, schedule + 1);
        EXPECT_EQ(w.timer->cancels, cancels + 1);
        ASSERT_EQ(w.timer->waits.size(), waits + 1);
        // The wait is worked out again from the new time.
        EXPECT_EQ(w.timer->waits.back(), midnightWait(builtInCalendar(), w.clock.now()));
    }
    // An elapsed wait of an older generation does nothing.
    auto stale = w.timer->pending;
    w.events.wake();
    const int64_t generation = w.calendar->readingGeneration();
    stale();
    EXPECT_EQ(w.calendar->readingGeneration(), generation);
}
