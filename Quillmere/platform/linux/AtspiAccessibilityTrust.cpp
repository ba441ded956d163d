#include "platform/linux/AtspiAccessibilityTrust.h"
#include "platform/linux/AtspiWorker.h"
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace qm {

bool AtspiAccessibilityTrust::isToolkitAccessibilityEnabled() {
    QDBusMessage get = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool AtspiAccessibilityTrust::isTrusted(bool) {
    return isToolkitAccessibilityEnabled() && AtspiWorker::shared()->isConnected();
}

}
