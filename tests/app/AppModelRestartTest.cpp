// Values written by one model are read back by the next one from the real plist-backed
// store, with the start-up clamps applied.
#include "AppModelWorld.h"
#include "app/SettingsKeys.h"
#include <QTemporaryDir>

namespace qm {
namespace {

// These tests run the model on the real file-backed settings store. The first writes settings with
// one model, ends it together with its store, and lets a second model read the file through a new
// store. The second starts on a damaged settings file and later blocks a write, to check that the
// status line and the diagnostic log report both.
TEST(AppModelRestart, SettingsSurviveInThePlistStore) {
    QTemporaryDir support;
    // The random part gives each run its own domain, so no earlier or parallel run can supply the
    // values.
    const QString domain = QStringLiteral("app-model-restart-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QUuid templateId = QUuid::createUuid();
    const QUuid folderA = QUuid::createUuid(), folderB = QUuid::createUuid();
    {
        // The store is declared before the world and the world before the model, so they end in
        // the reverse order. All are gone before the file is opened again.
        auto defaults = openFileUserDefaults(domain);
        test::AppModelWorld world(*defaults, support.path());
        const auto first = world.start();
        first->setCorwellSeparateTab(true);
        first->setImportPolicy(ImportConflictPolicy::skip);
        first->setNumericDateFormat(NumericDateFormat::yearMonthDayShortWeekday);
        first->setPreparationEditingFolderIDs({folderA, folderB});
        first->setBibleBodyLayout(BibleBodyLayout::continuous);
        // This value and the next two are picked so that the restart changes them: 100 comes back
        // as 72, 20 as 50, and the indent 12 as 0.
        first->setBibleContinuousVerseNumberFontSize(100);
        first->setSermonDefaultLineSpacingPercent(20);
        first->setSermonDefaultListLeadingIndent(12);
        first->setHebrewPreviewAlignment(HebrewPreviewAlignment::left);
        first->setCorwellCitationTitleLanguage(CorwellTitleLanguage::english);
        first->setHymnSermonTemplateID(templateId);
        first->setChatGPTExecutablePath(QStringLiteral("/opt/codex/bin/codex"));
        first->setAiCustomTranslationLanguage(QStringLiteral("스페인어"));
        EXPECT_EQ(first->bibleContinuousVerseNumberFontSize(), 100);  // not clamped while running
    }
    auto defaults = openFileUserDefaults(domain);  // a new store reads the file
    test::AppModelWorld world(*defaults, support.path());
    const auto second = world.start();
    EXPECT_TRUE(second->corwellSeparateTab());
    EXPECT_EQ(second->importPolicy(), ImportConflictPolicy::skip);
    EXPECT_EQ(second->numericDateFormat(), NumericDateFormat::yearMonthDayShortWeekday);
    EXPECT_EQ(second->preparationEditingFolderIDs(), (UuidSet{folderA, folderB}));
    EXPECT_EQ(second->bibleBodyLayout(), BibleBodyLayout::continuous);
    EXPECT_EQ(second->bibleContinuousVerseNumberFontSize(), 72);
    EXPECT_EQ(second->sermonDefaultLineSpacingPercent(), 50);
    EXPECT_EQ(second->sermonDefaultListLeadingIndent(), 0);
    EXPECT_EQ(second->hebrewPreviewAlignment(), HebrewPreviewAlignment::left);
    EXPECT_EQ(second->corwellCitationTitleLanguage(), CorwellTitleLanguage::english);
    EXPECT_EQ(second->hymnSermonTemplateID(), templateId);
    // This one was never set. It must still be empty and not pick up the hymn template's id.
    EXPECT_FALSE(second->bibleSermonTemplateID());
    EXPECT_EQ(second->chatGPTExecutablePath(), QStringLiteral("/opt/codex/bin/codex"));
    EXPECT_EQ(second->aiCustomTranslationLanguage(), QStringLiteral("스페인어"));
    // The domain was opened without naming a folder, so removing the temporary support folder
    // would not take it away.
    defaults->removeDomain();
}

// The settings store's troubles reach the user: a damaged file kept aside is said at start,
// a failed write after the action that wrote, both on the status line and in the
// diagnostics.
TEST(AppModelRestart, SettingsStoreProblemsAreShown) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/config");
    QDir().mkpath(folder);
    {
        QFile damaged(folder + QStringLiteral("/kr.test.plist"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // The elements are never closed, so the text cannot be read as a property list.
        damaged.write("<plist><dict>");
    }
    auto defaults = openFileUserDefaults(QStringLiteral("kr.test"), folder);
    test::AppModelWorld world(*defaults, dir.path() + QStringLiteral("/support"));
    const auto model = world.start();
    // The end of the kept file's name is not known beforehand, so it is found by pattern and then
    // used in the expected message.
    const QStringList kept = QDir(folder).entryList({"kr.test.plist.damaged-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(model->status(), QStringLiteral("설정 파일이 손상되어 기본 설정으로 시작했습니다. 손상된 파일은 ") + folder +
                                   QStringLiteral("/") + kept.front() + QStringLiteral("에 보관했습니다."));
    using Event = SessionDiagnosticLog::Event;
    // back() on an empty log would be undefined, so the test has to stop here if nothing was
    // logged.
    ASSERT_FALSE(model->diagnosticLog().entries().empty());
    EXPECT_EQ(model->diagnosticLog().entries().back().event, Event::damagedSettingsKept);
    EXPECT_TRUE(model->sessionDiagnostics().contains(QStringLiteral("손상된 설정 파일 보관")));

    // A folder where the writers' lock file goes: the next change cannot be written.
    QFile::remove(folder + QStringLiteral("/kr.test.plist.lock"));
    // The lock file had to be removed first, as a folder cannot be made where a file of that name
    // exists.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/kr.test.plist.lock")));
    model->setCorwellSeparateTab(true);
    // Lets pending events run, so that the failed write has been reported before the status is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(model->status(), QStringLiteral("설정을 저장하지 못했습니다. 파일이 아니라 폴더입니다. "
                                              "설정 폴더의 쓰기 권한과 남은 공간을 확인해 주세요. 저장하지 못한 설정은 종료할 때 알려 드립니다."));
    EXPECT_EQ(model->diagnosticLog().entries().back().event, Event::settingsSaveFailed);
    // The failed save does not undo the choice: the running model keeps the new value.
    EXPECT_TRUE(model->corwellSeparateTab());
}

}  // namespace
}  // namespace qm
