// The Linux sources of the system events.
#include "platform/SystemEvents.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QVariantMap>
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace qm {

Q_LOGGING_CATEGORY(lcSystemEvents, "quillmere.platform.systemEvents")

namespace {

// Turns three sources into the signals of SystemEvents: Qt's application state, two D-Bus signals
// on the system bus, and a kernel timer that is cancelled when the clock is set. Each source is
// set up on its own in the constructor, so one that is missing costs only its own signals and a
// log line at most.
class LinuxSystemEvents : public SystemEvents {
    Q_OBJECT
public:
    LinuxSystemEvents() {
        // The cast gives null under a plain QCoreApplication, which has no activation state to
        // follow.
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) emit applicationBecameActive();
            });
        QDBusConnection system = QDBusConnection::systemBus();
        if (system.isConnected()) {
            // The slots are named as strings and looked up at run time, so a changed slot name or
            // parameter list still compiles and only makes this connect return false.
            if (!system.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                                SLOT(prepareForSleep(bool))))
                qCInfo(lcSystemEvents) << "no sleep notifications:" << system.lastError().message();
            if (!system.connect(QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
                                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
                                SLOT(timedatePropertiesChanged(QString, QVariantMap, QStringList))))
                qCInfo(lcSystemEvents) << "no time zone notifications:" << system.lastError().message();
        } else {
            qCInfo(lcSystemEvents) << "no system bus: no sleep or time zone notifications";
        }
        armClockWatch();
    }
    ~LinuxSystemEvents() override {
        if (m_clockFd >= 0) ::close(m_clockFd);
    }

private slots:
    // logind sends this signal twice, with true before the sleep and with false after it; only the
    // second is a wake.
    void prepareForSleep(bool starting) {
        if (!starting) emit didWake();
    }
    void timedatePropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated) {
        if (interface != QLatin1String("org.freedesktop.timedate1")) return;
        // PropertiesChanged carries a property either with its new value or merely by name as
        // invalidated, so both lists are searched.
        if (changed.contains(QStringLiteral("Timezone")) || invalidated.contains(QStringLiteral("Timezone")))
            emit systemTimeZoneChanged();
    }

private:
    // A realtime timer set far in the future that the kernel cancels when the clock is set.
    void armClockWatch() {
        // Only the first call creates the descriptor and its notifier; later calls skip to the
        // rearming below, so one notifier serves the whole lifetime.
        if (m_clockFd < 0) {
            m_clockFd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
            if (m_clockFd < 0) {
                qCInfo(lcSystemEvents) << "no clock notifications: timerfd_create failed" << errno;
                return;
            }
            m_notifier = new QSocketNotifier(m_clockFd, QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, [this] { clockWatchFired(); });
        }
        itimerspec far{};
        far.it_value.tv_sec = INT32_MAX;  // 2038: never reached while waiting
        // Cancelling on a clock change works only for an absolute timer on the realtime clock,
        // hence both flags here and CLOCK_REALTIME above.
        if (::timerfd_settime(m_clockFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) != 0)
            qCInfo(lcSystemEvents) << "no clock notifications: timerfd_settime failed" << errno;
    }
    void clockWatchFired() {
        uint64_t expirations = 0;
        const ssize_t n = ::read(m_clockFd, &expirations, sizeof expirations);
        // A set clock makes the read fail with ECANCELED. The result is kept before
        // armClockWatch(), whose system calls may overwrite errno.
        const bool set = n < 0 && errno == ECANCELED;
        // Rearmed before the signal goes out, so the watch is already running again while the
        // receivers work.
        armClockWatch();
        if (set) emit systemClockChanged();
    }

    int m_clockFd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace

std::unique_ptr<SystemEvents> makeLinuxSystemEvents() { return std::make_unique<LinuxSystemEvents>(); }

}  // namespace qm

#include "LinuxSystemEvents.moc"
