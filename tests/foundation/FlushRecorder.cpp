/*
 * Stands in front of the C library's fsync: a call is first noted in one process-wide log, then
 * failed or passed on. The constructor clears and arms that log and the destructor disarms it, so
 * recorders must not overlap. One mutex guards the log against flushes from other threads.
 */
#include "FlushRecorder.h"

#include <QFile>
#include <cerrno>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::test {
namespace {

struct FlushLog {
    std::mutex mutex;
    bool recording = false;
    QByteArray target;
    int failAt = 0;
    int error = 0;
    std::vector<Flush> flushes;
};

FlushLog& flushLog() {
    static FlushLog log;
    return log;
}

// The error this flush is to fail with; 0 lets it through.
int noteFlush(int fd) {
    FlushLog& log = flushLog();
    std::lock_guard lock(log.mutex);
    if (!log.recording) return 0;
    struct stat file {
    }, named{};
    Flush f;
    if (::fstat(fd, &file) == 0) {
        f.folder = S_ISDIR(file.st_mode);
        f.inode = file.st_ino;
        // lstat does not follow a link at the target. Inode numbers repeat between file systems,
        // so the device must match too.
        f.atTarget = ::lstat(log.target.constData(), &named) == 0 && named.st_ino == file.st_ino &&
                     named.st_dev == file.st_dev;
    }
    log.flushes.push_back(f);
    // The size after the push is this flush's number from 1, so failAt 0 never matches.
    return int(log.flushes.size()) == log.failAt ? log.error : 0;
}

}  // namespace

FlushRecorder::FlushRecorder(QString target, int failAt, int error) {
    FlushLog& log = flushLog();
    std::lock_guard lock(log.mutex);
    log.recording = true;
    log.target = QFile::encodeName(target);
    log.failAt = failAt;
    log.error = error;
    log.flushes.clear();
}

FlushRecorder::~FlushRecorder() {
    FlushLog& log = flushLog();
    std::lock_guard lock(log.mutex);
    log.recording = false;
}

std::vector<Flush> FlushRecorder::flushes() const {
    FlushLog& log = flushLog();
    std::lock_guard lock(log.mutex);
    return log.flushes;
}

}  // namespace qm::test

extern "C" int fsync(int fd) {
    if (const int error = qm::test::noteFlush(fd)) {
        errno = error;
        return -1;
    }
    // Calling fsync by name here would recurse; RTLD_NEXT finds the next definition.
    static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return next(fd);
}
