// The restore scheduled for the next launch, on the real property-list store in a temporary
// folder, read back by a second store as the next launch would.
#include "SettingsBackupFixtures.h"

#include "foundation/Files.h"
#include "foundation/Ids.h"
#include "foundation/Json.h"
#include "foundation/Plist.h"
#include "platform/UserDefaults.h"
#include "platform/testing/MemoryUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "TestSupport.h"

using namespace qm;
using namespace qm::sbtest;

namespace {

// The same name goes to the store that is opened and to applyPending, so both work on one settings
// domain.
const QString kDomain = QStringLiteral("kr.quillmere.Quillmere");

// Member order matters here: config and support are built from temp.path(), store from support,
// and defaults from config, so each must be declared after what it uses. Destruction runs the
// other way, so the defaults store goes before its folder is deleted. Settings and backup files
// sit in two sibling folders, which lets a test block one and leave the other usable.
struct ApplyWorld {
    QTemporaryDir temp;
    QString config = temp.path() + u("/config");
    QString support = temp.path() + u("/support");
    SettingsBackupStore store = storeIn(support + u("/SettingsBackups"));
    std::unique_ptr<UserDefaults> defaults = openFileUserDefaults(kDomain, config);

    QString path(const char* name) const { return store.filePath(name); }
    bool has(const char* name) const { return files::exists(path(name)); }
    // Returns the very bytes handed to the store, so that a test can compare or hash them without
    // encoding the values a second time.
    QByteArray schedule(const Values& values) {
        const QByteArray bytes = SettingsBackupStore::encode(values);
        store.schedule(bytes);
        return bytes;
    }
    // Each call opens a new store on the same domain and folder, so a value that exists just in
    // the memory of defaults cannot satisfy a check made through it.
    std::unique_ptr<UserDefaults> nextLaunch() const { return openFileUserDefaults(kDomain, config); }
};

// Gives the permission bits of a path, or -1 when stat fails, which no expected mode equals, so a
// missing file fails the comparison too. The mask drops the file type: a regular file's 0100600
// becomes 0600.
int modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

// A settings file written while an earlier run was cut short leaves a temporary holding the
// user's settings (prompts included): the next write of that file removes it; a fresh one stays.
TEST(SettingsBackupFiles, AWriteRemovesTheTemporariesOfWritesCutShortBeforeThisRun) {
    // Three leftovers separate the two conditions for removal. The first has the target's name and
    // an old time, the second the target's name and a current time, the third an old time but
    // another file's name. Just the first may go, so both name and age have to match.
    QTemporaryDir temp;
    const QString target = temp.filePath(u("BeforeUpdate.quillmeresettings"));
    const QString old = temp.filePath(u(".BeforeUpdate.quillmeresettings.tmp-a1b2c3"));
    const QString fresh = temp.filePath(u(".BeforeUpdate.quillmeresettings.tmp-q0w9e8"));
    const QString otherFile = temp.filePath(u(".Pending.quillmeresettings.tmp-a1b2c3"));
    // utimensat takes the access time first and the modification time second.
    const timespec lastYear[2] = {{1735689600, 0}, {1735689600, 0}};  // 2025-01-01
    for (const QString& path : {old, fresh, otherFile}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<plist>cut short");
        f.close();
        if (path != fresh) {
            // The time is set after close, because the buffered text is written out by then at the
            // latest and a later write would move the modification time back to now.
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), lastYear, 0), 0);
        }
    }
    SettingsBackupStore::writePrivateFile(target, "<plist/>");
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_TRUE(QFile::exists(otherFile));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("<plist/>"));
}

}  // namespace

// With no pending file the call returns false and leaves no trace: no backup folder, and no
// appliedRequest key in the settings.
TEST(SettingsBackupApply, NothingPending) {
    ApplyWorld w;
    w.defaults->set(u("sermonDefaultFontName"), u("바탕"));
    EXPECT_FALSE(w.store.applyPending(*w.defaults, kDomain));
    // Looking for a pending file must not create the folder it would be in.
    EXPECT_FALSE(QDir(w.store.directory()).exists());
    EXPECT_EQ(w.nextLaunch()->dictionary(), (UserDefaults::Domain{{u("sermonDefaultFontName"), u("바탕")}}));
}

// The whole path of a restore: schedule writes the pending file, applyPending copies the current
// settings aside, replaces the domain, records the request and deletes the pending file. The
// starting settings mix keys that a backup covers with keys it does not, since the two groups are
// treated differently.
TEST(SettingsBackupApply, AppliesInOneWriteAndKeepsWhatItReplaced) {
    ApplyWorld w;
    const QDateTime when = QDateTime::fromString(u("2026-03-01T08:00:00Z"), Qt::ISODate);
    w.defaults->set(u("sermonDefaultFontName"), u("바탕"));
    w.defaults->set(u("sermonDefaultFontSize"), 13.25);
    w.defaults->set(u("corwellSeparateTab.v1"), true);  // backed up, absent from the file: removed
    // This key and the three set after it are outside the backup's schema, so the restore has to
    // carry them over unchanged.
    w.defaults->set(u("settingsBackup.lastBuild"), u("41"));
    w.defaults->set(u("settingsBackup.notice"), u("이전 알림"));
    w.defaults->set(u("firstRunGuide.completed"), true);
    w.defaults->set(u("someDate"), PlistValue::date(when));  // not backed up: kept, and compares equal
    const QByteArray pending = w.schedule(typicalValues());
    // The backup can hold the user's prompts, so the folder and the file are open to their owner
    // alone as soon as schedule returns.
    EXPECT_EQ(modeOf(w.store.directory()), 0700);
    EXPECT_EQ(modeOf(w.path(SettingsBackupStore::pendingFileName)), 0600);

    ASSERT_TRUE(w.store.applyPending(*w.defaults, kDomain));

    // The result is built from the file's values, not from the old ones: the font size goes from
    // 13.25 to 11.5, and corwellSeparateTab.v1 is gone because the file lacks it. The four keys
    // outside the backup and the request's hash are then added.
    UserDefaults::Domain expected = typicalValues();
    expected[u("settingsBackup.lastBuild")] = u("41");
    expected[u("settingsBackup.notice")] = u("이전 알림");
    expected[u("firstRunGuide.completed")] = true;
    expected[u("someDate")] = PlistValue::date(when);
    // The request is identified by the SHA-256 of the pending file's bytes, written as 64 hex
    // digits. It is stored with the new settings, so a later launch can tell that this file was
    // already applied.
    expected[u("settingsBackup.appliedRequest")] = sha256Hex(pending);
    // Compared as whole dictionaries, first in the running store and then from disk, so that an
    // extra key fails as surely as a missing one.
    EXPECT_EQ(w.defaults->dictionary(), expected);
    EXPECT_EQ(w.nextLaunch()->dictionary(), expected);
    EXPECT_EQ(QM_VALUE(w.defaults->stringValue(u("settingsBackup.appliedRequest"))).size(), 64);
    EXPECT_FALSE(w.has(SettingsBackupStore::pendingFileName));
    // The replaced settings: as a settings file and as the plain property list.
    const Values replaced{{u("sermonDefaultFontName"), u("바탕")},
                          {u("sermonDefaultFontSize"), 13.25},
                          {u("corwellSeparateTab.v1"), true}};
    // Both copies hold just the three backed-up keys that were set. The notice, the build number
    // and the other kept keys appear in neither, since the restore does not replace them.
    EXPECT_EQ(SettingsBackupStore::decode(files::readCapped(w.path(SettingsBackupStore::beforeImportFileName), 1 << 20)), replaced);
    EXPECT_EQ(plist::deserialize(files::readCapped(w.path(SettingsBackupStore::beforeImportOriginalFileName), 1 << 20)).entries(), replaced);
    EXPECT_EQ(modeOf(w.path(SettingsBackupStore::beforeImportOriginalFileName)), 0600);
}

// A backup without values is still a valid request, and a backed-up key that is absent from the
// file is removed. Here that clears the font name and the prompts, while windowFrame stays because
// backups do not cover it.
TEST(SettingsBackupApply, EmptyBackupResetsEveryBackedUpSetting) {
    ApplyWorld w;
    w.defaults->set(u("sermonDefaultFontName"), u("바탕"));
    w.defaults->set(u("Quillmere.aiPrompts.v1"), PlistValue::dictionary({{u("a"), u("b")}}));
    w.defaults->set(u("windowFrame"), u("0 0 800 600"));
    const QByteArray pending = w.schedule({});
    ASSERT_TRUE(w.store.applyPending(*w.defaults, kDomain));
    EXPECT_EQ(w.nextLaunch()->dictionary(), (UserDefaults::Domain{{u("windowFrame"), u("0 0 800 600")},
                                                                  {u("settingsBackup.appliedRequest"), sha256Hex(pending)}}));
}

// A matching hash in appliedRequest means the file was already applied. The call then deletes the
// file and returns false, because applying it again would turn the user's later choice of 굴림 back
// into 바탕.
TEST(SettingsBackupApply, TheSameFileAgainIsOnlyCleanedUp) {
    ApplyWorld w;
    const QByteArray pending = w.schedule({{u("sermonDefaultFontName"), u("바탕")}});
    // An earlier launch applied these very bytes but could not delete the file.
    w.defaults->set(u("settingsBackup.appliedRequest"), sha256Hex(pending));
    w.defaults->set(u("sermonDefaultFontName"), u("굴림"));  // changed since by the user
    EXPECT_FALSE(w.store.applyPending(*w.defaults, kDomain));
    EXPECT_FALSE(w.has(SettingsBackupStore::pendingFileName));
    // Nothing was replaced, so no copy is made; a new one would take the place of the copy from
    // the real restore.
    EXPECT_FALSE(w.has(SettingsBackupStore::beforeImportOriginalFileName));
    EXPECT_EQ(w.defaults->stringValue(u("sermonDefaultFontName")), u("굴림"));
}

// Each row fails at a different stage: the size limit, the file's shape, and the model check that
// runs on values the schema accepts. In each case applyPending throws before it makes a copy or
// touches the settings.
TEST(SettingsBackupApply, UnusableFilesChangeNothing) {
    struct Row {
        const char* what;
        QByteArray bytes;
        // The check refuses values by throwing; returning normally accepts them.
        SettingsBackupStore::ModelCheck check;
        QString text;
    };
    const auto noCheck = [](const Values&) {};
    const std::vector<Row> rows{
        {"4,194,305 bytes", QByteArray(4194305, '\0'), noCheck, u("설정 백업이 4MB 한도를 넘습니다.")},
        {"wrong format", plist::serialize(PlistValue::dictionary({{u("format"), u("Other")}}), plist::Format::Binary), noCheck,
         u("이 앱에서 읽을 수 있는 설정 백업이 아닙니다. 기존 설정은 유지됩니다.")},
        {"a model this build cannot decode", SettingsBackupStore::encode({{u("sermonDefaultFontName"), u("바탕")}}),
         [](const Values&) { throw qm::json::JsonDecodeError(u("folders"), u("bad")); },
         u("설정 백업에 든 저장 항목을 이 앱에서 읽지 못했습니다 (위치: folders).")},
    };
    for (const Row& r : rows) {
        ApplyWorld w;
        // A second store on the same folder, since the one in ApplyWorld was built with a check
        // that accepts everything.
        const SettingsBackupStore store(w.store.directory(), r.check);
        w.defaults->set(u("sermonDefaultFontName"), u("굴림"));
        // The folder does not exist yet in a new ApplyWorld, and the direct write below needs it.
        store.prepareDirectory();
        // Written straight to the pending path instead of through schedule, so that applyPending
        // meets the bytes whatever they hold.
        files::writeAtomically(w.path(SettingsBackupStore::pendingFileName), r.bytes);
        try {
            store.applyPending(*w.defaults, kDomain);
            // Records the failure without leaving the test, so the checks below and the remaining
            // rows still run.
            ADD_FAILURE() << r.what;
        } catch (...) {
            EXPECT_EQ(settingsBackupErrorDescription(std::current_exception()), r.text) << r.what;
        }
        // The refused file stays where it was.
        EXPECT_TRUE(w.has(SettingsBackupStore::pendingFileName)) << r.what;
        EXPECT_FALSE(w.has(SettingsBackupStore::beforeImportOriginalFileName)) << r.what;
        EXPECT_EQ(w.nextLaunch()->dictionary(), (UserDefaults::Domain{{u("sermonDefaultFontName"), u("굴림")}})) << r.what;
    }
}

// The current size of 20000 is above the schema's limit of 10000, so these settings cannot be
// encoded as a settings file. The restore goes ahead all the same, and the plain property list,
// which is written without those checks, is the copy that keeps the value.
TEST(SettingsBackupApply, InvalidCurrentSettingsAreKeptOnlyRaw) {
    ApplyWorld w;
    w.store.prepareDirectory();
    // A copy left by an earlier restore. It has to be deleted when no new one can be written, or
    // it would pass for the settings replaced this time.
    files::writeAtomically(w.path(SettingsBackupStore::beforeImportFileName), "stale");
    w.defaults->set(u("sermonDefaultFontSize"), PlistValue(int64_t(20000)));
    w.schedule({{u("sermonDefaultFontSize"), PlistValue(int64_t(12))}});
    ASSERT_TRUE(w.store.applyPending(*w.defaults, kDomain));
    EXPECT_FALSE(w.has(SettingsBackupStore::beforeImportFileName));
    EXPECT_EQ(plist::deserialize(files::readCapped(w.path(SettingsBackupStore::beforeImportOriginalFileName), 1 << 20)).entries(),
              (Values{{u("sermonDefaultFontSize"), PlistValue(int64_t(20000))}}));
    EXPECT_EQ(w.nextLaunch()->integerValue(u("sermonDefaultFontSize")), 12);
}

// Defaults whose write does not take: a failed flush, or a read-back that differs.
class FaultyDefaults final : public UserDefaults {
public:
    // With none, every call goes straight through to the wrapped store. The other values stand for
    // the ways in which a write can turn out not to have taken.
    enum class Fault { none,
                       flushFails,
                       readBackDiffers,
                       readBackThrows };
    // The wrapped store is not owned and must outlive this object.
    explicit FaultyDefaults(UserDefaults& inner) : m_inner(inner) {}
    Fault fault = Fault::none;
    int replaces = 0;

    QString domainName() const override { return m_inner.domainName(); }
    std::optional<PlistValue> value(const QString& key) const override { return m_inner.value(key); }
    void set(const QString& key, const PlistValue& value) override { m_inner.set(key, value); }
    void remove(const QString& key) override { m_inner.remove(key); }
    Domain dictionary() const override { return m_inner.dictionary(); }
    void replaceDomain(const Domain& d) override {
        ++replaces;
        m_inner.replaceDomain(d);
    }
    // The inner flush comes first and runs even when the fault is set, so the new values may
    // already be on disk when failure is reported. A rollback that restored just the memory would
    // therefore be noticed.
    bool flush() override { return m_inner.flush() && fault != Fault::flushFails; }
    Domain readBackDomain() const override {
        if (fault == Fault::readBackThrows) throw plist::PlistError("unreadable");
        // Dropping one entry makes the result differ from what was written. The domain must not be
        // empty for this; in the test below it holds windowFrame, which the restore keeps.
        Domain d = m_inner.readBackDomain();
        if (fault == Fault::readBackDiffers) d.erase(d.begin());
        return d;
    }
    void removeDomain() override { m_inner.removeDomain(); }

private:
    UserDefaults& m_inner;
};

// Each step of the apply failing in turn: the settings as they were, the pending file kept.
TEST(SettingsBackupApply, AFailureAtEveryStepLosesNothing) {
    // The order of the names counts: the steps from flush onward come after both copies are
    // written, and the comparison at the end of the loop relies on that.
    enum class Step { originalCopy,
                      beforeImportCopy,
                      flush,
                      readBack,
                      readBackThrows };
    for (Step step : {Step::originalCopy, Step::beforeImportCopy, Step::flush, Step::readBack, Step::readBackThrows}) {
        ApplyWorld w;
        w.defaults->set(u("sermonDefaultFontName"), u("굴림"));
        w.defaults->set(u("windowFrame"), u("1 2 3 4"));
        // The state that each failure has to lead back to, taken before anything is scheduled.
        const UserDefaults::Domain before = w.defaults->dictionary();
        w.schedule({{u("sermonDefaultFontName"), u("바탕")}});
        // Wraps the real store, so the checks on w.defaults below see what really happened to the
        // settings, without the faults.
        FaultyDefaults faulty(*w.defaults);
        // A folder where a copy goes makes its atomic write fail.
        if (step == Step::originalCopy) QDir().mkpath(w.path(SettingsBackupStore::beforeImportOriginalFileName));
        // The entry inside keeps the folder from being empty, so it can be neither replaced by a
        // file nor cleared by a plain remove.
        if (step == Step::beforeImportCopy) QDir().mkpath(w.path(SettingsBackupStore::beforeImportFileName) + u("/x"));
        if (step == Step::flush) faulty.fault = FaultyDefaults::Fault::flushFails;
        if (step == Step::readBack) faulty.fault = FaultyDefaults::Fault::readBackDiffers;
        if (step == Step::readBackThrows) faulty.fault = FaultyDefaults::Fault::readBackThrows;
        // Any exception will do here, because a failed copy and a failed write need not throw the
        // same type.
        EXPECT_ANY_THROW(w.store.applyPending(faulty, kDomain)) << int(step);
        EXPECT_EQ(w.defaults->dictionary(), before) << int(step);
        // Checked on disk as well as in memory, since a rollback has to reach both.
        EXPECT_EQ(w.nextLaunch()->dictionary(), before) << int(step);
        EXPECT_TRUE(w.has(SettingsBackupStore::pendingFileName)) << int(step);
        // From here on both copies were written before the failure, so they can be read. The
        // pending file is still there, so the same request can be tried again, and it fails again
        // because the fault is still set.
        if (step >= Step::flush) {
            try {
                w.store.applyPending(faulty, kDomain);
            } catch (const SettingsBackupFailure& f) {
                // All three write faults give this one code, even the read-back that throws a
                // PlistError. An exception of another type would leave the try block and fail the
                // test.
                EXPECT_EQ(f.code(), SettingsBackupFailure::Code::writeFailed);
            }
            // The copies of what would have been replaced stay for the user.
            EXPECT_EQ(SettingsBackupStore::decode(files::readCapped(w.path(SettingsBackupStore::beforeImportFileName), 1 << 20)),
                      (Values{{u("sermonDefaultFontName"), u("굴림")}}));
        }
    }
}

// The real store's read-back sees what is on disk, not its memory: a file the store could
// not write is caught even though the store's memory holds the new values.
TEST(SettingsBackupApply, UnwritableDomainFileRollsBack) {
    // For root the mode set below would not stop the write, and the test would fail without cause.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    ApplyWorld w;
    w.defaults->set(u("sermonDefaultFontName"), u("굴림"));
    w.schedule({{u("sermonDefaultFontName"), u("바탕")}});
    // Mode 0500 still allows reading and entering the settings folder, but no file can be created
    // or renamed in it. The backup folder lies elsewhere and stays writable, so it is the settings
    // write that fails and not one of the copies.
    ASSERT_EQ(::chmod(QFile::encodeName(w.config).constData(), 0500), 0);
    try {
        w.store.applyPending(*w.defaults, kDomain);
        ADD_FAILURE() << "applied into a folder it cannot write";
    } catch (const SettingsBackupFailure& f) {
        EXPECT_EQ(f.code(), SettingsBackupFailure::Code::writeFailed);
    }
    ::chmod(QFile::encodeName(w.config).constData(), 0700);
    // Nothing was applied on disk, and the pending file is left for another attempt.
    EXPECT_EQ(w.nextLaunch()->stringValue(u("sermonDefaultFontName")), u("굴림"));
    EXPECT_TRUE(w.has(SettingsBackupStore::pendingFileName));
}

// settingsBackup.lastBuild decides whether a checkpoint is due: a build that differs from it saves
// the current settings and then records itself.
TEST(SettingsBackupApply, CheckpointOncePerBuild) {
    ApplyWorld w;
    w.defaults->set(u("sermonDefaultFontName"), u("바탕"));
    w.defaults->set(u("windowFrame"), u("1 2 3 4"));
    w.store.checkpointBeforeUpdate(*w.defaults, u("42"));
    const QString checkpoint = w.path(SettingsBackupStore::beforeUpdateFileName);
    // windowFrame is missing from the checkpoint because it is not a backed-up key.
    EXPECT_EQ(SettingsBackupStore::decode(files::readCapped(checkpoint, 1 << 20)), (Values{{u("sermonDefaultFontName"), u("바탕")}}));
    EXPECT_EQ(w.defaults->stringValue(u("settingsBackup.lastBuild")), u("42"));
    EXPECT_EQ(modeOf(checkpoint), 0600);
    // Same build: nothing written.
    w.defaults->set(u("sermonDefaultFontName"), u("굴림"));
    // The font has changed since, yet the checkpoint must keep 바탕: within one build it shows the
    // settings as that build first found them.
    w.store.checkpointBeforeUpdate(*w.defaults, u("42"));
    EXPECT_EQ(SettingsBackupStore::decode(files::readCapped(checkpoint, 1 << 20)), (Values{{u("sermonDefaultFontName"), u("바탕")}}));
    // A new build replaces it.
    w.store.checkpointBeforeUpdate(*w.defaults, u("43"));
    EXPECT_EQ(SettingsBackupStore::decode(files::readCapped(checkpoint, 1 << 20)), (Values{{u("sermonDefaultFontName"), u("굴림")}}));
    EXPECT_EQ(w.defaults->stringValue(u("settingsBackup.lastBuild")), u("43"));
    // Settings that fail the checks: the key stays, so the next launch tries again.
    w.defaults->set(u("sermonDefaultFontSize"), 20000.0);
    // 20000 is above the limit of 10000, so encoding throws before the build is recorded, and
    // lastBuild remains 43.
    EXPECT_THROW(w.store.checkpointBeforeUpdate(*w.defaults, u("44")), SettingsBackupFailure);
    EXPECT_EQ(w.defaults->stringValue(u("settingsBackup.lastBuild")), u("43"));
}

// There is at most one pending restore: scheduling again replaces the first file instead of
// queueing behind it.
TEST(SettingsBackupApply, ScheduleAndCancel) {
    ApplyWorld w;
    w.schedule({{u("sermonDefaultFontName"), u("하나")}});
    const QByteArray second = w.schedule({{u("sermonDefaultFontName"), u("둘")}});
    EXPECT_EQ(files::readCapped(w.path(SettingsBackupStore::pendingFileName), 1 << 20), second);
    w.store.cancelRestore();
    EXPECT_FALSE(w.has(SettingsBackupStore::pendingFileName));
    w.store.cancelRestore();  // nothing to cancel is no error
    // The store also created the parent of its backup folder, and that one has to be private too.
    EXPECT_EQ(modeOf(w.support), 0700);
}

// Two running copies start on one pending file: exactly one applies it, the other waits for
// the lock and then finds nothing to apply.
TEST(SettingsBackupApply, TwoProcessesApplyOnce) {
    ApplyWorld w;
    w.defaults->set(u("sermonDefaultFontName"), u("굴림"));
    w.schedule({{u("sermonDefaultFontName"), u("바탕")}});
    // Round 0 has a pending file and one child applies it. The later rounds have none, so they
    // must apply nothing and must leave the copy of the replaced settings as round 0 wrote it.
    for (int round = 0; round < 5; ++round) {
        std::vector<pid_t> children;
        for (int i = 0; i < 2; ++i) {
            // Both children are started before either is waited for, so that they can compete for
            // the lock.
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            // The child leaves through _exit, which runs no destructors. Otherwise its copy of
            // ApplyWorld would delete the temporary folder that the parent and the other child
            // still use.
            if (pid == 0) {
                // The exit status carries the result: 1 for applied, 0 for nothing to apply, and 2
                // when an exception ended the attempt.
                int code = 2;
                try {
                    auto defaults = openFileUserDefaults(kDomain, w.config);
                    // The result is kept in a variable so that the lock lasts through the apply.
                    // The child that waits may have opened its settings before the other one
                    // changed them, so the search for a pending file has to happen under the lock.
                    const auto held = w.store.lock();
                    code = w.store.applyPending(*defaults, kDomain) ? 1 : 0;
                } catch (...) {
                }
                ::_exit(code);
            }
            children.push_back(pid);
        }
        int applied = 0;
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            // Status 2 is ruled out before the sum, where it would count as two restores.
            ASSERT_NE(WEXITSTATUS(status), 2);
            applied += WEXITSTATUS(status);
        }
        // One child exits with 1 and the other with 0 in the first round, giving 1; in later
        // rounds both exit with 0.
        EXPECT_EQ(applied, round == 0 ? 1 : 0);
        EXPECT_FALSE(w.has(SettingsBackupStore::pendingFileName));
        // What was replaced is the user's own setting, not the restored one.
        EXPECT_EQ(plist::deserialize(files::readCapped(w.path(SettingsBackupStore::beforeImportOriginalFileName), 1 << 20)).entries(),
                  (Values{{u("sermonDefaultFontName"), u("굴림")}}));
        EXPECT_EQ(w.nextLaunch()->stringValue(u("sermonDefaultFontName")), u("바탕"));
    }
}
