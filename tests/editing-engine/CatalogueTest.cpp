// The catalogue of local tools, row by row: raw value, category, card texts and how each
// tool runs (which of the engine's entry points answers for it).
#include "EngineTestSupport.h"
#include "editing-engine/EditingToolLayout.h"
#include "foundation/Json.h"

namespace qm::test {
namespace {

using C = EditingToolCategory;
// The three ways a tool can answer: by changing the selected text, by producing text to insert, or
// by giving a report about the text. runKind() works out the value for a tool, and the table holds
// the expected one.
enum class Run { selection,
                 insertion,
                 report };

// One expected row. The index is both the tool's position in allLocalEditingTools() and its enum
// value, and raw is the ASCII identifier, unlike the AI tools, whose raw value is the Korean
// title.
struct CatalogueRow {
    int index;
    const char* raw;
    C category;
    const char* title;
    const char* detail;
    const char* before;
    const char* after;
    Run run;
};

// The before and after texts are the ones shown on the card, not output of the engine, so some are
// descriptions instead of results. Where spacing matters, v marks a space and → a tab: 은혜가vv충만합니다
// has two spaces and becomes one. The weekday rows show that today itself does not count: from
// Wednesday 2026. 09. 09 the previous Wednesday is 09. 02 and the coming one 09. 16. Rows of one
// category stand together, which the folder ranges in the layout test rely on.
const CatalogueRow kCatalogue[] = {
    {0, "collapseSpaces", C::text, "중복 공백 정리",
     "여러 칸의 공백과 탭을 한 칸으로 정리합니다.",
     "은혜가vv충만합니다", "은혜가v충만합니다", Run::selection},
    {1, "trimLines", C::text, "줄 앞뒤 공백 제거",
     "각 줄의 시작과 끝에 붙은 공백을 지웁니다.",
     "vv문장 앞뒤vv", "문장 앞뒤", Run::selection},
    {2, "removeAllSpaces", C::text, "모든 공백 제거",
     "선택한 글의 공백과 탭을 모두 제거합니다.",
     "함께v기도합니다", "함께기도합니다", Run::selection},
    {3, "normalizeKoreanSpacing", C::text, "문장부호 앞 공백 제거",
     "쉼표·마침표·괄호 주변의 잘못된 공백을 정리합니다.",
     "은혜가v, 임했습니다v.", "은혜가, 임했습니다.", Run::selection},
    {4, "lowercaseEnglish", C::text, "영문 소문자",
     "영문자를 모두 소문자로 바꿉니다.",
     "SCRIVEL Vantor", "scrivel vantor", Run::selection},
    {5, "uppercaseEnglish", C::text, "영문 대문자",
     "영문자를 모두 대문자로 바꿉니다.",
     "Scrivel Vantor", "SCRIVEL VANTOR", Run::selection},
    {6, "capitalizeSentences", C::text, "영문 문장 첫 글자 대문자",
     "영문 문장의 첫 글자를 대문자로 바꿉니다.",
     "grace is enough. love remains.", "Grace is enough. Love remains.", Run::selection},
    {7, "removeEmoji", C::text, "이모지 제거",
     "선택한 글에서 이모지를 제거합니다.",
     "오늘도 평안하세요 😊", "오늘도 평안하세요", Run::selection},
    {8, "collapseBlankLines", C::paragraph, "빈 줄 하나로 정리",
     "연속된 빈 줄을 빈 줄 하나로 줄입니다.",
     "첫 문단\n\n\n둘째 문단", "첫 문단\n\n둘째 문단", Run::selection},
    {9, "removeBlankLines", C::paragraph, "빈 줄 모두 제거",
     "내용이 없는 줄을 모두 제거합니다.",
     "첫 문단\n\n둘째 문단", "첫 문단\n둘째 문단", Run::selection},
    {10, "joinLines", C::paragraph, "줄바꿈을 문장으로 합치기",
     "줄바꿈으로 끊긴 문장을 한 문단으로 합칩니다.",
     "한 문장이\n두 줄로 끊겼습니다.", "한 문장이 두 줄로 끊겼습니다.", Run::selection},
    {11, "splitSentences", C::paragraph, "문장마다 줄바꿈",
     "마침표·물음표·느낌표 뒤에서 줄을 바꿉니다.",
     "기도합니다. 함께합니다.", "기도합니다.\n함께합니다.", Run::selection},
    {12, "pdfCleanup", C::paragraph, "PDF 복사문 한 번에 정리",
     "PDF에서 복사하며 생긴 불필요한 줄바꿈과 공백을 정리합니다.",
     "PDF에서\n끊긴 문장을\n가져왔습니다.", "PDF에서 끊긴 문장을 가져왔습니다.", Run::selection},
    {13, "bulletList", C::paragraph, "글머리 기호 목록",
     "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "기도\n말씀", "• 기도\n• 말씀", Run::selection},
    {14, "squareList", C::paragraph, "□ 주요 항목",
     "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "예배\n교육", "□ 예배\n□ 교육", Run::selection},
    {15, "circleList", C::paragraph, "○ 세부 항목",
     "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "첫째\n둘째", "○ 첫째\n○ 둘째", Run::selection},
    {16, "dashList", C::paragraph, "- 하위 항목",
     "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "준비\n진행", "- 준비\n- 진행", Run::selection},
    {17, "referenceList", C::paragraph, "※ 참고 항목",
     "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "참고 사항", "※ 참고 사항", Run::selection},
    {18, "asteriskList", C::paragraph, "* 주석 항목",
     "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "주석", "* 주석", Run::selection},
    {19, "numberedList", C::paragraph, "번호 목록",
     "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "기도\n말씀", "1. 기도\n2. 말씀", Run::selection},
    {20, "quoteLines", C::paragraph, "인용문 표시",
     "각 줄 앞에 인용 표시를 붙입니다.",
     "내 은혜가 네게 족하다", "> 내 은혜가 네게 족하다", Run::selection},
    {21, "indentLines", C::paragraph, "문단 들여쓰기",
     "각 문단 앞에 한 칸 들여쓰기를 넣습니다.",
     "새 문단입니다.", "v새 문단입니다.", Run::selection},
    {22, "addThousandsSeparators", C::number, "숫자 천 단위 쉼표",
     "네 자리 이상의 숫자에 천 단위 쉼표를 넣습니다.",
     "1200000원", "1,200,000원", Run::selection},
    {23, "removeNumberSeparators", C::number, "숫자 쉼표 제거",
     "숫자 안의 천 단위 쉼표를 제거합니다.",
     "1,200,000원", "1200000원", Run::selection},
    {24, "normalizePhoneNumbers", C::number, "전화번호 하이픈 정리",
     "전화번호를 일반적인 하이픈 형식으로 맞춥니다.",
     "01012345678", "010-1234-5678", Run::selection},
    {25, "extractNumbers", C::number, "숫자만 추출",
     "선택한 글에서 숫자만 찾아 줄 단위로 모읍니다.",
     "인원 25명, 예산 300만원", "25\n300", Run::selection},
    {26, "arabicToCircled", C::number, "1–20을 원문자 숫자로",
     "1부터 20까지의 숫자 표기를 서로 변환합니다.",
     "1 2 3", "① ② ③", Run::selection},
    {27, "circledToArabic", C::number, "원문자 숫자를 일반 숫자로",
     "1부터 20까지의 숫자 표기를 서로 변환합니다.",
     "① ② ③", "1 2 3", Run::selection},
    {28, "koreanMoney", C::number, "금액 한글화",
     "숫자 금액을 한글 금액 표기로 바꿉니다.",
     "125000원", "금 십이만오천원정 (₩125,000)", Run::selection},
    {29, "fullAge", C::number, "생년월일로 만 나이",
     "입력한 생년월일을 기준으로 현재 만 나이를 계산합니다.",
     "1990-05-12", "만 나이 계산 결과", Run::selection},
    {30, "officialDate", C::number, "공문 날짜 형식",
     "날짜를 공문서 표기 형식으로 바꿉니다.",
     "2026-09-03", "2026. 9. 3.", Run::selection},
    {31, "todayDate", C::number, "오늘 날짜",
     "현재 날짜를 `2026. 09. 09. (수요일)` 형식으로 입력합니다.",
     "현재 커서", "2026. 09. 09. (수요일)", Run::insertion},
    {32, "previousSunday", C::number, "지난 주일",
     "현재 날짜를 기준으로 가장 가까운 지난·다가오는 주일 날짜와 요일을 입력합니다.",
     "2026. 09. 09", "2026. 09. 06. (일요일)", Run::insertion},
    {33, "upcomingSunday", C::number, "다가오는 주일",
     "현재 날짜를 기준으로 가장 가까운 지난·다가오는 주일 날짜와 요일을 입력합니다.",
     "2026. 09. 09", "2026. 09. 13. (일요일)", Run::insertion},
    {34, "previousWednesday", C::number, "지난 수요일",
     "현재 날짜를 기준으로 가장 가까운 지난·다가오는 수요일 날짜와 요일을 입력합니다.",
     "2026. 09. 09", "2026. 09. 02. (수요일)", Run::insertion},
    {35, "upcomingWednesday", C::number, "다가오는 수요일",
     "현재 날짜를 기준으로 가장 가까운 지난·다가오는 수요일 날짜와 요일을 입력합니다.",
     "2026. 09. 09", "2026. 09. 16. (수요일)", Run::insertion},
    {36, "nextWeekRange", C::number, "다음 주간 입력",
     "현재 날짜를 기준으로 기간을 바로 입력합니다.",
     "현재 커서", "다음 주 월요일부터 일요일까지 입력됩니다.", Run::insertion},
    {37, "nextMonthRange", C::number, "다음 달 기간 입력",
     "현재 날짜를 기준으로 기간을 바로 입력합니다.",
     "현재 커서", "다음 달 첫날부터 마지막 날까지 입력됩니다.", Run::insertion},
    {38, "changeAnalysis", C::number, "증감·퍼센트 분석",
     "두 숫자의 증감액과 증감률을 계산합니다.",
     "100 125", "증감 +25 / 증감률 +25.0%", Run::selection},
    {39, "normalizeDashes", C::symbol, "대시·하이픈 통일",
     "여러 종류의 대시를 일반 하이픈으로 통일합니다.",
     "은혜—사랑–소망", "은혜-사랑-소망", Run::selection},
    {40, "normalizeEllipsis", C::symbol, "말줄임표 통일",
     "반복된 점을 말줄임표 하나로 정리합니다.",
     "잠시만......", "잠시만…", Run::selection},
    {41, "removeRepeatedPunctuation", C::symbol, "반복 문장부호 정리",
     "반복된 문장부호를 하나로 줄입니다.",
     "정말입니까???", "정말입니까?", Run::selection},
    {42, "normalizeBrackets", C::symbol, "전각 괄호를 반각으로",
     "전각 괄호를 일반 괄호로 바꿉니다.",
     "（안내）", "(안내)", Run::selection},
    {43, "wrapParentheses", C::symbol, "괄호로 둘러싸기",
     "선택한 글을 지정한 괄호로 감쌉니다.",
     "참고", "(참고)", Run::selection},
    {44, "wrapCornerQuotes", C::symbol, "홑낫표로 둘러싸기",
     "선택한 글을 지정한 괄호로 감쌉니다.",
     "믿음", "「믿음」", Run::selection},
    {45, "removeSymbols", C::symbol, "특수기호 제거",
     "글자·숫자·기본 문장부호를 제외한 특수기호를 제거합니다.",
     "안내◆ 말씀★", "안내 말씀", Run::selection},
    {46, "tabsToSpaces", C::convert, "탭을 공백 4칸으로",
     "탭과 공백 네 칸을 서로 변환합니다.",
     "항목→탭→내용", "탭이 공백 네 칸으로 바뀝니다.", Run::selection},
    {47, "spacesToTabs", C::convert, "공백 4칸을 탭으로",
     "탭과 공백 네 칸을 서로 변환합니다.",
     "항목vvvv내용", "공백 네 칸이 탭으로 바뀝니다.", Run::selection},
    {48, "fullWidthToHalfWidth", C::convert, "전각 영숫자를 반각으로",
     "영문자와 숫자의 전각·반각을 변환합니다.",
     "ＡＢＣ１２３", "ABC123", Run::selection},
    {49, "halfWidthToFullWidth", C::convert, "반각 영숫자를 전각으로",
     "영문자와 숫자의 전각·반각을 변환합니다.",
     "ABC123", "ＡＢＣ１２３", Run::selection},
    {50, "sortLines", C::convert, "가나다·ABC 순 정렬",
     "선택한 줄을 오름차순 또는 내림차순으로 정렬합니다.",
     "다윗\n가인\n바울", "가인\n다윗\n바울", Run::selection},
    {51, "sortLinesDescending", C::convert, "역순 정렬",
     "선택한 줄을 오름차순 또는 내림차순으로 정렬합니다.",
     "가인\n다윗\n바울", "바울\n다윗\n가인", Run::selection},
    {52, "removeDuplicateLines", C::convert, "중복 줄 제거",
     "같은 줄은 처음 한 줄만 남깁니다.",
     "기도\n말씀\n기도", "기도\n말씀", Run::selection},
    {53, "reverseLines", C::convert, "줄 순서 뒤집기",
     "줄의 순서를 거꾸로 뒤집습니다.",
     "첫째\n둘째\n셋째", "셋째\n둘째\n첫째", Run::selection},
    {54, "estimateSermonTime", C::sermon, "예상 설교 시간",
     "글자 수를 기준으로 예상 낭독 시간을 계산합니다.",
     "설교 원고 전체", "공백 제외 글자 수와 예상 낭독 시간을 표시합니다.", Run::report},
    {55, "normalizeBibleReferences", C::sermon, "성경구절 표기 통일",
     "성경 이름과 장·절 표기를 일정한 형식으로 정리합니다.",
     "요한복음 3장 16절", "요한복음 3:16", Run::selection},
    {56, "auditBibleReferences", C::sermon, "인용 성경구절 찾기·검사",
     "본문에 들어 있는 성경 장·절 표기를 찾아 목록으로 보여 줍니다.",
     "요 3:16, 롬 8:28", "본문에서 찾은 성경구절 목록을 표시합니다.", Run::report},
};

// Classifies a tool by asking the engine instead of trusting a label. Insertion is tried first,
// then report, and a tool that answers neither counts as a selection tool. That last result is a
// fallback: the selection entry point itself is not called here, so a tool the engine does not
// handle at all would also end up there.
Run runKind(LocalEditingTool tool) {
    // A fixed Wednesday morning with an explicit time zone keeps the outcome independent of the
    // machine's clock and zone.
    const QDateTime now(QDate(2026, 9, 9), QTime(10, 0), QTimeZone("Asia/Seoul"));
    if (LocalEditingEngine::insertionText(tool, now, NumericDateFormat::dottedShortWeekday)) return Run::insertion;
    // The sample contains a Bible reference, so the reference audit has something to find. What
    // counts is whether a report comes back, not what it says.
    if (LocalEditingEngine::report(tool, u("요 3:16"))) return Run::report;
    return Run::selection;
}

TEST(LocalToolCatalogue, EveryToolAsTabled) {
    const auto& all = allLocalEditingTools();
    // Fatal because the loop below looks tools up by row.index, which must stay inside the list.
    ASSERT_EQ(all.size(), std::size(kCatalogue));
    for (const CatalogueRow& row : kCatalogue) {
        SCOPED_TRACE(row.raw);
        const LocalEditingTool tool = all[size_t(row.index)];
        // Pins the numeric enum value as well as the list order. The layout test turns plain
        // integers back into tools, so inserting a tool in the middle shifts the values after it
        // and needs both tables updated.
        EXPECT_EQ(int(tool), row.index);
        EXPECT_EQ(rawValue(tool), QString::fromLatin1(row.raw));
        // The reverse lookup must lead back to the same tool, which also rules out two tools
        // sharing a raw name.
        EXPECT_EQ(localEditingToolFromRawValue(QString::fromLatin1(row.raw)), tool);
        EXPECT_EQ(category(tool), row.category);
        EXPECT_EQ(title(tool), u(row.title));
        EXPECT_EQ(detailText(tool), u(row.detail));
        // The qualification is needed: the new variable is already in scope within its own
        // initialiser, so a plain example(tool) would name the variable and not the function.
        const EditingToolExample example = qm::example(tool);
        EXPECT_EQ(example.before, u(row.before));
        EXPECT_EQ(example.after, u(row.after));
        // Expected to be insertion for the date tools 31 to 37 and report for 54 and 56. Tool 55
        // sits between the two reports but rewrites the selection, so the kind cannot be derived
        // from the category.
        EXPECT_EQ(runKind(tool), row.run);
    }
}

TEST(LocalToolCatalogue, OnlyExactCaseNamesAreTools) {
    EXPECT_EQ(localEditingToolFromRawValue(u("sortLines")), LocalEditingTool::sortLines);
    // The first entry is the Korean card title of a real tool, which is display text and not a
    // key. The others differ from a valid name by case, by a trailing space or by a prefix, or are
    // empty, and none may be repaired into a match.
    for (const char* raw : {"역순 정렬", "", "SortLines", "sortLines ", "local:sortLines"})
        EXPECT_FALSE(localEditingToolFromRawValue(u(raw))) << raw;
}

// Categories use their Korean name as the raw value, whereas local tools use an ASCII identifier.
// The list includes the AI category, although no row of the local tool table belongs to it.
TEST(LocalToolCatalogue, CategoriesByRawValue) {
    const struct {
        C category;
        const char* raw;
        const char* icon;
    } rows[] = {
        {C::text, "글자", "character"},
        {C::paragraph, "문단", "paragraphsign"},
        {C::number, "숫자", "number"},
        {C::symbol, "기호", "quote.opening"},
        {C::convert, "변환", "arrow.left.arrow.right"},
        {C::sermon, "설교 보조", "text.book.closed"},
        {C::ai, "AI 도움", "sparkles"},
    };
    // Stops the test before the loop can index past the end of the category list, and fails when a
    // category is added without a row here.
    ASSERT_EQ(allEditingToolCategories().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(allEditingToolCategories()[i], rows[i].category);
        EXPECT_EQ(rawValue(rows[i].category), u(rows[i].raw));
        EXPECT_EQ(folderIcon(rows[i].category), u(rows[i].icon));
        EXPECT_EQ(editingToolCategoryFromRawValue(u(rows[i].raw)), rows[i].category);
    }
    // The real name has a space between its two words, so this spelling must fail. The next line
    // makes sure that the enum identifier is not accepted as a substitute either.
    EXPECT_FALSE(editingToolCategoryFromRawValue(u("설교보조")));
    EXPECT_FALSE(editingToolCategoryFromRawValue(u("text")));
}

// Calling example() twice for one tool gives the same texts but different ids. An id therefore
// identifies one returned item and cannot serve as a lasting key for the tool.
TEST(LocalToolCatalogue, EveryExampleIsANewItem) {
    const EditingToolExample a = example(LocalEditingTool::trimLines);
    const EditingToolExample b = example(LocalEditingTool::trimLines);
    EXPECT_EQ(a.before, b.before);
    EXPECT_EQ(a.after, b.after);
    EXPECT_NE(a.id, b.id);
    // The inequality above would still hold if just one of the two ids were null, so the first is
    // checked on its own.
    EXPECT_FALSE(a.id.isNull());
}

// A list is decoded in full or rejected with an exception. One bad entry must not be skipped
// silently, since the caller would then receive a shortened list without knowing it.
TEST(LocalToolCatalogue, JsonListsDecodeWholeOrNotAtAll) {
    const auto decode = [](const char* text) { return localEditingToolsFromJson(json::JsonNode(json::parse(text))); };
    // The input is deliberately out of catalogue order, with tool 1 before tool 0, to show that
    // decoding keeps the order given and does not sort.
    EXPECT_EQ(decode(R"(["trimLines","collapseSpaces","auditBibleReferences"])"),
              (std::vector<LocalEditingTool>{LocalEditingTool::trimLines, LocalEditingTool::collapseSpaces,
                                             LocalEditingTool::auditBibleReferences}));
    // An empty list is valid and decodes to no tools, unlike the malformed inputs below.
    EXPECT_EQ(decode("[]"), std::vector<LocalEditingTool>{});
    // The four cases are an unknown name after a valid one, a number after a valid one, a bare
    // string where a list is expected, and a null entry.
    for (const char* bad : {R"(["trimLines","noSuchTool"])", R"(["trimLines",3])", R"("trimLines")", R"([null])"})
        EXPECT_THROW(decode(bad), json::JsonDecodeError) << bad;
    EXPECT_EQ(toJson(LocalEditingTool::sortLines), json::JsonValue::string(u("sortLines")));
}

// The standard layout has one folder per local category in catalogue order, holding that
// category's tools, followed by a single folder for the AI tools.
TEST(StandardToolLayout, CategoryFoldersThenTheAIFolder) {
    const EditingToolLayout layout = EditingToolLayout::standard();
    // Both bounds are inclusive. The ranges join without gap or overlap from 0 to 56, with sizes
    // 8, 14, 17, 7, 8 and 3 adding up to the 57 tools, so a tool appears in exactly one folder.
    const struct {
        const char* name;
        const char* icon;
        int firstTool;
        int lastTool;
    } rows[] = {
        {"글자", "character", 0, 7},
        {"문단", "paragraphsign", 8, 21},
        {"숫자", "number", 22, 38},
        {"기호", "quote.opening", 39, 45},
        {"변환", "arrow.left.arrow.right", 46, 53},
        {"설교 보조", "text.book.closed", 54, 56},
    };
    // The extra one is the AI folder at the end. The check is fatal because the loop and back()
    // both depend on the folders being there.
    ASSERT_EQ(layout.folders.size(), std::size(rows) + 1);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const EditingToolFolder& folder = layout.folders[i];
        EXPECT_EQ(folder.name, u(rows[i].name));
        EXPECT_EQ(folder.icon, u(rows[i].icon));
        std::vector<LocalEditingTool> expected;
        // Rebuilds the folder's expected content by casting integers to tools, which works because
        // the enum values equal the catalogue indices. For the symbol folder it yields tools 39 to
        // 45, seven in all, and the comparison covers their order too.
        for (int t = rows[i].firstTool; t <= rows[i].lastTool; ++t) expected.push_back(LocalEditingTool(t));
        EXPECT_EQ(folder.tools, expected) << folder.name.toStdString();
        EXPECT_TRUE(folder.aiTools.empty());
    }
    const EditingToolFolder& ai = layout.folders.back();
    EXPECT_EQ(ai.name, u("AI 도움"));
    EXPECT_EQ(ai.icon, u("sparkles"));
    // The two kinds of tool are kept in separate lists: this folder has no local tools, just as
    // the folders before it have no AI tools.
    EXPECT_TRUE(ai.tools.empty());
    EXPECT_EQ(ai.aiTools, allAIToolKinds());
    // A second call to standard() yields a folder with a different id, so code that needs to
    // recognise a folder later must keep the layout it received instead of building it again.
    EXPECT_NE(EditingToolLayout::standard().folders[0].id, layout.folders[0].id);
}

}  // namespace
}  // namespace qm::test
