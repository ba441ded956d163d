/*
 * Builds the Korean text for key-store failures from a fixed opening, a reason and a next step.
 * The last two are picked separately from the status number, and the finished text is kept as
 * UTF-8 for what().
 */
#include "ai/KeychainError.h"

#include "ai/KeychainClient.h"
#include "foundation/FallbackText.h"

namespace qm {

// The status is kept only for the three store failures and is otherwise 0, so equality ignores a
// stray number. m_what must stay declared after m_case and m_status, because errorDescription
// reads both while it is being initialised.
KeychainError::KeychainError(Case c, int32_t status)
    : m_case(c), m_status(c == readFailed || c == saveFailed || c == deleteFailed ? status : 0),
      m_what(errorDescription().toUtf8()) {}

namespace {

// What happened in the desktop's keyring, on Linux's terms, for a failed call.
QString keyringReason(int32_t status) {
    switch (status) {
    case KeychainStatus::promptDismissed: return QStringLiteral("키링 잠금 해제 창이 취소되었습니다.");
    case KeychainStatus::locked: return QStringLiteral("키링이 잠겨 있습니다.");
    case KeychainStatus::noService:
        return QStringLiteral("비밀 저장소 서비스(GNOME 키링 같은 키링 프로그램)가 실행되고 있지 않습니다.");
    case KeychainStatus::timedOut: return QStringLiteral("키링이 제때 응답하지 않았습니다.");
    case KeychainStatus::unimplemented: return QStringLiteral("이 키 저장소는 키가 있는지 확인할 수 없습니다.");
    default: return QStringLiteral("키링이 요청을 거부했습니다.");
    }
}

// What to do next; `again` names the action to repeat ("저장", "삭제", or reading).
QString keyringNextStep(int32_t status, const QString& again) {
    // The word passed as `again` already carries its object particle, and each phrase after it
    // starts with a space. A status of -4 has its own reason above but takes the general advice
    // here.
    switch (status) {
    case KeychainStatus::promptDismissed:
        return again + QStringLiteral(" 다시 시도하고 잠금 해제 창에 로그인 암호를 입력해 주세요.");
    case KeychainStatus::locked:
        return QStringLiteral("‘암호 및 키’ 앱에서 로그인 키링의 잠금을 풀거나 다시 로그인한 뒤 ") + again +
               QStringLiteral(" 다시 시도해 주세요.");
    case KeychainStatus::noService:
        return QStringLiteral("gnome-keyring 같은 키링 프로그램을 설치하거나 데스크톱에 다시 로그인한 뒤 ") + again +
               QStringLiteral(" 다시 시도해 주세요.");
    case KeychainStatus::timedOut: return QStringLiteral("잠시 후 ") + again + QStringLiteral(" 다시 시도해 주세요.");
    default:
        return QStringLiteral("키링의 잠금과 접근 권한을 확인한 뒤 ") + again + QStringLiteral(" 다시 시도해 주세요.");
    }
}

}  // namespace

QString KeychainError::errorDescription() const {
    switch (m_case) {
    case readFailed:
        // The desktop's secret store is the keyring ("키링") on Linux.
        return QStringLiteral("키링에서 API 키를 읽지 못했습니다. ") + keyringReason(m_status) + u' ' +
               keyringNextStep(m_status, QStringLiteral("읽기를"));
    case saveFailed:
        // For example, saveFailed with -36 gives the save opening, the no-answer reason, the note
        // that the existing key is kept, and then advice to retry saving shortly.
        return QStringLiteral("API 키를 저장하지 못했습니다. ") + keyringReason(m_status) +
               QStringLiteral(" 기존 키는 유지됩니다. ") + keyringNextStep(m_status, QStringLiteral("저장을"));
    case deleteFailed:
        return QStringLiteral("API 키를 삭제하지 못했습니다. ") + keyringReason(m_status) +
               QStringLiteral(" 기존 키는 유지됩니다. ") + keyringNextStep(m_status, QStringLiteral("삭제를"));
    case previewDisabled: return QStringLiteral("디자인 미리보기에서는 API 키를 읽거나 변경하지 않습니다.");
    case invalidData:
        return QStringLiteral("저장된 API 키의 형식을 읽지 못했습니다. 설정에서 키를 다시 저장해 주세요.");
    }
    return {};
}

// The pointer must hold an exception, since rethrowing a null one is undefined. Anything not
// derived from std::exception gets the general text.
QString keychainErrorDescription(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const KeychainError& e) {
        return e.errorDescription();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return unknownErrorText();
    }
}

}  // namespace qm
