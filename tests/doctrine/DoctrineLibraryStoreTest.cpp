// The doctrine user-library store over its file: revisions, the backup copy, the three store
// states, overlapping operations, stale revisions, merges with another window, writers in
// between, damaged files and their recovery, and a write failing at each step.
#include "FileStepFaults.h"
#include "doctrine/ScrivelDoctrineLibraryStore.h"
#include "foundation/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace qm;
using namespace doctrine;
using LibraryError = ScrivelDoctrineLibraryError;

namespace {

// Every bookmark shares the same edition, regulation and unit, and by default the same creation
// time, so two calls with one id compare equal. Passing `second` moves only the creation time: 30
// adds 30000 ms, which gives the same identity with different content, as the conflict test needs.
DoctrineBookmark storeBookmark(const QString& id, int second = 0) {
    return {BookmarkID(id), EditionID(QStringLiteral("e1")), RegulationID(QStringLiteral("r1")), ContentUnitID(QStringLiteral("u1")),
            QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1767225600000) + second * 1000, Qt::UTC)};
}

// Keeps the order and any repeated ids it is given; the order matters because states are compared
// whole, and the repeats feed the duplicate check. The other lists of the state stay at their
// defaults.
DoctrineUserLibraryState withBookmarks(std::initializer_list<const char*> ids) {
    DoctrineUserLibraryState s;
    for (const char* id : ids) s.bookmarks.push_back(storeBookmark(QString::fromLatin1(id)));
    return s;
}

// A file that can't be opened gives empty bytes, just like an empty file, so tests that care about
// absence ask QFile::exists instead.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The error a task ends with, as text: the store's own kind, the file's, or "ok".
template <class T> QString failureOf(Task<T>&& task) {
    // Runs the task to its end and discards any result. The exception is described inside the
    // handler because std::current_exception() is null outside one.
    try {
        qm::waitFor(std::move(task));
        return QStringLiteral("ok");
    } catch (...) {
        return LibraryError::describe(std::current_exception());
    }
}

// These texts are compared in full, so rewording a message in the store means changing it here
// too. This one is expected when the store holds no baseline and isn't blocked; the next when it
// is blocked.
const QString kLoadRequired = QStringLiteral("교리와 장정 보관함을 먼저 읽어 주세요.");
const QString kRecoveryRequired =
    QStringLiteral("보관함 자동 저장을 중단했습니다. 다시 읽거나 정상 백업을 확인해 명시적으로 복구해 주세요.");
const QString kLibraryStale = QStringLiteral("오래된 보관함 수정본입니다. 최신 보관함을 다시 읽어 주세요.");
const QString kLibraryBusy = QStringLiteral("이 보관함의 읽기 또는 저장이 진행 중입니다.");

// Member order matters: the path is built from `dir`, the coordinator from the path and the store
// from the coordinator. Destruction runs in reverse, so the store and this world's share of the
// coordinator go before the temporary folder is removed.
struct LibraryWorld {
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/Doctrine/UserLibrary.json");
    std::shared_ptr<ScrivelDoctrineLibraryCoordinator> coordinator = std::make_shared<ScrivelDoctrineLibraryCoordinator>(path);
    ScrivelDoctrineLibraryStore store{coordinator};

    // Another window on the same file.
    std::unique_ptr<ScrivelDoctrineLibraryStore> otherWindow() {
        // A coordinator of its own means the two stores share only the path, so they learn of each
        // other's saves through the file alone.
        return std::make_unique<ScrivelDoctrineLibraryStore>(std::make_shared<ScrivelDoctrineLibraryCoordinator>(path));
    }
    // Reads past the store and its baseline, to show what was really written. Call it once a save
    // has created the file, since otherwise decode is handed empty bytes.
    ScrivelDoctrineLibraryCoordinator::Envelope onDisk() const {
        return ScrivelDoctrineLibraryCoordinator::decode(fileBytes(path));
    }
};

// Pumps this thread's event loop while it waits, so that work finished on the pool can be
// delivered here; sleeping alone would hold that back. It gives up after about 5 seconds, and the
// last check still counts a flag set right at the limit.
bool waitForFlag(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

}  // namespace

TEST(DoctrineLibraryStore, WithoutAFileTheFirstSaveCreatesItWithVersionOneAndAFreshRevision) {
    LibraryWorld w;
    const ScrivelDoctrineLibrarySnapshot first = qm::waitFor(w.store.loadSnapshot());
    EXPECT_EQ(first.revision, std::nullopt);
    EXPECT_EQ(first.state, DoctrineUserLibraryState{});

    qm::waitFor(w.store.saveLibraryState(withBookmarks({"b1"})));
    const QByteArray bytes = fileBytes(w.path);
    // Anchored at both ends, so the whole file must match: sorted keys, no spaces, and an
    // uppercase revision without braces. createdAt is in seconds from a later origin than the Unix
    // epoch: 1767225600 - 978307200 = 788918400.
    const QRegularExpression form(QStringLiteral(
        R"(^\{"formatVersion":1,"revision":"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}","state":\{"bookmarks":\[\{"createdAt":788918400,"editionID":"e1","id":"b1","regulationID":"r1","unitID":"u1"\}\],"lastReadByEdition":\[\],"recent":\[\]\}\}$)"));
    EXPECT_TRUE(form.match(QString::fromUtf8(bytes)).hasMatch()) << bytes.constData();
    // The first save replaces no file, so there is nothing to keep as a backup.
    EXPECT_FALSE(QFile::exists(w.path + QStringLiteral(".backup")));
    EXPECT_EQ(w.store.baseline()->revision, w.onDisk().revision);
}

TEST(DoctrineLibraryStore, EverySaveWritesANewRevisionAndKeepsThePreviousFileAsBackup) {
    LibraryWorld w;
    qm::waitFor(w.store.loadSnapshot());
    qm::waitFor(w.store.saveLibraryState(withBookmarks({"b1"})));
    const QByteArray firstBytes = fileBytes(w.path);
    const QUuid firstRevision = w.onDisk().revision;

    // A revision marks a write, not a content: saving an equal state must still change it, or
    // another window couldn't tell that the file was replaced.
    qm::waitFor(w.store.saveLibraryState(withBookmarks({"b1"})));  // unchanged state
    EXPECT_NE(w.onDisk().revision, firstRevision);
    EXPECT_EQ(fileBytes(w.path + QStringLiteral(".backup")), firstBytes);
    EXPECT_EQ(w.onDisk().state, withBookmarks({"b1"}));
}

TEST(DoctrineLibraryStore, SavingNeedsALoadAndAfterAFailedLoadARecovery) {
    LibraryWorld w;
    EXPECT_EQ(failureOf(w.store.saveLibraryState(withBookmarks({"b1"}))), kLoadRequired);
    // Being refused for want of a load is not a blocked state; a load is enough to go on.
    EXPECT_FALSE(w.store.isBlocked());

    // No save has run yet, so the folder has to be made by hand before the damaged file can be put
    // there.
    QDir().mkpath(QFileInfo(w.path).path());
    QFile damaged(w.path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"formatVersion\":1,");
    damaged.close();
    // The argument is false because no backup exists beside this file; the recovery test below
    // expects true with one present.
    EXPECT_EQ(failureOf(w.store.loadSnapshot()), RecoverableJSONFileError::recoveryRequired(false).localizedDescription());
    EXPECT_TRUE(w.store.isBlocked());
    EXPECT_EQ(failureOf(w.store.saveLibraryState(withBookmarks({"b1"}))), kRecoveryRequired);
    // The refused save must leave the damaged bytes as they were, since they may be all the user
    // has left.
    EXPECT_EQ(fileBytes(w.path), QByteArray("{\"formatVersion\":1,"));
}

TEST(DoctrineLibraryStore, OverlappingOperationsAreRefused) {
    LibraryWorld w;
    qm::waitFor(w.store.loadSnapshot());
    qm::waitFor(w.store.saveLibraryState(withBookmarks({"b1"})));

    // The load round comes first and ends with a fresh baseline, which the save round then relies
    // on.
    for (const bool duringSave : {false, true}) {
        SCOPED_TRACE(duringSave ? "during a save" : "during a load");
        // Holding the file's lock keeps the running operation waiting on the pool.
        auto lock = std::make_unique<files::ExclusiveLockFile>(w.path + QStringLiteral(".lock"));
        bool finished = false;
        const DoctrineUserLibraryState larger = withBookmarks({"b1", "b2"});
        // The lambda captures nothing and takes pointers, which are copied into the coroutine's
        // frame. What they point to must outlive the operation, hence the wait for `finished`
        // before the round ends.
        auto run = [](ScrivelDoctrineLibraryStore* s, const DoctrineUserLibraryState* state, bool* done) -> Task<void> {
            if (state) co_await s->saveLibraryState(*state);
            else co_await s->loadSnapshot();
            *done = true;
        };
        // The returned task is dropped, and the next line expects the operation to be under way
        // already, so this relies on a task starting when called and running on without its
        // handle.
        run(&w.store, duringSave ? &larger : nullptr, &finished);
        ASSERT_TRUE(w.store.isOperationRunning());
        // A load drops the baseline first, so a save asks for a load; during a save, busy.
        EXPECT_EQ(failureOf(w.store.saveLibraryState(withBookmarks({"b3"}))), duringSave ? kLibraryBusy : kLoadRequired);
        EXPECT_EQ(failureOf(w.store.loadSnapshot()), kLibraryBusy);
        // Releasing the lock lets the waiting operation finish; until then the two refusals above
        // can't race with its end.
        lock.reset();
        ASSERT_TRUE(waitForFlag([&] { return finished; }));
        EXPECT_FALSE(w.store.isOperationRunning());
        EXPECT_FALSE(w.store.isBlocked());
    }
    // Holds the save round's state without "b3", so the refused saves left no trace.
    EXPECT_EQ(w.onDisk().state, withBookmarks({"b1", "b2"}));
}

TEST(DoctrineLibraryStore, AStaleRevisionFailsWithoutBlocking) {
    LibraryWorld w;
    qm::waitFor(w.store.loadSnapshot());
    // A null revision says the caller has seen no file. That is true here, but once this save has
    // created one, the same null is stale in the next line.
    const auto saved = qm::waitFor(w.store.saveSnapshot(withBookmarks({"b1"}), std::nullopt));
    EXPECT_EQ(failureOf(w.store.saveSnapshot(withBookmarks({"b2"}), std::nullopt)), kLibraryStale);
    EXPECT_EQ(failureOf(w.store.saveSnapshot(withBookmarks({"b2"}), QUuid::createUuid())), kLibraryStale);
    EXPECT_FALSE(w.store.isBlocked());
    // The refusals keep the baseline, so the save below succeeds with the right revision and no
    // new load.
    ASSERT_TRUE(w.store.baseline().has_value());
    qm::waitFor(w.store.saveSnapshot(withBookmarks({"b2"}), saved.revision));
    EXPECT_EQ(w.onDisk().state, withBookmarks({"b2"}));
}

TEST(DoctrineLibraryStore, AnotherWindowsBookmarkSurvivesTheCallersLaterSaves) {
    LibraryWorld w;
    auto other = w.otherWindow();
    qm::waitFor(w.store.loadSnapshot());
    qm::waitFor(other->loadSnapshot());
    qm::waitFor(other->saveLibraryState(withBookmarks({"theirs"})));

    // The save merges three states: the baseline is empty, the caller adds "mine" and the file has
    // gained "theirs". Both are additions, so both stay, the caller's first.
    qm::waitFor(w.store.saveLibraryState(withBookmarks({"mine"})));
    EXPECT_EQ(w.onDisk().state, withBookmarks({"mine", "theirs"}));
    // The baseline is the caller's own state, so its next save, still without "theirs", keeps it.
    EXPECT_EQ(w.store.baseline()->state, withBookmarks({"mine"}));
    qm::waitFor(w.store.saveLibraryState(withBookmarks({"mine", "more"})));
    EXPECT_EQ(w.onDisk().state, withBookmarks({"mine", "more", "theirs"}));

    // With the merged state exposed, the caller's baseline holds "theirs" and dropping it removes it.
    const auto merged = qm::waitFor(w.store.saveSnapshot(withBookmarks({"mine", "more"}), w.store.baseline()->revision));
    EXPECT_EQ(w.store.baseline()->state, withBookmarks({"mine", "more", "theirs"}));
    // Now "theirs" is in the baseline but not in the caller's state, which reads as a deletion. In
    // the save of "more" above it was in neither, so it was kept as the other window's addition.
    qm::waitFor(w.store.saveSnapshot(withBookmarks({"mine", "more"}), merged.revision));
    EXPECT_EQ(w.onDisk().state, withBookmarks({"mine", "more"}));
}

TEST(DoctrineLibraryStore, AConflictBlocksSavingUntilALoad) {
    LibraryWorld w;
    auto other = w.otherWindow();
    qm::waitFor(w.store.loadSnapshot());
    qm::waitFor(w.store.saveLibraryState(withBookmarks({"b1"})));
    qm::waitFor(other->loadSnapshot());
    DoctrineUserLibraryState changed;
    // Same id, created 30 seconds later: the other window has changed the entry that this one is
    // about to delete.
    changed.bookmarks = {storeBookmark(QStringLiteral("b1"), 30)};
    qm::waitFor(other->saveLibraryState(changed));
    const QByteArray theirs = fileBytes(w.path);

    // The empty state deletes "b1" relative to the baseline while the file holds a changed "b1".
    // Neither side can win without losing the other's edit, so the save fails and the file stays
    // as it was.
    EXPECT_EQ(failureOf(w.store.saveLibraryState({})),
              QStringLiteral("같은 보관함 항목이 다른 창에서도 변경되었습니다: bookmark:BookmarkID(rawValue: \"b1\")"));
    EXPECT_TRUE(w.store.isBlocked());
    EXPECT_EQ(failureOf(w.store.saveLibraryState({})), kRecoveryRequired);
    EXPECT_EQ(fileBytes(w.path), theirs);

    EXPECT_EQ(qm::waitFor(w.store.loadLibraryState()), changed);
    EXPECT_FALSE(w.store.isBlocked());
    // The load made the other window's version the baseline, so the same deletion is no longer a
    // conflict.
    qm::waitFor(w.store.saveLibraryState({}));
    EXPECT_EQ(w.onDisk().state, DoctrineUserLibraryState{});
}

TEST(DoctrineLibraryStore, AWriterBetweenTheReadAndTheWriteIsCaught) {
    LibraryWorld w;
    qm::waitFor(w.store.loadSnapshot());
    qm::waitFor(w.store.saveLibraryState(withBookmarks({"b1"})));
    const QString path = w.path;
    QByteArray written;
    // The hook writes through a second coordinator after the save has read the file, too late for
    // the merge to take "intruder" in. Going on would overwrite it, so the save must notice the
    // change and stop.
    w.coordinator->setAfterReadHookForTesting([path, &written] {
        ScrivelDoctrineLibraryCoordinator intruder(path);
        intruder.save(intruder.load().state, withBookmarks({"b1", "intruder"}));
        written = fileBytes(path);
    });
    EXPECT_EQ(failureOf(w.store.saveLibraryState(withBookmarks({"b1", "mine"}))),
              RecoverableJSONFileError::externalModification().localizedDescription());
    // The hook refers to the local `written` and would run again on a later read, so it is removed
    // once it has served.
    w.coordinator->setAfterReadHookForTesting({});
    EXPECT_EQ(fileBytes(w.path), written);
    EXPECT_TRUE(w.store.isBlocked());
    EXPECT_EQ(failureOf(w.store.saveLibraryState(withBookmarks({"b1", "mine"}))), kRecoveryRequired);
}

TEST(DoctrineLibraryStore, ADamagedFileIsRecoveredFromTheBackupKeepingTheDamagedCopy) {
    LibraryWorld w;
    qm::waitFor(w.store.loadSnapshot());
    qm::waitFor(w.store.saveLibraryState(withBookmarks({"b1"})));
    qm::waitFor(w.store.saveLibraryState(withBookmarks({"b1", "b2"})));  // the backup holds [b1]
    QFile damaged(w.path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not json");
    damaged.close();

    EXPECT_EQ(failureOf(w.store.loadSnapshot()), RecoverableJSONFileError::recoveryRequired(true).localizedDescription());
    EXPECT_TRUE(w.store.isBlocked());
    const ScrivelDoctrineLibrarySnapshot recovered = qm::waitFor(w.store.recoverFromBackup());
    // The backup is one save behind, so "b2" is gone from the recovered state.
    EXPECT_EQ(recovered.state, withBookmarks({"b1"}));
    EXPECT_FALSE(w.store.isBlocked());
    // The copy's name ends in a varying part, so it is found by pattern; exactly one must exist.
    const QStringList kept = QDir(QFileInfo(w.path).path()).entryList({QStringLiteral("UserLibrary.json.damaged-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(fileBytes(QFileInfo(w.path).path() + QLatin1Char('/') + kept[0]), QByteArray("not json"));
    // Recovery also leaves a baseline, so saving works again without a load.
    qm::waitFor(w.store.saveLibraryState(withBookmarks({"b1", "b3"})));
    EXPECT_EQ(w.onDisk().state, withBookmarks({"b1", "b3"}));
}

TEST(DoctrineLibraryStore, TheFilesChecksRefuseOtherVersionsAndRepeatedIdentities) {
    ScrivelDoctrineLibraryCoordinator::Envelope e;
    e.revision = QUuid::createUuid();
    e.formatVersion = 2;
    try {
        ScrivelDoctrineLibraryCoordinator::validate(e);
        ADD_FAILURE();
    } catch (const LibraryError& error) {
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("이 버전에서 읽을 수 없는 보관함 형식입니다."));
    }
    // Back to the accepted version, so that only the repeated id can cause the second refusal.
    e.formatVersion = 1;
    e.state = withBookmarks({"b1", "b1"});
    try {
        ScrivelDoctrineLibraryCoordinator::validate(e);
        ADD_FAILURE();
    } catch (const LibraryError& error) {
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("보관함 항목이나 원문 위치가 올바르지 않습니다."));
    }
    // A repeated identity is never written.
    LibraryWorld w;
    qm::waitFor(w.store.loadSnapshot());
    EXPECT_EQ(failureOf(w.store.saveLibraryState(withBookmarks({"b1", "b1"}))),
              QStringLiteral("보관함 항목이나 원문 위치가 올바르지 않습니다."));
    EXPECT_FALSE(QFile::exists(w.path));
}

TEST(DoctrineLibraryStore, AWriteFailingAtAnyStepLosesNothing) {
    // Count the file steps of one save over an existing file (backup and file).
    int steps = 0;
    {
        LibraryWorld w;
        qm::waitFor(w.store.loadSnapshot());
        qm::waitFor(w.store.saveLibraryState(withBookmarks({"b1"})));
        // Counts the same save that the loop below repeats, from the same starting state, so that
        // each number from 1 to `steps` hits a step of it.
        steps = test::FileStepFaults::count([&] { qm::waitFor(w.store.saveLibraryState(withBookmarks({"b1", "b2"}))); });
    }
    // With too few steps counted, the loop would pass while testing almost nothing.
    ASSERT_GE(steps, 4);
    for (int failAt = 1; failAt <= steps; ++failAt) {
        SCOPED_TRACE(failAt);
        LibraryWorld w;
        qm::waitFor(w.store.loadSnapshot());
        qm::waitFor(w.store.saveLibraryState(withBookmarks({"b1"})));
        const QByteArray before = fileBytes(w.path);

        // Armed only after the setup saves, so the count starts with the save under test, and
        // disarmed before the checks do file work of their own.
        test::FileStepFaults::arm(failAt);
        const QString outcome = failureOf(w.store.saveLibraryState(withBookmarks({"b1", "b2"})));
        test::FileStepFaults::disarm();

        if (outcome != QStringLiteral("ok")) {
            EXPECT_TRUE(outcome.startsWith(QStringLiteral("교리와 장정 보관함 파일을 읽거나 저장하지 못했습니다."))) << outcome.toStdString();
        }
        // Either the save went through whole, or it failed and blocked the store; the file
        // then holds the earlier bytes, or the new document whole when only the folder's
        // sync after the rename failed. The file and any backup always read.
        const auto onDisk = w.onDisk();
        if (outcome == QStringLiteral("ok")) {
            EXPECT_EQ(onDisk.state, withBookmarks({"b1", "b2"}));
        } else {
            EXPECT_TRUE(w.store.isBlocked());
            if (fileBytes(w.path) != before) { EXPECT_EQ(onDisk.state, withBookmarks({"b1", "b2"})); }
        }
        // An early failure may come before any backup is made. If there is one, it must hold the
        // state from before this save.
        if (QFile::exists(w.path + QStringLiteral(".backup"))) {
            EXPECT_EQ(ScrivelDoctrineLibraryCoordinator::decode(fileBytes(w.path + QStringLiteral(".backup"))).state,
                      withBookmarks({"b1"}));
        }
        // A load and the same save then succeed.
        qm::waitFor(w.store.loadSnapshot());
        qm::waitFor(w.store.saveLibraryState(withBookmarks({"b1", "b2"})));
        EXPECT_EQ(w.onDisk().state, withBookmarks({"b1", "b2"}));
    }
}
