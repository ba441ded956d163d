// Values written by one model are read back by the next one from the real plist-backed
// store, with the start-up clamps applied.
#include "AppModelWorld.h"
#include "app/SettingsKeys.h"
#include <QTemporaryDir>

namespace qm {
namespace {

TEST(AppModelRestart, SettingsSurviveInThePlistStore) {
    QTemporaryDir support;
    const QString domain = QStringLiteral("app-model-restart-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QUuid templateId = QUuid::createUuid();
    const QUuid folderA = QUuid::createUuid(), folderB = QUuid::createUuid();
    {
        auto defaults = openFileUserDefaults(domain);
        test::AppModelWorld world(*defaults, support.path());
        const auto first = world.start();
        first->setCorwellSeparateTab(true);
        first->setImportPolicy(ImportConflictPolicy::skip);
        first->setNumericDateFormat(NumericDateFormat::yearMonthDayShortWeekday);
        first->setPreparationEditingFolderIDs({folderA, folderB});
        first->setBibleBodyLayout(BibleBodyLayout::continuous);
        first->setBibleContinuousVerseNumberFontSize(100);
        first->setSermonDefaultLineSpacingPercent(20);
        first->setSermonDefaultListLeadingIndent(12);
        first->setHebrewPreviewAlignment(HebrewPreviewAlignment::left);
        first->setCorwellCitationTitleLanguage(CorwellTitleLanguage::english);
        first->setHymnSermonTemplateID(templateId);
        first->setChatGPTExecutablePath(QStringLiteral("/opt/codex/bin/codex"));
        first->setAiCustomTranslationLanguage(QStringLiteral("스페인어"));
        EXPECT_EQ(first->bibleContinuousVerseNumberFontSize(), 100);   // not clamped while running
    }
    auto defaults = openFileUserDefaults(domain);   // a new store reads the file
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
    EXPECT_FALSE(second->bibleSermonTemplateID());
    EXPECT_EQ(second->chatGPTExecutablePath(), QStringLiteral("/opt/codex/bin/codex"));
    EXPECT_EQ(second->aiCustomTranslationLanguage(), QStringLiteral("스페인어"));
    defaults->removeDomain();
}

}  // namespace
}  // namespace qm
