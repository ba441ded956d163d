// The library, backup and legacy formats: the checked-in library bytes, what each reading
// accepts and refuses (with the exact Korean text and key path), and what a save drops.
#include "foundation/InputLimits.h"
#include "TemplateTestSupport.h"
#include "TestSupport.h"
#include "templates/TemplateLibraryCoding.h"
#include "templates/TemplateLibraryError.h"
#include "templates/TemplateLibraryStore.h"

namespace qm {
namespace {

using test::march1;
using test::uuid;
namespace coding = TemplateLibraryCoding;

// Only the milliseconds of the creation time vary, so the same library can be built with a
// fraction to be encoded and without one to be expected back.
TemplateFolderList twoFolders(int createdAtMsecs) {
    StoredPasteboardItem item({{QStringLiteral("public.utf8-plain-text"), QByteArray("환영")},
                               {QStringLiteral("public.rtf"), QByteArray("{\\rtf1 x}")}});
    SavedTemplate greeting{uuid("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"), QStringLiteral("환영 인사"), QStringLiteral("환영합니다"), QStringLiteral("환영합니다\n"), {item}, march1(createdAtMsecs)};
    return {TemplateFolder{uuid("11111111-2222-4333-8444-555555555555"), QStringLiteral("주보/광고"), {greeting}},
            TemplateFolder{uuid("99999999-2222-4333-8444-555555555555"), QStringLiteral("설교"), {}}};
}

TEST(TemplateLibraryFormat, TwoFolderLibraryEncodesToTheCheckedInBytes) {
    const QByteArray golden = test::readFixture(QStringLiteral("two-folder-library.json"));
    // Stops at once when the fixture could not be read, instead of reporting byte differences
    // against an empty array.
    ASSERT_FALSE(golden.isEmpty());
    // 09:15:30.7 is written as 09:15:30; "/" as "\/"; ids upper-case; keys ascending everywhere.
    EXPECT_EQ(TemplateLibraryStore::encodeLibrary(twoFolders(700)), golden);
    // The fraction was never written, so the library comes back with 0 milliseconds where 700 went
    // in.
    EXPECT_EQ(TemplateLibraryStore::decodeLibrary(golden), twoFolders(0));
    // Reading and saving an unchanged library must give the same bytes, from key order and
    // indentation to escaped slashes.
    EXPECT_EQ(TemplateLibraryStore::encodeLibrary(TemplateLibraryStore::decodeLibrary(golden)), golden);
}

TEST(TemplateLibraryFormat, BackupEnvelopeIsWrittenWithVersionFour) {
    const TemplateFolderList one{TemplateFolder{uuid("11111111-2222-4333-8444-555555555555"), QStringLiteral("빈 폴더"), {}}};
    // The 250 milliseconds are dropped from exportedAt too. The layout is part of the expectation:
    // two spaces per level, sorted keys, an empty list as [] and no newline at the end.
    EXPECT_EQ(coding::encodeBackup({4, march1(250), one}),
              QByteArray("{\n"
                         "  \"exportedAt\": \"2026-03-01T09:15:30Z\",\n"
                         "  \"folders\": [\n"
                         "    {\n"
                         "      \"id\": \"11111111-2222-4333-8444-555555555555\",\n"
                         "      \"name\": \"빈 폴더\",\n"
                         "      \"templates\": []\n"
                         "    }\n"
                         "  ],\n"
                         "  \"formatVersion\": 4\n"
                         "}"));
}

// A one-template library in compact JSON; rows edit it by replacing a piece.
const QByteArray kTemplate =
    R"({"createdAt":"2026-03-01T09:15:30Z","id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","name":"인사",)"
    R"("pasteboardItems":[{"dataByType":{"public.rtf":"e1xydGYxIHh9"}}],"preview":"p","text":"t"})";
// Wraps one template in one folder and an outer array, which is why the key paths in the errors
// below begin with [0].templates[0].
QByteArray bareArray(const QByteArray& templateJson = kTemplate) {
    return R"([{"id":"11111111-2222-4333-8444-555555555555","name":"주보","templates":[)" + templateJson + "]}]";
}
// The version is inserted as raw JSON, so a row can pass a quoted 4 to get a string instead of a
// number. The export date is not part of the folders that a reading returns.
QByteArray envelope(const QByteArray& version, const QByteArray& folders = bareArray()) {
    return R"({"exportedAt":"2026-03-02T00:00:00Z","folders":)" + folders + R"(,"formatVersion":)" + version + "}";
}
QByteArray edited(const char* from, const char* to) {
    // Works on a copy because replace() changes the array in place.
    QByteArray t = kTemplate;
    // Without this check, a piece that no longer occurs in kTemplate would leave the JSON
    // unedited, and the row would test the intact template instead of its defect.
    EXPECT_TRUE(t.contains(from)) << from;
    return t.replace(from, to);
}

TemplateFolderList expectedLibrary() {
    // The ids are upper-case here and lower-case in the JSON, and they compare equal as parsed
    // ids. The bytes {\rtf1 x} are the decoded form of e1xydGYxIHh9.
    SavedTemplate t{uuid("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"), QStringLiteral("인사"), QStringLiteral("p"), QStringLiteral("t"), {StoredPasteboardItem({{QStringLiteral("public.rtf"), QByteArray("{\\rtf1 x}")}})}, march1()};
    return {TemplateFolder{uuid("11111111-2222-4333-8444-555555555555"), QStringLiteral("주보"), {t}}};
}

struct DecodeRow {
    const char* name;
    QByteArray bytes;
    const char* error;  // nullptr: reads as expectedLibrary()
};

TEST(TemplateLibraryFormat, BackupFilesAreReadAsEnvelopeThenAsBareArray) {
    const QString damaged = QStringLiteral("템플릿 파일이 손상되었습니다. ");
    // Versions 1 to 4 are read, and 0 and 5 are refused with the number in the message, without a
    // second try as a bare array. An absent key and a null value give different messages. Base64
    // is read strictly: e1xydGYxIHg has 11 characters, which is not a multiple of four, so it is
    // refused for its missing padding. The broken JSON is 8 bytes long, so its error position is
    // the end of the input. The empty array is valid JSON but breaks the rule that a library has
    // at least one folder.
    const DecodeRow rows[] = {
        {"version 0", envelope("0"), "지원하지 않는 템플릿 백업 형식 버전(0)입니다."},
        {"version 1", envelope("1"), nullptr},
        {"version 2", envelope("2"), nullptr},
        {"version 3", envelope("3"), nullptr},
        {"version 4", envelope("4"), nullptr},
        {"version 5", envelope("5"), "지원하지 않는 템플릿 백업 형식 버전(5)입니다."},
        {"bare array", bareArray(), nullptr},
        {"unknown keys", envelope("4", bareArray(edited(R"("text":"t")", R"("text":"t","color":null)"))).replace(R"("formatVersion")", R"("note":[1],"formatVersion")"), nullptr},
        // The envelope fails, so the bare-array reading's error is the one reported.
        {"envelope missing text", envelope("4", bareArray(edited(R"(,"text":"t")", ""))),
         "템플릿 파일이 손상되었습니다. 최상위 값의 형식이 올바르지 않습니다."},
        {"version as text", envelope("\"4\""), "템플릿 파일이 손상되었습니다. 최상위 값의 형식이 올바르지 않습니다."},
        {"missing text", bareArray(edited(R"(,"text":"t")", "")),
         "템플릿 파일이 손상되었습니다. ‘[0].templates[0].text’ 값이 없습니다."},
        {"null pasteboardItems", bareArray(edited(R"([{"dataByType":{"public.rtf":"e1xydGYxIHh9"}}])", "null")),
         "템플릿 파일이 손상되었습니다. ‘[0].templates[0].pasteboardItems’ 값의 형식이 올바르지 않습니다."},
        {"no pasteboardItems", bareArray(edited(R"("pasteboardItems":[{"dataByType":{"public.rtf":"e1xydGYxIHh9"}}],)", "")),
         "템플릿 파일이 손상되었습니다. ‘[0].templates[0].pasteboardItems’ 값이 없습니다."},
        {"null name", bareArray(edited(R"("name":"인사")", R"("name":null)")),
         "템플릿 파일이 손상되었습니다. ‘[0].templates[0].name’ 값의 형식이 올바르지 않습니다."},
        {"fraction of a second", bareArray(edited("09:15:30Z", "09:15:30.250Z")),
         "템플릿 파일이 손상되었습니다. ‘[0].templates[0].createdAt’ 값의 형식이 올바르지 않습니다."},
        {"date without time", bareArray(edited("2026-03-01T09:15:30Z", "2026-03-01")),
         "템플릿 파일이 손상되었습니다. ‘[0].templates[0].createdAt’ 값의 형식이 올바르지 않습니다."},
        {"braces around the id", bareArray(edited("\"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee\"", "\"{aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee}\"")),
         "템플릿 파일이 손상되었습니다. ‘[0].templates[0].id’ 값의 형식이 올바르지 않습니다."},
        {"id without hyphens", bareArray(edited("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee", "aaaaaaaabbbb4ccc8dddeeeeeeeeeeee")),
         "템플릿 파일이 손상되었습니다. ‘[0].templates[0].id’ 값의 형식이 올바르지 않습니다."},
        {"base64 with a line break", bareArray(edited("e1xydGYxIHh9", "e1xy\\ndGYxIHh9")),
         "템플릿 파일이 손상되었습니다. ‘[0].templates[0].pasteboardItems[0].dataByType.public.rtf’ 값의 형식이 올바르지 않습니다."},
        {"base64 without padding", bareArray(edited("e1xydGYxIHh9", "e1xydGYxIHg")),
         "템플릿 파일이 손상되었습니다. ‘[0].templates[0].pasteboardItems[0].dataByType.public.rtf’ 값의 형식이 올바르지 않습니다."},
        {"base64 junk", bareArray(edited("e1xydGYxIHh9", "e1xy*GYxIHh9")),
         "템플릿 파일이 손상되었습니다. ‘[0].templates[0].pasteboardItems[0].dataByType.public.rtf’ 값의 형식이 올바르지 않습니다."},
        {"not JSON", "[{\"id\": ", "템플릿 파일이 손상되었습니다. JSON 문법이 올바르지 않습니다(8바이트 위치)."},
        {"empty array", "[]", "템플릿 라이브러리에는 폴더가 하나 이상 있어야 합니다."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            const TemplateFolderList folders = TemplateLibraryStore::decodeTransfer(row.bytes);
            // Reached only when the bytes were read, so a row with an expected error fails here.
            EXPECT_EQ(row.error, nullptr) << "read although it should fail";
            EXPECT_EQ(folders, expectedLibrary());
        } catch (const TemplateLibraryError& e) {
            // A row without an expected error must not throw. The assertion prints the message it
            // got and ends the whole test, so later rows do not run.
            ASSERT_NE(row.error, nullptr) << e.localizedDescription().toStdString();
            EXPECT_EQ(e.localizedDescription(), QString::fromUtf8(row.error));
        }
    }
}

// A file of many tiny values ("[[],[],…]") is refused at the value budget, so its tree never
// takes more than that budget's memory whatever the file's size.
TEST(TemplateLibraryFormat, AFileOfTooManyValuesIsRefusedAtTheBudget) {
    QByteArray bytes = "[";
    // With the outer array and the last empty one this makes two values more than the budget, at
    // only three bytes for each repeated one.
    bytes += QByteArray("[],").repeated(qsizetype(limits::kJsonValues));
    // The closing piece keeps the JSON well formed, so the refusal can come only from the number
    // of values and not from the syntax.
    bytes += "[]]";
    try {
        TemplateLibraryStore::decodeTransfer(bytes);
        FAIL() << "read";
    } catch (const TemplateLibraryError& e) {
        // Going over the budget counts as damage, like a syntax error, so callers that ask
        // isDamaged() treat both alike.
        EXPECT_TRUE(e.isDamaged());
        EXPECT_EQ(e.localizedDescription(), QStringLiteral("템플릿 파일이 손상되었습니다. 값이 2,000,000개를 넘어 읽지 않았습니다."));
    }
}

TEST(TemplateLibraryFormat, TheLibraryFileIsReadOnlyAsABareArray) {
    EXPECT_EQ(TemplateLibraryStore::decodeLibrary(bareArray()), expectedLibrary());
    try {
        // decodeTransfer() reads these same bytes in the version 4 row above. decodeLibrary() has
        // no envelope reading, so the object fails as a top-level value of the wrong kind.
        TemplateLibraryStore::decodeLibrary(envelope("4"));
        FAIL() << "an envelope read as a library";
    } catch (const TemplateLibraryError& e) {
        EXPECT_TRUE(e.isDamaged());
        EXPECT_EQ(e.localizedDescription(), QStringLiteral("템플릿 파일이 손상되었습니다. 최상위 값의 형식이 올바르지 않습니다."));
    }
}

struct LegacyRow {
    const char* name;
    QByteArray record;
    // An empty vector means no pasteboard at all, while a vector holding one empty map means a
    // pasteboard that was present without any types.
    std::vector<std::map<QString, QByteArray>> items;  // the migrated template's items
};

TEST(TemplateLibraryFormat, LegacyPasteboardBecomesOneItemOnlyWhenPresent) {
    // A missing key and a null both count as no pasteboard, but an empty object counts as one.
    // Treating {} like null would lose that difference.
    const LegacyRow rows[] = {
        {"absent", R"({"id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","name":"a","text":"t"})", {}},
        {"null", R"({"id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","name":"a","text":"t","pasteboard":null})", {}},
        {"empty", R"({"id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","name":"a","text":"t","pasteboard":{}})", {{}}},
        {"one type", R"({"id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","name":"a","text":"t","pasteboard":{"public.rtf":"e1xydGYxIHh9"}})", {{{QStringLiteral("public.rtf"), QByteArray("{\\rtf1 x}")}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A legacy file is an array of records, so each row's single record is put in brackets
        // first.
        const auto snippets = coding::decodeLegacy("[" + row.record + "]");
        ASSERT_EQ(snippets.size(), 1u);
        EXPECT_EQ(snippets[0].id, uuid("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"));
        EXPECT_EQ(snippets[0].text, QStringLiteral("t"));
        EXPECT_EQ(snippets[0].pasteboard.has_value(), !row.items.empty());
        // Compared only when present, because reading an empty optional is undefined and the rows
        // without a pasteboard have no first item.
        if (snippets[0].pasteboard) { EXPECT_EQ(*snippets[0].pasteboard, row.items[0]); }
    }
    // Refused in turn: a record without text, a pasteboard that is an array instead of an object,
    // and a record that is not inside an array. Only the exception type is checked here, not its
    // message.
    for (const char* bad : {R"([{"id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","name":"a"}])",
                            R"([{"id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","name":"a","text":"t","pasteboard":[]}])",
                            R"({"id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"})"})
        EXPECT_THROW(coding::decodeLegacy(bad), TemplateLibraryError) << bad;
}

}  // namespace
}  // namespace qm
