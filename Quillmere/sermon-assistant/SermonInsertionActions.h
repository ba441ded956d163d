#pragma once
// Inserting the chosen material into the host: looked up and previewed first, refused
// while a quality notice blocks export, styled in the default sermon style or the kind's
// template, handed to the host writer, and the outcome written as the status.
#include "foundation/Async.h"
#include "sermon-assistant/SermonActionContext.h"
#include "host-automation/richtext/AttributedText.h"
#include <optional>
#include <vector>

namespace qm {

class SermonHymnImageActions;
class SermonMaterialLookup;
class SermonPreviewActions;

class SermonInsertionActions {
public:
    SermonInsertionActions(const SermonActionContext& context, const SermonMaterialLookup& lookup,
                           SermonPreviewActions& preview, SermonHymnImageActions& hymnImages)
        : m_context(context), m_lookup(lookup), m_preview(preview), m_hymnImages(hymnImages) {}

    Task<void> insertSermonMaterial(SermonMaterialKind kind);
    Task<void> insertStyledTextIntoScrivel(QString text, SermonMaterialKind kind, QString description,
                                           std::vector<TextRange> continuousVerseNumberRanges);
    std::optional<double> bibleContinuousVerseNumberPointSize(SermonMaterialKind kind) const;
    QString sermonInsertionRequestMessage(SermonMaterialKind kind, const QString& description,
                                          const std::optional<SermonTemplateFormat>& format) const;

private:
    const SermonActionContext& m_context;
    const SermonMaterialLookup& m_lookup;
    SermonPreviewActions& m_preview;
    SermonHymnImageActions& m_hymnImages;
    Lifetime m_lifetime;
};

}  // namespace qm
