/*
 * Turns failures into sentences for the user, either straight from the enum case or by rethrowing
 * a caught exception and matching its type.
 */
#include "doctrine/DoctrineCitationError.h"

#include "doctrine-core/CitationHostFailure.h"
#include "host-automation/ScrivelInsertionTransaction.h"

namespace qm {

QString localizedDescription(DoctrineCitationError error) {
    switch (error) {
    case DoctrineCitationError::invalidPayload: return QStringLiteral("인용 본문과 판본·위치·공식 출처를 확인하지 못했습니다.");
    case DoctrineCitationError::unavailableContext:
        return QStringLiteral("문서나 선택 위치를 확인할 수 없거나 편집할 수 없습니다. 문서 상태를 새로 확인해 주세요.");
    case DoctrineCitationError::operationInProgress: return QStringLiteral("인용 작업이 진행 중입니다.");
    case DoctrineCitationError::stalePreview:
        return QStringLiteral(
            "이미 적용을 시도했거나 미리보기가 바뀌었습니다. 문서 결과를 확인한 뒤 새 미리보기를 준비해 주세요.");
    }
    // Reached only with a value outside the enum. Without a default case, a compiler can warn
    // about an enumerator left out above.
    return {};
}

QString doctrineCitationErrorMessage(std::exception_ptr error) {
    try {
        // The pointer must not be null; rethrowing a null exception_ptr is undefined.
        std::rethrow_exception(error);
    } catch (const DoctrineCitationFailure& failure) {
        return failure.message();
    } catch (const doctrine::CitationHostFailure& failure) {
        return failure.message;
    } catch (...) {
        // Inside this handler current_exception is the error just rethrown, so the host
        // automation's wording receives it unchanged.
        return insertionFailureMessage(std::current_exception());
    }
}

}  // namespace qm
