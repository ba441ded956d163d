/*
 * Reads a pack folder through descriptors opened from one root descriptor, so a path is stepped
 * through one name at a time. PackFolder::open yields an OpenedFile, which streamDigest or
 * readWhole then reads from its current position to the end; neither rewinds, so one opened file
 * serves one such pass. regularFiles is walk with a visitor that collects files and throws on a
 * link. staysInside stands apart: it resolves names by path and uses no held descriptor. A missing
 * file or a link is a result of open, while system errors leave as FileError through fail.
 */
#include "doctrine-core/PackFolder.h"

#include "doctrine-core/DataPackError.h"
#include "foundation/Files.h"
#include "foundation/Ids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace doctrine::detail {

using qm::files::FileError;

namespace {

// The default argument reads errno at the call, so call this straight after the failing function.
// Where cleanup comes between, save errno first and pass it as e.
[[noreturn]] void fail(const QString& path, const char* what, int e = errno) {
    throw FileError(qm::files::posixErrorOrEIO(e), path, QString::fromLatin1(what));
}

// A signal can interrupt openat before it opens anything, so EINTR only means try again. On any
// other failure errno is left for the caller to inspect.
int openAtRetrying(int dirfd, const QByteArray& name, int flags) {
    int fd;
    do fd = ::openat(dirfd, name.constData(), flags);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Closes its descriptor at scope end, on a throw too. Setting fd to -1 gives up ownership; copying
// is barred because two owners would close the same number twice.
struct Fd {
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// O_NOFOLLOW guards only the last component of a path, which is why folders are opened one name at
// a time with these flags. O_CLOEXEC keeps the descriptors out of programs started by exec.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

// Closes the file held so far before taking over the other's. Without the self check, a self-move
// would close the descriptor and lose it.
OpenedFile& OpenedFile::operator=(OpenedFile&& o) noexcept {
    if (this != &o) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = o.m_fd;
        m_size = o.m_size;
        o.m_fd = -1;
    }
    return *this;
}

OpenedFile::~OpenedFile() {
    if (m_fd >= 0) ::close(m_fd);
}

// The path is made absolute so that a later change of working directory does not alter what it
// names. Lookups go through m_fd; m_path serves for reported paths.
PackFolder::PackFolder(const QString& directory) : m_path(QDir::cleanPath(QFileInfo(directory).absoluteFilePath())) {
    // The folder's own path may pass through links (a temporary folder often does); below it nothing may.
    do m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) fail(m_path, "cannot open pack folder");
}

PackFolder::~PackFolder() {
    if (m_fd >= 0) ::close(m_fd);
}

// Each part is examined relative to the folder opened for the part before it. An empty path splits
// into one empty name, which fstatat answers with ENOENT, so it comes back as missing, and so does
// "a//b".
PackFolder::Lookup PackFolder::open(const QString& relativePath) const {
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    Lookup result;
    int dirfd = m_fd;
    // Holds the current subfolder only. The pack's own m_fd is never put in here, since it must
    // outlive the lookup.
    std::optional<Fd> owned;
    QString walked = m_path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // No file name holds a NUL; passing one on would cut the name short and open another file.
        if (parts[i].contains(QChar(0))) return result;
        const QByteArray name = QFile::encodeName(parts[i]);
        walked += QLatin1Char('/') + parts[i];
        struct stat st;
        // Looks at the entry itself, not at a link's target, so a link can be told from a missing
        // file.
        if (::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return result;
            fail(walked, "cannot read file kind");
        }
        if (S_ISLNK(st.st_mode)) {
            result.found = Found::link;
            result.linkPath = walked;
            return result;
        }
        const bool last = i + 1 == parts.size();
        if (!last) {
            if (!S_ISDIR(st.st_mode)) return result;  // a file where a folder should be: nothing at the path
            // The entry may have changed since the check above. If it vanished the file is
            // missing; if it became a link, O_NOFOLLOW makes the open fail and that is thrown as
            // an error.
            const int next = openAtRetrying(dirfd, name, kDirFlags);
            if (next < 0) {
                if (errno == ENOENT) return result;
                fail(walked, "cannot open folder");
            }
            // Replacing the held value closes the parent folder, which is safe only now that the
            // child has been opened from it.
            owned.emplace(next);
            dirfd = next;
            continue;
        }
        // O_NONBLOCK: a FIFO planted at the path cannot hang the open.
        const int fd = openAtRetrying(dirfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) return result;
            // ELOOP here means the name became a link after the check, so it gets the same answer
            // as one found earlier.
            if (errno == ELOOP) {
                result.found = Found::link;
                result.linkPath = walked;
                return result;
            }
            fail(walked, "cannot open");
        }
        Fd guard(fd);
        // The kind and size are taken from the open descriptor, so they describe the file that
        // will be read even if the name now points elsewhere.
        if (::fstat(fd, &st) != 0) fail(walked, "fstat failed");
        if (S_ISDIR(st.st_mode)) fail(walked, "is a folder", EISDIR);
        if (!S_ISREG(st.st_mode)) fail(walked, "not a regular file", EINVAL);
        result.found = Found::file;
        result.file = OpenedFile(fd, int64_t(st.st_size));
        guard.fd = -1;  // now owned by result.file
        return result;
    }
    return result;
}

// Returns a new descriptor that the caller must close; an empty path stands for the pack folder
// itself.
int PackFolder::openDirectoryBelow(const QString& relativePath) const {
    int dirfd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (dirfd < 0) fail(m_path, "cannot duplicate folder handle");
    if (relativePath.isEmpty()) return dirfd;
    QString walked = m_path;
    for (const QString& part : relativePath.split(QLatin1Char('/'))) {
        walked += QLatin1Char('/') + part;
        const int next = openAtRetrying(dirfd, QFile::encodeName(part), kDirFlags);
        // Saved because the close below may overwrite errno before the result of the open is
        // checked.
        const int e = errno;
        ::close(dirfd);
        if (next < 0) fail(walked, "cannot open folder", e);
        dirfd = next;
    }
    return dirfd;
}

void PackFolder::walk(const std::function<void(const QString&, Kind)>& visit) const {
    // Folders wait here as relative paths and are reopened from the root when their turn comes, so
    // just one directory stream is open at a time however deep the tree is. The empty string is
    // the pack folder.
    std::vector<QString> pending{QString()};
    while (!pending.empty()) {
        const QString folder = pending.back();
        pending.pop_back();
        const int fd = openDirectoryBelow(folder);
        // On success the stream owns fd and closedir closes it; on failure fd is still ours to
        // close.
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            const int e = errno;
            ::close(fd);
            fail(m_path + QLatin1Char('/') + folder, "cannot list folder", e);
        }
        const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
        try {
            // readdir returns null both at the end and on error, and only errno tells them apart.
            // It is cleared again after each visited entry because the visitor may have set it.
            errno = 0;
            while (dirent* entry = ::readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
                const QString relative = prefix + QFile::decodeName(entry->d_name);
                struct stat st;
                if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    fail(m_path + QLatin1Char('/') + relative, "cannot read file kind");
                if (S_ISLNK(st.st_mode)) {
                    visit(relative, Kind::link);
                } else if (S_ISREG(st.st_mode)) {
                    visit(relative, Kind::regular);
                } else if (S_ISDIR(st.st_mode)) {
                    visit(relative, Kind::directory);
                    pending.push_back(relative);
                } else {
                    visit(relative, Kind::other);
                }
                errno = 0;
            }
            if (errno != 0) fail(m_path + QLatin1Char('/') + folder, "cannot list folder");
        } catch (...) {
            ::closedir(dir);
            throw;
        }
        ::closedir(dir);
    }
}

// Files come in the order the system lists them, unsorted. The throw in the visitor passes through
// walk, which closes its open folder on the way out.
std::vector<QString> PackFolder::regularFiles() const {
    std::vector<QString> files;
    walk([&](const QString& relative, Kind kind) {
        if (kind == Kind::link)
            throw DataPackError::withText(DataPackError::Kind::unsafePath, m_path + QLatin1Char('/') + relative);
        if (kind == Kind::regular) files.push_back(relative);
    });
    return files;
}

// With directory "/pack" and a link "/pack/a" to "/data", the path "a/b" resolves to "/data/b" and
// gives false. A directory that cannot be resolved gives false too.
bool staysInside(const QString& directory, const QString& relativePath) {
    char buf[PATH_MAX];
    if (!::realpath(QFile::encodeName(directory).constData(), buf)) return false;
    const QByteArray root(buf);
    QByteArray current = root;
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QByteArray next = current + '/' + QFile::encodeName(parts[i]);
        struct stat st;
        if (::lstat(next.constData(), &st) != 0) {
            // Nothing there: the rest is taken as written.
            current = next;
            for (qsizetype j = i + 1; j < parts.size(); ++j) current += '/' + QFile::encodeName(parts[j]);
            break;
        }
        if (S_ISLNK(st.st_mode)) {
            if (!::realpath(next.constData(), buf)) return false;  // a dangling or looping link leads nowhere safe
            current = QByteArray(buf);
        } else {
            current = next;
        }
    }
    // The trailing slash keeps "/pack2/x" from counting as inside "/pack". The size test refuses
    // the root itself when that is "/".
    const QByteArray inside = root == "/" ? root : root + '/';
    return current.startsWith(inside) && current.size() > inside.size();
}

// Counts the bytes actually hashed, which can differ from file.size() if the file changed after it
// was opened.
StreamedDigest streamDigest(const OpenedFile& file, const QString& path) {
    qm::Sha256 hash;
    std::vector<char> buf(1 << 20);
    StreamedDigest out;
    for (;;) {
        const ssize_t n = ::read(file.fd(), buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, "read failed");
        }
        if (n == 0) break;
        hash.addData(QByteArrayView(buf.data(), n));
        out.bytes += n;
    }
    out.sha256Hex = QString::fromLatin1(hash.result().toHex());
    return out;
}

// The limit is checked twice. With maxBytes 100000 and a file of 90000 bytes that grows to 110000,
// the first check passes, but reads of 65536 and 44464 bytes exceed the limit and throw. Exactly
// maxBytes is allowed.
QByteArray readWhole(const OpenedFile& file, int64_t maxBytes, const QString& path) {
    if (file.size() > maxBytes) fail(path, "file too large", EFBIG);
    QByteArray out;
    out.reserve(qsizetype(file.size()));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, "read failed");
        }
        if (n == 0) break;
        if (out.size() + n > maxBytes) fail(path, "file too large", EFBIG);  // it grew after the size was taken
        out.append(buf, n);
    }
    return out;
}

}  // namespace doctrine::detail
