/*
 * Exercises the file functions of qm::files on real files, folders, links and pipes, and checks
 * both the error number thrown and what is left on disk. Each test builds its own temporary
 * folder, provokes a case there and looks at the outcome through modeOf, contents, lstatKind and
 * exists. Expected failures go through errnoOf, where a result of 0 stands for no error. The lock
 * tests add a forked process and several threads, so their order of steps matters: a holder must
 * be in place before another opener tries the same lock.
 */
#include "foundation/Files.h"
#include "ThreadState.h"

#include "FileErrors.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace qm::files;
using qm::test::errnoOf;

namespace {

// Uses lstat, so a link reports its own mode and not its target's. On failure it gives -1, which
// no masked mode can equal, so a missing file fails a mode check.
int modeOf(const QString& path) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

// Gives a marker text when the file cannot be opened, so that a missing file is not mistaken for
// an empty one, which gives "".
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Googletest builds a new fixture object for each test, so each starts with an empty folder, and
// QTemporaryDir deletes it with its contents afterwards.
class FilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString at(const QString& name) const { return dir.filePath(name); }
};

TEST_F(FilesTest, LstatKindNeverFollowsLinks) {
    writeNew(at("file"), "x");
    QDir().mkdir(at("folder"));
    // The link text is relative, so it is resolved from the folder the link is in, not from the
    // working directory.
    ASSERT_EQ(::symlink("file", QFile::encodeName(at("link")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(at("dangling")).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);

    // A dangling link still counts as something there, while "file/below", a path that leads
    // through a regular file, counts as missing just like an absent name.
    const std::vector<std::pair<QString, FileKind>> rows = {
        {"file", FileKind::Regular},
        {"folder", FileKind::Directory},
        {"link", FileKind::SymbolicLink},
        {"dangling", FileKind::SymbolicLink},
        {"fifo", FileKind::Other},
        {"absent", FileKind::Missing},
        {"file/below", FileKind::Missing},
    };
    for (const auto& [name, kind] : rows) {
        EXPECT_EQ(lstatKind(at(name)), kind) << name.toStdString();
        EXPECT_EQ(exists(at(name)), kind != FileKind::Missing) << name.toStdString();
    }
}

TEST_F(FilesTest, WriteAtomicallyReplacesWithModeAndLeavesNoTemporaryFile) {
    writeAtomically(at("doc"), "first", {.mode = 0644});
    // The modes differ so that the check below shows the replacement taking the mode it was given,
    // not the 0644 of the file it replaced.
    writeAtomically(at("doc"), "second", {.mode = 0600});
    EXPECT_EQ(contents(at("doc")), "second");
    EXPECT_EQ(modeOf(at("doc")), 0600);
    // The Hidden filter matters: temporaries have names that start with a dot and would otherwise
    // go unlisted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"doc"});
}

TEST_F(FilesTest, WriteAtomicallyReplacesALinkRatherThanItsTarget) {
    writeNew(at("target"), "target bytes");
    ASSERT_EQ(::symlink("target", QFile::encodeName(at("doc")).constData()), 0);
    writeAtomically(at("doc"), "new");
    EXPECT_EQ(lstatKind(at("doc")), FileKind::Regular);
    EXPECT_EQ(contents(at("target")), "target bytes");
}

TEST_F(FilesTest, WriteAtomicallyFailureLeavesTargetAndNoTemporary) {
    makeDirectories(at("doc/child"));  // rename cannot replace a non-empty folder
    EXPECT_NE(errnoOf([&] { writeAtomically(at("doc"), "new"); }), 0);
    EXPECT_EQ(lstatKind(at("doc/child")), FileKind::Directory);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"doc"});
    // Parent folders are not created on the way; a missing one surfaces as ENOENT.
    EXPECT_EQ(errnoOf([&] { writeAtomically(at("absent/doc"), "new"); }), ENOENT);
}

// Each step is announced in order before it runs; a step that fails leaves the old file
// (or, once replaced, the new one whole) and no temporary.
TEST_F(FilesTest, WriteAtomicallyFailingAtEachStepLosesNothing) {
    using S = AtomicWriteStep;
    const S steps[] = {S::createTemporary, S::writeBytes, S::syncFile, S::replace, S::syncFolder};
    std::vector<S> seen;
    writeAtomically(at("doc"), "old", {.mode = 0600, .beforeStep = [&](S s) { seen.push_back(s); }});
    EXPECT_EQ(seen, std::vector<S>(std::begin(steps), std::end(steps)));
    seen.clear();
    writeAtomically(at("doc"), "old", {.fsyncDirectory = false, .beforeStep = [&](S s) { seen.push_back(s); }});
    EXPECT_EQ(seen, (std::vector<S>{S::createTemporary, S::writeBytes, S::syncFile, S::replace}));

    for (const S failing : steps) {
        // Puts the old bytes back so that a round does not depend on what the one before it left.
        writeAtomically(at("doc"), "old", {.mode = 0600});
        // The hook runs before its step, so throwing from it stands in for that step failing: with
        // replace, the temporary is written and synced but the target still has its old bytes.
        WriteOptions options{.mode = 0600, .beforeStep = [failing](S s) {
                                 if (s == failing) throw FileError(EIO, QStringLiteral("x"), QStringLiteral("injected"));
                             }};
        EXPECT_EQ(errnoOf([&] { writeAtomically(at("doc"), "new", options); }), EIO) << int(failing);
        // By the time syncFolder is announced the rename has happened, so this is the one step
        // whose failure leaves the new bytes in place.
        EXPECT_EQ(contents(at("doc")), failing == S::syncFolder ? "new" : "old") << int(failing);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"doc"})
            << int(failing);
    }
}

TEST_F(FilesTest, WriteAtomicallyKeepsTheTemporaryPrivateBeforeItsFirstByte) {
    // Clears the process-wide mask so that it cannot hide a file created too open: under a mask of
    // 077, a file asked for with 0666 would also come out as 0600. The old mask is put back after
    // the write.
    const mode_t old = ::umask(0);
    QStringList temporaries;
    writeAtomically(at("doc"), "bytes", {.mode = 0600, .beforeStep = [&](AtomicWriteStep s) {
                                             if (s != AtomicWriteStep::writeBytes) return;
                                             for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
                                                 // Keeps the nine characters of ".doc.tmp-" and cuts
                                                 // off whatever follows, so the name can be compared
                                                 // with a fixed text.
                                                 temporaries << name.left(9);
                                                 EXPECT_EQ(modeOf(at(name)), 0600);
                                                 EXPECT_EQ(contents(at(name)), "");
                                             }
                                         }});
    ::umask(old);
    // A single entry also proves that the hook ran at writeBytes and that the target did not exist
    // yet at that point.
    EXPECT_EQ(temporaries, QStringList{".doc.tmp-"});
    EXPECT_EQ(modeOf(at("doc")), 0600);
}

TEST_F(FilesTest, WriteNewRefusesAnythingAtThePath) {
    writeNew(at("a"), "one", 0600);
    EXPECT_EQ(modeOf(at("a")), 0600);
    EXPECT_EQ(errnoOf([&] { writeNew(at("a"), "two"); }), EEXIST);
    EXPECT_EQ(contents(at("a")), "one");
    ASSERT_EQ(::symlink("elsewhere", QFile::encodeName(at("link")).constData()), 0);
    // Even a dangling link counts as occupying the path; following it would have created
    // "elsewhere".
    EXPECT_EQ(errnoOf([&] { writeNew(at("link"), "two"); }), EEXIST);
    EXPECT_FALSE(exists(at("elsewhere")));
}

TEST_F(FilesTest, ReadCappedChecksSizeAndKindBeforeReading) {
    writeNew(at("ten"), "0123456789");
    ASSERT_EQ(::symlink("ten", QFile::encodeName(at("link")).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
    QDir().mkdir(at("folder"));

    EXPECT_EQ(readCapped(at("ten"), 10), "0123456789");
    EXPECT_EQ(readCapped(at("ten"), 1000), "0123456789");
    // An empty file, and one of many reads whose last byte is the cap.
    writeNew(at("empty"), QByteArray());
    // The cap is inclusive: zero bytes fit a cap of 0, as ten bytes fit a cap of 10 above.
    EXPECT_EQ(readCapped(at("empty"), 0), QByteArray());
    const QByteArray large = QByteArray("0123456789abcdef").repeated(20000);  // 320,000 bytes
    writeNew(at("large"), large);
    EXPECT_EQ(readCapped(at("large"), 320000), large);
    EXPECT_EQ(errnoOf([&] { readCapped(at("large"), 319999); }), EFBIG);
    struct Row {
        QString name;
        qint64 cap;
        int err;
    };
    // The link is refused although its ten-byte target would fit the cap, and the pipe must fail
    // at once instead of waiting for a writer that does not exist.
    const std::vector<Row> rows = {
        {"ten", 9, EFBIG},
        {"link", 100, ELOOP},
        {"fifo", 100, EINVAL},
        {"folder", 100, EISDIR},
        {"absent", 100, ENOENT},
    };
    for (const auto& r : rows)
        EXPECT_EQ(errnoOf([&] { readCapped(at(r.name), r.cap); }), r.err) << r.name.toStdString();
}

TEST_F(FilesTest, MakeDirectoriesCreatesParentsWithModeAndAcceptsExisting) {
    const QString deep = at("a/b/c");
    makeDirectories(deep, 0700);
    EXPECT_EQ(lstatKind(deep), FileKind::Directory);
    // The mode applies to the parents made on the way as well as to the last folder.
    EXPECT_EQ(modeOf(at("a")), 0700);
    EXPECT_EQ(modeOf(deep), 0700);
    makeDirectories(deep + "/", 0700);  // existing, trailing slash
    writeNew(at("plain"), "x");
    EXPECT_EQ(errnoOf([&] { makeDirectories(at("plain/sub")); }), ENOTDIR);
}

TEST_F(FilesTest, CopyFileKeepsBytesAndModeAndRefusesExistingTarget) {
    QByteArray big(300000, '\0');
    // Cut to a byte, i * 7 runs through all 256 values before it repeats (i = 37 gives 259, stored
    // as 3), so zero bytes and high bytes are copied too.
    for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7);
    writeNew(at("src"), big, 0600);
    copyFile(at("src"), at("dst"));
    EXPECT_EQ(contents(at("dst")), big);
    EXPECT_EQ(modeOf(at("dst")), 0600);
    writeNew(at("other"), "keep");
    EXPECT_EQ(errnoOf([&] { copyFile(at("src"), at("other")); }), EEXIST);
    EXPECT_EQ(contents(at("other")), "keep");
    ASSERT_EQ(::symlink("src", QFile::encodeName(at("link")).constData()), 0);
    EXPECT_EQ(errnoOf([&] { copyFile(at("link"), at("fromlink")); }), ELOOP);
    EXPECT_FALSE(exists(at("fromlink")));
}

TEST_F(FilesTest, CopyIntoNewCopiesTheRestOfAnOpenFileWithTheModeGiven) {
    writeNew(at("src"), "headbody", 0644);
    const int fd = ::open(QFile::encodeName(at("src")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The copy starts at the descriptor's current offset: skipping the 4 bytes of "head" leaves
    // "body".
    ASSERT_EQ(::lseek(fd, 4, SEEK_SET), 4);
    copyIntoNew(fd, at("src"), at("dst"), 0600);
    EXPECT_EQ(contents(at("dst")), "body");
    EXPECT_EQ(modeOf(at("dst")), 0600);
    // Rewound so that there is data to copy again; had the existing target been overwritten, it
    // would now hold "headbody".
    ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
    EXPECT_EQ(errnoOf([&] { copyIntoNew(fd, at("src"), at("dst"), 0600); }), EEXIST);
    EXPECT_EQ(contents(at("dst")), "body");
    ::close(fd);
    // A source that cannot be read: nothing is left at the target.
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // A folder can be opened for reading, but read on it fails with EISDIR, so the error comes
    // from the copying and not from the open.
    EXPECT_EQ(errnoOf([&] { copyIntoNew(folder, dir.path(), at("fromfolder"), 0600); }), EISDIR);
    EXPECT_FALSE(exists(at("fromfolder")));
    ::close(folder);
}

TEST_F(FilesTest, RemoveRecursivelyDeletesTreeButNotLinkTargets) {
    QTemporaryDir outside;
    writeNew(outside.filePath("precious"), "keep");
    makeDirectories(at("tree/sub/deeper"));
    writeNew(at("tree/sub/deeper/f"), "x");
    writeNew(at("tree/.hidden"), "x");
    // A link inside the tree to a folder outside it: a removal that went through the link would
    // delete "precious".
    ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(),
                        QFile::encodeName(at("tree/sub/out")).constData()),
              0);
    removeRecursively(at("tree"));
    EXPECT_FALSE(exists(at("tree")));
    EXPECT_EQ(contents(outside.filePath("precious")), "keep");
    removeRecursively(at("tree"));  // missing: no error
}

TEST(FilesErrors, UnknownErrorNumbersBecomeEIO) {
    for (int e : {EACCES, ENOENT, ELOOP, EINTR, EWOULDBLOCK, ENOLCK}) EXPECT_EQ(posixErrorOrEIO(e), e);
    // ECHRNG and EBADE are real Linux error numbers, yet they are mapped to EIO as well, so being
    // defined by the system is not enough to pass through unchanged.
    for (int e : {0, -1, 9999, ECHRNG, EBADE}) EXPECT_EQ(posixErrorOrEIO(e), EIO) << e;
}

TEST_F(FilesTest, LockFileIsCreatedPrivateAndRefusesLinks) {
    { ExclusiveLockFile lock(at("x.lock")); }
    // Looked at after the lock object is gone: the lock file itself stays behind, empty.
    EXPECT_EQ(modeOf(at("x.lock")), 0600);
    EXPECT_EQ(contents(at("x.lock")), "");
    ASSERT_EQ(::symlink("x.lock", QFile::encodeName(at("y.lock")).constData()), 0);
    EXPECT_EQ(errnoOf([&] { ExclusiveLockFile lock(at("y.lock")); }), ELOOP);
    EXPECT_EQ(errnoOf([&] { ExclusiveLockFile lock(at("missing/z.lock")); }), ENOENT);
}

// A second process holds the lock; this process must wait until it lets go. The other
// process lets go only once this thread is blocked in the lock.
TEST_F(FilesTest, LockWaitsForAnotherProcess) {
    const QByteArray path = QFile::encodeName(at("shared.lock"));
    // One pipe for each direction: through "ready" the child says that it holds the lock, through
    // "go" it is told to let go.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only async-signal-safe calls after fork in a threaded process.
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(2);
        ::write(ready[1], "L", 1);
        char g = 0;
        if (::read(go[0], &g, 1) != 1) ::_exit(3);
        // Made while the lock is still held, so whoever gets the lock next must find it.
        int marker = ::open((path + ".released").constData(), O_WRONLY | O_CREAT, 0600);
        ::close(marker);
        ::_exit(0);  // exit closes fd, releasing the lock
    }
    ::close(ready[1]);
    ::close(go[0]);
    char c = 0;
    // Blocks until the child has the lock. If the child exits early, this read sees end of file
    // and returns 0, because the parent has closed its own write end, and the test stops here
    // instead of hanging.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    // Taken here because the thread started below would get its own id, not that of the thread
    // that waits for the lock.
    const pid_t waiter = test::currentThreadId();
    std::atomic<bool> locked{false};
    // A separate thread has to send the signal, since this one is about to block in the lock's
    // constructor.
    std::thread release([&] {
        // Once this test's thread waits for the lock, or (the fault) has it without waiting.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!locked && !test::threadIsBlocked(waiter) && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        ::write(go[1], "G", 1);
    });
    {
        ExclusiveLockFile lock(at("shared.lock"));
        locked = true;
        // The marker exists only if the child had been told to go before this thread got the lock,
        // which shows that the constructor really waited.
        EXPECT_TRUE(exists(at("shared.lock.released")));
    }
    release.join();
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The lock belongs to the open file, so two opens in one process exclude each other.
TEST_F(FilesTest, LockExcludesOtherOpensInTheSameProcess) {
    std::atomic<int> inside{0};
    std::atomic<bool> overlap{false};
    auto worker = [&] {
        for (int i = 0; i < 100; ++i) {
            ExclusiveLockFile lock(at("t.lock"));
            // fetch_add returns the count before the addition: 0 means this thread is alone
            // inside, 1 or more that another holds the lock at the same time. The count is lowered
            // again before the lock is released at the end of the round.
            if (inside.fetch_add(1) != 0) overlap = true;
            // Gives the other threads a chance to run while the lock is held, which makes an
            // overlap more likely to show.
            std::this_thread::yield();
            inside.fetch_sub(1);
        }
    };
    std::thread a(worker), b(worker), c(worker);
    a.join();
    b.join();
    c.join();
    EXPECT_FALSE(overlap);
}

}  // namespace

TEST(FilesRename, NoReplaceMovesOrKeepsWhatIsThere) {
    QTemporaryDir dir;
    const QString from = dir.filePath("staging"), to = dir.filePath("1.0.0"), other = dir.filePath("other");
    ASSERT_TRUE(QDir().mkpath(from + "/sub"));
    writeNew(from + "/sub/a.txt", "new");
    renameNoReplace(from, to);
    EXPECT_EQ(lstatKind(from), FileKind::Missing);
    EXPECT_EQ(contents(to + "/sub/a.txt"), QByteArray("new"));
    // A folder, or a file, already at the target stays as it was.
    ASSERT_TRUE(QDir().mkpath(other));
    writeNew(other + "/b.txt", "other");
    // Both folders have contents, so a merge or a replacement would show in one of the two files
    // checked next.
    EXPECT_EQ(errnoOf([&] { renameNoReplace(other, to); }), EEXIST);
    EXPECT_EQ(contents(to + "/sub/a.txt"), QByteArray("new"));
    EXPECT_EQ(contents(other + "/b.txt"), QByteArray("other"));
    writeNew(dir.filePath("file"), "f");
    // A folder moved onto a regular file gives the same EEXIST as one moved onto a folder, so
    // callers see one error for a taken name.
    EXPECT_EQ(errnoOf([&] { renameNoReplace(other, dir.filePath("file")); }), EEXIST);
    EXPECT_EQ(contents(dir.filePath("file")), QByteArray("f"));
}
