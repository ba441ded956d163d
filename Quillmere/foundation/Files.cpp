/*
 * Wraps POSIX file calls so that a failure becomes a thrown FileError carrying the error number
 * and the path. The public functions share the helpers of the unnamed namespace: Fd owns a
 * descriptor, the loops repeat open, read, write, fsync and flock after a signal, and fail() turns
 * errno into the exception. Writers create a file, fill it, flush it if asked, close it with a
 * check and unlink it on failure; writeAtomically adds a rename over the target and a flush of the
 * folder. Only ExclusiveLockFile keeps a descriptor beyond one call.
 */
#include "foundation/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::files {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Builds, for example, "cannot open: /a/b: No such file or directory"; with e == 0 the last part
// is left out.
QString describe(int e, const QString& path, const QString& what) {
    QString text = what + QStringLiteral(": ") + path;
    if (e != 0) text += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e));
    return text;
}

// The default argument is evaluated at each call, so errno must still hold the failed call's value
// there. Pass e explicitly when another system call runs in between, or when the error is our own
// finding, such as EISDIR.
[[noreturn]] void fail(const QString& path, const QString& what, int e = errno) {
    throw FileError(e, path, what);
}

// Closes on scope exit; close errors on read-only fds carry no information.
struct Fd {
    // -1 means nothing is owned, and the destructor then closes nothing.
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// errno of the last attempt is left for the caller, who must test for a negative result.
int openRetrying(const QByteArray& path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path.constData(), flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// One write may take only part of the bytes. If 60 of 100 are taken, p moves on by 60 and the next
// round offers the remaining 40.
void writeAll(int fd, const QByteArray& bytes, const QString& path) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, QStringLiteral("write failed"));
        }
        p += n;
        left -= n;
    }
}

void syncFd(int fd, const QString& path) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) fail(path, QStringLiteral("fsync failed"));
    }
}

void closeChecked(Fd& fd, const QString& path) {
    // Ownership leaves the Fd before the close, so an exception from here cannot make the
    // destructor close the same number again, when another thread may already have been given it.
    // EINTR is no failure: on Linux the descriptor is gone by then, and a retry would be wrong.
    int f = fd.release();
    if (::close(f) != 0 && errno != EINTR) fail(path, QStringLiteral("close failed"));
}

QString folderOf(const QString& path) {
    QString dir = QFileInfo(path).path();
    return dir.isEmpty() ? QStringLiteral(".") : dir;
}

// A new or renamed entry belongs to the folder, not to the file, so it needs this fsync of its own
// to survive a power loss.
void syncDirectory(const QString& dir) {
    Fd fd(openRetrying(native(dir), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd < 0) fail(dir, QStringLiteral("cannot open folder"));
    // Some file systems refuse fsync on folders; the rename itself has happened.
    while (::fsync(fd.fd) != 0) {
        if (errno == EINTR) continue;
        if (errno == EINVAL || errno == ENOTSUP) break;
        fail(dir, QStringLiteral("fsync of folder failed"));
    }
}

}  // namespace

// The base is built before m_path, so describe reads the path before it is moved from.
FileError::FileError(int errnoValue, QString path, QString what)
    : std::runtime_error(describe(errnoValue, path, what).toStdString()),
      m_errno(errnoValue), m_path(std::move(path)) {}

// EWOULDBLOCK and EOPNOTSUPP have no labels of their own because on Linux they equal EAGAIN and
// ENOTSUP, and a duplicate case does not compile.
int posixErrorOrEIO(int e) {
    switch (e) {
    case E2BIG:
    case EACCES:
    case EADDRINUSE:
    case EADDRNOTAVAIL:
    case EAFNOSUPPORT:
    case EAGAIN:
    case EALREADY:
    case EBADF:
    case EBADMSG:
    case EBUSY:
    case ECANCELED:
    case ECHILD:
    case ECONNABORTED:
    case ECONNREFUSED:
    case ECONNRESET:
    case EDEADLK:
    case EDESTADDRREQ:
    case EDOM:
    case EDQUOT:
    case EEXIST:
    case EFAULT:
    case EFBIG:
    case EHOSTUNREACH:
    case EIDRM:
    case EILSEQ:
    case EINPROGRESS:
    case EINTR:
    case EINVAL:
    case EIO:
    case EISCONN:
    case EISDIR:
    case ELOOP:
    case EMFILE:
    case EMLINK:
    case EMSGSIZE:
    case EMULTIHOP:
    case ENAMETOOLONG:
    case ENETDOWN:
    case ENETRESET:
    case ENETUNREACH:
    case ENFILE:
    case ENOBUFS:
    case ENODATA:
    case ENODEV:
    case ENOENT:
    case ENOEXEC:
    case ENOLCK:
    case ENOLINK:
    case ENOMEM:
    case ENOMSG:
    case ENOPROTOOPT:
    case ENOSPC:
    case ENOSR:
    case ENOSTR:
    case ENOSYS:
    case ENOTCONN:
    case ENOTDIR:
    case ENOTEMPTY:
    case ENOTRECOVERABLE:
    case ENOTSOCK:
    case ENOTSUP:
    case ENOTTY:
    case ENXIO:
    case EOVERFLOW:
    case EOWNERDEAD:
    case EPERM:
    case EPIPE:
    case EPROTO:
    case EPROTONOSUPPORT:
    case EPROTOTYPE:
    case ERANGE:
    case EROFS:
    case ESPIPE:
    case ESRCH:
    case ESTALE:
    case ETIME:
    case ETIMEDOUT:
    case ETXTBSY:
    case EXDEV:
        return e;
    default:
        return EIO;
    }
}

bool refusesWrites(int e) {
    return e == EROFS || e == EACCES || e == EPERM || e == ENOSPC || e == EDQUOT;
}

// flock belongs to the open file description, so a second object on the same path waits for the
// first even within one process; one thread creating both would wait forever. The lock file itself
// stays on disk afterwards.
ExclusiveLockFile::ExclusiveLockFile(const QString& path) {
    const QByteArray p = native(path);
    int fd = openRetrying(p, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) fail(path, QStringLiteral("cannot open lock file"), posixErrorOrEIO(errno));
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        // Taken before the close, which may overwrite errno. The close is done by hand because a
        // destructor does not run for an object whose constructor throws.
        int e = posixErrorOrEIO(errno);
        ::close(fd);
        fail(path, QStringLiteral("cannot lock"), e);
    }
    m_fd = fd;
}

ExclusiveLockFile::~ExclusiveLockFile() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
}

FileKind lstatKind(const QString& path) {
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0) {
        // ENOTDIR means that a parent in the path is not a folder, so nothing can exist at the
        // path either.
        if (errno == ENOENT || errno == ENOTDIR) return FileKind::Missing;
        fail(path, QStringLiteral("lstat failed"));
    }
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    if (S_ISDIR(st.st_mode)) return FileKind::Directory;
    if (S_ISLNK(st.st_mode)) return FileKind::SymbolicLink;
    return FileKind::Other;
}

// A dangling link counts as existing. An item that cannot be examined throws instead of answering
// false.
bool exists(const QString& path) { return lstatKind(path) != FileKind::Missing; }

FileStatus lstatStatus(const QString& path) {
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        fail(path, QStringLiteral("lstat failed"));
    }
    if (S_ISREG(st.st_mode)) return {FileKind::Regular, qint64(st.st_size)};
    if (S_ISDIR(st.st_mode)) return {FileKind::Directory, 0};
    if (S_ISLNK(st.st_mode)) return {FileKind::SymbolicLink, 0};
    return {FileKind::Other, 0};
}

void makeDirectory(const QString& path, int mode) {
    const QByteArray p = native(path);
    if (::mkdir(p.constData(), mode_t(mode)) != 0) fail(path, QStringLiteral("cannot create folder"));
    // mkdir applies the process umask; the folder gets exactly the bits asked for.
    if (::chmod(p.constData(), mode_t(mode)) != 0) {
        // Saved before rmdir can change errno; the folder just made is taken away again so that a
        // failed call leaves nothing behind.
        const int e = errno;
        ::rmdir(p.constData());
        fail(path, QStringLiteral("chmod failed"), e);
    }
}

void renameNoReplace(const QString& from, const QString& to) {
    const QByteArray f = native(from), t = native(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0) return;
    // Only these two codes lead to the fallback, as they can mean that the flag or the call is not
    // supported. An EINVAL with another cause, such as moving a folder into itself, is reported
    // again by the plain rename.
    if (errno != EINVAL && errno != ENOSYS) fail(to, QStringLiteral("rename failed"));
    // A file system without the flag: check, then rename (a narrow window, but never over a file).
    struct stat st;
    if (::lstat(t.constData(), &st) == 0) fail(to, QStringLiteral("rename failed"), EEXIST);
    if (::rename(f.constData(), t.constData()) != 0) fail(to, QStringLiteral("rename failed"));
}

void writeAtomically(const QString& path, const QByteArray& bytes, const WriteOptions& options) {
    const auto step = [&options](AtomicWriteStep s) {
        if (options.beforeStep) options.beforeStep(s);
    };
    // The temporary must lie in the target's folder, since rename cannot cross file systems and
    // would fail with EXDEV.
    const QString dir = folderOf(path);
    QByteArray tmpl = native(dir + QStringLiteral("/.") + QFileInfo(path).fileName() + QStringLiteral(".tmp-XXXXXX"));
    // Still outside the try: a hook that throws here leaves no temporary to remove.
    step(AtomicWriteStep::createTemporary);
    // mkostemp creates the file 0600: no byte is readable by others before the chmod.
    Fd fd(::mkostemp(tmpl.data(), O_CLOEXEC));
    if (fd.fd < 0) fail(path, QStringLiteral("cannot create temporary file"));
    const QString tmpPath = QFile::decodeName(tmpl);
    try {
        // Set before any byte is written. Unlike a mode given to open, fchmod is not reduced by
        // the umask.
        if (::fchmod(fd.fd, mode_t(options.mode)) != 0) fail(tmpPath, QStringLiteral("chmod failed"));
        step(AtomicWriteStep::writeBytes);
        writeAll(fd.fd, bytes, tmpPath);
        step(AtomicWriteStep::syncFile);
        // The bytes must be on disk before the rename; otherwise a crash could leave the target's
        // name on an empty or partial file.
        syncFd(fd.fd, tmpPath);
        closeChecked(fd, tmpPath);
        step(AtomicWriteStep::replace);
        if (::rename(tmpl.constData(), native(path).constData()) != 0)
            fail(path, QStringLiteral("rename failed"));
    } catch (...) {
        ::unlink(tmpl.constData());
        throw;
    }
    // The new content is already in place here, so a failure below throws although the target has
    // been replaced.
    if (!options.fsyncDirectory) return;
    step(AtomicWriteStep::syncFolder);
    syncDirectory(dir);
}

void writeNew(const QString& path, const QByteArray& bytes, int mode, bool sync) {
    const QByteArray p = native(path);
    // O_EXCL makes the existence check and the creation one step. It must fail outside the try, or
    // the unlink would delete a file that was there before.
    Fd fd(openRetrying(p, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode)));
    if (fd.fd < 0) fail(path, QStringLiteral("cannot create file"));
    try {
        writeAll(fd.fd, bytes, path);
        if (sync) syncFd(fd.fd, path);
        else ::sync_file_range(fd.fd, 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint: errors show at the fsync
        closeChecked(fd, path);
    } catch (...) {
        ::unlink(p.constData());  // we created it, so a partial file is ours to remove
        throw;
    }
}

// Files go before folders, so that an entry is not made durable ahead of the content it names. A
// read-only descriptor is enough for fsync on Linux.
void syncWritten(const QStringList& files, const QStringList& folders) {
    for (const QString& path : files) {
        Fd fd(openRetrying(native(path), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (fd.fd < 0) fail(path, QStringLiteral("cannot open"));
        syncFd(fd.fd, path);
    }
    for (const QString& folder : folders) syncDirectory(folder);
}

QByteArray readCapped(const QString& path, qint64 maxBytes) {
    // O_NONBLOCK keeps a FIFO planted at the path from hanging the open.
    Fd fd(openRetrying(native(path), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.fd < 0) fail(path, QStringLiteral("cannot open"));
    struct stat st;
    // The checks use the open descriptor, so they concern the very file that is read even if the
    // path is replaced meanwhile.
    if (::fstat(fd.fd, &st) != 0) fail(path, QStringLiteral("fstat failed"));
    if (S_ISDIR(st.st_mode)) fail(path, QStringLiteral("is a folder"), EISDIR);
    if (!S_ISREG(st.st_mode)) fail(path, QStringLiteral("not a regular file"), EINVAL);
    if (st.st_size > maxBytes) fail(path, QStringLiteral("file too large"), EFBIG);

    // Read straight into the result, one byte more than the size seen, so a file of that
    // size ends in one pass without a copy through a buffer (packs run to hundreds of MB).
    QByteArray out(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        // A read of 0 bytes would look like the end of the file, so a full buffer must grow first:
        // by 65536 at least, and doubling beyond that.
        if (filled == out.size()) out.resize(filled + std::max<qsizetype>(filled, 65536));
        ssize_t n = ::read(fd.fd, out.data() + filled, size_t(out.size() - filled));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, QStringLiteral("read failed"));
        }
        if (n == 0) break;
        // The file may grow between fstat and read; the cap still holds.
        if (filled + n > maxBytes) fail(path, QStringLiteral("file too large"), EFBIG);
        filled += n;
    }
    out.truncate(filled);
    return out;
}

void makeDirectories(const QString& path, int mode) {
    if (path.isEmpty()) return;
    // For "/a/b" the prefixes are "/a" and "/a/b"; starting at 1 avoids an empty prefix for the
    // leading slash.
    const QByteArray full = native(path);
    // Walk every prefix ending before a '/', then the whole path.
    for (qsizetype i = 1; i <= full.size(); ++i) {
        if (i < full.size() && full[i] != '/') continue;
        const QByteArray prefix = full.left(i);
        if (::mkdir(prefix.constData(), mode_t(mode)) == 0) {
            if (::chmod(prefix.constData(), mode_t(mode)) != 0)
                fail(QFile::decodeName(prefix), QStringLiteral("chmod failed"));
            continue;
        }
        // Kept because stat overwrites errno. mkdir can also fail for reasons other than EEXIST on
        // a folder that exists, so stat decides.
        const int e = errno;
        struct stat st;
        // stat follows links, so a link to a folder is accepted as a parent. Folders already there
        // keep their permissions.
        if (::stat(prefix.constData(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) continue;
            fail(QFile::decodeName(prefix), QStringLiteral("not a folder"), ENOTDIR);
        }
        fail(QFile::decodeName(prefix), QStringLiteral("cannot create folder"), e);
    }
}

void copyFile(const QString& from, const QString& to) {
    Fd in(openRetrying(native(from), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (in.fd < 0) fail(from, QStringLiteral("cannot open"));
    struct stat st;
    if (::fstat(in.fd, &st) != 0) fail(from, QStringLiteral("fstat failed"));
    if (!S_ISREG(st.st_mode)) fail(from, QStringLiteral("not a regular file"), EINVAL);
    // The mask keeps the permission, set-id and sticky bits and drops the file type.
    copyIntoNew(in.fd, from, to, int(st.st_mode & 07777));
}

// Reading starts at sourceFd's current offset, and the descriptor stays open for its owner. A mode
// without write permission, such as 0444, does not stop the copy, because access is checked when
// the file is opened.
void copyIntoNew(int sourceFd, const QString& from, const QString& to, int mode) {
    const QByteArray target = native(to);
    Fd out(openRetrying(target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode)));
    if (out.fd < 0) fail(to, QStringLiteral("cannot create file"));
    try {
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(sourceFd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                fail(from, QStringLiteral("read failed"));
            }
            if (n == 0) break;
            // fromRawData wraps buf without copying; this works because writeAll is done with the
            // bytes before the next read reuses buf.
            writeAll(out.fd, QByteArray::fromRawData(buf, n), to);
        }
        syncFd(out.fd, to);
        closeChecked(out, to);
    } catch (...) {
        ::unlink(target.constData());
        throw;
    }
}

// The kind comes from lstat, so a link to a folder is unlinked and the folder behind it is left
// alone.
void removeRecursively(const QString& path) {
    const FileKind kind = lstatKind(path);
    if (kind == FileKind::Missing) return;
    const QByteArray p = native(path);
    if (kind == FileKind::Directory) {
        DIR* d = ::opendir(p.constData());
        if (!d) fail(path, QStringLiteral("cannot open folder"));
        // Names are collected and the folder is closed before descending, so nested folders do not
        // each hold a descriptor open and no entry is removed during the listing.
        QStringList children;
        errno = 0;
        while (dirent* e = ::readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            children << path + QLatin1Char('/') + QFile::decodeName(e->d_name);
        }
        ::closedir(d);
        for (const QString& c : children) removeRecursively(c);
        // ENOENT is accepted because something else may have removed the item since it was listed.
        if (::rmdir(p.constData()) != 0 && errno != ENOENT) fail(path, QStringLiteral("cannot remove folder"));
        return;
    }
    if (::unlink(p.constData()) != 0 && errno != ENOENT) fail(path, QStringLiteral("cannot remove"));
}

}  // namespace qm::files
