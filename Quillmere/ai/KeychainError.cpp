#include "ai/KeychainError.h"

#include "foundation/FallbackText.h"

namespace qm {

KeychainError::KeychainError(Case c, int32_t status)
    : m_case(c), m_status(c == readFailed || c == saveFailed || c == deleteFailed ? status : 0),
      m_what(errorDescription().toUtf8()) {}

QString KeychainError::errorDescription() const {
    const QString status = QString::number(m_status);
    switch (m_case) {
    case readFailed:
        // The desktop's secret store is the keyring ("키링") on Linux.
        return QStringLiteral("키링에서 API 키를 읽지 못했습니다 (") + status +
               QStringLiteral("). 키링 잠금과 접근 권한을 확인해 주세요.");
    case saveFailed:
        return QStringLiteral("API 키를 저장하지 못했습니다 (") + status + QStringLiteral("). 기존 키는 유지됩니다.");
    case deleteFailed:
        return QStringLiteral("API 키를 삭제하지 못했습니다 (") + status + QStringLiteral("). 기존 키는 유지됩니다.");
    case previewDisabled: return QStringLiteral("디자인 미리보기에서는 API 키를 읽거나 변경하지 않습니다.");
    case invalidData:
        return QStringLiteral("저장된 API 키의 형식을 읽지 못했습니다. 설정에서 키를 다시 저장해 주세요.");
    }
    return {};
}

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
