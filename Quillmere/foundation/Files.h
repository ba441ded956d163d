#pragma once
// File-system helpers: exclusive lock files, atomic and no-overwrite writes,
// lstat kind checks and size-capped reads. Errors are thrown as FileError.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

namespace qm::files {

class FileError : public std::runtime_error {
public:
    FileError(int errnoValue, QString path, QString what);
    int errnoValue() const { return m_errno; }  // 0 when not from the OS
    const QString& path() const { return m_path; }
private:
    int m_errno;
    QString m_path;
};

// Exclusive whole-file lock held for the object's life. Opens with
// O_RDWR|O_CREAT|O_NOFOLLOW|O_CLOEXEC, mode 0600, then flock(LOCK_EX), retrying EINTR.
class ExclusiveLockFile {
public:
    explicit ExclusiveLockFile(const QString& path);  // blocks until the lock is held; throws FileError
    ~ExclusiveLockFile();
    ExclusiveLockFile(const ExclusiveLockFile&) = delete;
    ExclusiveLockFile& operator=(const ExclusiveLockFile&) = delete;
private:
    int m_fd = -1;
};

enum class FileKind { Missing,
                      Regular,
                      Directory,
                      SymbolicLink,
                      Other };
FileKind lstatKind(const QString& path);  // never follows a link
bool exists(const QString& path);         // lstat-based
// Kind and size of the item itself (a link is not followed); size 0 for anything but a
// regular file. Throws FileError when the item cannot be examined (Missing is no error).
struct FileStatus {
    FileKind kind = FileKind::Missing;
    qint64 size = 0;
};
FileStatus lstatStatus(const QString& path);
// Creates one folder (not its parents) with exactly these permission bits. Throws FileError,
// with EEXIST when anything is already there.
void makeDirectory(const QString& path, int mode);

// The steps of writeAtomically, in order (syncFolder only with fsyncDirectory).
enum class AtomicWriteStep { createTemporary,
                             writeBytes,
                             syncFile,
                             replace,
                             syncFolder };

struct WriteOptions {
    int mode = 0644;  // permission bits of the new file
    bool fsyncDirectory = true;
    // Told of each step before it runs; may throw to make that step fail (tests fail every
    // step of a store's save this way).
    std::function<void(AtomicWriteStep)> beforeStep = nullptr;
};
// Temp file ".<name>.tmp-XXXXXX" in the same folder (private before its first byte), write,
// fsync, rename over the target; a link at the target is replaced, never followed. The
// temporary is removed on any failure before the rename. Throws FileError.
void writeAtomically(const QString& path, const QByteArray& bytes, const WriteOptions& options = {});
// Creates the file only when nothing exists at the path (O_EXCL); throws FileError(EEXIST) otherwise.
// Without `sync` the write-back is only started, and a later syncWritten makes it durable
// (many files: the disk works on each while the next is written).
void writeNew(const QString& path, const QByteArray& bytes, int mode = 0644, bool sync = true);
// fsync of each file, then of each folder (their entries): what these paths hold is on
// disk, and nothing else is flushed. Throws FileError.
void syncWritten(const QStringList& files, const QStringList& folders);
// Reads a regular file (no link followed) after checking its size against maxBytes.
// Throws FileError (EFBIG when too large).
QByteArray readCapped(const QString& path, qint64 maxBytes);
// Creates the folder and missing parents; applies mode to the folders it creates.
void makeDirectories(const QString& path, int mode = 0755);
// Copies a regular file (no link followed) with its permission bits; fails with EEXIST
// when `to` exists. A partly written copy is removed.
void copyFile(const QString& from, const QString& to);
// Copies what is left to read from an open file into a new file at `to` (no link followed,
// EEXIST when anything is there) with these permission bits, fsynced. A partly written
// copy is removed; `from` names the source in errors.
void copyIntoNew(int sourceFd, const QString& from, const QString& to, int mode);
void removeRecursively(const QString& path);  // no error when missing
// Renames in one step, never replacing: fails with FileError(EEXIST) when anything exists
// at `to` (renameat2 with RENAME_NOREPLACE), so a folder that appeared meanwhile is kept.
void renameNoReplace(const QString& from, const QString& to);

// The error number itself when it is one that POSIX defines, else EIO.
int posixErrorOrEIO(int errnoValue);
// Whether the error says the storage takes no writes (read-only, full, over quota, no
// permission) rather than that something is wrong with what is stored.
bool refusesWrites(int errnoValue);

}  // namespace qm::files
