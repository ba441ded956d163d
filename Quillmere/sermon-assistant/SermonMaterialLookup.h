#pragma once
// Looks the chosen material up: the typed Bible references (one per line, joined with a
// blank line, their verse numbers shifted and their notices once each, sorted by id), a
// responsive reading, hymn lyrics or the selected Corwell quotation.
#include "sermon-assistant/SermonActionContext.h"
#include "sermon-data/RenderedBibleText.h"

namespace qm {

class SermonMaterialLookup {
public:
    explicit SermonMaterialLookup(const SermonActionContext& context) : m_context(context) {}

    bool isSermonMaterialReady(SermonMaterialKind kind) const;
    // Throws SermonLookupError with the user's text.
    RenderedBibleText sermonMaterial(SermonMaterialKind kind) const;
    // "개역한글 성경구절", "교독문", "찬송가 가사", "코웰 설교 인용".
    QString sermonMaterialName(SermonMaterialKind kind) const;

private:
    const SermonActionContext& m_context;
};

}  // namespace qm
