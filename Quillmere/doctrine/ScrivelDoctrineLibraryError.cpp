/*
 * Turns each kind of store failure into Korean text, and picks the text for a caught exception
 * according to its type. An error's own text is built once, at construction, and kept as UTF-8, so
 * what() can return a pointer that stays valid as long as the error object does.
 */
#include "doctrine/ScrivelDoctrineLibraryError.h"

#include "foundation/FileErrorText.h"
#include "foundation/Files.h"
#include "foundation/RecoverableJSONFile.h"

namespace qm {

// m_what comes from a member call that reads m_kind and m_label, so it has to stay declared after
// both.
ScrivelDoctrineLibraryError::ScrivelDoctrineLibraryError(Kind kind, QString label)
    : m_kind(kind), m_label(std::move(label)), m_what(localizedDescription().toStdString()) {}

QString ScrivelDoctrineLibraryError::localizedDescription() const {
    switch (m_kind) {
    case Kind::conflictingChange: return QStringLiteral("같은 보관함 항목이 다른 창에서도 변경되었습니다: ") + m_label;
    case Kind::loadRequired: return QStringLiteral("교리와 장정 보관함을 먼저 읽어 주세요.");
    case Kind::staleRevision: return QStringLiteral("오래된 보관함 수정본입니다. 최신 보관함을 다시 읽어 주세요.");
    case Kind::recoveryRequired:
        return QStringLiteral("보관함 자동 저장을 중단했습니다. 다시 읽거나 정상 백업을 확인해 명시적으로 복구해 주세요.");
    case Kind::invalidState: return QStringLiteral("보관함 항목이나 원문 위치가 올바르지 않습니다.");
    case Kind::unsupportedVersion: return QStringLiteral("이 버전에서 읽을 수 없는 보관함 형식입니다.");
    case Kind::busy: return QStringLiteral("이 보관함의 읽기 또는 저장이 진행 중입니다.");
    }
    return {};
}

QString ScrivelDoctrineLibraryError::describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ScrivelDoctrineLibraryError& e) {
        return e.localizedDescription();
    } catch (const RecoverableJSONFileError& e) {
        return e.localizedDescription();
    } catch (const files::FileError& e) {
        const QString text = QStringLiteral("교리와 장정 보관함 파일을 읽거나 저장하지 못했습니다.");
        // With an errno of zero there is no system reason to append, and the general sentence
        // stands alone.
        return e.errnoValue() ? text + QLatin1Char(' ') + files::koreanReason(e.errnoValue()) : text;
    } catch (...) {
        return QStringLiteral("교리와 장정 보관함을 처리하지 못했습니다.");
    }
}

}  // namespace qm
