#pragma once
// The observances the calendar settings card offers: loaded once, off the main thread at low
// priority; the 25 built-in observances when the calendar cannot be loaded (not reported).
#include "church-calendar-engine/CCObservance.h"
#include <QFuture>
#include <QList>
#include <functional>
#include <mutex>

class CCCalendarEngine;

namespace qm {

class ObservanceListLoader {
public:
    using Load = std::function<CCCalendarEngine()>;
    explicit ObservanceListLoader(Load load) : m_load(std::move(load)) {}
    // Starts the load on first call; every call answers the same future.
    QFuture<QList<CCObservance>> value();

private:
    Load m_load;
    std::once_flag m_once;
    QFuture<QList<CCObservance>> m_future;
};

namespace ScrivelChurchCalendarRuntime {
// The process-wide list. The first caller's loader is used; later ones are ignored.
QFuture<QList<CCObservance>> settingsObservances(const ObservanceListLoader::Load& load);
}  // namespace ScrivelChurchCalendarRuntime

}  // namespace qm
