/*
 * Runs a JSON file store against a real temporary folder and checks both what lands on disk and
 * what the store remembers. Each store is built from the same encode, decode and validate
 * functions, whose distinct exception types show which stage refused. A load records the bytes it
 * saw as the observed snapshot, and save and restore compare the disk with that snapshot before
 * they write, so the tests usually load first. The tests then look at the neighbours of the
 * document: its lock file, its backup, its damaged copies and leftover temporaries. File names,
 * bytes and error numbers are compared exactly, so a change to the on-disk layout shows up here.
 */
#include "foundation/RecoverableJSONFile.h"

#include "foundation/Files.h"
#include "foundation/Ids.h"

#include "ReadOnlyFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

using namespace qm;

namespace {

// The default version passes validate(), while decode() yields version 0 when the field is absent.
// A document without a version is therefore refused instead of quietly taking the default.
struct Library {
    QStringList names;
    int version = 1;
    bool operator==(const Library&) const = default;
};

// Kept apart from InvalidLibrary so that a test can tell bytes that could not be parsed from a
// parsed value that broke a rule.
struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct InvalidLibrary : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The output must be the same for equal values, because tests compare file bytes with encode(a).
// QJsonObject orders its keys, so names comes before version, and Compact adds no whitespace: an
// empty library of version 1 gives {"names":[],"version":1}.
QByteArray encode(const Library& l) {
    return QJsonDocument(QJsonObject{{"names", QJsonArray::fromStringList(l.names)}, {"version", l.version}})
        .toJson(QJsonDocument::Compact);
}

// Strict about syntax but lenient about content: a missing names array becomes an empty list, and
// judging the version is left to validate().
Library decode(const QByteArray& bytes) {
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    // Both tests are needed, since a top-level array parses without error yet is no library. Empty
    // input is a parse error, so a zero-length file ends here too.
    if (err.error != QJsonParseError::NoError || !doc.isObject()) throw DecodeError("not a library");
    Library l;
    for (const auto& v : doc.object().value("names").toArray()) l.names << v.toString();
    // toInt() gives 0 for a missing or non-numeric value, which is below the lowest version
    // validate() accepts.
    l.version = doc.object().value("version").toInt();
    return l;
}

void validate(const Library& l) {
    if (l.version < 1) throw InvalidLibrary("version must be positive");
}

using Store = RecoverableJSONFile<Library>;
using Error = RecoverableJSONFileError;

// Returns a copy of the thrown E, or nullopt when fn finishes normally, so one comparison checks
// both that something was thrown and what it was. An exception of another type passes through and
// fails the test.
template <class E, class F> std::optional<E> caught(F fn) {
    try {
        fn();
    } catch (const E& e) {
        return e;
    }
    return std::nullopt;
}

// gtest makes a new fixture for each test, so tests never see each other's folder. Tests that loop
// over rows share one fixture and have to clear the folder themselves.
class RecoverableJSONFileTest : public ::testing::Test {
protected:
    // Must be declared before doc, whose initializer calls filePath() on it. Its destructor
    // removes the whole tree.
    QTemporaryDir dir;
    // The support folder does not exist at the start, which lets tests check whether an operation
    // created it.
    QString doc = dir.filePath("support/TemplateLibrary.json");
    // The two values encode differently, so the document and its backup can be told apart. The
    // encoding of b is also the longer one, which the limit test relies on.
    const Library a{{"주일 예배"}, 1};
    const Library b{{"주일 예배", "수요 예배"}, 2};

    // Every call gives a store with its own snapshot, as a new launch of the program would. Copy a
    // Store instead to share the snapshot.
    Store store(std::optional<qint64> limit = std::nullopt) const { return Store(doc, encode, decode, validate, limit); }

    // The marker keeps a file that cannot be opened distinct from an empty one, which reads as "".
    // Comparing two reads therefore also notices a deletion.
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Writes in place without lock or backup, playing the part of another program. It has to
    // return void because ASSERT_TRUE leaves the function with a bare return, and that return ends
    // only this helper, not the calling test.
    static void put(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QStringList damagedCopies() const {
        return QDir(QFileInfo(doc).path()).entryList({"TemplateLibrary.json.damaged-*"}, QDir::Files);
    }
    // Hidden entries are included so that a leftover dot-file temporary would show up in a
    // comparison of listings.
    QStringList folderEntries() const {
        return QDir(QFileInfo(doc).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // The lock file stays behind after use, so this can run after any operation that took the
    // lock. It must be a plain empty file that only its owner can read and write.
    void expectLockFileIntact() const {
        const QString lock = doc + ".lock";
        EXPECT_EQ(files::lstatKind(lock), files::FileKind::Regular);
        EXPECT_EQ(read(lock), "");
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(lock).constData(), &st), 0);
        // The mask drops the file type bits that st_mode also carries, leaving the permissions
        // alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
};

TEST(RecoverableJSONFileErrorTest, DescriptionsAndEquality) {
    EXPECT_EQ(Error::recoveryRequired(true).localizedDescription(),
              "저장 파일을 읽을 수 없습니다. 정상 백업을 선택해 명시적으로 복구해 주세요.");
    EXPECT_EQ(Error::recoveryRequired(false).localizedDescription(),
              "저장 파일을 읽을 수 없고 자동 백업도 없습니다. 정상 내보내기 파일을 선택해 복구해 주세요.");
    EXPECT_EQ(Error::writeLimitExceeded(128LL * 1024 * 1024).localizedDescription(),
              "새 템플릿 라이브러리가 저장 한도 128MiB를 넘습니다. 폴더별로 내보낸 뒤 항목을 줄여 주세요.");
    // The size is rounded down to whole MiB: 3 * 1048576 - 1 is 3145727 bytes, one short of 3 MiB,
    // and is shown as 2MiB.
    EXPECT_EQ(Error::writeLimitExceeded(3 * 1048576 - 1).localizedDescription(),
              "새 템플릿 라이브러리가 저장 한도 2MiB를 넘습니다. 폴더별로 내보낸 뒤 항목을 줄여 주세요.");
    EXPECT_EQ(Error::externalModification().localizedDescription(),
              "저장 파일이 앱 밖에서 변경되었습니다. 외부 변경을 확인한 뒤 다시 열어 주세요.");
    // what() must carry the same text in UTF-8, for handlers that know only std::exception.
    EXPECT_STREQ(Error::externalModification().what(),
                 "저장 파일이 앱 밖에서 변경되었습니다. 외부 변경을 확인한 뒤 다시 열어 주세요.");

    EXPECT_EQ(Error::recoveryRequired(true), Error::recoveryRequired(true));
    EXPECT_FALSE(Error::recoveryRequired(true) == Error::recoveryRequired(false));
    EXPECT_EQ(Error::writeLimitExceeded(10), Error::writeLimitExceeded(10));
    EXPECT_FALSE(Error::writeLimitExceeded(10) == Error::writeLimitExceeded(11));
    EXPECT_FALSE(Error::externalModification() == Error::recoveryRequired(false));
}

TEST_F(RecoverableJSONFileTest, FirstStartLoadsNothingAndFirstSaveMakesNoBackup) {
    Store s = store();
    const auto loaded = s.load();
    EXPECT_EQ(loaded.value, std::nullopt);
    EXPECT_FALSE(loaded.recovered);
    // "Missing" is an observation of its own: the store looked and found no file. A store that has
    // not looked yet holds nullopt instead.
    EXPECT_EQ(s.state()->observedSnapshot, Store::Snapshot::missing());

    s.save(a);
    EXPECT_EQ(read(doc), encode(a));
    EXPECT_EQ(s.state()->observedSnapshot, Store::Snapshot::present(encode(a)));
    EXPECT_FALSE(files::exists(doc + ".backup"));
    // The exact listing also proves that the save left no temporary behind.
    EXPECT_EQ(folderEntries(), (QStringList{"TemplateLibrary.json", "TemplateLibrary.json.lock"}));
    expectLockFileIntact();

    // A new store (next launch) reads it back.
    const auto again = store().load();
    EXPECT_EQ(again.value, a);
    EXPECT_FALSE(again.recovered);
}

TEST_F(RecoverableJSONFileTest, BackupWithoutDocumentNeedsRecoveryAndSaveLeavesBackupAlone) {
    put(doc + ".backup", encode(b));
    Store s = store();
    EXPECT_EQ(caught<Error>([&] { s.load(); }), Error::recoveryRequired(true));
    // Although load() threw, it recorded that the document is absent. The save below is accepted
    // because the disk still agrees with that.
    EXPECT_EQ(s.state()->observedSnapshot, Store::Snapshot::missing());
    s.save(a);
    EXPECT_EQ(read(doc), encode(a));
    // There was no previous document to back up, so the old backup keeps b, perhaps the only good
    // copy of the user's data.
    EXPECT_EQ(read(doc + ".backup"), encode(b));
    expectLockFileIntact();
}

// A damaged document (bad JSON or failing validation), with and without a backup.
TEST_F(RecoverableJSONFileTest, DamagedDocumentIsOnlyReplacedByRestore) {
    struct Row {
        QByteArray damaged;
        bool withBackup;
    };
    // An empty file counts as damaged, not as missing. The version 0 rows are sound JSON that only
    // validate() refuses, so both kinds of damage are covered.
    const std::vector<Row> rows = {
        {"{\"names\": [", false},
        {"{\"names\": [", true},
        {"", false},
        {"{\"names\":[],\"version\":0}", false},
        {"{\"names\":[],\"version\":0}", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.damaged.toStdString() + (row.withBackup ? " with backup" : " without backup"));
        // All rows run in one fixture, so the backup and damaged copies of the previous row must
        // go first.
        files::removeRecursively(QFileInfo(doc).path());
        put(doc, row.damaged);
        if (row.withBackup) put(doc + ".backup", encode(b));

        Store s = store();
        EXPECT_EQ(caught<Error>([&] { s.load(); }), Error::recoveryRequired(row.withBackup));
        // The damaged bytes are remembered even though load() failed. Without this, the restore
        // below would take the document for an outside change.
        EXPECT_EQ(s.state()->observedSnapshot, Store::Snapshot::present(row.damaged));

        // Save passes on the document's own decoding or validation error and writes nothing.
        const bool badJson = row.damaged != "{\"names\":[],\"version\":0}";
        // Stays false if save() throws nothing, and is set only when the exception type fits the
        // kind of damage in this row.
        bool sawOwnError = false;
        try {
            s.save(a);
        } catch (const DecodeError&) {
            sawOwnError = badJson;
        } catch (const InvalidLibrary&) {
            sawOwnError = !badJson;
        }
        EXPECT_TRUE(sawOwnError);
        EXPECT_EQ(read(doc), row.damaged);
        EXPECT_EQ(read(doc + ".backup"), row.withBackup ? encode(b) : QByteArray("<missing>"));
        EXPECT_TRUE(damagedCopies().isEmpty());

        s.restore(a);
        EXPECT_EQ(read(doc), encode(a));
        const QStringList copies = damagedCopies();
        ASSERT_EQ(copies.size(), 1);
        const QString uuid = copies[0].mid(QString("TemplateLibrary.json.damaged-").size());
        // parseUuid() must hand back the very same string, so the suffix has to be a UUID already
        // in the form that function returns.
        EXPECT_EQ(parseUuid(uuid), uuid);
        EXPECT_EQ(read(QFileInfo(doc).path() + "/" + copies[0]), row.damaged);
        // Restoring keeps the damaged bytes in the separate copy and never moves them into the
        // backup, which would overwrite the last good version.
        EXPECT_EQ(read(doc + ".backup"), row.withBackup ? encode(b) : QByteArray("<missing>"));
        EXPECT_EQ(s.load().value, a);
        expectLockFileIntact();
    }
}

TEST_F(RecoverableJSONFileTest, EveryRestoreOverADocumentMakesANewDamagedCopy) {
    Store s = store();
    s.load();
    s.restore(a);  // nothing on disk: no copy
    EXPECT_TRUE(damagedCopies().isEmpty());
    // The document being replaced holds a valid a here, yet it is still copied: restore() does not
    // ask whether the old bytes were good. This call and the next each add one copy, hence two.
    s.restore(b);
    s.restore(a);
    EXPECT_EQ(damagedCopies().size(), 2);
    EXPECT_FALSE(files::exists(doc + ".backup"));
}

TEST_F(RecoverableJSONFileTest, BackupHoldsPreviousGoodBytesAndIdenticalSaveLeavesIt) {
    Store s = store();
    s.load();
    s.save(a);
    s.save(b);
    EXPECT_EQ(read(doc + ".backup"), encode(a));
    s.save(b);  // same bytes: backup untouched (it must not become b)
    EXPECT_EQ(read(doc + ".backup"), encode(a));
    EXPECT_EQ(read(doc), encode(b));
    // Going back to a is a real change, so the backup moves on from a to b, the bytes just
    // replaced.
    s.save(a);
    EXPECT_EQ(read(doc + ".backup"), encode(b));
    expectLockFileIntact();
}

TEST_F(RecoverableJSONFileTest, OutsideChangesAreRefusedByBothWrites) {
    enum class Change { Edit,
                        Delete,
                        Create };
    struct Row {
        const char* name;
        bool docAtLoad;
        Change change;
        bool restore;
    };
    const std::vector<Row> rows = {
        {"edit/save", true, Change::Edit, false},
        {"edit/restore", true, Change::Edit, true},
        {"delete/save", true, Change::Delete, false},
        {"delete/restore", true, Change::Delete, true},
        {"create/save", false, Change::Create, false},
        {"create/restore", false, Change::Create, true},
    };
    // A valid library on purpose: the refusal must come from the bytes having changed, not from
    // their being unreadable.
    const QByteArray outside = encode(Library{{"다른 프로그램"}, 7});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        files::removeRecursively(QFileInfo(doc).path());
        if (row.docAtLoad) {
            // A separate store writes the first document, and a first save makes no backup. The
            // later check that no backup exists therefore holds for these rows too.
            Store seed = store();
            seed.load();
            seed.save(a);
        }
        Store s = store();
        s.load();
        switch (row.change) {
        case Change::Edit: put(doc, outside); break;
        case Change::Delete: QFile::remove(doc); break;
        case Change::Create: put(doc, outside); break;
        }
        const QByteArray before = read(doc);
        // Taken before the attempt, because a refused write must not adopt the outside state. If
        // it did, simply trying again would overwrite the other program's work.
        const auto snapshot = s.state()->observedSnapshot;
        const auto err = caught<Error>([&] { row.restore ? s.restore(b) : s.save(b); });
        EXPECT_EQ(err, Error::externalModification());
        EXPECT_EQ(read(doc), before);
        EXPECT_FALSE(files::exists(doc + ".backup"));
        EXPECT_TRUE(damagedCopies().isEmpty());
        EXPECT_EQ(s.state()->observedSnapshot, snapshot);
        expectLockFileIntact();
    }
}

TEST_F(RecoverableJSONFileTest, FreshStoreRefusesToWriteOverAnUnseenDocument) {
    put(doc, encode(a));
    // Each temporary store has never loaded, so it has no snapshot that could match the existing
    // file. Restore is held to the same rule as save.
    EXPECT_EQ(caught<Error>([&] { store().save(b); }), Error::externalModification());
    EXPECT_EQ(caught<Error>([&] { store().restore(b); }), Error::externalModification());
    EXPECT_EQ(read(doc), encode(a));
    EXPECT_TRUE(damagedCopies().isEmpty());
}

TEST_F(RecoverableJSONFileTest, SaveLimitIsCheckedBeforeAnyDiskAccess) {
    const qint64 size = encode(b).size();
    {
        // One byte less than b needs, so b is refused while the shorter a still fits.
        Store s = store(size - 1);
        EXPECT_EQ(caught<Error>([&] { s.save(b); }), Error::writeLimitExceeded(size - 1));
        EXPECT_FALSE(files::exists(QFileInfo(doc).path()));  // not even the folder or lock
        s.load();
        s.save(a);
        EXPECT_EQ(caught<Error>([&] { s.save(b); }), Error::writeLimitExceeded(size - 1));
        EXPECT_EQ(read(doc), encode(a));
        s.restore(b);  // restore has no limit
        EXPECT_EQ(read(doc), encode(b));
    }
    // The limit is inclusive: a value of exactly this size passes. The document already holds b,
    // so what counts here is that save() does not throw.
    Store exact = store(size);
    exact.load();
    exact.save(b);
    EXPECT_EQ(read(doc), encode(b));
}

TEST_F(RecoverableJSONFileTest, NewValueIsValidatedBeforeAnything) {
    Store s = store();
    // Version 0 breaks the rule in validate(). That the folder is still absent afterwards shows
    // the check runs before the lock file is created.
    EXPECT_THROW(s.save(Library{{}, 0}), InvalidLibrary);
    EXPECT_THROW(s.restore(Library{{}, 0}), InvalidLibrary);
    EXPECT_FALSE(files::exists(QFileInfo(doc).path()));
}

TEST_F(RecoverableJSONFileTest, CopiesShareTheObservedSnapshot) {
    Store first = store();
    Store second = first;
    // Compares the state handles themselves, so the copy must refer to the same state and not
    // merely to an equal one.
    EXPECT_EQ(first.state(), second.state());
    first.load();
    first.save(a);
    second.save(b);  // no externalModification: it saw first's write
    EXPECT_EQ(read(doc), encode(b));
    // The second store treated the first one's write as the previous good version and backed it
    // up.
    EXPECT_EQ(read(doc + ".backup"), encode(a));
    // A separate store for the same file does not share it.
    Store other = store();
    EXPECT_EQ(caught<Error>([&] { other.save(a); }), Error::externalModification());
}

TEST_F(RecoverableJSONFileTest, UnreadableDocumentPassesTheReadErrorAndKeepsSnapshot) {
    QDir().mkpath(doc);  // a folder where the document should be
    Store s = store();
    const auto err = caught<files::FileError>([&] { s.load(); });
    ASSERT_TRUE(err);
    // Opening or reading a folder as a file is an I/O failure, not damage, so the caller gets the
    // system's error and no advice to recover.
    EXPECT_EQ(err->errnoValue(), EISDIR);
    // A failed read teaches the store nothing, so the snapshot stays unset and is not recorded as
    // missing.
    EXPECT_EQ(s.state()->observedSnapshot, std::nullopt);
    EXPECT_TRUE(caught<files::FileError>([&] { s.save(a); }));
    EXPECT_TRUE(caught<files::FileError>([&] { s.restore(a); }));
    EXPECT_TRUE(damagedCopies().isEmpty());
}

TEST_F(RecoverableJSONFileTest, FailedBackupWriteLeavesDocumentAndSnapshot) {
    Store s = store();
    s.load();
    s.save(a);
    QDir().mkpath(doc + ".backup/blocker");  // rename over a non-empty folder fails
    EXPECT_TRUE(caught<files::FileError>([&] { s.save(b); }));
    // The backup is written before the document is replaced, so a failure there stops the save
    // while the old document is whole.
    EXPECT_EQ(read(doc), encode(a));
    // The snapshot moves only after a successful write and so still matches the disk.
    EXPECT_EQ(s.state()->observedSnapshot, Store::Snapshot::present(encode(a)));
}

TEST_F(RecoverableJSONFileTest, LockProblemsAreFileSystemErrors) {
    put(dir.filePath("notafolder"), "x");
    // The parent of the document is a plain file, so neither the folder nor the lock can be made
    // there.
    Store blocked(dir.filePath("notafolder/doc.json"), encode, decode, validate);
    EXPECT_EQ(caught<files::FileError>([&] { blocked.load(); })->errnoValue(), ENOTDIR);

    QDir().mkpath(QFileInfo(doc).path());
    // The lock path is a link to a name that does not exist. ELOOP shows that the link is refused,
    // not followed to create a file elsewhere.
    ASSERT_EQ(::symlink("elsewhere", QFile::encodeName(doc + ".lock").constData()), 0);
    EXPECT_EQ(caught<files::FileError>([&] { store().load(); })->errnoValue(), ELOOP);
}

// A storage that takes no writes (here a read-only mount) is not damage: the document is
// read as it is, the store says why nothing can be written, and a write fails as the disk
// says without touching anything. Where no lock file was ever made, the same.
TEST_F(RecoverableJSONFileTest, AReadOnlyStorageIsReadAsItIsAndWritesFailWithItsReason) {
    // The second case has no lock file and cannot create one, so loading has to manage without the
    // lock.
    for (const bool lockFileMade : {true, false}) {
        QDir(dir.filePath("support")).removeRecursively();
        if (lockFileMade) {
            Store first = store();
            first.load();
            first.save(a);
            first.save(b);  // a backup too
        } else {
            put(doc, encode(b));
        }
        // Listed before the folder turns read-only, so that any file added or removed by the
        // attempts below shows as a difference.
        const QStringList before = folderEntries();
        // Lives for one pass of the loop, because the next pass has to be able to delete the
        // folder again.
        test::ReadOnlyFolder readOnly(QFileInfo(doc).path());
        const QString why = readOnly.make();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();

        Store s = store();
        const auto loaded = s.load();
        ASSERT_TRUE(loaded.value) << lockFileMade;
        EXPECT_EQ(*loaded.value, b);
        // A successful load still reports why writes will fail, so a caller can know before it
        // tries to save.
        EXPECT_EQ(s.storageRefusal(), std::optional<int>(EROFS));
        EXPECT_EQ(s.state()->observedSnapshot, Store::Snapshot::present(encode(b)));
        EXPECT_EQ(caught<files::FileError>([&] { s.save(a); })->errnoValue(), EROFS);
        EXPECT_EQ(caught<files::FileError>([&] { s.restore(a); })->errnoValue(), EROFS);
        EXPECT_EQ(read(doc), encode(b));
        EXPECT_EQ(folderEntries(), before);
    }
}

// Once the storage takes writes again, the next operation that takes the lock says so.
TEST_F(RecoverableJSONFileTest, TheRefusalIsForgottenOnceTheLockIsTaken) {
    put(doc, encode(a));
    Store s = store();
    {
        // The inner block limits the read-only state to the load. Once it ends, the same store
        // must be able to write.
        test::ReadOnlyFolder readOnly(QFileInfo(doc).path());
        const QString why = readOnly.make();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        s.load();
        ASSERT_EQ(s.storageRefusal(), std::optional<int>(EROFS));
    }
    // The snapshot from the read-only load is still valid, so no second load is needed. Taking the
    // lock is what clears the remembered refusal.
    s.save(b);
    EXPECT_EQ(s.storageRefusal(), std::nullopt);
    EXPECT_EQ(read(doc), encode(b));
    EXPECT_EQ(read(doc + ".backup"), encode(a));
}

TEST_F(RecoverableJSONFileTest, LockReturnsBodyResultAndReleasesOnError) {
    Store s = store();
    EXPECT_EQ(s.withExclusiveFileLock([] { return 42; }), 42);
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // void.
    EXPECT_THROW(s.withExclusiveFileLock([]() -> int { throw InvalidLibrary("inside"); }), InvalidLibrary);
    s.load();  // would wait forever if the lock had not been released
    expectLockFileIntact();
}

// Saves cut short before this process started leave temporaries full of the user's data
// beside the document and its backup: the load at start and every save remove them. A
// writer's fresh one, a link and another document's are left alone.
TEST_F(RecoverableJSONFileTest, TemporariesOfSavesCutShortAreRemovedAtLoadAndAfterEachSave) {
    put(doc, encode(a));
    const QString folder = QFileInfo(doc).path();
    // A temporary's name is a dot, the name of the file being written, ".tmp-" and six characters.
    // The backup has temporaries of its own, built from the backup's name.
    const QString oldDocument = folder + "/.TemplateLibrary.json.tmp-a1b2c3";
    const QString oldBackup = folder + "/.TemplateLibrary.json.backup.tmp-Zz9Yy8";
    const QString fresh = folder + "/.TemplateLibrary.json.tmp-q0w9e8";
    const QString otherDocument = folder + "/.Other.json.tmp-a1b2c3";
    const QString link = folder + "/.TemplateLibrary.json.tmp-l1n2k3";
    const timespec lastYear[2] = {{1735689600, 0}, {1735689600, 0}};  // 2025-01-01
    // The time is set after the content, since writing would make the file look new again.
    const auto leaveOld = [&](const QString& path) {
        put(path, "{\"names\":[\"cut");
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), lastYear, 0), 0);
    };
    leaveOld(oldDocument);
    leaveOld(oldBackup);
    leaveOld(otherDocument);
    // Named just like the old document temporary, so only its age can save it from removal. It may
    // belong to a save still running in another process.
    put(fresh, "{\"names\":[\"writing");
    const QString elsewhere = dir.filePath("elsewhere");
    put(elsewhere, "kept");
    // The link's target is aged as well, so code that looked through the link would see an old
    // file. Both the link and its target must survive.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(elsewhere).constData(), lastYear, 0), 0);
    ASSERT_TRUE(QFile::link(elsewhere, link));

    Store s = store();
    ASSERT_EQ(s.load().value, a);
    EXPECT_FALSE(QFileInfo::exists(oldDocument));
    EXPECT_FALSE(QFileInfo::exists(oldBackup));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(otherDocument));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(read(elsewhere), "kept");

    // The load has already removed these two, so they are put back to show that save() cleans up
    // by itself.
    leaveOld(oldDocument);
    leaveOld(oldBackup);
    s.save(b);
    EXPECT_FALSE(QFileInfo::exists(oldDocument));
    EXPECT_FALSE(QFileInfo::exists(oldBackup));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_EQ(decode(read(doc)), b);
    EXPECT_EQ(decode(read(s.backupPath())), a);
}

// Two stores on one file in two threads: their locked sections never interleave.
TEST_F(RecoverableJSONFileTest, LockedSectionsOfTwoStoresNeverInterleave) {
    const QString counter = dir.filePath("counter");
    put(counter, "0");
    auto worker = [&] {
        // Each thread has its own store, so the two share no snapshot and only the lock file keeps
        // them apart.
        Store mine = store();
        for (int i = 0; i < 40; ++i) {
            mine.withExclusiveFileLock([&] {
                const int n = read(counter).toInt();
                // Widens the gap between reading and writing the counter. Without exclusion both
                // threads would soon read the same number and one increment would be lost.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                files::writeAtomically(counter, QByteArray::number(n + 1), {.fsyncDirectory = false});
            });
        }
    };
    std::thread t1(worker), t2(worker);
    t1.join();
    t2.join();
    // Two threads with 40 increments each give 80, and any lost update leaves less.
    EXPECT_EQ(read(counter), "80");
}

}  // namespace
