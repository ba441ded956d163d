// The AI tool catalogue row by row, and the built-in prompts byte by byte.
#include "EngineTestSupport.h"
#include "editing-engine/AIToolKind.h"

namespace qm::test {
namespace {

using K = AIToolKind;

// One expected row of the catalogue. Texts are plain UTF-8 literals that go through u() when
// compared, and an empty choices list means the tool offers no fixed options.
struct AIToolRow {
    K kind;
    const char* title;
    const char* icon;
    const char* detail;
    const char* optionTitle;
    std::vector<const char*> choices;
    const char* defaultOption;
    int toolTextBytes;  // UTF-8 bytes of the tool's own text, before the closing text
};

// Rows must stand in the order of allAIToolKinds(), because the first test pairs them by position.
// The last number has to be updated whenever a prompt's wording changes. It counts bytes, not
// characters: a Hangul syllable takes three and a space one. For changeTone, 22 syllables give 66,
// and the spaces, the full stop and the eight bytes of {option} add 17, which makes 83.
const AIToolRow kAITools[] = {
    {K::polish, "윤문", "wand.and.stars", "뜻은 유지하고 어색한 문장과 번역투를 자연스럽게 다듬습니다.", "다듬기 강도", {"가볍게", "균형 있게", "적극적으로"}, "균형 있게", 454},
    {K::proofread, "오타·맞춤법 수정", "checkmark.circle", "오탈자부터 문법까지 선택한 범위에 맞춰 교정합니다.", "교정 범위", {"오탈자만", "맞춤법·띄어쓰기", "문법까지", "명백한 오류"}, "문법까지", 679},
    {K::shorten, "글자 수 줄이기", "arrow.down.right", "중요한 사실은 남기고 원하는 분량으로 압축합니다.", "목표 분량", {"약간", "30%", "절반", "핵심만"}, "30%", 117},
    {K::expand, "내용 늘리기", "arrow.up.right", "원문에 없는 사실을 만들지 않고 설명을 보강합니다.", "확장 분량", {"약 1.2배", "약 1.5배", "약 2배"}, "약 1.5배", 130},
    {K::summarize, "핵심 요약", "text.alignleft", "핵심 주장, 근거와 결론을 선택한 형식으로 요약합니다.", "요약 형식", {"한 문장", "글머리표", "짧은 문단"}, "글머리표", 557},
    {K::changeTone, "문체 변경", "person.wave.2", "내용은 유지하면서 독자와 목적에 맞는 문체로 바꿉니다.", "변경할 문체", {"자연스럽게", "격식 있게", "학술적으로", "친근하게", "설득력 있게", "간결하게"}, "자연스럽게", 83},
    {K::removeRepetition, "중복 표현 제거", "repeat", "반복되는 단어와 중복 설명을 정리합니다.", "정리 강도", {"가볍게", "균형 있게", "적극적으로"}, "균형 있게", 134},
    {K::improveFlow, "문장 연결 개선", "link", "문장과 문단의 연결을 매끄럽고 논리적으로 만듭니다.", "개선 범위", {"문장 연결", "문단 흐름", "전체 흐름"}, "전체 흐름", 381},
    {K::simplify, "쉬운 표현으로", "textformat.size.smaller", "복잡한 문장과 전문용어를 대상 독자가 이해하기 쉽게 풉니다.", "대상 독자", {"어린 독자", "일반 독자", "비전문가"}, "일반 독자", 118},
    {K::professional, "전문적인 표현으로", "briefcase", "문서를 정확하고 신뢰감 있는 전문 문체로 바꿉니다.", "문서 용도", {"일반 업무", "공문·보고서", "학술 문서"}, "공문·보고서", 89},
    {K::titles, "제목 추천", "textformat", "내용을 대표하는 서로 다른 제목 후보를 만듭니다.", "제목 개수", {"3개", "5개", "10개"}, "5개", 137},
    {K::subtitles, "소제목 추천", "list.bullet", "글의 흐름에 맞는 소제목과 배치 위치를 제안합니다.", "소제목 개수", {"자동", "3개", "5개", "7개"}, "자동", 479},
    {K::translate, "번역", "character.book.closed", "의미, 수치와 고유명사를 보존해 지정 언어로 번역합니다.", "번역 언어", {"영어", "일본어", "중국어", "직접 입력"}, "영어", 142},
    {K::restructure, "논리·구조 개선", "arrow.triangle.branch", "정보를 보존하면서 논리 순서와 문단 구조를 다시 설계합니다.", "구성 방식", {"원문 형식 유지", "서론·본론·결론", "핵심 우선", "항목식"}, "핵심 우선", 102},
    {K::deliveryFeedback, "설교 전달력 피드백", "person.wave.2.fill", "설교의 전개와 전달력을 살펴보고 구체적인 개선 제안을 원문 아래에 덧붙입니다.", "중점 검토", {"전체 전개", "문단 연결", "중심 문장·순서"}, "전체 전개", 709},
    {K::discussionQuestions, "나눔 질문", "bubble.left.and.bubble.right", "대상에 맞는 나눔 질문 9개를 만들어 원문 아래에 덧붙입니다.", "나눔 대상", {"학생부", "초등부", "청년", "성인"}, "학생부", 748},
    {K::custom, "AI에게 직접 요청", "bubble.left.and.text.bubble.right", "선택한 글에 사용자가 입력한 요청을 그대로 수행합니다.", "직접 요청", {}, "", 112},
};

// The adjacent literals join into one string, and the space at the end of the first two keeps the
// sentences apart. Dropping one would change the 322 bytes checked below.
const char* const kClosingText =
    "원문의 사실, 수치, 고유명사와 핵심 의미를 보존하고 원문에 없는 사실이나 주장을 추가하지 마세요. "
    "사용자가 선택한 옵션을 정확히 반영하세요. "
    "요구한 작업 결과만 출력하고 요청하지 않은 작업 과정·부연 설명·인사말은 출력하지 마세요.";

TEST(AIToolCatalogue, EveryToolAsTabled) {
    // This has to be fatal, since the loop indexes allAIToolKinds() by table position and would
    // run past the end of a shorter list.
    ASSERT_EQ(allAIToolKinds().size(), std::size(kAITools));
    for (size_t i = 0; i < std::size(kAITools); ++i) {
        const AIToolRow& row = kAITools[i];
        SCOPED_TRACE(row.title);
        EXPECT_EQ(allAIToolKinds()[i], row.kind);
        EXPECT_EQ(rawValue(row.kind), u(row.title));
        // Together with the line before, this checks the round trip: the Korean title is the raw
        // value, and parsing it gives the same kind back.
        EXPECT_EQ(aiToolKindFromRawValue(u(row.title)), row.kind);
        EXPECT_EQ(icon(row.kind), u(row.icon));
        EXPECT_EQ(detailText(row.kind), u(row.detail));
        EXPECT_EQ(optionTitle(row.kind), u(row.optionTitle));
        QStringList choices;
        for (const char* c : row.choices) choices << u(c);
        EXPECT_EQ(optionChoices(row.kind), choices);
        EXPECT_EQ(defaultOption(row.kind), u(row.defaultOption));
        // A default must be one of the offered choices. The custom tool is left out because its
        // list is empty, so its empty default could not be found there.
        if (row.kind != K::custom) { EXPECT_TRUE(choices.contains(defaultOption(row.kind))); }
    }
}

TEST(AIToolCatalogue, EveryPromptIsTheToolTextThenTheClosingText) {
    const QByteArray closing(kClosingText);
    // Checked first because the sums below build on it. The custom prompt, for example, must come
    // to 112 + 322 = 434 bytes.
    ASSERT_EQ(closing.size(), 322);
    for (const AIToolRow& row : kAITools) {
        SCOPED_TRACE(row.title);
        const QByteArray prompt = defaultPrompt(row.kind).toUtf8();
        EXPECT_EQ(prompt.size(), row.toolTextBytes + closing.size());
        EXPECT_TRUE(prompt.endsWith(closing));
        // Index toolTextBytes - 1 is the last byte before the closing text, which is byte 82 for
        // changeTone. Without a space there, the two texts would run together.
        EXPECT_EQ(prompt[row.toolTextBytes - 1], ' ');  // the tool text ends with its one space
        EXPECT_EQ(prompt.count("{option}"), 1);
        // indexOf gives -1 when nothing is found, which would pass this comparison too, so the
        // count above is what proves that the placeholder exists.
        EXPECT_LT(prompt.indexOf("{option}"), row.toolTextBytes);  // in the tool's own text
    }
    // Two short ones whole.
    EXPECT_EQ(defaultPrompt(K::changeTone), u("원문의 내용과 논리 구조를 유지하고 문체를 {option} 바꾸세요. ") + u(kClosingText));
    EXPECT_EQ(defaultPrompt(K::custom),
              u("다음 요청을 선택한 원문에 적용하세요: {option}. 원문에 없는 사실을 만들지 마세요. ") + u(kClosingText));
}

TEST(AIToolCatalogue, OnlyTheExactKoreanTitleIsATool) {
    EXPECT_EQ(aiToolKindFromRawValue(u("번역")), K::translate);
    // Near misses that must not parse: the English identifier, an empty string, a trailing space,
    // a prefixed title and a title with one inner space missing. Parsing therefore neither trims
    // nor normalises its input.
    for (const char* raw : {"translate", "", "번역 ", "ai.번역", "AI에게직접 요청"})
        EXPECT_FALSE(aiToolKindFromRawValue(u(raw))) << raw;
    EXPECT_EQ(aiToolKindFromJson(json::JsonNode(json::parse("\"나눔 질문\""))), K::discussionQuestions);
    // An unknown name, a number and a null all throw when read from JSON, whereas the raw value
    // lookup above answers an unknown name with an empty result.
    for (const char* bad : {"\"translate\"", "3", "null"})
        EXPECT_THROW(aiToolKindFromJson(json::JsonNode(json::parse(bad))), json::JsonDecodeError) << bad;
    EXPECT_EQ(json::write(toJson(K::titles)), QByteArray("\"제목 추천\""));
}

}  // namespace
}  // namespace qm::test
