#pragma once
// The sermon assistant's model actions: the background data load and the translation
// choice, looking material up for the preview, styling and inserting it into the host,
// hymn score images, and copying. Main thread; the model owns one instance and calls it.
#include "foundation/Async.h"
#include "sermon-assistant/SermonAssistantModel.h"
#include "sermon-assistant/SermonHostWriter.h"
#include "sermon-assistant/SermonQuickPick.h"
#include "sermon-data/RenderedBibleText.h"
#include <QUuid>
#include <functional>
#include <memory>

namespace qm {

class SermonDataService;

struct SermonAssistantServices {
    // The shared sermon data; when it could not be made, creationError says why.
    std::shared_ptr<SermonDataService> dataService;
    QString creationError;
    SermonHostWriter* host = nullptr;
    // Interface timing (optional): begin(kind, renderID) and finish(renderID, outcome).
    std::function<void(const QString& kind, const QUuid& renderID)> beginTiming;
    std::function<void(const QUuid& renderID, const QString& outcome)> finishTiming;
    // The pasteboard item of a copied score image; throws SermonLookupError.
    std::function<StoredPasteboardItem(const QString& imagePath)> hymnImagePasteboardItem;
};

class SermonMaterialActions {
public:
    SermonMaterialActions(SermonAssistantModel& model, SermonAssistantServices services);
    ~SermonMaterialActions();

    SermonQuickPick& quickPick() { return m_quickPick; }

    // --- loading and translation ---
    Task<void> beginInitialSermonDataLoad();
    void cancelInitialSermonDataLoad();
    void selectBibleTranslation(BibleTranslation translation);
    void dismissSermonPreview();
    void refreshVisibleBiblePreviewAfterDisplaySettingChange();
    std::vector<BibleTranslation> offeredTranslations() const;
    // The translation's reload started by selectBibleTranslation (tests await it).
    const std::optional<Task<void>>& pendingReload() const { return m_pendingReload; }

    // --- preview and insertion ---
    bool isSermonMaterialReady(SermonMaterialKind kind) const;
    void previewSermonMaterial(SermonMaterialKind kind, std::optional<QUuid> measurementRenderID = std::nullopt);
    Task<void> insertSermonMaterial(SermonMaterialKind kind);
    Task<void> insertStyledTextIntoScrivel(QString text, SermonMaterialKind kind, QString description,
                                           std::vector<TextRange> continuousVerseNumberRanges);
    void copySermonPreview();
    QString sermonPreviewDisplayText() const;

    RenderedBibleText sermonMaterial(SermonMaterialKind kind) const;   // throws
    QString sermonMaterialName(SermonMaterialKind kind) const;
    std::optional<double> bibleContinuousVerseNumberPointSize(SermonMaterialKind kind) const;
    QString sermonInsertionRequestMessage(SermonMaterialKind kind, const QString& description,
                                          const std::optional<SermonTemplateFormat>& format) const;

    // --- hymn score images ---
    bool showHymnPreview(const QString& text, const QUuid& renderID);
    void showHymnPreview(const QString& text, const std::optional<HymnImageResource>& resource, const QUuid& renderID);
    HymnImageResource resolvedHymnImageResource() const;   // throws
    Task<void> insertHymnImage();
    Task<void> insertHymnImageResource(HymnImageResource resource);
    void copyHymnImagePreview();

    // The user's message of any failure.
    static QString errorText(const std::exception_ptr& error);

private:
    SermonDataService& requireService() const;
    void clearPreview();
    void publishPreview(SermonMaterialKind kind, const RenderedBibleText& material);
    void finishTiming(const QUuid& id, const QString& outcome);

    SermonAssistantModel& m_model;
    SermonAssistantServices m_services;
    SermonQuickPick m_quickPick;
    std::shared_ptr<CancellationToken> m_loadingTask;
    std::optional<Task<void>> m_pendingReload;
};

}  // namespace qm
