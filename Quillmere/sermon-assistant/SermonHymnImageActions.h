#pragma once
// Hymn score images: the preview with its image, pasting the image into the host and
// copying it to the pasteboard.
#include "foundation/Async.h"
#include "sermon-assistant/SermonActionContext.h"
#include "sermon-data/HymnLibrary.h"

namespace qm {

class SermonMaterialLookup;

class SermonHymnImageActions {
public:
    SermonHymnImageActions(const SermonActionContext& context, const SermonMaterialLookup& lookup)
        : m_context(context), m_lookup(lookup) {}

    // Shows the lyrics with the score image when a data pack has one; true when it has.
    bool showHymnPreview(const QString& text, const QUuid& renderID);
    void showHymnPreview(const QString& text, const std::optional<HymnImageResource>& resource, const QUuid& renderID);
    // The typed hymn's score image, decoded in full; throws SermonLookupError.
    HymnImageResource resolvedHymnImageResource() const;
    Task<void> insertHymnImage();
    Task<void> insertHymnImageResource(HymnImageResource resource);
    void copyHymnImagePreview();

private:
    const SermonActionContext& m_context;
    const SermonMaterialLookup& m_lookup;
    Lifetime m_lifetime;
};

}  // namespace qm
