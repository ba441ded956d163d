// The settings steps of the start: checkpoint, then the scheduled restore, with their notices.
#include "app/SettingsBackupLaunch.h"
#include "foundation/Files.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsBackupStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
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

    void launch() { runSettingsBackupLaunchSteps(run, *defaults, store); }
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
    w.defaults->set(u("sermonDefaultFontSize"), 20000.0);   // the checkpoint cannot encode this
    w.store.prepareDirectory();
    files::writeAtomically(w.store.filePath(SettingsBackupStore::pendingFileName), QByteArray(4194305, 'x'));
    w.launch();
    EXPECT_EQ(w.notice(), u("설정 복원을 완료하지 못했습니다. 설정 백업이 4MB 한도를 넘습니다."));
    EXPECT_FALSE(w.defaults->contains(u("settingsBackup.lastBuild")));
    EXPECT_TRUE(files::exists(w.store.filePath(SettingsBackupStore::pendingFileName)));

    // Only the checkpoint fails: its notice is the last word.
    QFile::remove(w.store.filePath(SettingsBackupStore::pendingFileName));
    w.launch();
    EXPECT_EQ(w.notice(), u("업데이트 전 설정 백업을 완료하지 못했습니다. 이 앱에서 읽을 수 있는 설정 백업이 아닙니다. 기존 설정은 유지됩니다."));
    EXPECT_FALSE(w.defaults->contains(u("settingsBackup.lastBuild")));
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
