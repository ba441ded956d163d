/*
 * Supplies the Korean sentence for each kind of error and stores it as UTF-8 at construction, so
 * what() can return a pointer that lasts as long as the error.
 */
#include "corwell/CorwellSermonError.h"

namespace qm {

// description() reads the kind and the detail, so m_what has to stay declared after both.
CorwellSermonError::CorwellSermonError(Kind kind, QString detail)
    : m_kind(kind), m_detail(std::move(detail)), m_what(description().toStdString()) {}

QString CorwellSermonError::description() const {
    switch (m_kind) {
    case Kind::invalidResource: return QStringLiteral("코웰 설교 자료를 확인하지 못했습니다. ") + m_detail;
    case Kind::missingResource: return QStringLiteral("내장된 코웰 설교 자료를 찾지 못했습니다. 앱을 다시 설치해 주세요.");
    case Kind::unreadableResource: return QStringLiteral("코웰 설교 자료를 읽지 못했습니다. 앱을 다시 설치해 주세요.");
    case Kind::unavailable: return QStringLiteral("코웰 설교 자료를 준비하고 있습니다. 잠시 후 다시 시도해 주세요.");
    case Kind::emptySearch: return QStringLiteral("검색할 내용을 입력해 주세요.");
    case Kind::missingSelection: return QStringLiteral("인용할 코웰 설교 본문을 먼저 선택해 주세요.");
    }
    return {};
}

}  // namespace qm
