/*
 * Looks up the fixed Korean sentence for an insertion error; the exception class also stores it as
 * UTF-8 for what().
 */
#include "host-automation/ScrivelInsertionError.h"

namespace qm {

QString localizedDescription(ScrivelInsertionError error) {
    switch (error) {
    case ScrivelInsertionError::unavailableContext:
        return QStringLiteral("문서 전문·선택 위치·편집 가능 상태를 확인하지 못했습니다. 인용 복사를 사용해 주세요.");
    case ScrivelInsertionError::expiredToken:
        return QStringLiteral("이미 사용했거나 취소된 문서 미리보기입니다. 새 미리보기를 준비해 주세요.");
    case ScrivelInsertionError::clipboardFailed:
        return QStringLiteral("붙여넣을 내용을 준비하지 못해 문서 입력을 중단했습니다.");
    case ScrivelInsertionError::unresolvedFormatting:
        return QStringLiteral("검토한 인용 서식을 그대로 적용할 수 없어 문서 입력을 중단했습니다.");
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // about a missing case.
    return {};
}

}  // namespace qm
