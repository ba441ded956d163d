#pragma once
// A folder made read-only for this test process, as a read-only disk is: a read-only bind
// mount over it in a mount namespace of the process's own (the machine's mounts are never
// touched). Needs the right to mount, which root has and which a user namespace gives an
// unprivileged process that has no other threads yet; make() says why when it cannot.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace qm::test {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path) : m_path(std::move(path)) {}
    ~ReadOnlyFolder() {
        if (m_mounted) ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Empty when the folder is read-only now; else why not.
    QString make() {
        if (const QString why = ownMountNamespace(); !why.isEmpty()) return why;
        const QByteArray p = QFile::encodeName(m_path);
        if (::mount(p.constData(), p.constData(), nullptr, MS_BIND, nullptr) != 0) return failure("bind mount");
        m_mounted = true;
        if (::mount(nullptr, p.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return failure("read-only remount");
        // Checked as the code under test will meet it.
        const QByteArray probe = p + "/.read-only-probe";
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.constData());
            return QStringLiteral("the folder still takes writes");
        }
        if (errno != EROFS) return failure("probe");
        return {};
    }

private:
    static QString failure(const char* what) {
        return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
    }

    // Once per process: a private copy of the mounts, so nothing here reaches the machine's.
    static QString ownMountNamespace() {
        static const QString why = [] {
            if (::geteuid() != 0) {
                const uid_t uid = ::geteuid();
                const gid_t gid = ::getegid();
                if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return failure("user and mount namespace");
                writeFile("/proc/self/setgroups", "deny");
                writeFile("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1");
                writeFile("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1");
            } else if (::unshare(CLONE_NEWNS) != 0) {
                return failure("mount namespace");
            }
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failure("private mounts");
            return QString();
        }();
        return why;
    }
    static void writeFile(const char* path, const QByteArray& bytes) {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        if (fd < 0) return;
        [[maybe_unused]] auto n = ::write(fd, bytes.constData(), size_t(bytes.size()));
        ::close(fd);
    }

    QString m_path;
    bool m_mounted = false;
};

}  // namespace qm::test
