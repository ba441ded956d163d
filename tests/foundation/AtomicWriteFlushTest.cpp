// The durable write as the disk sees it: the new file's bytes are flushed before it takes the
// target's name, and the folder's entry after, each by a real fsync of that very file or
// folder; a flush that fails fails the write and leaves no temporary behind.
#include "foundation/Files.h"

#include "FileErrors.h"
#include "FlushRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qm::files;
using qm::test::errnoOf;
using qm::test::Flush;
using qm::test::FlushRecorder;

namespace {

ino_t flushTestInode(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QByteArray flushTestContents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Each flush in words, from what the file and its folder are once the write is over.
QStringList describeFlushes(const std::vector<Flush>& flushes, const QString& file, const QString& folder) {
    QStringList out;
    for (const Flush& f : flushes) {
        if (f.folder && f.inode == flushTestInode(folder)) out << QStringLiteral("the folder");
        else if (!f.folder && f.inode == flushTestInode(file))
            out << (f.atTarget ? QStringLiteral("the new file, after the rename") : QStringLiteral("the new file, before the rename"));
        else out << QStringLiteral("something else");
    }
    return out;
}

class AtomicWriteFlush : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString doc() const { return dir.filePath(QStringLiteral("doc")); }
    QStringList leftInFolder() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(AtomicWriteFlush, TheFileBeforeItsRenameAndTheFolderAfter) {
    ASSERT_TRUE(dir.isValid());
    writeAtomically(doc(), "old");
    struct Row {
        bool syncFolder;
        QStringList flushed;
    };
    const Row rows[] = {
        {true, {QStringLiteral("the new file, before the rename"), QStringLiteral("the folder")}},
        {false, {QStringLiteral("the new file, before the rename")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.syncFolder);
        FlushRecorder recorder(doc());
        writeAtomically(doc(), "new", {.fsyncDirectory = row.syncFolder});
        EXPECT_EQ(describeFlushes(recorder.flushes(), doc(), dir.path()), row.flushed);
        EXPECT_EQ(flushTestContents(doc()), "new");
    }
}

// A file system may refuse to flush a folder (EINVAL): the rename has happened and stands.
TEST_F(AtomicWriteFlush, AFailedFlushFailsTheWriteAndLeavesNoTemporary) {
    ASSERT_TRUE(dir.isValid());
    // The flush that fails, its error, the error the write throws and what the file holds after.
    struct Row {
        const char* what;
        int failAt, error, thrown;
        QByteArray after;
    };
    const Row rows[] = {
        {"the file's flush", 1, EIO, EIO, "old"},
        {"the folder's flush", 2, EIO, EIO, "new"},
        {"a folder that cannot be flushed", 2, EINVAL, 0, "new"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeAtomically(doc(), "old");
        FlushRecorder recorder(doc(), row.failAt, row.error);
        EXPECT_EQ(errnoOf([&] { writeAtomically(doc(), "new"); }), row.thrown);
        ASSERT_EQ(int(recorder.flushes().size()), row.failAt);  // the failing flush was reached
        EXPECT_EQ(flushTestContents(doc()), row.after);
        EXPECT_EQ(leftInFolder(), QStringList{QStringLiteral("doc")});
    }
}

}  // namespace
