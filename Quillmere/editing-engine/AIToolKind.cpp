/*
 * Answers lookups about the AI tools from one table, by enum position or by exact title.
 */
#include "editing-engine/AIToolKind.h"

namespace qm {

namespace {
struct Row {
    AIToolKind kind;
    const char* title;
    const char* choices;   // '|'-separated
    const char* defaultOption;
};
// Rows must stand in enum order because row() uses the enum value as the index: translate is value
// 12 and so the thirteenth row. Where there are choices, the default repeats one of them letter
// for letter.
const Row kRows[] = {
    {AIToolKind::polish, "윤문", "가볍게|균형 있게|적극적으로", "균형 있게"},
    {AIToolKind::proofread, "오타·맞춤법 수정", "오탈자만|맞춤법·띄어쓰기|문법까지|명백한 오류", "문법까지"},
    {AIToolKind::shorten, "글자 수 줄이기", "약간|30%|절반|핵심만", "30%"},
    {AIToolKind::expand, "내용 늘리기", "약 1.2배|약 1.5배|약 2배", "약 1.5배"},
    {AIToolKind::summarize, "핵심 요약", "한 문장|글머리표|짧은 문단", "글머리표"},
    {AIToolKind::changeTone, "문체 변경", "자연스럽게|격식 있게|학술적으로|친근하게|설득력 있게|간결하게", "자연스럽게"},
    {AIToolKind::removeRepetition, "중복 표현 제거", "가볍게|균형 있게|적극적으로", "균형 있게"},
    {AIToolKind::improveFlow, "문장 연결 개선", "문장 연결|문단 흐름|전체 흐름", "전체 흐름"},
    {AIToolKind::simplify, "쉬운 표현으로", "어린 독자|일반 독자|비전문가", "일반 독자"},
    {AIToolKind::professional, "전문적인 표현으로", "일반 업무|공문·보고서|학술 문서", "공문·보고서"},
    {AIToolKind::titles, "제목 추천", "3개|5개|10개", "5개"},
    {AIToolKind::subtitles, "소제목 추천", "자동|3개|5개|7개", "자동"},
    {AIToolKind::translate, "번역", "영어|일본어|중국어|직접 입력", "영어"},
    {AIToolKind::restructure, "논리·구조 개선", "원문 형식 유지|서론·본론·결론|핵심 우선|항목식", "핵심 우선"},
    {AIToolKind::deliveryFeedback, "설교 전달력 피드백", "전체 전개|문단 연결|중심 문장·순서", "전체 전개"},
    {AIToolKind::discussionQuestions, "나눔 질문", "학생부|초등부|청년|성인", "학생부"},
    {AIToolKind::custom, "AI에게 직접 요청", "", ""},
};
const Row& row(AIToolKind kind) { return kRows[static_cast<int>(kind)]; }
}  // namespace

const std::vector<AIToolKind>& allAIToolKinds() {
    // Filled once on first use; the returned reference stays valid while the program runs.
    static const std::vector<AIToolKind> all = [] {
        std::vector<AIToolKind> v;
        for (const auto& r : kRows) v.push_back(r.kind);
        return v;
    }();
    return all;
}

QString rawValue(AIToolKind kind) { return QString::fromUtf8(row(kind).title); }

std::optional<AIToolKind> aiToolKindFromRawValue(const QString& raw) {
    // Searches by title, so this direction does not depend on the row order.
    for (const auto& r : kRows)
        if (raw == QString::fromUtf8(r.title)) return r.kind;
    return std::nullopt;
}

QStringList optionChoices(AIToolKind kind) {
    const QString text = QString::fromUtf8(row(kind).choices);
    // Splitting an empty string would give a list with one empty entry, so custom would offer a
    // blank choice.
    return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('|'));
}

QString defaultOption(AIToolKind kind) { return QString::fromUtf8(row(kind).defaultOption); }

}  // namespace qm
