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

AtspiElement::Ref::~Ref() {
    if (!accessible) return;
    if (worker->isWorkerThread()) {
        g_object_unref(accessible);
    } else {
        AtspiAccessible* a = accessible;
        worker->post([a] { g_object_unref(a); });
    }
}

}
