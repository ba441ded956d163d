/*
 * Builds the question asked before quitting while settings are still unwritten. The store is told
 * to write again first; keys that remain are matched by prefix against a table of groups, and the
 * group names go into the alert with the store's reason and the folder. No value means nothing
 * needs asking.
 */
#include "app/UnsavedSettings.h"

#include "platform/UserDefaults.h"

#include <initializer_list>
#include <utility>

namespace qm {

namespace {

// Key prefixes of each group of settings, in the order groups are named.
const std::vector<std::pair<QString, std::vector<const char*>>>& unsavedSettingGroups() {
    static const std::vector<std::pair<QString, std::vector<const char*>>> groups = {
        {QStringLiteral("설교 기본 서식"), {"sermonDefault", "Quillmere.savedSermonDefaultStyle"}},
        {QStringLiteral("성경 번역과 표시"), {"bible", "Quillmere.selectedBibleTranslation"}},
        {QStringLiteral("머리말 말씀"), {"headerBible"}},
        {QStringLiteral("설교 자료별 템플릿"), {"sermonTemplate."}},
        {QStringLiteral("코웰 설교 인용"), {"corwell"}},
        {QStringLiteral("수정 도구"), {"Quillmere.editingTool", "preparationEditingFolderIDs"}},
        {QStringLiteral("AI 설정과 지침"),
         {"Quillmere.ai", "openAI", "aiProvider", "chatGPT", "aiCustomTranslationLanguage"}},
        {QStringLiteral("템플릿 불러오기 방식"), {"templateImportPolicy"}},
        {QStringLiteral("날짜 형식"), {"numericDateFormat"}},
        {QStringLiteral("즐겨찾기와 최근 사용"), {"Quillmere.libraryUsage"}},
        {QStringLiteral("교회력"), {"Quillmere.churchCalendar"}},
        {QStringLiteral("교리와 장정 읽기"), {"doctrine."}},
        {QStringLiteral("첫 실행 안내"), {"firstRunGuide."}},
        {QStringLiteral("설정 백업"), {"settingsBackup."}},
    };
    return groups;
}

}  // namespace

QStringList unsavedSettingNames(const QStringList& keys) {
    QStringList names;
    bool other = false;
    // One flag per group, so several keys of a group give one name and the order of the keys does
    // not matter. With corwellA, bibleB, bibleC and zzz, flags 1 and 4 are set: the Bible group
    // comes first, then the Corwell group, then the catch-all name for zzz.
    std::vector<bool> named(unsavedSettingGroups().size(), false);
    for (const QString& key : keys) {
        bool found = false;
        for (size_t i = 0; i < unsavedSettingGroups().size() && !found; ++i)
            for (const char* prefix : unsavedSettingGroups()[i].second)
                if (key.startsWith(QLatin1String(prefix))) {
                    named[i] = found = true;
                    break;
                }
        other = other || !found;
    }
    for (size_t i = 0; i < named.size(); ++i)
        if (named[i]) names << unsavedSettingGroups()[i].first;
    if (other) names << QStringLiteral("그 밖의 설정");
    return names;
}

std::optional<AlertOptions> unsavedSettingsQuestion(UserDefaults& defaults, const QString& folder) {
    if (defaults.unsaved().keys.isEmpty() || defaults.flush()) return std::nullopt;
    // Read again, as the flush may have written part of the keys or changed the reason.
    const UserDefaults::Unsaved unsaved = defaults.unsaved();
    if (unsaved.keys.isEmpty()) return std::nullopt;
    AlertOptions question;
    question.message = QStringLiteral("저장하지 못한 설정이 있습니다");
    // The three-text form of arg fills all places in one pass, so a percent sign and digit inside
    // the reason or the folder name stay as they are.
    question.informativeText =
        QStringLiteral("이번 실행에서 바꾼 설정(%1)을 저장하지 못했습니다. %2\n\n지금 종료하면 이 변경은 사라집니다. "
                       "설정 폴더(%3)의 쓰기 권한과 남은 공간을 확인한 뒤 설정을 한 번 더 바꾸면 함께 저장됩니다.")
            .arg(unsavedSettingNames(unsaved.keys).join(QStringLiteral(", ")), unsaved.reason, folder);
    question.defaultButton = QStringLiteral("저장하지 않고 종료");
    question.cancelButton = QStringLiteral("취소");
    question.destructive = true;
    return question;
}

}  // namespace qm
