#pragma once
// The sermon assistant's model actions, one object per job: the data load and translation
// choice, the lookup, the preview, insertion into the host, hymn score images. The model
// owns one instance and calls it on the main thread; this class only holds the parts and
// hands each call to the part that does it.
#include "sermon-assistant/SermonActionContext.h"
#include "sermon-assistant/SermonDataLoader.h"
#include "sermon-assistant/SermonHymnImageActions.h"
#include "sermon-assistant/SermonInsertionActions.h"
#include "sermon-assistant/SermonMaterialLookup.h"
#include "sermon-assistant/SermonPreviewActions.h"
#include "sermon-assistant/SermonQuickPick.h"

namespace qm {

class SermonMaterialActions {
public:
    SermonMaterialActions(SermonAssistantModel& model, SermonAssistantServices services);

    SermonQuickPick& quickPick() { return m_quickPick; }
    SermonDataLoader& loader() { return m_loader; }
    const SermonMaterialLookup& lookup() const { return m_lookup; }
    SermonPreviewActions& preview() { return m_preview; }
    SermonInsertionActions& insertion() { return m_insertion; }
    SermonHymnImageActions& hymnImages() { return m_hymnImages; }

    // --- loading and translation ---
    Task<void> beginInitialSermonDataLoad() { return m_loader.beginInitialSermonDataLoad(); }
    void cancelInitialSermonDataLoad() { m_loader.cancelInitialSermonDataLoad(); }
    void selectBibleTranslation(BibleTranslation translation) { m_loader.selectBibleTranslation(translation); }
    std::vector<BibleTranslation> offeredTranslations() const { return m_loader.offeredTranslations(); }
    const std::optional<Task<void>>& pendingReload() const { return m_loader.pendingReload(); }

    // --- preview, insertion and copying ---
    bool isSermonMaterialReady(SermonMaterialKind kind) const { return m_lookup.isSermonMaterialReady(kind); }
    void previewSermonMaterial(SermonMaterialKind kind, std::optional<QUuid> measurementRenderID = std::nullopt) {
        m_preview.previewSermonMaterial(kind, measurementRenderID);
    }
    void dismissSermonPreview() { m_preview.dismissSermonPreview(); }
    void refreshVisibleBiblePreviewAfterDisplaySettingChange() {
        m_preview.refreshVisibleBiblePreviewAfterDisplaySettingChange();
    }
    QString sermonPreviewDisplayText() const { return m_preview.sermonPreviewDisplayText(); }
    void copySermonPreview() { m_preview.copySermonPreview(); }
    Task<void> insertSermonMaterial(SermonMaterialKind kind) { return m_insertion.insertSermonMaterial(kind); }

    // --- hymn score images ---
    Task<void> insertHymnImage() { return m_hymnImages.insertHymnImage(); }
    void copyHymnImagePreview() { m_hymnImages.copyHymnImagePreview(); }

    static QString errorText(const std::exception_ptr& error) { return SermonActionContext::errorText(error); }

private:
    SermonActionContext m_context;
    SermonMaterialLookup m_lookup{m_context};
    SermonHymnImageActions m_hymnImages{m_context, m_lookup};
    SermonPreviewActions m_preview{m_context, m_lookup, m_hymnImages};
    SermonInsertionActions m_insertion{m_context, m_lookup, m_preview, m_hymnImages};
    SermonDataLoader m_loader{m_context};
    SermonQuickPick m_quickPick;
};

}  // namespace qm
