/*
 * Wraps a libatspi object in a shared Ref that also holds the worker, so the worker outlives the
 * last copy and can still take the release.
 */
#include "platform/linux/AtspiElement.h"
#include "platform/linux/AtspiWorker.h"
#include <atspi/atspi.h>

namespace qm {

AtspiElement AtspiElement::adopt(AtspiAccessible* accessible) {
    AtspiElement e;
    if (!accessible) return e;
    e.m_ref = std::make_shared<Ref>();
    e.m_ref->accessible = accessible;
    e.m_ref->worker = AtspiWorker::shared();
    if (e.m_ref->worker->isWorkerThread()) AtspiWorker::noteApplicationOf(accessible);
    return e;
}

bool operator==(const AtspiElement& a, const AtspiElement& b) {
    AtspiAccessible* x = a.get();
    AtspiAccessible* y = b.get();
    if (x == y) return true;
    if (!x || !y) return false;
    const AtspiObject* ox = ATSPI_OBJECT(x);
    const AtspiObject* oy = ATSPI_OBJECT(y);
    // Without a path or bus name on both sides, two distinct objects cannot be shown to be the
    // same element, so they count as different.
    if (!ox->path || !oy->path || !ox->app || !oy->app || !ox->app->bus_name || !oy->app->bus_name) return false;
    return g_strcmp0(ox->path, oy->path) == 0 && g_strcmp0(ox->app->bus_name, oy->app->bus_name) == 0;
}

QByteArray AtspiElement::identity() const {
    AtspiAccessible* a = get();
    if (!a) return {};
    const AtspiObject* o = ATSPI_OBJECT(a);
    // The pointer in hex matches operator==, which here accepts only the same object; having no
    // ':', it cannot collide with a "bus:path" identity.
    if (!o->path || !o->app || !o->app->bus_name) return QByteArray::number(quintptr(a), 16);
    return QByteArray(o->app->bus_name) + ':' + QByteArray(o->path);
}

AtspiElement::Ref::~Ref() {
    if (!accessible) return;
    if (worker->isWorkerThread()) {
        g_object_unref(accessible);
    } else {
        // Copied to a local because this Ref may be gone before the posted lambda runs.
        AtspiAccessible* a = accessible;
        worker->post([a] { g_object_unref(a); });
    }
}

}  // namespace qm
