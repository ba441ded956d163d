/*
 * Builds the Korean message for each kind of connection failure and keeps a UTF-8 copy of it from
 * construction on. Only requestFailed carries a number into its text; the other cases map to fixed
 * sentences.
 */
#include "ai/AIConnectionFailure.h"

namespace qm {

// A code passed with any case but requestFailed is stored as 0. errorDescription runs while the
// object is still being initialised and reads m_case and m_code, so the class must declare both
// before m_what.
AIConnectionFailure::AIConnectionFailure(Case c, int code)
    : m_case(c), m_code(c == requestFailed ? code : 0), m_what(errorDescription().toUtf8()) {}

QString AIConnectionFailure::errorDescription() const {
    // Stays empty for a value that matches no case, giving an empty message.
    const char* text = "";
    switch (m_case) {
    case requestFailed:
        // Returns directly because the number has to be joined in; the fixed texts share the UTF-8
        // conversion at the end.
        return QStringLiteral("ChatGPT 요청을 처리하지 못했습니다 (오류 ") + QString::number(m_code) +
               QStringLiteral("). 연결과 모델 설정을 확인해 주세요.");
    case runtimeMissing:
        text = "공식 Codex 실행 파일을 찾지 못했습니다. Codex를 설치하거나 설정에서 실행 파일을 선택해 주세요.";
        break;
    case unsafeRuntimeDirectory: text = "ChatGPT 연결 전용 저장공간을 안전하게 열지 못했습니다."; break;
    case startupFailed:
        text = "ChatGPT 연결을 시작하지 못했습니다. 공식 Codex를 업데이트하거나 실행 파일을 다시 선택해 주세요.";
        break;
    case disconnected: text = "ChatGPT 연결이 종료되었습니다. 설정에서 연결을 다시 확인해 주세요."; break;
    case malformedResponse: text = "ChatGPT 응답을 해석하지 못했습니다. 결과는 문서에 적용하지 않았습니다."; break;
    case signedOut: text = "설정에서 ChatGPT 계정에 연결해 주세요."; break;
    case modelUnavailable:
        text = "선택한 ChatGPT 모델을 사용할 수 없습니다. 설정에서 모델 목록을 새로 확인해 주세요.";
        break;
    case effortUnavailable: text = "선택한 모델이 이 추론 강도를 지원하지 않습니다. 설정에서 다시 선택해 주세요."; break;
    case busy: text = "진행 중인 AI 작업이 끝난 뒤 다시 시도해 주세요."; break;
    case loginFailed: text = "ChatGPT 로그인을 완료하지 못했습니다. 다시 연결해 주세요."; break;
    case loginTimedOut: text = "ChatGPT 로그인 대기 시간이 지났습니다. 다시 연결해 주세요."; break;
    case unsafeLoginURL: text = "공식 로그인 주소를 확인하지 못해 브라우저를 열지 않았습니다."; break;
    case timeout: text = "ChatGPT 응답 대기 시간이 지났습니다. 자동으로 다시 요청하지 않았습니다."; break;
    case generationFailed: text = "ChatGPT 결과 생성이 완료되지 않았습니다. 결과는 문서에 적용하지 않았습니다."; break;
    case empty: text = "ChatGPT가 빈 결과를 반환했습니다. 결과는 문서에 적용하지 않았습니다."; break;
    case toolsNotAllowed:
        text = "글 편집 이외의 동작이 요청되어 작업을 중단했습니다. 문서는 변경하지 않았습니다.";
        break;
    case isolated: text = "디자인 미리보기에서는 AI 계정이나 서버에 연결하지 않습니다."; break;
    }
    return QString::fromUtf8(text);
}

}  // namespace qm
