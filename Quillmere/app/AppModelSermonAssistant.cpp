// What the sermon assistant asks of the model beyond its published fields.
#include "app/AppModel.h"
#include "app/GUIPerformanceRecorder.h"

#include "corwell/CorwellCitationFormatter.h"
#include "foundation/Files.h"
#include "foundation/Text.h"
#include "host-automation/HymnImagePasteboardPayload.h"
#include "host-automation/ScrivelHostProfileConfig.h"
#include "sermon-data/SermonDataService.h"

#include <algorithm>

namespace qm {

// None covers both no template chosen and a chosen one that has since been deleted, as
// sermonTemplate gives none for either.
std::optional<SermonTemplateFormat> AppModel::sermonTemplateFormat(SermonMaterialKind kind) const {
    if (const auto chosen = sermonTemplate(kind)) return SermonTemplateFormat{chosen->name, chosen->pasteboardItems};
    return std::nullopt;
}

// Turns a family name into the catalogue's display name. The match is exact and the first one
// wins; without a catalogue there is none.
std::optional<QString> AppModel::scwFontName(const QString& familyName) const {
    if (!m_services.fontCatalog) return std::nullopt;
    for (const ScrivelFontOption& option : m_services.fontCatalog->options())
        if (option.familyName == familyName) return option.displayName;
    return std::nullopt;
}

// False when no writer is set or the copy failed. No status is set here, so telling the user is
// left to the caller.
bool AppModel::writeToClipboard(const QString& text, const std::vector<StoredPasteboardItem>& items) {
    const auto& writer = m_services.templateClipboardWriter;
    return writer.writeValue && writer.writeValue(text, items).copied;
}

// The constructor calls this for the argument that m_sermonActions is made from, so nothing here
// may go through those actions.
SermonAssistantServices AppModel::sermonAssistantServices() const {
    SermonAssistantServices s;
    s.dataService = m_services.sermonDataService;
    s.creationError = QStringLiteral("설교 자료를 준비하지 못했습니다.");
    // A plain pointer: m_services keeps the ownership, so the writer there must outlive the use of
    // this struct.
    s.host = m_services.sermonHostWriter.get();
    // Without host automation the name comes from the default profile, so there is still a profile
    // to name the host by.
    s.hostDisplayName = m_services.hostAutomation ? m_services.hostAutomation->profile().displayName
                                                  : ScrivelHostProfileConfig::defaultProfile().displayName;
    // Captures nothing, so it does not depend on the model's lifetime.
    s.hymnImagePasteboardItem = [](const QString& path) {
        using PayloadError = HymnImagePasteboardPayload::PayloadError;
        try {
            const HymnImagePasteboardPayload payload(path, HymnImagePasteboardPayload::kDisplayWidth);
            std::map<QString, QByteArray> data;
            // emplace keeps the first entry if a type occurs twice.
            for (const auto& [type, bytes] : payload.makePasteboardItem()) data.emplace(type, bytes);
            return StoredPasteboardItem(std::move(data));
        } catch (const PayloadError& e) {
            // Payload and file errors both leave as SermonLookupError, so the caller has one type
            // to handle for them. A file error takes the unreadable-image message in place of its
            // own.
            throw SermonLookupError(e.message());
        } catch (const files::FileError&) {
            throw SermonLookupError(PayloadError(PayloadError::Kind::unreadableImage).message());
        }
    };
    s.beginTiming = [](const QString& kind, const QUuid& renderID) {
        // An unknown kind starts no timing, and an unknown outcome below finishes none; neither is
        // an error. The render id ties the two calls together.
        if (const auto k = guiPerformanceKindFromRaw(kind))
            GUIPerformanceRecorder::shared().begin(*k, renderID, GUIPerformanceStartBoundary::handlerEntry, std::nullopt);
    };
    s.finishTiming = [](const QUuid& renderID, const QString& outcome) {
        if (const auto o = guiPerformanceOutcomeFromRaw(outcome)) GUIPerformanceRecorder::shared().finish(renderID, *o);
    };
    return s;
}

// This and the forwarders below need m_sermonActions, which the constructor makes after start();
// start-up code must not call them.
Task<void> AppModel::beginInitialSermonDataLoad() { return m_sermonActions->beginInitialSermonDataLoad(); }
void AppModel::cancelInitialSermonDataLoad() { m_sermonActions->cancelInitialSermonDataLoad(); }
void AppModel::selectBibleTranslation(BibleTranslation translation) { m_sermonActions->selectBibleTranslation(translation); }
void AppModel::dismissSermonPreview() { m_sermonActions->dismissSermonPreview(); }
bool AppModel::isSermonMaterialReady(SermonMaterialKind kind) const { return m_sermonActions->isSermonMaterialReady(kind); }
void AppModel::previewSermonMaterial(SermonMaterialKind kind) { m_sermonActions->previewSermonMaterial(kind); }
Task<void> AppModel::insertSermonMaterial(SermonMaterialKind kind) { return m_sermonActions->insertSermonMaterial(kind); }
void AppModel::copySermonPreview() { m_sermonActions->copySermonPreview(); }
QString AppModel::sermonPreviewDisplayText() const { return m_sermonActions->sermonPreviewDisplayText(); }
Task<void> AppModel::insertHymnImage() { return m_sermonActions->insertHymnImage(); }
void AppModel::copyHymnImagePreview() { m_sermonActions->copyHymnImagePreview(); }

// Gives the trimmed quote, a line break and the citation. Without a selected sermon or with a
// blank quote the result is empty, so a citation never stands alone.
QString AppModel::corwellQuotationText() const {
    const CorwellSermon* sermon = m_corwell->selectedCorwellSermon();
    if (!sermon) return {};
    const QString quote = text::trimmedWhitespaceAndNewlines(corwellQuoteText());
    if (quote.isEmpty()) return {};
    return quote + u'\n' +
           CorwellCitationFormatter::citation(*sermon, selectedCorwellPageNumber(), corwellCitationPreferences());
}

// Looks at the service, the chosen sermon and the citation preview, not at the quote; with a blank
// quote corwellQuotationText still gives an empty text.
bool AppModel::isCorwellQuotationReady() const {
    return corwellService && selectedCorwellSermonNumber() && !corwellCitationPreview().isEmpty();
}

}  // namespace qm
