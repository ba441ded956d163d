/*
 * Turns a failure case into the Korean text shown to the user. Where a text names the host,
 * hostName() is asked at the moment of the call, so an AutomationFailure built earlier keeps the
 * name that was current then. The last two functions give other wordings for rangeUnavailable and
 * lineSpacingUnavailable, which fit the AutomationFailure constructor that takes its own message.
 */
#include "host-automation/AutomationError.h"

#include "host-automation/HostName.h"

namespace qm {

QString localizedDescription(AutomationError error) {
    switch (error) {
    case AutomationError::noScrivel:
        // One arg() call replaces every %1, so a single argument fills both places.
        return QStringLiteral("실행 중인 %1 앱을 찾지 못했습니다. %1 문서를 연 뒤 다시 시도해 주세요.").arg(hostName());
    case AutomationError::activationFailed:
        // %1 gets the name with its topic particle and %2 the bare name. Passing both to one arg()
        // fills them in a single pass, so a marker inside a name is not expanded again.
        return QStringLiteral("%1 실행 중이지만 문서 창을 앞으로 가져오지 못했습니다. %2 문서를 선택하고, 열린 알림창이 있다면 닫은 뒤 다시 실행해 주세요.").arg(hostName(korean::Particle::topic), hostName());
    case AutomationError::noSelection:
        return QStringLiteral("선택된 텍스트가 없습니다. %1에서 내용을 선택해 주세요.").arg(hostName());
    case AutomationError::accessibility:
        return QStringLiteral("시스템 설정 → 접근성에서 보조 기술 사용을 켠 뒤 퀼미어를 다시 실행해 주세요.");
    case AutomationError::copyFailed:
        return QStringLiteral("%1에서 선택 내용을 안전하게 복사하지 못했습니다. 선택 영역을 확인하고 다시 시도해 주세요.").arg(hostName());
    case AutomationError::imageFailed:
        return QStringLiteral("찬송가 악보 사진을 클립보드에 준비하지 못했습니다.");
    case AutomationError::rangeUnavailable:
        return QStringLiteral("현재 %1 문서에서 선택 위치를 확인할 수 없어 자동 적용을 중단했습니다. 템플릿·성경·인용 화면의 복사 기능을 사용해 %1에 직접 붙여넣어 주세요.").arg(hostName());
    case AutomationError::rangeNotFound:
        return QStringLiteral("원문 위치가 유효하지 않거나 같은 내용이 여러 곳에 있어 안전하게 적용할 수 없습니다.");
    case AutomationError::lineSpacingUnavailable:
        return QStringLiteral("%1 도구 막대에서 현재 줄간격을 확인하지 못했습니다. 줄간격 입력란이 보이도록 한 뒤 다시 시도하거나, 설정에서 ‘직접 설정’을 선택해 주세요.").arg(hostName());
    case AutomationError::insertionPositionChanged:
        return QStringLiteral("%1 문서나 입력 위치가 바뀌어 붙여넣기를 중단했습니다. 원하는 위치를 확인한 뒤 다시 실행해 주세요.").arg(hostName());
    case AutomationError::documentChanged:
        return QStringLiteral("선택을 가져온 뒤 문서나 선택 위치가 변경되었습니다. 원문을 다시 가져와 제안을 만들어 주세요.");
    case AutomationError::replacementUnconfirmed:
        return QStringLiteral("붙여넣기 결과를 확인하지 못했습니다. 중복 적용하지 말고 %1 문서를 확인한 뒤 원문을 다시 가져와 주세요.").arg(hostName());
    case AutomationError::operationInProgress:
        return QStringLiteral("다른 %1 작업이 진행 중입니다. 작업이 끝나면 다시 실행해 주세요.").arg(hostName());
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return {};
}

QString readOnlyDocumentMessage() {
    return QStringLiteral("현재 %1 문서가 읽기 전용으로 열려 있어 입력하지 않았습니다. 편집할 수 있게 연 뒤 다시 실행해 주세요.").arg(hostName());
}

QString lineSpacingUnavailableInTextMessage() {
    // The "%" in "(%)" has no digit after it, so arg() leaves it as it is.
    return QStringLiteral("%1 문서에서 현재 줄간격을 확인하지 못했습니다. 문단 줄간격을 비율(%)로 지정한 뒤 다시 시도하거나, 설정에서 ‘직접 설정’을 선택해 주세요.").arg(hostName());
}

}  // namespace qm
