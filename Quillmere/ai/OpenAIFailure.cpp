/*
 * Turns each failure case of an OpenAI request into its Korean text, made once at construction and
 * kept as UTF-8 so that what() can hand out a pointer without allocating. That pointer is valid
 * only as long as the exception object.
 */
#include "ai/OpenAIFailure.h"

namespace qm {

// A status given with any case but invalidRequest is dropped to 0. m_what relies on being declared
// last, since errorDescription reads the other two members.
OpenAIFailure::OpenAIFailure(Case c, int status)
    : m_case(c), m_status(c == invalidRequest ? status : 0), m_what(errorDescription().toUtf8()) {}

QString OpenAIFailure::errorDescription() const {
    const char* text = "";
    switch (m_case) {
    case invalidRequest:
        // Returns directly because its text has a number in it: status 404 puts "HTTP 404" inside
        // the parentheses.
        return QStringLiteral("OpenAI 요청을 처리하지 못했습니다 (HTTP ") + QString::number(m_status) +
               QStringLiteral("). 입력과 모델 설정을 확인해 주세요.");
    case previewDisabled: text = "디자인 미리보기에서는 AI 서버에 연결하지 않습니다."; break;
    case missingKey: text = "설정에서 OpenAI API 키를 저장해 주세요."; break;
    case invalidModel: text = "AI 모델 이름을 확인해 주세요."; break;
    case authentication: text = "OpenAI API 키 인증에 실패했습니다. 설정에서 키를 확인해 주세요."; break;
    case permission:
        text = "이 API 키로 요청한 모델에 접근할 수 없습니다. 프로젝트와 모델 권한을 확인해 주세요.";
        break;
    case rateLimited: text = "OpenAI 요청이 일시적으로 제한되었습니다. 잠시 후 직접 다시 실행해 주세요."; break;
    case quotaExceeded: text = "OpenAI API 사용 한도에 도달했습니다. API 결제와 사용 한도를 확인해 주세요."; break;
    case server: text = "OpenAI 서버에서 오류가 발생했습니다. 잠시 후 직접 다시 실행해 주세요."; break;
    case timeout:
        text = "AI 응답 대기 시간이 초과되었습니다. 서버에서 처리되었을 수 있으므로 자동 재요청하지 않았습니다.";
        break;
    case offline: text = "인터넷 연결을 확인해 주세요. 요청을 자동으로 다시 보내지 않았습니다."; break;
    case network: text = "AI 서버와 연결이 끊겼습니다. 요청을 자동으로 다시 보내지 않았습니다."; break;
    case invalidHTTP: text = "AI 서버의 응답 형식을 확인하지 못했습니다."; break;
    case malformed: text = "AI 응답을 해석하지 못했습니다. 결과는 문서에 적용하지 않았습니다."; break;
    case empty: text = "AI가 빈 결과를 반환했습니다. 결과는 문서에 적용하지 않았습니다."; break;
    case incomplete: text = "AI 응답이 끝까지 완성되지 않았습니다. 원문을 줄여 다시 실행해 주세요."; break;
    case refusal: text = "AI가 요청을 처리할 수 없다고 응답했습니다. 원문과 요청 내용을 확인해 주세요."; break;
    case generationFailed: text = "AI 결과 생성이 완료되지 않았습니다. 결과는 문서에 적용하지 않았습니다."; break;
    }
    // The narrow literals are decoded as UTF-8 here; another decoding would garble the Korean.
    return QString::fromUtf8(text);
}

}  // namespace qm
