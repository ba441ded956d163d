/*
 * Gives each refusal kind its Korean sentence, fixed when the exception is built.
 */
#include "templates/TemplateImportError.h"

namespace qm {

namespace {

QString importErrorText(TemplateImportError::Kind kind) {
    using K = TemplateImportError::Kind;
    switch (kind) {
    case K::ambiguousFolderIdentity:
        return QStringLiteral("가져온 폴더의 ID와 이름이 서로 다른 기존 폴더를 가리킵니다. 원본을 확인해 주세요.");
    case K::ambiguousTemplateIdentity:
        return QStringLiteral("가져온 템플릿의 ID와 이름이 서로 다른 기존 템플릿을 가리킵니다. 원본을 확인해 주세요.");
    case K::repeatedFolderReplacementTarget:
        return QStringLiteral("가져온 여러 폴더가 같은 기존 폴더를 교체하려 합니다. 이름이나 ID를 정리한 뒤 다시 시도해 주세요.");
    case K::repeatedTemplateReplacementTarget:
        return QStringLiteral("가져온 여러 템플릿이 같은 기존 템플릿을 교체하려 합니다. 이름이나 ID를 정리한 뒤 다시 시도해 주세요.");
    }
    return {};
}

}  // namespace

// m_what is made from m_text, so m_text must stay declared before it. It is stored because what()
// returns a pointer into it.
TemplateImportError::TemplateImportError(Kind kind) : m_kind(kind), m_text(importErrorText(kind)), m_what(m_text.toStdString()) {}

}  // namespace qm
