/*
 * Deletes the temporary files that earlier processes left beside a target file. The process start
 * time is worked out once from /proc and kept; each cleanup lists the names matching the target's
 * temporary pattern and unlinks regular files last modified before that time.
 */
#include "foundation/StaleTemporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::files {

QDateTime processStartTime() {
    static const QDateTime started = [] {
        // Field 22 of /proc/self/stat: clock ticks from boot to the start; /proc/stat's btime: the boot.
        QFile stat(QStringLiteral("/proc/self/stat"));
        QFile system(QStringLiteral("/proc/stat"));
        // Without /proc the time of the first call stands in, and is then kept like a real start
        // time.
        if (!stat.open(QIODevice::ReadOnly) || !system.open(QIODevice::ReadOnly)) return QDateTime::currentDateTimeUtc();
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');  // the command name may hold spaces
        // The text after ") " begins at field 3, so field 22 is index 19.
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        bool ok = false;
        const qint64 ticks = fields.size() > 19 ? fields[19].toLongLong(&ok) : 0;
        qint64 boot = 0;
        for (const QByteArray& entry : system.readAll().split('\n'))
            if (entry.startsWith("btime ")) boot = entry.mid(6).trimmed().toLongLong();
        const long perSecond = ::sysconf(_SC_CLK_TCK);
        if (!ok || boot <= 0 || perSecond <= 0) return QDateTime::currentDateTimeUtc();
        // Whole seconds only: 12345 ticks at 100 per second add 123.
        return QDateTime::fromSecsSinceEpoch(boot + ticks / perSecond, Qt::UTC);
    }();
    return started;
}

int removeStaleTemporaries(const QString& path) {
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    // A whole second of margin: the start time is known to the second only.
    const qint64 before = processStartTime().toSecsSinceEpoch() - 1;
    int removed = 0;
    const QString pattern = QStringLiteral(".") + target.fileName() + QStringLiteral(".tmp-??????");
    // The names begin with a dot, so without QDir::Hidden none would be listed.
    for (const QString& name : folder.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray native = QFile::encodeName(folder.filePath(name));
        struct stat st {};
        // lstat does not follow links, so a symbolic link fails the regular-file test and is
        // skipped.
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // With a start at second 1000, before is 999: a file from 998 goes, one from 999 stays.
        if (st.st_mtim.tv_sec >= before) continue;
        if (::unlink(native.constData()) == 0) ++removed;
    }
    return removed;
}

}  // namespace qm::files
