/*
 * Puts the import counts into one Korean sentence, zeros included.
 */
#include "templates/TemplateImportPreview.h"

namespace qm {

// In a finished plan the three counts in brackets add up to the name conflicts. One import has one
// policy, so at most one of the three is above zero.
QString TemplateImportPreview::summary() const {
    const auto n = [](int64_t v) { return QString::number(v); };
    return QStringLiteral("불러오기 미리보기: 폴더 ") + n(incomingFolderCount) + QStringLiteral("개, 템플릿 ") +
           n(incomingTemplateCount) + QStringLiteral("개, 이름 충돌 ") + n(conflictingFolderCount) + QStringLiteral("개") +
           QStringLiteral(" (이름 변경 ") + n(renamedFolderCount) + QStringLiteral(", 교체 ") + n(replacedFolderCount) +
           QStringLiteral(", 건너뜀 ") + n(skippedFolderCount) + QStringLiteral("), ") + QStringLiteral("ID 충돌 ") +
           n(identifierCollisionCount) + QStringLiteral("개와 ID 재발급 ") + n(reassignedIdentifierCount) +
           QStringLiteral("개.");
}

}  // namespace qm
