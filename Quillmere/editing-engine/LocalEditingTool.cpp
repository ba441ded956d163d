/*
 * Keeps one constant table with a row for each local tool and answers lookups on it. Going from a
 * tool to its data is an array index by the enum value, so the enum and the table must keep the
 * same order. Going from a stored name back to a tool goes through a hash built from the same rows
 * on first use. The JSON functions sit on these two directions: writing emits the row's raw name,
 * reading looks it up and fails the node when no row has it. Nothing here edits text, and the
 * samples are only strings to show.
 */
#include "editing-engine/LocalEditingTool.h"

#include <QHash>

namespace qm {

namespace {

// One row of the table. The strings are bare pointers to literals, which live as long as the
// program, so a row owns nothing and nothing has to be freed. The accessors below turn them into
// QString on each call.
struct ToolRow {
    // Does not serve to find the row, which is done by index. It is what the full list and the
    // name lookup hand out, so it must agree with the row's position: if two rows A and B were
    // swapped, rawValue(A) would give B's name, and reading that name back would give B.
    LocalEditingTool tool;
    // Must be unique in the table and plain ASCII. Titles and details can be reworded freely, but
    // after a change here values already stored under the old name no longer decode.
    const char* raw;
    // Set by hand in each row and not derived from the position, so a new row has to name its own
    // category.
    EditingToolCategory category;
    const char* title;
    const char* detail;
    const char* before;  // in the samples, v stands for a visible space and → for a tab
    // Text to display, not always the literal output: for estimateSermonTime or tabsToSpaces it is
    // a sentence describing the result. It cannot serve as the expected value for the matching
    // `before`.
    const char* after;
};

// In case order: the row of a tool is at its index.
const ToolRow kToolRows[] = {
    {LocalEditingTool::collapseSpaces, "collapseSpaces", EditingToolCategory::text,
     "중복 공백 정리", "여러 칸의 공백과 탭을 한 칸으로 정리합니다.",
     "은혜가vv충만합니다", "은혜가v충만합니다"},
    {LocalEditingTool::trimLines, "trimLines", EditingToolCategory::text,
     "줄 앞뒤 공백 제거", "각 줄의 시작과 끝에 붙은 공백을 지웁니다.",
     "vv문장 앞뒤vv", "문장 앞뒤"},
    {LocalEditingTool::removeAllSpaces, "removeAllSpaces", EditingToolCategory::text,
     "모든 공백 제거", "선택한 글의 공백과 탭을 모두 제거합니다.",
     "함께v기도합니다", "함께기도합니다"},
    {LocalEditingTool::normalizeKoreanSpacing, "normalizeKoreanSpacing", EditingToolCategory::text,
     "문장부호 앞 공백 제거", "쉼표·마침표·괄호 주변의 잘못된 공백을 정리합니다.",
     "은혜가v, 임했습니다v.", "은혜가, 임했습니다."},
    {LocalEditingTool::lowercaseEnglish, "lowercaseEnglish", EditingToolCategory::text,
     "영문 소문자", "영문자를 모두 소문자로 바꿉니다.",
     "SCRIVEL Vantor", "scrivel vantor"},
    {LocalEditingTool::uppercaseEnglish, "uppercaseEnglish", EditingToolCategory::text,
     "영문 대문자", "영문자를 모두 대문자로 바꿉니다.",
     "Scrivel Vantor", "SCRIVEL VANTOR"},
    {LocalEditingTool::capitalizeSentences, "capitalizeSentences", EditingToolCategory::text,
     "영문 문장 첫 글자 대문자", "영문 문장의 첫 글자를 대문자로 바꿉니다.",
     "grace is enough. love remains.", "Grace is enough. Love remains."},
    {LocalEditingTool::removeEmoji, "removeEmoji", EditingToolCategory::text,
     "이모지 제거", "선택한 글에서 이모지를 제거합니다.",
     "오늘도 평안하세요 😊", "오늘도 평안하세요"},
    {LocalEditingTool::collapseBlankLines, "collapseBlankLines", EditingToolCategory::paragraph,
     "빈 줄 하나로 정리", "연속된 빈 줄을 빈 줄 하나로 줄입니다.",
     "첫 문단\n\n\n둘째 문단", "첫 문단\n\n둘째 문단"},
    {LocalEditingTool::removeBlankLines, "removeBlankLines", EditingToolCategory::paragraph,
     "빈 줄 모두 제거", "내용이 없는 줄을 모두 제거합니다.",
     "첫 문단\n\n둘째 문단", "첫 문단\n둘째 문단"},
    {LocalEditingTool::joinLines, "joinLines", EditingToolCategory::paragraph,
     "줄바꿈을 문장으로 합치기", "줄바꿈으로 끊긴 문장을 한 문단으로 합칩니다.",
     "한 문장이\n두 줄로 끊겼습니다.", "한 문장이 두 줄로 끊겼습니다."},
    {LocalEditingTool::splitSentences, "splitSentences", EditingToolCategory::paragraph,
     "문장마다 줄바꿈", "마침표·물음표·느낌표 뒤에서 줄을 바꿉니다.",
     "기도합니다. 함께합니다.", "기도합니다.\n함께합니다."},
    {LocalEditingTool::pdfCleanup, "pdfCleanup", EditingToolCategory::paragraph,
     "PDF 복사문 한 번에 정리", "PDF에서 복사하며 생긴 불필요한 줄바꿈과 공백을 정리합니다.",
     "PDF에서\n끊긴 문장을\n가져왔습니다.", "PDF에서 끊긴 문장을 가져왔습니다."},
    {LocalEditingTool::bulletList, "bulletList", EditingToolCategory::paragraph,
     "글머리 기호 목록", "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "기도\n말씀", "• 기도\n• 말씀"},
    {LocalEditingTool::squareList, "squareList", EditingToolCategory::paragraph,
     "□ 주요 항목", "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "예배\n교육", "□ 예배\n□ 교육"},
    {LocalEditingTool::circleList, "circleList", EditingToolCategory::paragraph,
     "○ 세부 항목", "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "첫째\n둘째", "○ 첫째\n○ 둘째"},
    {LocalEditingTool::dashList, "dashList", EditingToolCategory::paragraph,
     "- 하위 항목", "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "준비\n진행", "- 준비\n- 진행"},
    {LocalEditingTool::referenceList, "referenceList", EditingToolCategory::paragraph,
     "※ 참고 항목", "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "참고 사항", "※ 참고 사항"},
    {LocalEditingTool::asteriskList, "asteriskList", EditingToolCategory::paragraph,
     "* 주석 항목", "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "주석", "* 주석"},
    {LocalEditingTool::numberedList, "numberedList", EditingToolCategory::paragraph,
     "번호 목록", "각 줄을 선택한 모양의 목록으로 바꿉니다.",
     "기도\n말씀", "1. 기도\n2. 말씀"},
    {LocalEditingTool::quoteLines, "quoteLines", EditingToolCategory::paragraph,
     "인용문 표시", "각 줄 앞에 인용 표시를 붙입니다.",
     "내 은혜가 네게 족하다", "> 내 은혜가 네게 족하다"},
    {LocalEditingTool::indentLines, "indentLines", EditingToolCategory::paragraph,
     "문단 들여쓰기", "각 문단 앞에 한 칸 들여쓰기를 넣습니다.",
     "새 문단입니다.", "v새 문단입니다."},
    {LocalEditingTool::addThousandsSeparators, "addThousandsSeparators", EditingToolCategory::number,
     "숫자 천 단위 쉼표", "네 자리 이상의 숫자에 천 단위 쉼표를 넣습니다.",
     "1200000원", "1,200,000원"},
    {LocalEditingTool::removeNumberSeparators, "removeNumberSeparators", EditingToolCategory::number,
     "숫자 쉼표 제거", "숫자 안의 천 단위 쉼표를 제거합니다.",
     "1,200,000원", "1200000원"},
    {LocalEditingTool::normalizePhoneNumbers, "normalizePhoneNumbers", EditingToolCategory::number,
     "전화번호 하이픈 정리", "전화번호를 일반적인 하이픈 형식으로 맞춥니다.",
     "01012345678", "010-1234-5678"},
    {LocalEditingTool::extractNumbers, "extractNumbers", EditingToolCategory::number,
     "숫자만 추출", "선택한 글에서 숫자만 찾아 줄 단위로 모읍니다.",
     "인원 25명, 예산 300만원", "25\n300"},
    {LocalEditingTool::arabicToCircled, "arabicToCircled", EditingToolCategory::number,
     "1–20을 원문자 숫자로", "1부터 20까지의 숫자 표기를 서로 변환합니다.",
     "1 2 3", "① ② ③"},
    {LocalEditingTool::circledToArabic, "circledToArabic", EditingToolCategory::number,
     "원문자 숫자를 일반 숫자로", "1부터 20까지의 숫자 표기를 서로 변환합니다.",
     "① ② ③", "1 2 3"},
    {LocalEditingTool::koreanMoney, "koreanMoney", EditingToolCategory::number,
     "금액 한글화", "숫자 금액을 한글 금액 표기로 바꿉니다.",
     "125000원", "금 십이만오천원정 (₩125,000)"},
    {LocalEditingTool::fullAge, "fullAge", EditingToolCategory::number,
     "생년월일로 만 나이", "입력한 생년월일을 기준으로 현재 만 나이를 계산합니다.",
     "1990-05-12", "만 나이 계산 결과"},
    {LocalEditingTool::officialDate, "officialDate", EditingToolCategory::number,
     "공문 날짜 형식", "날짜를 공문서 표기 형식으로 바꿉니다.",
     "2026-09-03", "2026. 9. 3."},
    {LocalEditingTool::todayDate, "todayDate", EditingToolCategory::number,
     "오늘 날짜", "현재 날짜를 `2026. 09. 09. (수요일)` 형식으로 입력합니다.",
     "현재 커서", "2026. 09. 09. (수요일)"},
    {LocalEditingTool::previousSunday, "previousSunday", EditingToolCategory::number,
     "지난 주일", "현재 날짜를 기준으로 가장 가까운 지난·다가오는 주일 날짜와 요일을 입력합니다.",
     "2026. 09. 09", "2026. 09. 06. (일요일)"},
    {LocalEditingTool::upcomingSunday, "upcomingSunday", EditingToolCategory::number,
     "다가오는 주일", "현재 날짜를 기준으로 가장 가까운 지난·다가오는 주일 날짜와 요일을 입력합니다.",
     "2026. 09. 09", "2026. 09. 13. (일요일)"},
    {LocalEditingTool::previousWednesday, "previousWednesday", EditingToolCategory::number,
     "지난 수요일", "현재 날짜를 기준으로 가장 가까운 지난·다가오는 수요일 날짜와 요일을 입력합니다.",
     "2026. 09. 09", "2026. 09. 02. (수요일)"},
    {LocalEditingTool::upcomingWednesday, "upcomingWednesday", EditingToolCategory::number,
     "다가오는 수요일", "현재 날짜를 기준으로 가장 가까운 지난·다가오는 수요일 날짜와 요일을 입력합니다.",
     "2026. 09. 09", "2026. 09. 16. (수요일)"},
    {LocalEditingTool::nextWeekRange, "nextWeekRange", EditingToolCategory::number,
     "다음 주간 입력", "현재 날짜를 기준으로 기간을 바로 입력합니다.",
     "현재 커서", "다음 주 월요일부터 일요일까지 입력됩니다."},
    {LocalEditingTool::nextMonthRange, "nextMonthRange", EditingToolCategory::number,
     "다음 달 기간 입력", "현재 날짜를 기준으로 기간을 바로 입력합니다.",
     "현재 커서", "다음 달 첫날부터 마지막 날까지 입력됩니다."},
    {LocalEditingTool::changeAnalysis, "changeAnalysis", EditingToolCategory::number,
     "증감·퍼센트 분석", "두 숫자의 증감액과 증감률을 계산합니다.",
     "100 125", "증감 +25 / 증감률 +25.0%"},
    {LocalEditingTool::normalizeDashes, "normalizeDashes", EditingToolCategory::symbol,
     "대시·하이픈 통일", "여러 종류의 대시를 일반 하이픈으로 통일합니다.",
     "은혜—사랑–소망", "은혜-사랑-소망"},
    {LocalEditingTool::normalizeEllipsis, "normalizeEllipsis", EditingToolCategory::symbol,
     "말줄임표 통일", "반복된 점을 말줄임표 하나로 정리합니다.",
     "잠시만......", "잠시만…"},
    {LocalEditingTool::removeRepeatedPunctuation, "removeRepeatedPunctuation", EditingToolCategory::symbol,
     "반복 문장부호 정리", "반복된 문장부호를 하나로 줄입니다.",
     "정말입니까???", "정말입니까?"},
    {LocalEditingTool::normalizeBrackets, "normalizeBrackets", EditingToolCategory::symbol,
     "전각 괄호를 반각으로", "전각 괄호를 일반 괄호로 바꿉니다.",
     "（안내）", "(안내)"},
    {LocalEditingTool::wrapParentheses, "wrapParentheses", EditingToolCategory::symbol,
     "괄호로 둘러싸기", "선택한 글을 지정한 괄호로 감쌉니다.",
     "참고", "(참고)"},
    {LocalEditingTool::wrapCornerQuotes, "wrapCornerQuotes", EditingToolCategory::symbol,
     "홑낫표로 둘러싸기", "선택한 글을 지정한 괄호로 감쌉니다.",
     "믿음", "「믿음」"},
    {LocalEditingTool::removeSymbols, "removeSymbols", EditingToolCategory::symbol,
     "특수기호 제거", "글자·숫자·기본 문장부호를 제외한 특수기호를 제거합니다.",
     "안내◆ 말씀★", "안내 말씀"},
    {LocalEditingTool::tabsToSpaces, "tabsToSpaces", EditingToolCategory::convert,
     "탭을 공백 4칸으로", "탭과 공백 네 칸을 서로 변환합니다.",
     "항목→탭→내용", "탭이 공백 네 칸으로 바뀝니다."},
    {LocalEditingTool::spacesToTabs, "spacesToTabs", EditingToolCategory::convert,
     "공백 4칸을 탭으로", "탭과 공백 네 칸을 서로 변환합니다.",
     "항목vvvv내용", "공백 네 칸이 탭으로 바뀝니다."},
    {LocalEditingTool::fullWidthToHalfWidth, "fullWidthToHalfWidth", EditingToolCategory::convert,
     "전각 영숫자를 반각으로", "영문자와 숫자의 전각·반각을 변환합니다.",
     "ＡＢＣ１２３", "ABC123"},
    {LocalEditingTool::halfWidthToFullWidth, "halfWidthToFullWidth", EditingToolCategory::convert,
     "반각 영숫자를 전각으로", "영문자와 숫자의 전각·반각을 변환합니다.",
     "ABC123", "ＡＢＣ１２３"},
    {LocalEditingTool::sortLines, "sortLines", EditingToolCategory::convert,
     "가나다·ABC 순 정렬", "선택한 줄을 오름차순 또는 내림차순으로 정렬합니다.",
     "다윗\n가인\n바울", "가인\n다윗\n바울"},
    {LocalEditingTool::sortLinesDescending, "sortLinesDescending", EditingToolCategory::convert,
     "역순 정렬", "선택한 줄을 오름차순 또는 내림차순으로 정렬합니다.",
     "가인\n다윗\n바울", "바울\n다윗\n가인"},
    {LocalEditingTool::removeDuplicateLines, "removeDuplicateLines", EditingToolCategory::convert,
     "중복 줄 제거", "같은 줄은 처음 한 줄만 남깁니다.",
     "기도\n말씀\n기도", "기도\n말씀"},
    {LocalEditingTool::reverseLines, "reverseLines", EditingToolCategory::convert,
     "줄 순서 뒤집기", "줄의 순서를 거꾸로 뒤집습니다.",
     "첫째\n둘째\n셋째", "셋째\n둘째\n첫째"},
    {LocalEditingTool::estimateSermonTime, "estimateSermonTime", EditingToolCategory::sermon,
     "예상 설교 시간", "글자 수를 기준으로 예상 낭독 시간을 계산합니다.",
     "설교 원고 전체", "공백 제외 글자 수와 예상 낭독 시간을 표시합니다."},
    {LocalEditingTool::normalizeBibleReferences, "normalizeBibleReferences", EditingToolCategory::sermon,
     "성경구절 표기 통일", "성경 이름과 장·절 표기를 일정한 형식으로 정리합니다.",
     "요한복음 3장 16절", "요한복음 3:16"},
    {LocalEditingTool::auditBibleReferences, "auditBibleReferences", EditingToolCategory::sermon,
     "인용 성경구절 찾기·검사", "본문에 들어 있는 성경 장·절 표기를 찾아 목록으로 보여 줍니다.",
     "요 3:16, 롬 8:28", "본문에서 찾은 성경구절 목록을 표시합니다."},
};
// Ties the table to the number of enum cases. A new tool needs its case and its row at the same
// position, and this number raised by one. Only the count is compared, so keeping the order is up
// to whoever edits the table.
static_assert(std::size(kToolRows) == 57);

// Direct index without a search or a range check: removeAllSpaces is the third case, value 2, and
// gives kToolRows[2]. The argument must be a real enumerator, because a number cast to the enum
// from outside 0 to 56 would read past the table.
const ToolRow& row(LocalEditingTool tool) { return kToolRows[size_t(tool)]; }

}  // namespace

// The list is copied out of the table on the first call and the same vector is returned from then
// on, so callers may hold the reference and iterate it without copying. Its order is the row
// order, which is the enum order as long as the table keeps its rule.
const std::vector<LocalEditingTool>& allLocalEditingTools() {
    // Initialisation of a local static runs once even when several threads make the first call
    // together. Being const afterwards, the vector can be read without a lock.
    static const std::vector<LocalEditingTool> all = [] {
        std::vector<LocalEditingTool> v;
        for (const ToolRow& r : kToolRows) v.push_back(r.tool);
        return v;
    }();
    return all;
}

// Latin-1 is enough because the raw names are ASCII. The other strings hold Korean in UTF-8 and go
// through fromUtf8, since Latin-1 would turn every byte of a Hangul syllable into a character of
// its own.
QString rawValue(LocalEditingTool tool) { return QString::fromLatin1(row(tool).raw); }
QString title(LocalEditingTool tool) { return QString::fromUtf8(row(tool).title); }
QString detailText(LocalEditingTool tool) { return QString::fromUtf8(row(tool).detail); }
EditingToolCategory category(LocalEditingTool tool) { return row(tool).category; }

// Builds the sample anew each time instead of keeping one per tool. Because the id differs between
// two calls for the same tool, a caller that needs a stable identity has to keep the object it
// got.
EditingToolExample example(LocalEditingTool tool) {
    // The marks for spaces and tabs are passed on as written in the table, so turning them into
    // something visible is left to whoever shows the sample.
    return {QUuid::createUuid(), QString::fromUtf8(row(tool).before), QString::fromUtf8(row(tool).after)};
}

// The reverse of rawValue. The comparison is exact and case-sensitive: "trimLines" gives the tool
// at index 1, while "trimlines" or a name with a space around it gives nullopt.
std::optional<LocalEditingTool> localEditingToolFromRawValue(const QString& raw) {
    // Built from the table on first use, so a new row can be looked up without another list to
    // maintain.
    static const QHash<QString, LocalEditingTool> byRaw = [] {
        QHash<QString, LocalEditingTool> h;
        // Inserting an existing key replaces its value, so if two rows shared a raw name the later
        // one would win and the earlier tool could not be found by name.
        for (const ToolRow& r : kToolRows) h.insert(QString::fromLatin1(r.raw), r.tool);
        return h;
    }();
    const auto it = byRaw.constFind(raw);
    // An unknown name is an ordinary result here and not an error. The caller decides what it
    // means, as the JSON reader below does by failing the node.
    if (it == byRaw.constEnd()) return std::nullopt;
    return *it;
}

// Writes the name and not the enum number, so stored data keeps its meaning when cases are
// inserted or reordered.
json::JsonValue toJson(LocalEditingTool tool) { return json::JsonValue::string(rawValue(tool)); }

// Accepts just what toJson writes. The text is read from the node first, then looked up by the
// same exact match as any other raw name.
LocalEditingTool localEditingToolFromJson(const json::JsonNode& node) {
    const QString raw = node.toString();
    if (const auto tool = localEditingToolFromRawValue(raw)) return *tool;
    // Must not return, since the function has no tool to give back after it. The offending name
    // goes into the message so that the bad entry can be found in the data.
    node.fail(QStringLiteral("unknown local editing tool \"%1\"").arg(raw));
}

// Keeps the order and the duplicates of the JSON list, and an empty list gives an empty vector.
std::vector<LocalEditingTool> localEditingToolsFromJson(const json::JsonNode& node) {
    std::vector<LocalEditingTool> out;
    // An unknown entry is not skipped: its failure leaves the loop, and the tools decoded before
    // it are dropped with the local vector.
    for (const json::JsonNode& element : node.elements()) out.push_back(localEditingToolFromJson(element));
    return out;
}

}  // namespace qm
