#pragma once
// A scripted data-pack store for the model's pack actions: answers what the test sets, and
// can hold a call on its background thread until the test lets it go.
#include "sermon-data/VantorPackStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>

// Readable failure output for the logs these tests compare.
#include "TestSupport.h"  // PrintTo for QString

namespace qm::test {

// Holds the callers that reach it until released (or answers at once while open).
class Gate {
public:
    void close() {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void pass() {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_changed.wait(lock, [this] { return m_open; });
    }
    int arrived() const {
        std::lock_guard lock(m_mutex);
        return m_arrived;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
    int m_arrived = 0;
};

// Runs the event loop until the condition holds (or the time, five seconds unless given, passes).
inline bool pumpUntil(const std::function<bool()>& condition, qint64 milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

class FakePackStore : public VantorPackStore {
public:
    explicit FakePackStore(QString root) : VantorPackStore(std::move(root), {}) {}

    std::optional<InstalledSummary> installedSummary() const override {
        std::lock_guard lock(m_mutex);
        return installed;
    }
    InstalledSummary importPack(const QUrl&) override {
        importGate.pass();
        std::lock_guard lock(m_mutex);
        ++imports;
        if (importError) throw *importError;
        installed = next;
        return next;
    }
    bool removePack() override {
        removeGate.pass();
        std::lock_guard lock(m_mutex);
        ++removals;
        if (removeError) throw *removeError;
        installed.reset();
        return removeResult;
    }
    std::optional<InstalledSummary> reloadFromDisk() override {
        reloadGate.pass();
        std::lock_guard lock(m_mutex);
        ++reloads;
        return onDisk;
    }

    // Set by the test (before the call runs).
    std::optional<InstalledSummary> installed;
    InstalledSummary next;
    std::optional<VantorPackImportError> importError;
    std::optional<VantorPackImportError> removeError;
    bool removeResult = true;
    std::optional<InstalledSummary> onDisk;
    Gate importGate, removeGate, reloadGate;
    int imports = 0, removals = 0, reloads = 0;

private:
    mutable std::mutex m_mutex;
};

}  // namespace qm::test
