// The vocabulary of an AI request: provider reading, the API model table, effort
// validation and labels, and the exact text of every failure.
#include "ai/AIConnectionFailure.h"
#include "ai/AIModelCatalog.h"
#include "ai/AIProvider.h"
#include "ai/OpenAIFailure.h"
#include "ai/OpenAIService.h"
#include <gtest/gtest.h>

namespace qm {
namespace {

// Two readers with different strictness: aiProviderReading turns any text it doesn't recognise
// into apiKey, while aiProviderFromRawValue returns nothing for it. Neither trims nor ignores
// case, so " chatGPT" and "ChatGPT" both fall back to the API key.
TEST(AIProvider, OnlyTheExactRawValueReadsAsTheChatGPTAccount) {
    const struct {
        const char* stored;
        AIProvider expected;
    } rows[] = {
        {"chatGPT", AIProvider::chatGPT},
        {"ChatGPT", AIProvider::apiKey},
        {"chatgpt", AIProvider::apiKey},
        {"", AIProvider::apiKey},
        {" chatGPT", AIProvider::apiKey},
        {"apiKey", AIProvider::apiKey},
        {"anything", AIProvider::apiKey},
    };
    for (const auto& row : rows)
        EXPECT_EQ(aiProviderReading(QString::fromUtf8(row.stored)), row.expected) << row.stored;
    // The same text that reads as apiKey above yields no value here, so a caller can tell an
    // unknown value from a stored apiKey.
    EXPECT_EQ(aiProviderFromRawValue(QStringLiteral("ChatGPT")), std::nullopt);
    EXPECT_EQ(aiProviderFromRawValue(QStringLiteral("chatGPT")), AIProvider::chatGPT);
    // Pins the order of the list as well as the raw values. Changing a raw value would make an
    // already stored choice read as apiKey.
    EXPECT_EQ(rawValue(allAIProviders[0]), QStringLiteral("apiKey"));
    EXPECT_EQ(rawValue(allAIProviders[1]), QStringLiteral("chatGPT"));
}

// Whole rows are compared in order, so adding, moving or editing a model means changing this table
// too. Each default effort appears in its own row's list, which validatedEffort relies on to
// return an effort the model accepts.
TEST(AIModelCatalog, ApiModelTableIsExactlyTheFiveRows) {
    const std::vector<AIModelCapability> expected{
        {"gpt-5.4-mini", "GPT-5.4 Mini", {"none", "low", "medium", "high", "xhigh"}, "none", false},
        {"gpt-5.6-luna", "GPT-5.6 Luna", {"none", "low", "medium", "high", "xhigh", "max"}, "medium", false},
        {"gpt-5.6-terra", "GPT-5.6 Terra", {"none", "low", "medium", "high", "xhigh", "max"}, "medium", false},
        {"gpt-5.6-sol", "GPT-5.6 Sol", {"none", "low", "medium", "high", "xhigh", "max"}, "medium", false},
        {"gpt-6-astra", "GPT-6 Astra", {"low", "medium", "high", "xhigh", "max"}, "medium", false},
    };
    EXPECT_EQ(AIModelCatalog::apiModels(), expected);
}

// The model is looked up first, then the effort. "max" on gpt-5.4-mini is not in its list and
// becomes that row's default, "none"; "none" on gpt-6-astra becomes "medium". An unknown model
// gives no value whatever the effort.
TEST(AIModelCatalog, ValidatedEffortKeepsAnAcceptedEffortElseTheDefaultAndNothingForAnUnknownModel) {
    // Shapes the API table doesn't have: a model without efforts or a default, and two rows
    // sharing one id.
    const std::vector<AIModelCapability> custom{
        {"bare", "bare", {}, "", false},
        {"twice", "first", {"low"}, "low", false},
        {"twice", "second", {"high"}, "high", false},
    };
    // An expected QString() is a present but empty effort, from a model that was found; nullopt
    // means that the model was not found. Callers must keep the two apart.
    const struct {
        const char* effort;
        const char* model;
        bool table;  // the API table, else the custom list
        std::optional<QString> expected;
    } rows[] = {
        {"max", "gpt-5.4-mini", true, QStringLiteral("none")},
        {"none", "gpt-6-astra", true, QStringLiteral("medium")},
        {"high", "gpt-5.4-mini", true, QStringLiteral("high")},
        {"high", "gpt-5.6-luna", true, QStringLiteral("high")},
        {"high", "gpt-6-astra", true, QStringLiteral("high")},
        {"minimal", "gpt-5.6-sol", true, QStringLiteral("medium")},
        {"High", "gpt-5.6-sol", true, QStringLiteral("medium")},  // exact comparison
        {"high", "GPT-5.6-SOL", true, std::nullopt},              // ids compare exactly
        {"high", " gpt-5.6-sol", true, std::nullopt},             // and untrimmed
        {"high", "gpt-9", true, std::nullopt},
        {"", "gpt-9", true, std::nullopt},
        {"high", "bare", false, QString()},               // empty list, empty default
        {"high", "twice", false, QStringLiteral("low")},  // first row with the id wins
    };
    for (const auto& row : rows) {
        const auto& list = row.table ? AIModelCatalog::apiModels() : custom;
        // For "twice" with "high", the search stops at the first row, which accepts just "low", so
        // the answer is its default even though the second row would accept "high".
        EXPECT_EQ(AIModelCatalog::validatedEffort(QString::fromUtf8(row.effort), QString::fromUtf8(row.model), list),
                  row.expected)
            << row.effort << " / " << row.model;
    }
}

// Known efforts get a Korean label and anything else comes back unchanged, including the empty
// string. An effort added to the model table without a label would therefore show its raw id.
TEST(AIModelCapability, EffortTitlesCompareExactly) {
    const struct {
        const char* effort;
        const char* title;
    } rows[] = {
        {"none", "추론 끄기"},
        {"minimal", "최소"},
        {"low", "빠르게"},
        {"medium", "균형 있게"},
        {"high", "자세히"},
        {"xhigh", "매우 자세히"},
        {"max", "최대"},
        {"High", "High"},
        {"", ""},
        {"ultra", "ultra"},
        {" low", " low"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AIModelCapability::effortTitle(QString::fromUtf8(row.effort)), QString::fromUtf8(row.title))
            << row.effort;
}

// These texts reach the user, so each is pinned in full. Both requestFailedWith rows share one
// sentence and differ in the number, which shows that the code is inserted with its sign.
TEST(AIConnectionFailure, EveryCaseHasItsExactText) {
    using F = AIConnectionFailure;
    const struct {
        F failure;
        const char* text;
    } rows[] = {
        {F::requestFailedWith(-32601), "ChatGPT 요청을 처리하지 못했습니다 (오류 -32601). 연결과 모델 설정을 확인해 주세요."},
        {F::requestFailedWith(7), "ChatGPT 요청을 처리하지 못했습니다 (오류 7). 연결과 모델 설정을 확인해 주세요."},
        {F::runtimeMissing, "공식 Codex 실행 파일을 찾지 못했습니다. Codex를 설치하거나 설정에서 실행 파일을 선택해 주세요."},
        {F::unsafeRuntimeDirectory, "ChatGPT 연결 전용 저장공간을 안전하게 열지 못했습니다."},
        {F::startupFailed, "ChatGPT 연결을 시작하지 못했습니다. 공식 Codex를 업데이트하거나 실행 파일을 다시 선택해 주세요."},
        {F::disconnected, "ChatGPT 연결이 종료되었습니다. 설정에서 연결을 다시 확인해 주세요."},
        {F::malformedResponse, "ChatGPT 응답을 해석하지 못했습니다. 결과는 문서에 적용하지 않았습니다."},
        {F::signedOut, "설정에서 ChatGPT 계정에 연결해 주세요."},
        {F::modelUnavailable, "선택한 ChatGPT 모델을 사용할 수 없습니다. 설정에서 모델 목록을 새로 확인해 주세요."},
        {F::effortUnavailable, "선택한 모델이 이 추론 강도를 지원하지 않습니다. 설정에서 다시 선택해 주세요."},
        {F::busy, "진행 중인 AI 작업이 끝난 뒤 다시 시도해 주세요."},
        {F::loginFailed, "ChatGPT 로그인을 완료하지 못했습니다. 다시 연결해 주세요."},
        {F::loginTimedOut, "ChatGPT 로그인 대기 시간이 지났습니다. 다시 연결해 주세요."},
        {F::unsafeLoginURL, "공식 로그인 주소를 확인하지 못해 브라우저를 열지 않았습니다."},
        {F::timeout, "ChatGPT 응답 대기 시간이 지났습니다. 자동으로 다시 요청하지 않았습니다."},
        {F::generationFailed, "ChatGPT 결과 생성이 완료되지 않았습니다. 결과는 문서에 적용하지 않았습니다."},
        {F::empty, "ChatGPT가 빈 결과를 반환했습니다. 결과는 문서에 적용하지 않았습니다."},
        {F::toolsNotAllowed, "글 편집 이외의 동작이 요청되어 작업을 중단했습니다. 문서는 변경하지 않았습니다."},
        {F::isolated, "디자인 미리보기에서는 AI 계정이나 서버에 연결하지 않습니다."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.failure.errorDescription(), QString::fromUtf8(row.text));
        // what() must give the same text as UTF-8 bytes, so code that catches a plain
        // std::exception sees the same message as code that asks for errorDescription().
        EXPECT_STREQ(row.failure.what(), row.text);
    }
    // Equality covers the code as well as the case: two failed requests with different codes are
    // different failures.
    EXPECT_EQ(F::requestFailedWith(1), F::requestFailedWith(1));
    EXPECT_NE(F::requestFailedWith(1), F::requestFailedWith(2));
    // Both sides are wrapped in F so that whole failures are compared, not the bare case
    // constants.
    EXPECT_NE(F(F::busy), F(F::timeout));
}

// The same contract as for the connection failures, but for the OpenAI service. An HTTP status
// appears in the text for invalidRequestWith alone; 302 is listed beside 404 to show that a
// redirect status reads the same way.
TEST(OpenAIFailure, EveryCaseHasItsExactText) {
    using F = OpenAIService::Failure;
    const struct {
        F failure;
        const char* text;
    } rows[] = {
        {F::invalidRequestWith(404), "OpenAI 요청을 처리하지 못했습니다 (HTTP 404). 입력과 모델 설정을 확인해 주세요."},
        {F::invalidRequestWith(302), "OpenAI 요청을 처리하지 못했습니다 (HTTP 302). 입력과 모델 설정을 확인해 주세요."},
        {F::previewDisabled, "디자인 미리보기에서는 AI 서버에 연결하지 않습니다."},
        {F::missingKey, "설정에서 OpenAI API 키를 저장해 주세요."},
        {F::invalidModel, "AI 모델 이름을 확인해 주세요."},
        {F::authentication, "OpenAI API 키 인증에 실패했습니다. 설정에서 키를 확인해 주세요."},
        {F::permission, "이 API 키로 요청한 모델에 접근할 수 없습니다. 프로젝트와 모델 권한을 확인해 주세요."},
        {F::rateLimited, "OpenAI 요청이 일시적으로 제한되었습니다. 잠시 후 직접 다시 실행해 주세요."},
        {F::quotaExceeded, "OpenAI API 사용 한도에 도달했습니다. API 결제와 사용 한도를 확인해 주세요."},
        {F::server, "OpenAI 서버에서 오류가 발생했습니다. 잠시 후 직접 다시 실행해 주세요."},
        {F::timeout, "AI 응답 대기 시간이 초과되었습니다. 서버에서 처리되었을 수 있으므로 자동 재요청하지 않았습니다."},
        {F::offline, "인터넷 연결을 확인해 주세요. 요청을 자동으로 다시 보내지 않았습니다."},
        {F::network, "AI 서버와 연결이 끊겼습니다. 요청을 자동으로 다시 보내지 않았습니다."},
        {F::invalidHTTP, "AI 서버의 응답 형식을 확인하지 못했습니다."},
        {F::malformed, "AI 응답을 해석하지 못했습니다. 결과는 문서에 적용하지 않았습니다."},
        {F::empty, "AI가 빈 결과를 반환했습니다. 결과는 문서에 적용하지 않았습니다."},
        {F::incomplete, "AI 응답이 끝까지 완성되지 않았습니다. 원문을 줄여 다시 실행해 주세요."},
        {F::refusal, "AI가 요청을 처리할 수 없다고 응답했습니다. 원문과 요청 내용을 확인해 주세요."},
        {F::generationFailed, "AI 결과 생성이 완료되지 않았습니다. 결과는 문서에 적용하지 않았습니다."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.failure.errorDescription(), QString::fromUtf8(row.text));
        // A byte comparison, so the source file and what() must both be UTF-8.
        EXPECT_STREQ(row.failure.what(), row.text);
    }
    // The status takes part in equality, so a test that expects 404 cannot pass on a 400.
    EXPECT_EQ(F::invalidRequestWith(404), F::invalidRequestWith(404));
    EXPECT_NE(F::invalidRequestWith(404), F::invalidRequestWith(400));
}

// Cleaning works from the outside in: white space, then a fence at the very start, then a label.
// The first row needs all of it: the fence goes, "결과: 안녕" is left, and the label goes next. With
// the label outside the fence, the label is removed but the fence stays, as there is no second
// pass.
TEST(OpenAIService, CleanOutputStripsAnEnclosingFenceAndALeadingLabelOnly) {
    // The fence rules are uneven: an opening fence is removed even without a closing one, while a
    // closing fence alone is kept as text. Labels may have a space before the colon and may use
    // the full-width colon. A lone fence cleans to an empty string.
    const struct {
        const char* input;
        const char* expected;
    } rows[] = {
        {"```markdown\n결과: 안녕\n```", "안녕"},
        {"답변：  좋습니다", "좋습니다"},
        {"수정 결과 : 본문", "본문"},
        {"  \n결과:본문\n\n", "본문"},
        {"앞말\n```text\n코드\n```", "앞말\n```text\n코드\n```"},  // a fence later on stays
        {"안녕\n```", "안녕\n```"},                                // a closing fence without an opening one
        {"```\n첫줄\n둘째줄", "첫줄\n둘째줄"},                     // an opening fence without a closing one
        {"```py-3_x  \n  x = 1  \n  ```  ", "x = 1"},
        {"```", ""},
        {"본문 결과: 끝", "본문 결과: 끝"},           // a label not at the start stays
        {"결과 없음", "결과 없음"},                   // a label needs its colon
        {"결과:\n```\n안녕\n```", "```\n안녕\n```"},  // the fence is looked for before the label
        {"\u3000결과: 안녕\u3000", "안녕"},           // ideographic space is white space
    };
    for (const auto& row : rows)
        EXPECT_EQ(OpenAIService::cleanOutput(QString::fromUtf8(row.input)), QString::fromUtf8(row.expected))
            << row.input;
}

}  // namespace
}  // namespace qm
