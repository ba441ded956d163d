// Which values a settings backup may carry: every rule of the schema, at and one past its limits.
#include "SettingsBackupFixtures.h"

#include <gtest/gtest.h>
#include <limits>

using namespace qm;
using namespace qm::sbtest;

namespace {

// Turns validation into a yes or no. A refusal must also carry the code invalidArchive, and an
// exception of any other type is not caught here, so it fails the test instead of counting as a
// refusal.
bool passes(const Values& values) {
    try {
        SettingsBackupStore::validate(values);
        return true;
    } catch (const SettingsBackupFailure& f) {
        EXPECT_EQ(f.code(), SettingsBackupFailure::Code::invalidArchive);
        return false;
    }
}

// Builds count - 1 times the letter a and then the given last digit. By default that is 63 + 1 =
// 64 digits; a count of 63 or 65 misses the required length by one, and a last digit F puts a
// single upper-case letter into an otherwise valid key.
QString hex64(QChar last = QLatin1Char('0'), int count = 64) {
    QString s(count - 1, QLatin1Char('a'));
    return s + last;
}

// The index fills the last group as 12 decimal digits, so 499 gives 000000000499. Each item is
// thus a well-formed UUID and differs from the others, and the count is what a row tests.
PlistValue uuids(int count) {
    std::vector<PlistValue> items;
    for (int i = 0; i < count; ++i)
        items.emplace_back(QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')));
    return PlistValue::array(std::move(items));
}

// Builds a tool layout whose folders are complete and valid, so a refusal comes from their number
// or from their ids. With sameIDs each folder gets the id ending in 7, otherwise its own index.
QByteArray toolLayoutWithFolders(int count, bool sameIDs = false) {
    QByteArray out = R"({"folders":[)";
    for (int i = 0; i < count; ++i) {
        // A comma goes before every folder but the first, since JSON allows none at the end.
        if (i) out += ',';
        out += QStringLiteral(R"({"id":"00000000-0000-4000-8000-%1","name":"n","icon":"i","tools":["a"],"aiTools":[]})")
                   .arg(sameIDs ? 7 : i, 12, 10, QLatin1Char('0'))
                   .toUtf8();
    }
    return out + "]}";
}

}  // namespace

// Each rule is tried at its limit and just beyond it, and each value type also with a neighbouring
// type that could be mistaken for it.
TEST(SettingsBackupValidate, Rules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The limit counts UTF-8 bytes, not characters. U+AC00 takes three bytes, so 66,666 of them
    // give 199,998, and the two letters make exactly 200,000 in just 66,668 characters.
    const QString korean200k = QString(66666, QChar(0xAC00)) + QStringLiteral("ab");  // 199,998 + 2 bytes
    struct Row {
        const char* what;
        QString key;
        PlistValue value;
        // Whether a backup made of this one entry must be accepted.
        bool ok;
    };
    // Some rows need care when changed. The JSON over 1 MiB is valid text padded with spaces, so
    // its size alone is at fault. Types are strict: 1 is no Boolean and true is no number. A usage
    // version of 1.5 passes while 2 fails. Two folder ids that differ just in letter case count as
    // the same UUID. In the sermon style the line spacing mode may be null and the percent absent,
    // but a percent that is present must be a number.
    const std::vector<Row> rows{
        {"string at the limit", u("sermonDefaultFontName"), korean200k, true},
        {"string one byte past", u("sermonDefaultFontName"), korean200k + u("c"), false},
        {"string holding a number", u("sermonDefaultFontName"), PlistValue(int64_t(3)), false},
        {"bool true", u("bibleIncludesVerseNumbers"), true, true},
        {"bool as integer 1", u("bibleIncludesVerseNumbers"), PlistValue(int64_t(1)), false},
        {"bool as real 0", u("corwellSeparateTab.v1"), 0.0, false},
        {"number 10000", u("sermonDefaultFontSize"), PlistValue(int64_t(10000)), true},
        {"number 10000.5", u("sermonDefaultFontSize"), 10000.5, false},
        {"number 0", u("sermonDefaultFontSize"), 0.0, true},
        {"number -1", u("sermonDefaultFontSize"), PlistValue(int64_t(-1)), false},
        {"number true", u("sermonDefaultFontSize"), true, false},
        {"number NaN", u("sermonDefaultFontSize"), nan, false},
        {"number infinity", u("sermonDefaultFontSize"), inf, false},
        {"number as string", u("sermonDefaultFontSize"), u("11"), false},
        {"display layout, 64 lower-case digits", u("headerBible.displayLayout.") + hex64(QLatin1Char('f')), u("1|2"), true},
        {"display layout, an upper-case digit", u("headerBible.displayLayout.") + hex64(QLatin1Char('F')), u("1"), false},
        {"display layout, 63 digits", u("headerBible.displayLayout.") + hex64(QLatin1Char('0'), 63), u("1"), false},
        {"display layout, 65 digits", u("headerBible.displayLayout.") + hex64(QLatin1Char('0'), 65), u("1"), false},
        {"a key of a newer build", u("someFutureSetting.v2"), u("x"), false},
        {"the Codex program's path", u("chatGPTExecutablePath.v1"), u("/usr/bin/codex"), false},
        {"500 UUIDs", u("preparationEditingFolderIDs.v1"), uuids(500), true},
        {"501 UUIDs", u("preparationEditingFolderIDs.v1"), uuids(501), false},
        {"no UUIDs", u("preparationEditingFolderIDs.v1"), PlistValue::array(), true},
        {"lower-case UUID", u("preparationEditingFolderIDs.v1"), PlistValue::array({u("6f1c2b1e-1111-4222-8333-944455556666")}), true},
        {"UUID in braces", u("preparationEditingFolderIDs.v1"), PlistValue::array({u("{6F1C2B1E-1111-4222-8333-944455556666}")}), false},
        {"UUID without hyphens", u("preparationEditingFolderIDs.v1"), PlistValue::array({u("6F1C2B1E111142228333944455556666")}), false},
        {"not a UUID", u("preparationEditingFolderIDs.v1"), PlistValue::array({u("folder")}), false},
        {"dictionary of strings", u("Quillmere.aiPrompts.v1"), PlistValue::dictionary({{u("a"), u("b")}}), true},
        {"dictionary key of 201 bytes", u("Quillmere.aiPrompts.v1"), PlistValue::dictionary({{QString(201, QLatin1Char('k')), u("b")}}), false},
        {"dictionary holding a number", u("Quillmere.aiOptions.v1"), PlistValue::dictionary({{u("a"), PlistValue(int64_t(1))}}), false},
        {"JSON as a string", u("Quillmere.libraryUsage.v1"), u(validLibraryUsage()), false},
        {"JSON that does not parse", u("Quillmere.libraryUsage.v1"), jsonData("{\"version\":1,"), false},
        {"JSON array at the top", u("Quillmere.libraryUsage.v1"), jsonData("[]"), false},
        {"JSON over 1 MiB", u("Quillmere.libraryUsage.v1"), PlistValue::data(QByteArray(validLibraryUsage()) + QByteArray(1048577, ' ')), false},
        {"tool layout", u("Quillmere.editingToolLayout.v1"), jsonData(validToolLayout()), true},
        {"tool layout, 500 folders", u("Quillmere.editingToolLayout.v1"), PlistValue::data(toolLayoutWithFolders(500)), true},
        {"tool layout, 501 folders", u("Quillmere.editingToolLayout.v1"), PlistValue::data(toolLayoutWithFolders(501)), false},
        {"tool layout, no folders", u("Quillmere.editingToolLayout.v1"), jsonData(R"({"folders":[]})"), false},
        {"tool layout, folders missing", u("Quillmere.editingToolLayout.v1"), jsonData(R"({})"), false},
        {"tool layout, two folders one id", u("Quillmere.editingToolLayout.v1"), PlistValue::data(toolLayoutWithFolders(2, true)), false},
        {"tool layout, one id in two cases", u("Quillmere.editingToolLayout.v1"),
         jsonData(R"({"folders":[{"id":"6F1C2B1E-1111-4222-8333-94445555666A","name":"a","icon":"b","tools":[],"aiTools":[]},{"id":"6f1c2b1e-1111-4222-8333-94445555666a","name":"a","icon":"b","tools":[],"aiTools":[]}]})"), false},
        {"tool layout, id not a UUID", u("Quillmere.editingToolLayout.v1"),
         jsonData(R"({"folders":[{"id":"x","name":"a","icon":"b","tools":[],"aiTools":[]}]})"), false},
        {"tool layout, aiTools missing", u("Quillmere.editingToolLayout.v1"),
         jsonData(R"({"folders":[{"id":"6F1C2B1E-1111-4222-8333-944455556666","name":"a","icon":"b","tools":[]}]})"), false},
        {"usage", u("Quillmere.libraryUsage.v1"), jsonData(validLibraryUsage()), true},
        {"usage version 1.5", u("Quillmere.libraryUsage.v1"),
         jsonData(R"({"version":1.5,"favoriteTemplateIDs":[],"recentTemplateIDs":[],"favoriteToolIDs":[],"recentToolIDs":[]})"), true},
        {"usage version 2", u("Quillmere.libraryUsage.v1"),
         jsonData(R"({"version":2,"favoriteTemplateIDs":[],"recentTemplateIDs":[],"favoriteToolIDs":[],"recentToolIDs":[]})"), false},
        {"usage version true", u("Quillmere.libraryUsage.v1"),
         jsonData(R"({"version":true,"favoriteTemplateIDs":[],"recentTemplateIDs":[],"favoriteToolIDs":[],"recentToolIDs":[]})"), false},
        {"usage without recent tools", u("Quillmere.libraryUsage.v1"),
         jsonData(R"({"version":1,"favoriteTemplateIDs":[],"recentTemplateIDs":[],"favoriteToolIDs":[]})"), false},
        {"calendar", u("Quillmere.churchCalendar.preferences.v1"), jsonData(validCalendar()), true},
        {"calendar, enabled as 1", u("Quillmere.churchCalendar.preferences.v1"),
         jsonData(R"({"isEnabled":1,"usesDefaultImportantList":false,"displayMode":"all","bibleMode":"lectionary","readingKind":"psalm","importantCommemorationIDs":[]})"), false},
        {"calendar, unknown reading kind", u("Quillmere.churchCalendar.preferences.v1"),
         jsonData(R"({"isEnabled":true,"usesDefaultImportantList":false,"displayMode":"all","bibleMode":"lectionary","readingKind":"hymn","importantCommemorationIDs":[]})"), false},
        {"calendar, display mode missing", u("Quillmere.churchCalendar.preferences.v1"),
         jsonData(R"({"isEnabled":true,"usesDefaultImportantList":false,"bibleMode":"lectionary","readingKind":"psalm","importantCommemorationIDs":[]})"), false},
        {"sermon style", u("Quillmere.savedSermonDefaultStyle"), jsonData(validSermonStyle()), true},
        {"sermon style, mode null", u("Quillmere.savedSermonDefaultStyle"),
         jsonData(R"({"fontName":"A","fontSize":11,"listLeadingIndent":0,"numberTextGap":8,"referenceBodySpacing":0,"lineSpacingMode":null})"), true},
        {"sermon style, mode 자동", u("Quillmere.savedSermonDefaultStyle"),
         jsonData(R"({"fontName":"A","fontSize":11,"listLeadingIndent":0,"numberTextGap":8,"referenceBodySpacing":0,"lineSpacingMode":"자동"})"), false},
        {"sermon style, size as text", u("Quillmere.savedSermonDefaultStyle"),
         jsonData(R"({"fontName":"A","fontSize":"11","listLeadingIndent":0,"numberTextGap":8,"referenceBodySpacing":0})"), false},
        {"sermon style, percent true", u("Quillmere.savedSermonDefaultStyle"),
         jsonData(R"({"fontName":"A","fontSize":11,"listLeadingIndent":0,"numberTextGap":8,"referenceBodySpacing":0,"lineSpacingPercent":true})"), false},
    };
    // Each row is validated as a backup of its own, so one refused value cannot hide the verdict
    // on another.
    for (const Row& r : rows) EXPECT_EQ(passes({{r.key, r.value}}), r.ok) << r.what;
}

TEST(SettingsBackupValidate, EntryCount) {
    // The display layout keys are a family with a free 64-digit ending, which makes thousands of
    // valid entries possible. The index is written in lower-case hex and padded with zeros, so 255
    // ends in 00ff and no two keys are equal.
    const auto withEntries = [](int n) {
        Values v;
        for (int i = 0; i < n; ++i)
            v.emplace(QStringLiteral("headerBible.displayLayout.%1").arg(i, 64, 16, QLatin1Char('0')), u("1"));
        return v;
    };
    // 2000 entries is the largest count allowed; one more is refused although each entry is valid
    // by itself.
    EXPECT_TRUE(passes(withEntries(2000)));
    EXPECT_FALSE(passes(withEntries(2001)));
    EXPECT_TRUE(passes({}));
    // One broken value among good ones spoils the whole backup.
    Values mixed = typicalValues();
    // Shows that the set is accepted as it stands, so the refusal below comes from the one changed
    // value.
    EXPECT_TRUE(passes(mixed));
    // 20000 is above the limit of 10000 for this number.
    mixed[u("sermonDefaultFontSize")] = 20000.0;
    EXPECT_FALSE(passes(mixed));
}

// An unknown key is refused with the general text. Comparing the whole message shows that neither
// the key nor its value is passed on to whoever reads the error.
TEST(SettingsBackupValidate, TheMessageNamesNoKey) {
    try {
        SettingsBackupStore::validate({{u("secretSetting"), u("x")}});
        FAIL();
    } catch (const SettingsBackupFailure& f) {
        EXPECT_EQ(f.localizedDescription(), u("이 앱에서 읽을 수 있는 설정 백업이 아닙니다. 기존 설정은 유지됩니다."));
    }
}
