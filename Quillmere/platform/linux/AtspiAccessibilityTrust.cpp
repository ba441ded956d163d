#include "platform/linux/AtspiAccessibilityTrust.h"
#include "platform/linux/AtspiWorker.h"
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>

namespace qm {

std::optional<bool> AtspiAccessibilityTrust::toolkitAccessibilitySetting(const QString& service,
                                                                         std::chrono::milliseconds limit) {
    QDBusMessage get = QDBusMessage::createMethodCall(service, "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, int(limit.count()));
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Out of time is no answer; any other error (no accessibility bus at all) is "off".
        const QDBusError::ErrorType error = QDBusError(reply).type();
        if (error == QDBusError::NoReply || error == QDBusError::Timeout || error == QDBusError::TimedOut) return std::nullopt;
        return false;
    }
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool AtspiAccessibilityTrust::isToolkitAccessibilityEnabled() { return toolkitAccessibilitySetting().value_or(false); }

bool AtspiAccessibilityTrust::isTrusted(bool) {
    // Once our own client is on the accessibility bus, only a setting that says "off" is off:
    // a slow answer must not send the user to switch on what is on.
    if (toolkitAccessibilitySetting() == false) return false;
    return AtspiWorker::shared()->isConnected();
}

}  // namespace qm
