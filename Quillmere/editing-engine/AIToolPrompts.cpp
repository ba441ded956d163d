// The built-in prompt of every AI tool: its own text, then the closing text shared by all.
// Product text, reproduced whole; "{option}" marks where the chosen option goes.
#include "editing-engine/AIToolKind.h"

namespace qm {

namespace {

// Every tool text ends with one space, after which the closing text follows directly.
const char* toolText(AIToolKind kind) {
    // The option's label is meant to be read as part of the sentence, so the words around {option}
    // have to fit the choices in AIToolKind.cpp grammatically. Change the two together.
    switch (kind) {
    case AIToolKind::polish:
        return "원문의 의미와 화자, 확신의 정도, 말투를 유지하면서 문장을 {option} 윤문하세요. "
               "실제로 소리 내어 읽기 좋아지는 어순과 표현만 다듬으세요. "
               "한 호흡에 한 생각이 전달되게 하되 의도된 짧은 문장, 강조하는 반복, 수사 질문과 기도문을 억지로 합치거나 평탄하게 만들지 마세요. "
               "인용된 성경 본문과 장절은 보존하고 주변 해설만 다듬으세요. ";
    // The rules name the four choices of this tool by their labels, so relabelling a choice means
    // editing this text too.
    case AIToolKind::proofread:
        return "원문을 {option} 범위로 최소한만 교정하세요. "
               "오탈자만 선택했으면 오탈자만, 맞춤법·띄어쓰기면 해당 범위까지, 문법까지면 조사와 문장 호응까지 검사하세요. "
               "명백한 오류를 선택했으면 오타·조사·호응과 같은 문단에서 확실히 드러난 맥락 혼동을 고치되 띄어쓰기나 문장부호만 바꾸는 제안은 제외하세요. "
               "인용된 성경 본문·책명·장절은 그대로 두고 같은 문단의 해설은 검사하세요. "
               "확인되지 않은 역사·신학 사실을 기억에 의존해 고치지 마세요. "
               "불필요한 문체 변경은 하지 말고 문단 구조를 유지하세요. ";
    case AIToolKind::shorten:
        return "원문을 {option} 수준으로 줄이세요. "
               "결론, 핵심 주장, 근거, 수치와 주의점은 보존하세요. ";
    case AIToolKind::expand:
        return "원문의 방향을 유지하며 {option} 정도로 확장하세요. "
               "근거 없는 사실·수치·사례는 만들지 마세요. ";
    // The last sentence defines each of the three choices by its label.
    case AIToolKind::summarize:
        return "원문을 {option} 형식으로 요약하세요. "
               "설교의 처음·중간·마지막 흐름과 중심 주장, 성경 사건, 권면의 강도를 가능한 분량 안에서 살리세요. "
               "설교를 설명하는 해설자의 말 대신 설교자가 회중에게 말하는 목소리를 유지하세요. "
               "한 호흡에 한 생각이 전달되게 하고 막연한 신앙 일반론이나 새 예화를 보태지 마세요. "
               "한 문장은 중심 메시지 한 문장, 글머리표는 흐름에 따른 목록, 짧은 문단은 연결된 짧은 문단으로 쓰세요. ";
    // The choices are adverbs placed straight before the verb, so no particle follows {option}.
    case AIToolKind::changeTone:
        return "원문의 내용과 논리 구조를 유지하고 문체를 {option} 바꾸세요. ";
    case AIToolKind::removeRepetition:
        return "원문에서 반복되는 단어, 구절과 중복 설명을 {option} 정리하세요. "
               "중요한 강조와 근거는 보존하세요. ";
    // The particle 을 needs a label ending in a consonant, as 문장 연결, 문단 흐름 and 전체 흐름 all do.
    case AIToolKind::improveFlow:
        return "원문의 {option}을 중심으로 문장과 문단 사이의 논리 연결을 개선하세요. "
               "원문의 중심 메시지와 화자, 확신의 정도, 말투를 유지하고 낭독할 때 관계가 분명해지는 변경만 하세요. "
               "의도된 짧은 문장, 반복, 수사 질문과 기도문을 억지로 합치지 마세요. "
               "인용 성경 본문과 장절을 보존하세요. ";
    // Here the particle 가 needs a label ending in a vowel, which holds for all three kinds of
    // reader.
    case AIToolKind::simplify:
        return "{option}가 쉽게 이해할 수 있도록 원문을 바꾸세요. "
               "의미, 수치와 고유명사는 보존하세요. ";
    case AIToolKind::professional:
        return "원문을 {option}에 어울리는 정확하고 신뢰감 있는 문체로 바꾸세요. ";
    case AIToolKind::titles:
        return "원문의 핵심 주제를 정확히 반영하는 제목을 {option} 추천하세요. "
               "번호를 붙인 제목 목록만 출력하세요. ";
    // The choice 자동 is not a number, so the second sentence tells how many subtitles it stands
    // for: as many as the text has real turns.
    case AIToolKind::subtitles:
        return "원문의 실제 내용 전환을 살리는 소제목을 {option} 제안하세요. "
               "자동이면 실제 전환 수만큼, 숫자를 선택했으면 그 개수에 맞춰 주요 흐름을 묶으세요. "
               "원문의 핵심 어휘를 살리고 과장하거나 새 주제를 만들지 마세요. "
               "기존 제목, 성경 본문 표기, 기도문과 공지는 소제목 후보에서 제외하세요. "
               "각 소제목과 배치할 문단의 첫 문구를 원문 그대로 함께 표시하세요. ";
    case AIToolKind::translate:
        return "원문을 {option}로 정확하고 자연스럽게 번역하세요. "
               "의미, 수치, 날짜, 고유명사와 문단 구조를 보존하세요. ";
    case AIToolKind::restructure:
        return "원문의 핵심 정보와 사실을 보존하면서 글을 {option} 방식으로 재구성하세요. ";
    // The result is added under the original, so the text asks for the feedback alone and forbids
    // rewriting the whole sermon.
    case AIToolKind::deliveryFeedback:
        return "설교의 중심 메시지를 기준으로 {option}에 중점을 두고 전달력을 검토하세요. "
               "전체 전개, 문단 사이의 연결, 중심 문장과 순서의 차례로 살펴보세요. "
               "개선이 필요한 문단만 원문의 짧은 문구로 특정하고, 구체적인 문제·실행할 편집 행동·짧은 개선 예시를 함께 제시하세요. "
               "마지막에는 가장 먼저 손볼 점을 포함한 총평 하나를 쓰세요. "
               "신학이나 설교자의 인격을 평가하지 마세요. "
               "확인되지 않은 통계나 유명인 사건을 만들지 말고, 일상 장면이 필요하면 가정한 예시라고 명시하세요. "
               "원문 전체를 다시 쓰지 말고 피드백만 출력하세요. ";
    // The counts depend on each other: three categories of three questions make nine, numbered 1
    // to 9 without restarting. Change one and the others must follow. This result also goes under
    // the original, hence the ban on repeating it.
    case AIToolKind::discussionQuestions:
        return "이 설교로 {option}가 나눌 질문을 만드세요. "
               "가볍게 대화 열기, 생활 경험 돌아보기, 성경 본문과 삶에 적용하기의 3범주에 각각 3문항씩 모두 9문항을 쓰세요. "
               "범주 제목을 표시하고 질문은 1번부터 9번까지 이어서 번호를 매기세요. "
               "뒤로 갈수록 자연스럽게 깊어지게 하되 같은 답을 반복하게 만드는 질문은 제외하세요. "
               "초등부라면 학교·가족·친구의 구체적인 장면과 짧은 문장을 사용하고, 학생부라면 학교생활과 관계 속 선택에 연결하세요. "
               "강제 고백이나 민감한 개인사 공개를 요구하거나 정답을 유도하지 마세요. "
               "질문의 답이나 원문 전체는 출력하지 마세요. ";
    // There are no fixed choices here, so {option} stands after a colon, where a request of any
    // wording fits.
    case AIToolKind::custom:
        return "다음 요청을 선택한 원문에 적용하세요: {option}. "
               "원문에 없는 사실을 만들지 마세요. ";
    }
    // Reached only by a value outside the enum; defaultPrompt then consists of the closing text
    // alone.
    return "";
}

// Starts without a space because each tool text already ends with one.
const char* const kClosingText =
    "원문의 사실, 수치, 고유명사와 핵심 의미를 보존하고 원문에 없는 사실이나 주장을 추가하지 마세요. "
    "사용자가 선택한 옵션을 정확히 반영하세요. "
    "요구한 작업 결과만 출력하고 요청하지 않은 작업 과정·부연 설명·인사말은 출력하지 마세요.";

}  // namespace

QString defaultPrompt(AIToolKind kind) {
    // {option} is still in the returned text; filling it in is left to the caller.
    return QString::fromUtf8(toolText(kind)) + QString::fromUtf8(kClosingText);
}

}  // namespace qm
