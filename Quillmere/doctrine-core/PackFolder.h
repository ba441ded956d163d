#pragma once
// File access below a pack folder that never leaves it: the folder is opened once and
// every path below it is walked component by component with O_NOFOLLOW, byte for byte as
// declared. A symbolic link anywhere on the way is reported, never followed.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace doctrine::detail {

// An open regular file, closed when the object goes.
class OpenedFile {
public:
    OpenedFile() = default;
    OpenedFile(int fd, int64_t size) : m_fd(fd), m_size(size) {}
    OpenedFile(OpenedFile&& o) noexcept : m_fd(o.m_fd), m_size(o.m_size) { o.m_fd = -1; }
    OpenedFile& operator=(OpenedFile&& o) noexcept;
    ~OpenedFile();
    int fd() const { return m_fd; }
    int64_t size() const { return m_size; }  // taken from the opened file before any read

private:
    int m_fd = -1;
    int64_t m_size = 0;
};

struct StreamedDigest {
    int64_t bytes = 0;
    QString sha256Hex;  // lower case
};

class PackFolder {
public:
    // Throws qm::files::FileError when the folder cannot be opened.
    explicit PackFolder(const QString& directory);
    ~PackFolder();
    PackFolder(const PackFolder&) = delete;
    PackFolder& operator=(const PackFolder&) = delete;

    const QString& path() const { return m_path; }

    enum class Found { file,
                       missing,
                       link };
    struct Lookup {
        Found found = Found::missing;
        OpenedFile file;
        QString linkPath;  // full path of the first link on the way
    };
    // Opens the regular file at a safe relative path. A folder or any other non-regular
    // entry at the path is a read failure (qm::files::FileError), as are other errors.
    Lookup open(const QString& relativePath) const;

    // Every regular file below the folder, hidden ones included, as relative paths. Throws
    // DataPackError(unsafePath, full path) at the first link, FileError when an entry's
    // kind cannot be read or a subfolder cannot be opened.
    std::vector<QString> regularFiles() const;

    // Visits every entry below the folder (hidden ones included), a folder before what it
    // holds; links are reported, never entered. Throws FileError as regularFiles does.
    enum class Kind { regular,
                      directory,
                      link,
                      other };
    void walk(const std::function<void(const QString& relativePath, Kind kind)>& visit) const;

private:
    int openDirectoryBelow(const QString& relativePath) const;
    QString m_path;
    int m_fd = -1;
};

// Whether directory + relativePath, with every link resolved, lies inside the resolved
// directory. Components that do not exist are taken as written (they hold no "." or "..").
bool staysInside(const QString& directory, const QString& relativePath);

// SHA-256 of everything readable from the file, read in chunks.
StreamedDigest streamDigest(const OpenedFile& file, const QString& pathForErrors);
// Reads the file whole; throws FileError(EFBIG) above maxBytes.
QByteArray readWhole(const OpenedFile& file, int64_t maxBytes, const QString& pathForErrors);

}  // namespace doctrine::detail
