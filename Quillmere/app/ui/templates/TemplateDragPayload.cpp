/*
 * Writes the text a dragged folder or template carries, and turns it back into a request to the
 * model on a drop. A folder as target takes both forms, a template only the template form. Both
 * handlers return false without touching the model when the payload is absent or does not fit, or
 * the model is busy; true means that the request was made.
 */
#include "app/ui/templates/TemplateDragPayload.h"

#include "app/AppModel.h"
#include "foundation/Ids.h"

namespace qm {

namespace {

// Split at every "|", empty pieces dropped; ids through the strict parser (nothing trimmed).
QStringList templateDragPieces(const QString& payload) { return payload.split(u'|', Qt::SkipEmptyParts); }

std::optional<QUuid> templateDragID(const QString& piece) {
    // The strict parser goes first because QUuid::fromString() answers bad text with a null ID,
    // which could pass for a real value.
    const auto canonical = parseUuid(piece);
    if (!canonical) return std::nullopt;
    return QUuid::fromString(*canonical);
}

QString templateDragUpper(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

}  // namespace

QString TemplateDragPayload::folder(const QUuid& folderID) { return QStringLiteral("folder|") + templateDragUpper(folderID); }

QString TemplateDragPayload::templateItem(const QUuid& sourceFolderID, const QUuid& templateID) {
    return QStringLiteral("template|") + templateDragUpper(sourceFolderID) + u'|' + templateDragUpper(templateID);
}

bool TemplateDragPayload::handleFolderDrop(AppModel& model, const std::optional<QString>& payload,
                                           const QUuid& targetFolderID) {
    if (!payload || model.isBusy()) return false;
    const QStringList pieces = templateDragPieces(*payload);
    // The count is tested before the pieces are read, which keeps the indexes in range. Since
    // empty pieces are dropped, a trailing "|" after the folder ID still gives two.
    if (pieces.size() == 2 && pieces[0] == QLatin1String("folder")) {
        const auto folderID = templateDragID(pieces[1]);
        if (!folderID) return false;
        model.templates().reorderFolder(*folderID, targetFolderID);
        return true;
    }
    if (pieces.size() == 3 && pieces[0] == QLatin1String("template")) {
        const auto source = templateDragID(pieces[1]), templateID = templateDragID(pieces[2]);
        if (!source || !templateID) return false;
        // The source folder comes from the payload, as the target row knows only itself.
        model.templates().moveTemplate(*templateID, *source, targetFolderID);
        return true;
    }
    return false;
}

bool TemplateDragPayload::handleTemplateDrop(AppModel& model, const std::optional<QString>& payload,
                                             const QUuid& targetTemplateID, const QUuid& folderID) {
    if (!payload || model.isBusy()) return false;
    const QStringList pieces = templateDragPieces(*payload);
    if (pieces.size() != 3 || pieces[0] != QLatin1String("template")) return false;
    const auto source = templateDragID(pieces[1]), templateID = templateDragID(pieces[2]);
    if (!source || !templateID) return false;
    // A card never moves a template between folders; only a folder row does.
    if (*source != folderID) return false;
    // Source and target folder are equal by now, so one folder ID is enough for the reordering.
    model.templates().reorderTemplate(*templateID, targetTemplateID, folderID);
    return true;
}

}  // namespace qm
