#pragma once
// Shared pieces of the calendar tests: readable output, a notification hub and a preferences
// store over in-memory defaults, and a Bible text provider whose answers the test releases.
#include "church-calendar/ChurchCalendarPreferencesStore.h"
#include "church-calendar/ScrivelChurchCalendarViewModel.h"
#include "platform/NotificationHub.h"
#include "platform/UserDefaults.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <QCoroSignal>
#include <deque>
#include <ostream>

#include "CalendarTestSupport.h"  // readable output of the calendar tests

namespace qm::test {


// Counts a signal's emissions.
struct SignalCount {
    int count = 0;
    template <class Sender, class Signal> SignalCount(Sender* sender, Signal signal) {
        QObject::connect(sender, signal, [this] { ++count; });
    }
};

struct PreferencesWorld {
    std::unique_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    NotificationHub hub;
    ChurchCalendarPreferencesStore store = ChurchCalendarPreferencesStore::overDefaults(*defaults, &hub);
    QStringList posted;  // the names, in order
    PreferencesWorld() {
        QObject::connect(&hub, &NotificationHub::posted, [this](const QString& name, const QVariantMap&) { posted << name; });
    }

    void storeRaw(const QByteArray& json) {
        defaults->set(QLatin1String(churchCalendarPreferencesKey), PlistValue::data(json));
    }
};

// Answers each lookup when the test says so: every call waits for its own release.
class GatedProvider : public QObject, public CCBibleTextProvider {
    Q_OBJECT
public:
    struct Call {
        CCBibleRequest request;
        std::optional<CCBibleLookupResult> answer;
    };
    QCoro::Task<CCBibleLookupResult> lookup(CCBibleRequest request) override {
        const size_t index = calls.size();
        calls.push_back({std::move(request), std::nullopt});
        while (!calls[index].answer) co_await qCoro(this, &GatedProvider::released);
        co_return *calls[index].answer;
    }
    void release(size_t index, CCBibleLookupResult answer) {
        calls[index].answer = std::move(answer);
        emit released();
    }
    std::deque<Call> calls;

signals:
    void released();
};

}  // namespace qm::test
