/*
 * Gives each failure of a settings backup its Korean sentence. SettingsBackupFailure stores only a
 * code and derives its text from description(), while settingsBackupErrorDescription() picks the
 * sentence by the type of the exception it is handed.
 */
#include "settings/SettingsBackupFailure.h"

#include "foundation/FallbackText.h"
#include "foundation/FileErrorText.h"
#include "foundation/Files.h"
#include "foundation/Json.h"
#include "foundation/Plist.h"

#include <new>

namespace qm {

// what() carries the same sentence in UTF-8; description() is static, so it can run before the
// object exists.
SettingsBackupFailure::SettingsBackupFailure(Code code)
    : std::runtime_error(description(code).toStdString()), m_code(code) {}

QString SettingsBackupFailure::localizedDescription() const { return description(m_code); }

QString SettingsBackupFailure::description(Code code) {
    switch (code) {
    case Code::invalidArchive:
        return QStringLiteral("이 앱에서 읽을 수 있는 설정 백업이 아닙니다. 기존 설정은 유지됩니다.");
    case Code::tooLarge: return QStringLiteral("설정 백업이 4MB 한도를 넘습니다.");
    case Code::writeFailed:
        return QStringLiteral("설정 저장을 확인하지 못했습니다. 이전 설정의 보존본을 백업 폴더에서 확인해 주세요.");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

QString settingsBackupErrorDescription(const std::exception_ptr& error) {
    try {
        // Rethrowing recovers the concrete type for the handlers below; the pointer must not be
        // null.
        std::rethrow_exception(error);
    } catch (const SettingsBackupFailure& e) {
        return e.localizedDescription();
    } catch (const files::FileError& e) {
        // With an errno of 0 the reason is empty, and trimmed() drops the space left before it.
        const QString reason = e.errnoValue() ? files::koreanReason(e.errnoValue()) : QString();
        return QStringLiteral("설정 파일을 읽거나 쓰지 못했습니다. %1").arg(reason).trimmed();
    } catch (const plist::PlistError&) {
        return QStringLiteral("설정 파일을 속성 목록(plist)으로 읽거나 쓰지 못했습니다.");
    } catch (const json::JsonDecodeError& e) {
        if (e.path().isEmpty()) return QStringLiteral("설정 백업에 든 저장 항목을 이 앱에서 읽지 못했습니다.");
        return QStringLiteral("설정 백업에 든 저장 항목을 이 앱에서 읽지 못했습니다 (위치: %1).").arg(e.path());
    } catch (const std::bad_alloc&) {
        return outOfMemoryText();
    } catch (...) {
        return unknownErrorText();
    }
}

}  // namespace qm
