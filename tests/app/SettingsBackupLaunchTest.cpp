// The settings steps of the start: checkpoint, then the scheduled restore, with their notices.
#include "app/SettingsBackupLaunch.h"
#include "foundation/Files.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsBackupStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "ReadOnlyFolder.h"
#include "TestSupport.h"

using namespace qm;

namespace {

const QString kDomain = QStringLiteral("kr.quillmere.Quillmere");

struct LaunchWorld {
    QTemporaryDir temp;
    QString config = temp.path() + u("/config");
    SettingsBackupStore store = SettingsBackupStore::appStore(temp.path() + u("/support"));
    std::unique_ptr<UserDefaults> defaults = openFileUserDefaults(kDomain, config);
    SettingsBackupLaunchRun run{false, kDomain, u("42")};

    QString launch() { return runSettingsBackupLaunchSteps(run, *defaults, store); }
    // The restores kept aside after they failed.
    QStringList keptAside() const {
        return QDir(store.directory()).entryList({u("NotApplied-*.quillmeresettings")}, QDir::Files);
    }
    QString notice() const { return defaults->stringValue(u("settingsBackup.notice")).value_or(QString()); }
    SettingsBackupStore::Values file(const char* name) const {
        return SettingsBackupStore::decode(files::readCapped(store.filePath(name), 1 << 22));
    }
};

}  // namespace

// The checkpoint comes first, so it holds the settings from before the restore.
TEST(SettingsBackupLaunch, CheckpointThenRestore) {
    LaunchWorld w;
    w.defaults->set(u("sermonDefaultFontName"), u("굴림"));
    w.store.schedule(SettingsBackupStore::encode({{u("sermonDefaultFontName"), u("바탕")}}));
    w.launch();
    EXPECT_EQ(w.file(SettingsBackupStore::beforeUpdateFileName),
              (SettingsBackupStore::Values{{u("sermonDefaultFontName"), u("굴림")}}));
    EXPECT_EQ(w.defaults->stringValue(u("sermonDefaultFontName")), u("바탕"));
    EXPECT_EQ(w.notice(), u("백업의 설정을 적용했습니다. 가져오기 전 설정도 보관되어 있습니다."));
    EXPECT_EQ(w.defaults->stringValue(u("settingsBackup.lastBuild")), u("42"));
    // The next launch of the same build: no checkpoint, nothing to apply, the notice stays.
    w.defaults->set(u("sermonDefaultFontName"), u("돋움"));
    w.launch();
    EXPECT_EQ(w.file(SettingsBackupStore::beforeUpdateFileName),
              (SettingsBackupStore::Values{{u("sermonDefaultFontName"), u("굴림")}}));
    EXPECT_EQ(w.notice(), u("백업의 설정을 적용했습니다. 가져오기 전 설정도 보관되어 있습니다."));
    EXPECT_EQ(openFileUserDefaults(kDomain, w.config)->stringValue(u("sermonDefaultFontName")), u("돋움"));
}

TEST(SettingsBackupLaunch, FailuresBecomeNoticesAndTheStartGoesOn) {
    LaunchWorld w;
    w.defaults->set(u("sermonDefaultFontSize"), 20000.0);  // the checkpoint cannot encode this
    w.store.prepareDirectory();
    files::writeAtomically(w.store.filePath(SettingsBackupStore::pendingFileName), QByteArray(4194305, 'x'));
    const QString told = w.launch();
    ASSERT_EQ(w.keptAside().size(), 1);
    const QString aside = w.store.directory() + QChar(u'/') + w.keptAside().front();
    EXPECT_EQ(told, u("설정 복원을 완료하지 못했습니다. 설정 백업이 4MB 한도를 넘습니다. 예약한 파일은 다시 적용하지 않도록 ") +
                        aside + u("로 옮겨 두었습니다."));
    EXPECT_EQ(w.notice(), told);
    EXPECT_FALSE(w.defaults->contains(u("settingsBackup.lastBuild")));
    EXPECT_FALSE(files::exists(w.store.filePath(SettingsBackupStore::pendingFileName)));
    EXPECT_EQ(files::readCapped(aside, 1 << 23), QByteArray(4194305, 'x'));

    // Only the checkpoint fails: its notice is the last word, and the main window hears nothing.
    EXPECT_EQ(w.launch(), QString());
    EXPECT_EQ(w.notice(), u("업데이트 전 설정 백업을 완료하지 못했습니다. 이 앱에서 읽을 수 있는 설정 백업이 아닙니다. 기존 설정은 유지됩니다."));
    EXPECT_FALSE(w.defaults->contains(u("settingsBackup.lastBuild")));
}

// A scheduled restore that fails is said once, in the main window too, and kept aside: the
// next start neither tries it again nor says anything. Where even moving it aside is refused
// (a read-only support folder), the next starts pass it by all the same.
TEST(SettingsBackupLaunch, AFailedRestoreIsToldOnceAndNotTriedAgain) {
    {
        LaunchWorld w;
        w.defaults->set(u("sermonDefaultFontName"), u("굴림"));
        w.store.prepareDirectory();
        files::writeAtomically(w.store.filePath(SettingsBackupStore::pendingFileName), "not a settings file");
        const QString told = w.launch();
        ASSERT_EQ(w.keptAside().size(), 1);
        EXPECT_EQ(told, u("설정 복원을 완료하지 못했습니다. 설정 파일을 속성 목록(plist)으로 읽거나 쓰지 못했습니다. "
                          "예약한 파일은 다시 적용하지 않도록 ") +
                            w.store.directory() + QChar(u'/') + w.keptAside().front() + u("로 옮겨 두었습니다."));
        EXPECT_EQ(w.defaults->stringValue(u("sermonDefaultFontName")), u("굴림"));
        EXPECT_EQ(w.launch(), QString());
        EXPECT_EQ(w.notice(), told);
        EXPECT_EQ(w.keptAside().size(), 1);
    }
    {
        LaunchWorld w;
        w.defaults->set(u("settingsBackup.lastBuild"), u("42"));  // no checkpoint due
        w.store.schedule(SettingsBackupStore::encode({{u("sermonDefaultFontName"), u("바탕")}}));
        const QByteArray scheduled = files::readCapped(w.store.filePath(SettingsBackupStore::pendingFileName), 1 << 22);
        test::ReadOnlyFolder readOnly(w.temp.path() + u("/support"));
        const QString why = readOnly.make();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        const QString told = w.launch();
        EXPECT_EQ(told, u("설정 복원을 완료하지 못했습니다. 설정 파일을 읽거나 쓰지 못했습니다. 읽기 전용 저장소입니다. 예약한 파일은 다음 실행부터 적용하지 "
                          "않습니다. 설정 창에서 예약한 복원을 취소할 수 있습니다."));
        EXPECT_EQ(w.notice(), told);
        EXPECT_FALSE(w.defaults->contains(u("sermonDefaultFontName")));
        EXPECT_EQ(w.launch(), QString());
        EXPECT_EQ(w.notice(), told);
        EXPECT_EQ(files::readCapped(w.store.filePath(SettingsBackupStore::pendingFileName), 1 << 22), scheduled);
    }
}

// Nothing due (no restore scheduled, the checkpoint of this build taken): a support folder that
// takes no writes has nothing to say.
TEST(SettingsBackupLaunch, NothingDueSaysNothingOnAReadOnlyStorage) {
    LaunchWorld w;
    w.defaults->set(u("settingsBackup.lastBuild"), u("42"));
    QDir().mkpath(w.temp.path() + u("/support"));
    test::ReadOnlyFolder readOnly(w.temp.path() + u("/support"));
    const QString why = readOnly.make();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(w.launch(), QString());
    EXPECT_EQ(w.notice(), QString());
}

TEST(SettingsBackupLaunch, IsolatedRunTouchesNothing) {
    for (const SettingsBackupLaunchRun& run : {SettingsBackupLaunchRun{true, kDomain, u("42")},
                                               SettingsBackupLaunchRun{false, QString(), u("42")}}) {
        LaunchWorld w;
        w.run = run;
        w.defaults->set(u("sermonDefaultFontName"), u("굴림"));
        w.store.schedule(SettingsBackupStore::encode({{u("sermonDefaultFontName"), u("바탕")}}));
        w.launch();
        EXPECT_EQ(w.defaults->stringValue(u("sermonDefaultFontName")), u("굴림"));
        EXPECT_FALSE(w.defaults->contains(u("settingsBackup.lastBuild")));
        EXPECT_FALSE(files::exists(w.store.filePath(SettingsBackupStore::beforeUpdateFileName)));
        EXPECT_TRUE(files::exists(w.store.filePath(SettingsBackupStore::pendingFileName)));
    }
}
