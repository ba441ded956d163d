/*
 * Builds a header world in which time, system events and midnight happen only when the test says
 * so. The calendar model reads the world's clock through a function, and headerContext() hands
 * widgets the fake events and a maker of fake timers. Those timers write to one shared log, where
 * the test reads the waits and calls the pending function to play midnight. Preferences are saved
 * through the model's defaults and the hub; startWith() then also loads them into the calendar
 * model.
 */
#pragma once
// A header over a throw-away model: the built-in calendar year, a calendar model whose
// clock the test sets, system events and a midnight timer the test drives.
#include "../../WindowWorld.h"
#include "church-calendar/ChurchCalendarMidnightSchedule.h"
#include "church-calendar/ScrivelChurchCalendarViewModel.h"
#include "platform/testing/FakeSystemEvents.h"
#include <ostream>

#include "TestSupport.h"  // PrintTo for QString

namespace qm::test {


inline QDateTime seoul(int y, int m, int d, int h = 9, int min = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), CCCalendarEngine::seoulTimeZone());
}

inline const CCCalendarEngine& builtInCalendar() {
    // Built on first use and shared by the tests of the process, so it is handed out as const.
    static const CCCalendarEngine engine = CCCalendarEngine::bundled(CCCalendarEngine::seoulTimeZone());
    return engine;
}

// Records each wait; the test makes the current one elapse.
class FakeMidnightTimer : public MidnightTimer {
public:
    struct Log {
        std::vector<std::chrono::milliseconds> waits;
        int cancels = 0;
        std::function<void()> pending;
    };
    explicit FakeMidnightTimer(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    void start(std::chrono::milliseconds wait, std::function<void()> elapsed) override {
        m_log->waits.push_back(wait);
        m_log->pending = std::move(elapsed);
    }
    void cancel() override {
        ++m_log->cancels;
        // Only the log's function is dropped. A copy taken earlier can still be called, which lets
        // a test play a late timer.
        m_log->pending = {};
    }

private:
    std::shared_ptr<Log> m_log;
};

struct HeaderWorld : WindowWorld {
    FakeSystemEvents events;
    std::shared_ptr<FakeMidnightTimer::Log> timer = std::make_shared<FakeMidnightTimer::Log>();
    std::unique_ptr<ScrivelChurchCalendarViewModel> calendar;

    HeaderWorld() {
        clock.current = seoul(2026, 3, 4, 10);
        // The clock function captures this, so a HeaderWorld must stay where it was built.
        calendar = std::make_unique<ScrivelChurchCalendarViewModel>(
            builtInCalendar(), nullptr, ChurchCalendarPreferencesStore::overDefaults(model->defaults(), &hub),
            [this] { return clock.now(); });
    }
    WindowContext headerContext() {
        WindowContext c = context();
        c.systemEvents = &events;
        // Captures the shared log, not the world, so each timer made later records into the same
        // place and keeps the log alive.
        c.actions.makeMidnightTimer = [log = timer] { return std::make_unique<FakeMidnightTimer>(log); };
        return c;
    }
    void savePreferences(const std::function<void(ChurchCalendarPreferences&)>& change) {
        auto store = ChurchCalendarPreferencesStore::overDefaults(model->defaults(), &hub);
        ChurchCalendarPreferences p = store.load();
        change(p);
        store.save(p);
    }
    // The preferences the calendar model starts from.
    void startWith(const std::function<void(ChurchCalendarPreferences&)>& change) {
        savePreferences(change);
        calendar->setPreferences(calendar->preferencesStore().load());
    }
};

}  // namespace qm::test
