/*
 * Hands out one shared future for the observance list: the first request spawns a pool task that
 * runs the loader and takes the engine's available observances, and later requests get that same
 * future back.
 */
#include "church-calendar/ScrivelChurchCalendarRuntime.h"

#include "church-calendar-engine/CCCalendarEngine.h"
#include "church-calendar-engine/CCImportantObservance.h"
#include <QThreadPool>
#include <QtConcurrent/qtconcurrenttask.h>

namespace qm {

QFuture<QList<CCObservance>> ObservanceListLoader::value() {
    std::call_once(m_once, [this] {
        auto load = m_load;
        m_future = QtConcurrent::task([load]() -> QList<CCObservance> {
                       try {
                           return load().availableObservances();
                       } catch (...) {
                           // Caught here so that the future still finishes with a list and its
                           // readers need no error path.
                           return CCImportantObservance::defaults();
                       }
                   })
                       .withPriority(-1)  // below the interface's own work
                       .spawn();
    });
    return m_future;
}

namespace ScrivelChurchCalendarRuntime {

QFuture<QList<CCObservance>> settingsObservances(const ObservanceListLoader::Load& load) {
    static ObservanceListLoader* shared = new ObservanceListLoader(load);  // kept for the whole run
    return shared->value();
}

}  // namespace ScrivelChurchCalendarRuntime

}  // namespace qm
