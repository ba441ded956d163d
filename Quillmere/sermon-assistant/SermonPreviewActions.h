#pragma once
// The preview: looking the material up and showing it (a hymn with its score image), its
// display text, closing it, refreshing a Bible preview after a layout setting changed, and
// copying it.
#include "sermon-assistant/SermonActionContext.h"
#include "sermon-data/RenderedBibleText.h"
#include <optional>

namespace qm {

class SermonHymnImageActions;
class SermonMaterialLookup;

class SermonPreviewActions {
public:
    SermonPreviewActions(const SermonActionContext& context, const SermonMaterialLookup& lookup,
                         SermonHymnImageActions& hymnImages)
        : m_context(context), m_lookup(lookup), m_hymnImages(hymnImages) {}

    // A measurement begun by the screen passes its render id; otherwise one is begun here.
    void previewSermonMaterial(SermonMaterialKind kind, std::optional<QUuid> measurementRenderID = std::nullopt);
    void dismissSermonPreview();
    void refreshVisibleBiblePreviewAfterDisplaySettingChange();
    QString sermonPreviewDisplayText() const;
    void copySermonPreview();

    void clearPreview();
    void publishPreview(SermonMaterialKind kind, const RenderedBibleText& material);

private:
    const SermonActionContext& m_context;
    const SermonMaterialLookup& m_lookup;
    SermonHymnImageActions& m_hymnImages;
};

}  // namespace qm
