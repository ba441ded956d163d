/*
 * Keeps a session to one instance and passes the files of a later start to it. A claim first asks
 * the session bus for the service name; if that is taken, the files go to its owner in a blocking
 * Open call. With the name gained, or with no bus, a lock file decides. Files that arrive before a
 * handler is set wait in the receiver.
 */
#include "platform/SessionInstance.h"
#include "platform/linux/DBusSessionInstance.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <utility>

namespace qm {

// Installs the handler, then plays back the waiting lists in order of arrival. The queue is
// emptied before the first call, so an Open made from within the handler does not change the list
// being walked. After an empty handler, later lists wait again.
void SessionInstanceReceiver::setHandler(std::function<void(const QStringList&)> handler) {
    m_handler = std::move(handler);
    if (!m_handler) return;
    const QList<QStringList> waiting = std::exchange(m_waiting, {});
    for (const QStringList& files : waiting) m_handler(files);
}

void SessionInstanceReceiver::Open(const QStringList& files) {
    if (m_handler) m_handler(files);
    else m_waiting << files;
}

namespace {

// A start that finds the name taken waits this long for the running instance to answer.
constexpr int kHandOverMilliseconds = 15000;

class DBusSessionInstance final : public SessionInstance {
public:
    DBusSessionInstance(QString serviceName, QString lockPath)
        : m_serviceName(std::move(serviceName)), m_lockPath(std::move(lockPath)) {}

    Claim claim(const QStringList& files) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected() && bus.interface()) {
            const auto registered = bus.interface()->registerService(m_serviceName, QDBusConnectionInterface::DontQueueService,
                                                                     QDBusConnectionInterface::DontAllowReplacement);
            // A failed registration call is treated like a taken name: handOver finds out by the
            // answer whether an instance is there.
            if (!registered.isValid() || registered.value() != QDBusConnectionInterface::ServiceRegistered)
                return handOver(bus, files);
            bus.registerObject(QLatin1String(SessionInstanceReceiver::path), &m_receiver,
                               QDBusConnection::ExportScriptableSlots);
        }
        // Needed even with the name held: an instance that started without this bus shows up
        // through the lock file alone.
        return lock();
    }

    void setFilesHandler(std::function<void(const QStringList&)> handler) override {
        m_receiver.setHandler(std::move(handler));
    }

    QString refusal() const override { return m_refusal; }

private:
    Claim handOver(QDBusConnection& bus, const QStringList& files) {
        QDBusMessage call = QDBusMessage::createMethodCall(m_serviceName, QLatin1String(SessionInstanceReceiver::path),
                                                           QLatin1String(SessionInstanceReceiver::interfaceName),
                                                           QStringLiteral("Open"));
        call << files;
        const QDBusMessage answer = bus.call(call, QDBus::Block, kHandOverMilliseconds);
        if (answer.type() == QDBusMessage::ReplyMessage) return Claim::handedOver;
        m_refusal = QStringLiteral("퀼미어가 이미 실행 중이지만 응답하지 않습니다. 실행 중인 퀼미어 창을 확인해 주세요.");
        return Claim::refused;
    }

    Claim lock() {
        QDir().mkpath(QFileInfo(m_lockPath).absolutePath());
        m_lock = std::make_unique<QLockFile>(m_lockPath);
        // A lock left by a process that has ended is taken over (QLockFile checks its pid).
        m_lock->setStaleLockTime(0);
        // Zero means no waiting for the holder. On success m_lock keeps the file locked for as
        // long as this object lives.
        if (m_lock->tryLock(0)) return Claim::first;
        m_refusal = QStringLiteral("퀼미어가 이미 실행 중입니다. 같은 설정과 템플릿을 두 곳에서 쓰지 않도록 "
                                   "새로 열지 않았습니다. 실행 중인 퀼미어 창을 사용해 주세요.");
        m_lock.reset();
        return Claim::refused;
    }

    QString m_serviceName;
    QString m_lockPath;
    SessionInstanceReceiver m_receiver;
    std::unique_ptr<QLockFile> m_lock;
    QString m_refusal;
};

}  // namespace

std::unique_ptr<SessionInstance> makeDBusSessionInstance(const QString& serviceName, const QString& lockPath) {
    return std::make_unique<DBusSessionInstance>(serviceName, lockPath);
}

// The name carries the first 16 hex digits of a SHA-256 over the cleaned path, so the lock follows
// the support directory: "/a/b/" and "/a/b" clean to the same path and share one lock.
QString sessionInstanceLockPath(const QString& runtimeDirectory, const QString& supportDirectory) {
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(supportDirectory).toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(runtimeDirectory).filePath(QStringLiteral("Quillmere-%1.lock").arg(QString::fromLatin1(digest)));
}

}  // namespace qm
