#pragma once
// What a drag on the template screen carries, as plain text: "folder|" + folder id, or
// "template|" + source folder id + "|" + template id (upper-case UUIDs), and the two drop
// handlers that read it back and hand the change to the model.
#include <QString>
#include <QUuid>
#include <optional>

namespace qm {

class AppModel;

namespace TemplateDragPayload {

QString folder(const QUuid& folderID);
QString templateItem(const QUuid& sourceFolderID, const QUuid& templateID);

// A drop on a folder row: a folder is placed before it, a template moved into it. False while
// busy, without text or for anything else; true once the request went to the model.
bool handleFolderDrop(AppModel& model, const std::optional<QString>& payload, const QUuid& targetFolderID);
// A drop on a card: only a template of the card's own folder, placed before the card.
bool handleTemplateDrop(AppModel& model, const std::optional<QString>& payload, const QUuid& targetTemplateID,
                        const QUuid& folderID);

}  // namespace TemplateDragPayload

}  // namespace qm
