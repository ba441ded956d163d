#include "templates/SessionDiagnosticLog.h"

namespace qm {

void SessionDiagnosticLog::record(Event event) {
    QDateTime at = m_now();
    if (!m_entries.empty() && m_entries.back().timestamp > at) at = m_entries.back().timestamp;
    m_entries.push_back({at, event});
    while (int64_t(m_entries.size()) > std::max<int64_t>(m_limit, 0)) m_entries.erase(m_entries.begin());
}

QString SessionDiagnosticLog::label(Event event) {
    static const char* const labels[] = {
        "세션 시작", "템플릿 저장 성공", "템플릿 저장 실패", "외부 템플릿 변경 감지",
        "외부 템플릿 다시 읽기 성공", "외부 템플릿 다시 읽기 실패", "템플릿 복구 필요",
        "템플릿 복구 성공", "템플릿 복구 실패", "템플릿 불러오기 미리보기",
        "템플릿 불러오기 확정", "템플릿 불러오기 취소", "템플릿 불러오기 거부",
    };
    return QString::fromUtf8(labels[static_cast<int>(event)]);
}

}  // namespace qm
