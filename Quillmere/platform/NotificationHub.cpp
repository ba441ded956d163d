/*
 * Funnels all notifications through the one posted() signal, so each subscription's lambda is
 * called for every name and filters for its own.
 */
#include "platform/NotificationHub.h"

namespace qm {

NotificationHub& NotificationHub::instance() {
    // Constructed on the first call; C++ guarantees a single construction even when threads race
    // here.
    static NotificationHub hub;
    return hub;
}

void NotificationHub::post(const QString& name, const QVariantMap& payload) {
    emit posted(name, payload);
}

QMetaObject::Connection NotificationHub::subscribe(const QString& name, QObject* context,
                                                   std::function<void(const QVariantMap&)> handler) {
    return connect(this, &NotificationHub::posted, context,
                   [name, handler = std::move(handler)](const QString& posted, const QVariantMap& payload) {
                       if (posted == name) handler(payload);
                   });
}

}  // namespace qm
