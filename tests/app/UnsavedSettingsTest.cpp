// Settings the folder would not take are named before quitting loses them: which settings,
// why, and what to do; nothing is asked once a last try writes them.
#include "app/UnsavedSettings.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(UnsavedSettings, KeysAreNamedByTheirSettingsEachOnceInAFixedOrder) {
    const struct {
        QStringList keys;
        QStringList names;
    } rows[] = {
        {{}, {}},
        {{"sermonDefaultFontSize", "Quillmere.savedSermonDefaultStyle"}, {"설교 기본 서식"}},
        {{"corwellSeparateTab.v1", "bibleBodyLayout", "headerBibleTextSize"}, {"성경 번역과 표시", "머리말 말씀", "코웰 설교 인용"}},
        {{"Quillmere.aiPrompts.v1", "openAIModel", "templateImportPolicy", "something.else"},
         {"AI 설정과 지침", "템플릿 불러오기 방식", "그 밖의 설정"}},
        {{"Quillmere.editingToolLayout.v1", "numericDateFormat", "Quillmere.libraryUsage.v1"},
         {"수정 도구", "날짜 형식", "즐겨찾기와 최근 사용"}},
    };
    for (const auto& row : rows) EXPECT_EQ(unsavedSettingNames(row.keys), row.names) << row.keys.join(',').toStdString();
}

TEST(UnsavedSettings, AQuitQuestionNamesWhatWouldBeLostAndWhy) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/config");
    auto defaults = openFileUserDefaults(QStringLiteral("kr.test.app"), folder);
    EXPECT_FALSE(unsavedSettingsQuestion(*defaults, folder));  // all written

    // A folder where the writers' lock file goes: nothing can be written.
    QDir().mkpath(folder + QStringLiteral("/kr.test.app.plist.lock"));
    defaults->set(QStringLiteral("sermonDefaultFontSize"), plist::PlistValue(14.0));
    defaults->set(QStringLiteral("bibleBodyLayout"), plist::PlistValue(QStringLiteral("연속")));
    const auto question = unsavedSettingsQuestion(*defaults, folder);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->message, QStringLiteral("저장하지 못한 설정이 있습니다"));
    EXPECT_EQ(question->informativeText,
              QStringLiteral("이번 실행에서 바꾼 설정(설교 기본 서식, 성경 번역과 표시)을 저장하지 못했습니다. 파일이 아니라 "
                             "폴더입니다.\n\n지금 종료하면 이 변경은 사라집니다. 설정 폴더(") +
                  folder + QStringLiteral(")의 쓰기 권한과 남은 공간을 확인한 뒤 설정을 한 번 더 바꾸면 함께 저장됩니다."));
    EXPECT_EQ(question->defaultButton, QStringLiteral("저장하지 않고 종료"));
    EXPECT_EQ(question->cancelButton, QStringLiteral("취소"));
    EXPECT_TRUE(question->destructive);

    // The folder takes writes again: the last try before quitting writes them, nothing is asked.
    ASSERT_TRUE(QDir(folder + QStringLiteral("/kr.test.app.plist.lock")).removeRecursively());
    EXPECT_FALSE(unsavedSettingsQuestion(*defaults, folder));
    EXPECT_EQ(openFileUserDefaults(QStringLiteral("kr.test.app"), folder)->realValue(QStringLiteral("sermonDefaultFontSize")),
              std::optional<double>(14.0));
}

}  // namespace
}  // namespace qm
