// The user's tool layout: repair of any stored layout, its stored JSON form, and the store
// that loads, repairs and saves it back.
#include "EngineTestSupport.h"
#include "editing-engine/EditingToolStore.h"
#include "platform/testing/InterruptedUserDefaults.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <set>

namespace qm::test {
namespace {

using L = LocalEditingTool;
using A = AIToolKind;

// Both ends are included, so tools(7, 7) is a single tool. The numbers are enum values, which ties
// these tests to the order in which the tools are declared.
std::vector<L> tools(int first, int last) {
    std::vector<L> out;
    for (int i = first; i <= last; ++i) out.push_back(L(i));
    return out;
}
// Joins ranges so that a row can leave out or repeat a tool: tools(0, 6) + tools(8, 8) skips 7,
// and tools(0, 1) + tools(1, 7) holds 1 twice.
std::vector<L> operator+(std::vector<L> a, const std::vector<L>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// AI tools are numbered separately from the local tools, again from 0.
std::vector<A> aiTools(int first, int last) {
    std::vector<A> out;
    for (int i = first; i <= last; ++i) out.push_back(A(i));
    return out;
}
std::vector<A> operator+(std::vector<A> a, const std::vector<A>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each call makes a new ID, so two folders built from the same arguments differ in it and have to
// be compared field by field.
EditingToolFolder folder(const char* name, std::vector<L> local, std::vector<A> ai = {}, const char* icon = "folder") {
    return {QUuid::createUuid(), u(name), u(icon), std::move(local), std::move(ai)};
}

// The category folders of the factory layout, by their tool ranges.
EditingToolFolder textFolder() { return folder("글자", tools(0, 7), {}, "character"); }
// The local ranges follow each other without gaps from 0 to 56. A tool added to the enum shifts
// the later ranges, here and in the rows that spell out numbers.
EditingToolFolder paragraphFolder() { return folder("문단", tools(8, 21), {}, "paragraphsign"); }
EditingToolFolder numberFolder() { return folder("숫자", tools(22, 38), {}, "number"); }
EditingToolFolder symbolFolder() { return folder("기호", tools(39, 45), {}, "quote.opening"); }
EditingToolFolder convertFolder() { return folder("변환", tools(46, 53), {}, "arrow.left.arrow.right"); }
EditingToolFolder sermonFolder() { return folder("설교 보조", tools(54, 56), {}, "text.book.closed"); }
EditingToolFolder aiFolder() { return folder("AI 도움", {}, aiTools(0, 16), "sparkles"); }

// Folders the repair appended have new ids: those are compared by everything but the id.
void expectRepairedTo(const EditingToolLayout& stored, const EditingToolLayout& expected) {
    // Repair changes the layout in place, so it runs on a copy and the stored folders remain at
    // hand for the ID check.
    EditingToolLayout repaired = stored;
    repaired.repair();
    // The loop indexes both lists by the same position, so a different folder count has to end the
    // check here.
    ASSERT_EQ(repaired.folders.size(), expected.folders.size());
    std::set<QUuid> ids;
    for (size_t i = 0; i < expected.folders.size(); ++i) {
        const EditingToolFolder& got = repaired.folders[i];
        const EditingToolFolder& want = expected.folders[i];
        SCOPED_TRACE(want.name.toStdString());
        // Stored folders must keep their ID at the same position, which also shows that repair
        // neither drops nor reorders them. Folders past the stored count were appended, and their
        // random ID can only be checked for not being null.
        if (i < stored.folders.size())
            EXPECT_EQ(got.id, stored.folders[i].id);
        else
            EXPECT_FALSE(got.id.isNull());
        // The insertion fails on an ID already seen, so no two folders may share one.
        EXPECT_TRUE(ids.insert(got.id).second);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.icon, want.icon);
        EXPECT_EQ(got.tools, want.tools);
        EXPECT_EQ(got.aiTools, want.aiTools);
    }
}

// Repair first drops later repeats of a tool, across folders as well as within one, then places
// what is missing. A local tool goes to the end of the first folder with its category's exact
// name, or else into a new folder at the end of the layout. For AI tools, a folder that already
// holds some comes before one named AI 도움. Folders left empty are kept.
TEST(ToolLayoutRepair, EveryToolOnceFirstOccurrenceWinsMissingToolsByExactName) {
    const struct {
        const char* what;
        std::vector<EditingToolFolder> stored;
        // A folder that receives tools keeps its own icon; only an appended folder gets the
        // category's icon. In the row with "글자 ", that means a new 글자 folder holding just tool 7.
        std::vector<EditingToolFolder> expected;
    } rows[] = {
        {"a complete layout stays as it is",
         {textFolder(), paragraphFolder(), numberFolder(), symbolFolder(), convertFolder(), sermonFolder(), aiFolder()},
         {textFolder(), paragraphFolder(), numberFolder(), symbolFolder(), convertFolder(), sermonFolder(), aiFolder()}},
        {"trimLines twice in the first folder and again in the second keeps its first place",
         {folder("글자", tools(0, 1) + tools(1, 7), {}, "character"), folder("문단", tools(1, 1) + tools(8, 21)),
          numberFolder(), symbolFolder(), convertFolder(), sermonFolder(), aiFolder()},
         {textFolder(), folder("문단", tools(8, 21)), numberFolder(), symbolFolder(), convertFolder(), sermonFolder(),
          aiFolder()}},
        {"an AI tool listed twice keeps its first place",
         {textFolder(), paragraphFolder(), numberFolder(), symbolFolder(), convertFolder(), sermonFolder(),
          folder("내 AI", {}, aiTools(12, 12) + aiTools(0, 16))},
         {textFolder(), paragraphFolder(), numberFolder(), symbolFolder(), convertFolder(), sermonFolder(),
          folder("내 AI", {}, aiTools(12, 12) + aiTools(0, 11) + aiTools(13, 16))}},
        {"removeEmoji missing goes to the end of the first folder named 글자",
         {folder("내 도구", {}), folder("글자", tools(0, 6) + tools(8, 8)), folder("글자", tools(9, 21)), numberFolder(),
          symbolFolder(), convertFolder(), sermonFolder(), aiFolder()},
         {folder("내 도구", {}), folder("글자", tools(0, 6) + tools(8, 8) + tools(7, 7)), folder("글자", tools(9, 21)),
          numberFolder(), symbolFolder(), convertFolder(), sermonFolder(), aiFolder()}},
        {"no number tool and no folder 숫자: one new folder at the end with all 17",
         {textFolder(), paragraphFolder(), symbolFolder(), convertFolder(), sermonFolder(), aiFolder()},
         {textFolder(), paragraphFolder(), symbolFolder(), convertFolder(), sermonFolder(), aiFolder(), numberFolder()}},
        {"names match exactly: a trailing space or a missing space is another name",
         {folder("글자 ", tools(0, 6)), paragraphFolder(), numberFolder(), symbolFolder(), convertFolder(),
          sermonFolder(), folder("AI도움", {})},
         {folder("글자 ", tools(0, 6)), paragraphFolder(), numberFolder(), symbolFolder(), convertFolder(),
          sermonFolder(), folder("AI도움", {}), folder("글자", tools(7, 7), {}, "character"), aiFolder()}},
        {"titles missing goes to the first folder holding AI tools, not to a later 'AI 도움'",
         {textFolder(), folder("교정", {}, aiTools(0, 5)), paragraphFolder(), numberFolder(), symbolFolder(),
          convertFolder(), sermonFolder(), folder("생성", {}, aiTools(6, 9) + aiTools(11, 16)), folder("AI 도움", {})},
         {textFolder(), folder("교정", {}, aiTools(0, 5) + aiTools(10, 10)), paragraphFolder(), numberFolder(),
          symbolFolder(), convertFolder(), sermonFolder(), folder("생성", {}, aiTools(6, 9) + aiTools(11, 16)),
          folder("AI 도움", {})}},
        {"no AI tool anywhere and an empty folder named AI 도움 in the middle takes them all",
         {textFolder(), folder("AI 도움", {}), paragraphFolder(), numberFolder(), symbolFolder(), convertFolder(),
          sermonFolder()},
         {textFolder(), folder("AI 도움", {}, aiTools(0, 16)), paragraphFolder(), numberFolder(), symbolFolder(),
          convertFolder(), sermonFolder()}},
        {"no AI tool anywhere and no AI 도움: a new folder at the end",
         {textFolder(), paragraphFolder(), numberFolder(), symbolFolder(), convertFolder(), sermonFolder()},
         {textFolder(), paragraphFolder(), numberFolder(), symbolFolder(), convertFolder(), sermonFolder(), aiFolder()}},
        {"no folders: the six category folders in category order, then AI 도움",
         {},
         {textFolder(), paragraphFolder(), numberFolder(), symbolFolder(), convertFolder(), sermonFolder(), aiFolder()}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The inner braces turn each folder list into a layout. The IDs of the two sides differ by
        // construction and are not compared with each other.
        expectRepairedTo({row.stored}, {row.expected});
    }
}

// Two standard layouts must agree in everything but their folder IDs, so a layout taken earlier
// cannot be matched by ID with one taken later.
TEST(ToolLayoutRepair, StandardGetsNewIdsOnEveryAccess) {
    const EditingToolLayout a = EditingToolLayout::standard(), b = EditingToolLayout::standard();
    ASSERT_EQ(a.folders.size(), b.folders.size());
    for (size_t i = 0; i < a.folders.size(); ++i) {
        EXPECT_NE(a.folders[i].id, b.folders[i].id);
        // Folder equality includes the ID, so the copy takes over the other one's ID to let the
        // remaining fields be compared in one go.
        EditingToolFolder sameId = b.folders[i];
        sameId.id = a.folders[i].id;
        EXPECT_EQ(sameId, a.folders[i]);
    }
}

// Written in upper case, the form that encoding produces. The decoding test meets the same ID in
// lower case.
const char* const kFolderId = "0F0E0D0C-0B0A-4908-8706-050403020100";

// The comparison is byte for byte, so key order, the absence of spaces and the escaping are all
// part of the stored form. Local tools are stored by their identifiers, AI tools by their Korean
// titles.
TEST(ToolLayoutCoding, CompactJsonInFieldOrderWithUpperCaseIds) {
    EditingToolLayout layout{{{QUuid::fromString(QLatin1String(kFolderId)), u("주일/수요 \"예배\""), u("folder"), {L::trimLines, L::collapseSpaces}, {A::translate}},
                              {QUuid::fromString(QLatin1String("A1B2C3D4-E5F6-4789-9ABC-DEF012345678")), u("빈 폴더"), u("sparkles"), {}, {}}}};
    // In these raw strings a backslash is a literal byte: the slash in the name is stored as \/
    // and the quotes as \", while Hangul stays as plain UTF-8. Empty tool lists are written as []
    // and not left out.
    const QByteArray expected =
        R"({"folders":[{"id":"0F0E0D0C-0B0A-4908-8706-050403020100","name":"주일\/수요 \"예배\"","icon":"folder",)"
        R"("tools":["trimLines","collapseSpaces"],"aiTools":["번역"]},)"
        R"({"id":"A1B2C3D4-E5F6-4789-9ABC-DEF012345678","name":"빈 폴더","icon":"sparkles","tools":[],"aiTools":[]}]})";
    EXPECT_EQ(encodeEditingToolLayout(layout), expected);
    EXPECT_EQ(decodeEditingToolLayout(expected), layout);
}

// Decoding accepts keys in another order and ignores extra ones, such as "extra" and "version"
// here. An unknown tool name drops out of its list without affecting its neighbours, so a retired
// tool does not cost the user the layout.
TEST(ToolLayoutCoding, UnknownToolNamesAreLeftOutAndAnythingMalformedFails) {
    const EditingToolLayout decoded = decodeEditingToolLayout(
        R"({"folders":[{"aiTools":["번역","retiredAI"],"tools":["retiredTool","trimLines"],"icon":"i",)"
        R"("name":"n","id":"0f0e0d0c-0b0a-4908-8706-050403020100","extra":1}],"version":2})");
    // The checks below index the first folder, so an empty result has to stop the test.
    ASSERT_EQ(decoded.folders.size(), 1u);
    EXPECT_EQ(decoded.folders[0].id, QUuid::fromString(QLatin1String(kFolderId)));  // either case reads
    EXPECT_EQ(decoded.folders[0].tools, std::vector<L>{L::trimLines});
    EXPECT_EQ(decoded.folders[0].aiTools, std::vector<A>{A::translate});

    // One bad part fails the whole layout; no folder is skipped. All five keys of a folder are
    // required, null does not pass for an empty list, and an ID in braces or cut short is refused.
    // A tool entry that is a number is malformed, unlike an unknown name.
    const char* const malformed[] = {
        "",
        "{",
        "[]",
        R"({"folders":{}})",
        R"({"folder":[]})",
        R"({"folders":[{"id":"0F0E0D0C-0B0A-4908-8706-050403020100","name":"n","icon":"i","tools":[]}]})",
        R"({"folders":[{"id":"0F0E0D0C","name":"n","icon":"i","tools":[],"aiTools":[]}]})",
        R"({"folders":[{"id":"{0F0E0D0C-0B0A-4908-8706-050403020100}","name":"n","icon":"i","tools":[],"aiTools":[]}]})",
        R"({"folders":[{"id":"0F0E0D0C-0B0A-4908-8706-050403020100","name":3,"icon":"i","tools":[],"aiTools":[]}]})",
        R"({"folders":[{"id":"0F0E0D0C-0B0A-4908-8706-050403020100","name":"n","icon":"i","tools":[3],"aiTools":[]}]})",
        R"({"folders":[{"id":"0F0E0D0C-0B0A-4908-8706-050403020100","name":"n","icon":"i","tools":[],"aiTools":null}]})",
        R"({"folders":[]},)",
    };
    for (const char* bytes : malformed) EXPECT_THROW(decodeEditingToolLayout(bytes), json::JsonDecodeError) << bytes;
}

// A stored layout written out in full: the factory folders with fixed ids, each list spelled.
QByteArray storedLayout(const QByteArray& textTools, const QByteArray& extraFolder = {}) {
    // The first argument is the inside of a JSON array, quoted names with commas but no brackets.
    // The second folder holds all the other local tools and all the AI tools, so with the eight
    // text tools nothing is missing and repair adds no folder with a random ID. That is what makes
    // the saved bytes predictable.
    return R"({"folders":[{"id":"0F0E0D0C-0B0A-4908-8706-050403020100","name":"글자","icon":"character","tools":[)" +
           textTools +
           R"(],"aiTools":[]},{"id":"11111111-2222-4333-8444-555555555555","name":"나머지","icon":"folder","tools":[)"
           R"("collapseBlankLines","removeBlankLines","joinLines","splitSentences","pdfCleanup","bulletList",)"
           R"("squareList","circleList","dashList","referenceList","asteriskList","numberedList","quoteLines",)"
           R"("indentLines","addThousandsSeparators","removeNumberSeparators","normalizePhoneNumbers",)"
           R"("extractNumbers","arabicToCircled","circledToArabic","koreanMoney","fullAge","officialDate",)"
           R"("todayDate","previousSunday","upcomingSunday","previousWednesday","upcomingWednesday",)"
           R"("nextWeekRange","nextMonthRange","changeAnalysis","normalizeDashes","normalizeEllipsis",)"
           R"("removeRepeatedPunctuation","normalizeBrackets","wrapParentheses","wrapCornerQuotes",)"
           R"("removeSymbols","tabsToSpaces","spacesToTabs","fullWidthToHalfWidth","halfWidthToFullWidth",)"
           R"("sortLines","sortLinesDescending","removeDuplicateLines","reverseLines","estimateSermonTime",)"
           R"("normalizeBibleReferences","auditBibleReferences"],"aiTools":["윤문","오타·맞춤법 수정",)"
           R"("글자 수 줄이기","내용 늘리기","핵심 요약","문체 변경","중복 표현 제거","문장 연결 개선","쉬운 표현으로",)"
           R"("전문적인 표현으로","제목 추천","소제목 추천","번역","논리·구조 개선","설교 전달력 피드백","나눔 질문",)"
           R"("AI에게 직접 요청"]})" +
           extraFolder + "]}";
}
const QByteArray kTextTools = R"("collapseSpaces","trimLines","removeAllSpaces","normalizeKoreanSpacing",)"
                              R"("lowercaseEnglish","uppercaseEnglish","capitalizeSentences","removeEmoji")";
// Starts with a comma because it is pasted directly behind the closing brace of the folder before
// it.
const QByteArray kEmptyFolder = R"(,{"id":"22222222-3333-4444-8555-666666666666","name":"빈 폴더","icon":"folder","tools":[],"aiTools":[]})";

// The marker is not JSON, so a missing value, or one that is not stored as data, cannot pass for a
// saved layout.
QByteArray storedBytes(const UserDefaults& defaults) {
    return defaults.dataValue(QLatin1String(EditingToolStore::layoutKey)).value_or(QByteArray("<none>"));
}

// Loading decodes, repairs and writes the result back in the encoder's form. The stored bytes can
// therefore change even when the folders do not, as in the row with lower-case IDs.
TEST(EditingToolStore, LoadSavesTheRepairedLayoutBack) {
    // Puts trimLines ahead of the full list, which names it again in second place. As the first
    // occurrence wins, the saved list starts with trimLines, then collapseSpaces, and the later
    // one is gone.
    const QByteArray duplicated = "\"trimLines\"," + kTextTools;
    const struct {
        const char* what;
        QByteArray stored;
        QByteArray savedBack;
    } rows[] = {
        {"a complete layout is written back as it is", storedLayout(kTextTools, kEmptyFolder),
         storedLayout(kTextTools, kEmptyFolder)},
        {"a duplicate goes", storedLayout(duplicated), storedLayout(R"("trimLines","collapseSpaces",)"
                                                                    R"("removeAllSpaces","normalizeKoreanSpacing",)"
                                                                    R"("lowercaseEnglish","uppercaseEnglish",)"
                                                                    R"("capitalizeSentences","removeEmoji")")},
        {"a tool the catalogue no longer has goes and the user's folders stay",
         storedLayout(R"("collapseSpaces","retiredTool","trimLines","removeAllSpaces","normalizeKoreanSpacing",)"
                      R"("lowercaseEnglish","uppercaseEnglish","capitalizeSentences","removeEmoji")",
                      kEmptyFolder),
         storedLayout(kTextTools, kEmptyFolder)},
        {"lower-case ids are written upper-case",
         storedLayout(kTextTools).replace("0F0E0D0C-0B0A", "0f0e0d0c-0b0a"), storedLayout(kTextTools)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new store for each row, so that bytes written back by one row cannot satisfy the next.
        auto defaults = makeMemoryUserDefaults();
        defaults->set(QLatin1String(EditingToolStore::layoutKey), PlistValue::data(row.stored));
        const EditingToolLayout loaded = EditingToolStore(*defaults).loadLayout();
        EXPECT_EQ(storedBytes(*defaults), row.savedBack);
        // The layout handed to the caller must be the one that was saved, IDs included; otherwise
        // the next start would show different folders.
        EXPECT_EQ(loaded, decodeEditingToolLayout(row.savedBack));
    }
}

// When the value cannot be decoded, the caller gets the standard layout but nothing is written.
// Saving it would replace the user's bytes for good.
TEST(EditingToolStore, NothingUsableGivesTheStandardLayoutAndLeavesTheStoredValue) {
    const struct {
        const char* what;
        // An empty optional means the key is not set at all. In the malformed row, chopping one
        // byte removes the final brace; in the last row the JSON is complete but is stored as a
        // string, which is not read as a layout.
        std::optional<PlistValue> stored;
    } rows[] = {
        {"nothing stored", std::nullopt},
        {"malformed JSON", PlistValue::data(storedLayout(kTextTools).chopped(1))},
        {"a missing key", PlistValue::data(R"({"folders":[{"id":"0F0E0D0C-0B0A-4908-8706-050403020100","name":"n"}]})")},
        {"text instead of bytes", PlistValue(QString::fromUtf8(storedLayout(kTextTools)))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto defaults = makeMemoryUserDefaults();
        if (row.stored) defaults->set(QLatin1String(EditingToolStore::layoutKey), *row.stored);
        const EditingToolLayout loaded = EditingToolStore(*defaults).loadLayout();
        // Six category folders and the AI folder. Later checks index the list up to 6, so the
        // count has to hold first.
        ASSERT_EQ(loaded.folders.size(), 7u);
        EXPECT_EQ(loaded.folders[0].name, u("글자"));
        EXPECT_EQ(loaded.folders[6].name, u("AI 도움"));
        // Compares the optionals, so a key that was absent must still be absent after the load.
        EXPECT_EQ(defaults->value(QLatin1String(EditingToolStore::layoutKey)), row.stored);
    }
}

TEST(EditingToolStore, AWriteLostAtEachStepLeavesTheUsersLayoutReadable) {
    // Load writes once (the repaired layout back), a save once; a write that never lands
    // leaves the earlier bytes, which read back to the same folders.
    const QByteArray stored = storedLayout(R"("trimLines",)" + kTextTools, kEmptyFolder);
    // The number is how many writes get through. With 0 the original bytes remain, with 1 the
    // repaired layout is stored but the renaming is lost, and with 2 both writes land.
    for (int letThrough = 0; letThrough <= 2; ++letThrough) {
        SCOPED_TRACE(letThrough);
        auto beneath = makeMemoryUserDefaults();
        // Written to the underlying store directly, so the setup does not use up one of the writes
        // let through or count as an attempt.
        beneath->set(QLatin1String(EditingToolStore::layoutKey), PlistValue::data(stored));
        InterruptedUserDefaults defaults(*beneath, letThrough);
        EditingToolStore store(defaults);
        EditingToolLayout layout = store.loadLayout();
        // Taken before the renaming, as this is what the next start must find when the save is
        // lost.
        const EditingToolLayout repaired = layout;
        // Index 2 is the extra empty folder, after 글자 and 나머지.
        layout.folders[2].name = u("주일 예배");
        store.saveLayout(layout);
        // Lost writes count too, so this pins one write for the load and one for the save; the
        // cases above depend on that split.
        EXPECT_EQ(defaults.writesAttempted(), 2);
        // Reads beneath the interrupting layer and so sees only what really landed. With no write
        // landed it repairs the original bytes again and must reach the same layout, IDs included,
        // which works because every folder's ID is already stored.
        const EditingToolLayout next = EditingToolStore(*beneath).loadLayout();  // the next start
        EXPECT_EQ(next, letThrough < 2 ? repaired : layout);
    }
}

}  // namespace
}  // namespace qm::test
