// The backup card with scripted panels and alert, over a model and a temporary support folder.
#include "../../AppModelWorld.h"
#include "app/ui/settings/SettingsBackupView.h"
#include "foundation/Files.h"
#include "platform/testing/FakeUrlOpener.h"
#include "platform/testing/ScriptedDialogs.h"
#include "settings/SettingsBackupStore.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "TestSupport.h"

namespace qm {
namespace {


// Drives the settings backup card through import, export, cancel and restore, with scripted panels
// and alerts over a temporary support folder. An import reads the chosen file, checks it, asks,
// and only then writes a pending file; the running settings are not replaced, and the notice tells
// the user to reopen the app. Tests judge the outcome by the notice kept in the defaults, the
// pending file on disk and the alerts recorded. Panel and alert answers are queued, so they must
// be pushed before the card method that uses them is called.
const QString kInvalid = u("이 앱에서 읽을 수 있는 설정 백업이 아닙니다. 기존 설정은 유지됩니다.");
// Shared by import and by restoring the previous settings, since both end in the same scheduled
// state.
const QString kScheduled = u("설정 복원이 예약됐습니다. 앱을 완전히 종료한 뒤 다시 열어 주세요.");

// The store looks at the same support folder as the card, so tests can inspect the card's files or
// plant their own without going through it. The card and the store follow the members their
// initialisers use.
struct BackupCardWorld {
    test::AppModelWorld models;
    std::unique_ptr<AppModel> model = models.start();
    ScriptedDialogs dialogs;
    FakeUrlOpener opener;
    SettingsBackupView card{*model, models.defaults(), models.support, dialogs, opener};
    SettingsBackupStore store = SettingsBackupStore::appStore(models.support);

    // A notice that was never set reads as an empty string, which the export test relies on after
    // a cancelled panel.
    QString notice() { return models.defaults().stringValue(u("settingsBackup.notice")).value_or(QString()); }
    QString file(const char* name) const { return models.support + u("/") + u(name); }
    void write(const char* name, const QByteArray& bytes) {
        // The support folder may not exist yet, and the write needs it in place.
        files::makeDirectories(models.support, 0700);
        files::writeAtomically(file(name), bytes);
    }
    // Gives null when no button has that object name, so a renamed button shows up as a null
    // pointer here.
    QPushButton* button(const char* name) { return card.findChild<QPushButton*>(u(name)); }
    bool pendingExists() const { return files::exists(store.filePath(SettingsBackupStore::pendingFileName)); }
};

// One text and one boolean value, so the round trip covers two value types.
const SettingsBackupStore::Values kValues{{u("sermonDefaultFontName"), u("바탕")}, {u("bibleIncludesVerseNumbers"), true}};

TEST(SettingsBackupView, ImportAsksThenSchedulesAFreshFile) {
    BackupCardWorld w;
    ASSERT_NE(w.button("settings.backup.export"), nullptr);
    ASSERT_NE(w.button("settings.backup.import"), nullptr);
    // A fixed creation time in the past lets the later comparison tell a newly encoded file from a
    // byte copy, although both decode to the same values.
    const QByteArray source = SettingsBackupStore::encode(kValues, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    w.write("chosen.quillmeresettings", source);
    // An earlier notice gives the declined import something to leave alone. With none set, an
    // unchanged notice and an emptied one would look the same.
    w.models.defaults().set(u("settingsBackup.notice"), u("이전 알림"));

    // Declined: nothing written, the notice as it was.
    w.dialogs.openAnswers.push_back(w.file("chosen.quillmeresettings"));
    w.dialogs.alertAnswers.push_back(false);
    w.card.importSettings();
    // Asserted before indexing, because reading element 0 of an empty list would be undefined
    // behaviour.
    ASSERT_EQ(w.dialogs.alertsShown.size(), 1u);
    EXPECT_EQ(w.dialogs.alertsShown[0].message, u("백업의 설정으로 복원할까요?"));
    EXPECT_EQ(w.dialogs.alertsShown[0].informativeText,
              u("앱을 다시 열 때 현재 도구·화면 설정을 바꿉니다. 바꾸기 전 설정은 별도 보관하며, 템플릿과 반토르 팩은 유지합니다."));
    EXPECT_EQ(w.dialogs.alertsShown[0].defaultButton, u("복원 예약"));
    EXPECT_EQ(w.dialogs.alertsShown[0].cancelButton, u("취소"));
    ASSERT_FALSE(w.dialogs.openShown.empty());
    EXPECT_EQ(w.dialogs.openShown[0].allowedSuffixes, QStringList{u("quillmeresettings")});
    EXPECT_FALSE(w.pendingExists());
    EXPECT_EQ(w.notice(), u("이전 알림"));
    EXPECT_FALSE(w.card.isPending());

    // Confirmed: a re-encoded file with the same values, 0600 in a 0700 folder.
    w.dialogs.openAnswers.push_back(w.file("chosen.quillmeresettings"));
    w.dialogs.alertAnswers.push_back(true);
    w.card.importSettings();
    // The cap is 1 << 22, or 4194304 bytes, the same 4MB limit that the oversized row in the next
    // test exceeds by one byte.
    const QByteArray pending = files::readCapped(w.store.filePath(SettingsBackupStore::pendingFileName), 1 << 22);
    EXPECT_NE(pending, source);
    EXPECT_EQ(SettingsBackupStore::decode(pending), kValues);
    EXPECT_EQ(w.notice(), kScheduled);
    EXPECT_TRUE(w.card.isPending());
    EXPECT_FALSE(w.button("settings.backup.cancelRestore")->isHidden());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(w.store.directory()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Cancelling removes it.
    w.card.cancelScheduledRestore();
    EXPECT_FALSE(w.pendingExists());
    EXPECT_EQ(w.notice(), u("예약한 설정 복원을 취소했습니다."));
    // The cancel button follows the pending state: shown while a restore is scheduled, hidden once
    // it is withdrawn.
    EXPECT_TRUE(w.button("settings.backup.cancelRestore")->isHidden());
}

// Checking comes before asking: a file that cannot be restored sets a notice and raises no alert.
TEST(SettingsBackupView, UnreadableFilesNeverAsk) {
    struct Row {
        // Only labels the failure messages, so a failing row can be told from the others.
        const char* what;
        QByteArray bytes;
        QString notice;
    };
    // Each row fails at a different depth. The first is a well-formed property list with the wrong
    // format name. The second is 4194305 bytes, one over the limit, and gets its own notice. The
    // third has a correct envelope, but the JSON inside its calendar value lists the number 1
    // where an identifier must be text, so the check has to look into nested data.
    const std::vector<Row> rows{
        {"wrong format", plist::serialize(plist::PlistValue::dictionary({{u("format"), u("Templates")}}), plist::Format::Binary), kInvalid},
        {"too large", QByteArray(4194305, 'x'), u("설정 백업이 4MB 한도를 넘습니다.")},
        {"calendar ids that are not text",
         plist::serialize(
             plist::PlistValue::dictionary(
                 {{u("format"), u("QuillmereSettings")},
                  {u("version"), plist::PlistValue(int64_t(1))},
                  {u("createdAt"), plist::PlistValue::date(QDateTime::currentDateTimeUtc())},
                  {u("values"),
                   plist::PlistValue::dictionary(
                       {{u("Quillmere.churchCalendar.preferences.v1"),
                         plist::PlistValue::data(R"({"isEnabled":true,"usesDefaultImportantList":true,"displayMode":"all","bibleMode":"lectionary","readingKind":"psalm","importantCommemorationIDs":[1]})")}})}}),
             plist::Format::Binary),
         kInvalid},
    };
    for (const Row& r : rows) {
        // A new world for each row keeps a notice or file left by one row from satisfying the
        // next.
        BackupCardWorld w;
        w.write("chosen.quillmeresettings", r.bytes);
        w.dialogs.openAnswers.push_back(w.file("chosen.quillmeresettings"));
        // Acceptance is queued although no alert is expected, so a card that did ask would go on
        // to schedule the restore and fail the checks below.
        w.dialogs.alertAnswers.push_back(true);
        w.card.importSettings();
        EXPECT_TRUE(w.dialogs.alertsShown.empty()) << r.what;
        EXPECT_FALSE(w.pendingExists()) << r.what;
        EXPECT_EQ(w.notice(), r.notice) << r.what;
        EXPECT_FALSE(w.card.findChild<QLabel*>(u("settings.backup.notice"))->isHidden()) << r.what;
    }
}

// A pipe offered as the backup is refused before it is opened (opening it would wait for a
// writer), with a reason in words.
TEST(SettingsBackupView, APipeChosenAsTheBackupIsRefusedWithAReason) {
    BackupCardWorld w;
    // mkfifo does not create parent folders, so the support folder has to be made first.
    files::makeDirectories(w.models.support, 0700);
    ASSERT_EQ(::mkfifo(QFile::encodeName(w.file("pipe.quillmeresettings")).constData(), 0600), 0);
    w.dialogs.openAnswers.push_back(w.file("pipe.quillmeresettings"));
    w.dialogs.alertAnswers.push_back(true);
    w.card.importSettings();
    EXPECT_TRUE(w.dialogs.alertsShown.empty());
    EXPECT_FALSE(w.pendingExists());
    EXPECT_EQ(w.notice(), u("설정 파일을 읽거나 쓰지 못했습니다. 일반 파일이 아닙니다. 파이프나 장치가 아닌 파일을 선택해 주세요."));
}

// The pending file has one fixed name, so a second confirmed import replaces the first instead of
// queueing behind it.
TEST(SettingsBackupView, SchedulingTwiceKeepsTheLast) {
    BackupCardWorld w;
    w.write("a.quillmeresettings", SettingsBackupStore::encode({{u("sermonDefaultFontName"), u("하나")}}));
    w.write("b.quillmeresettings", SettingsBackupStore::encode({{u("sermonDefaultFontName"), u("둘")}}));
    for (const char* name : {"a.quillmeresettings", "b.quillmeresettings"}) {
        w.dialogs.openAnswers.push_back(w.file(name));
        w.dialogs.alertAnswers.push_back(true);
        w.card.importSettings();
    }
    EXPECT_EQ(SettingsBackupStore::decode(files::readCapped(w.store.filePath(SettingsBackupStore::pendingFileName), 1 << 22)),
              (SettingsBackupStore::Values{{u("sermonDefaultFontName"), u("둘")}}));
}

TEST(SettingsBackupView, RestorePreviousOnlyWithACopy) {
    BackupCardWorld w;
    // The card learns about files on disk through refresh(). It is called again below, once the
    // test has planted a copy without the card's knowledge.
    w.card.refresh();
    EXPECT_FALSE(w.card.hasPrevious());
    EXPECT_TRUE(w.button("settings.backup.restorePrevious")->isHidden());
    // Nothing earlier in this test schedules a restore, so the backup folder is prepared before
    // the file is written into it.
    w.store.prepareDirectory();
    files::writeAtomically(w.store.filePath(SettingsBackupStore::beforeImportFileName), SettingsBackupStore::encode(kValues));
    w.card.refresh();
    EXPECT_TRUE(w.card.hasPrevious());
    EXPECT_FALSE(w.button("settings.backup.restorePrevious")->isHidden());
    w.dialogs.alertAnswers.push_back(true);
    w.card.restorePrevious();
    EXPECT_EQ(w.dialogs.alertsShown.size(), 1u);
    // Restoring the previous settings goes through the pending file as well, so it too waits for
    // the next start.
    EXPECT_EQ(SettingsBackupStore::decode(files::readCapped(w.store.filePath(SettingsBackupStore::pendingFileName), 1 << 22)), kValues);
    EXPECT_EQ(w.notice(), kScheduled);
}

TEST(SettingsBackupView, Export) {
    BackupCardWorld w;
    w.models.defaults().set(u("sermonDefaultFontName"), u("바탕"));
    // A value outside the backup's scope, set to prove that the export leaves it out.
    w.models.defaults().set(u("windowFrame"), u("1 2 3 4"));
    // A cancelled panel: nothing at all.
    w.card.exportSettings();
    EXPECT_EQ(w.notice(), QString());
    // The suffix has no slash, so the target lies beside the support folder, not inside it.
    const QString target = w.models.support + u("-export.quillmeresettings");
    w.dialogs.saveAnswers.push_back(target);
    w.card.exportSettings();
    EXPECT_EQ(w.dialogs.saveShown.back().proposedName, u("Quillmere-settings.quillmeresettings"));
    EXPECT_EQ(w.notice(), u("설정을 내보냈습니다."));
    const auto exported = SettingsBackupStore::decode(files::readCapped(target, 1 << 22));
    EXPECT_EQ(exported.at(u("sermonDefaultFontName")), plist::PlistValue(u("바탕")));
    EXPECT_EQ(exported.count(u("windowFrame")), 0u);
    // A value out of range: nothing written.
    QFile::remove(target);
    // Written straight to the defaults, past the clamping that the size editor applies, so the
    // export itself has to refuse 10001.
    w.models.defaults().set(u("sermonDefaultFontSize"), 10001.0);
    w.dialogs.saveAnswers.push_back(target);
    w.card.exportSettings();
    EXPECT_EQ(w.notice(), kInvalid);
    // The earlier export was removed above, so a file found here could only come from the refused
    // one.
    EXPECT_FALSE(files::exists(target));
}

TEST(SettingsBackupView, BusyDisablesAndFolderOpensPrivate) {
    BackupCardWorld w;
    w.model->setIsBusy(true);
    EXPECT_FALSE(w.card.isEnabled());
    // Called directly, which a disabled widget does not prevent, so the method has to check the
    // busy state for itself.
    w.card.openBackupFolder();
    EXPECT_TRUE(w.opener.opened.empty());
    w.model->setIsBusy(false);
    EXPECT_TRUE(w.card.isEnabled());
    w.card.openBackupFolder();
    ASSERT_EQ(w.opener.opened.size(), 1u);
    // The folder name is spelled out instead of taken from the store, which pins the location on
    // disk.
    EXPECT_EQ(w.opener.opened[0], QUrl::fromLocalFile(w.models.support + u("/SettingsBackups")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(w.store.directory()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace qm
