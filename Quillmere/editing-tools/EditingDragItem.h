#pragma once
// What is dragged in the editing-tools workspace, or what lies under the pointer: a folder
// row, or a local or AI tool card together with the folder that holds it.
#include "editing-engine/AIToolKind.h"
#include "editing-engine/LocalEditingTool.h"
#include <QString>
#include <QUuid>

namespace qm {

struct EditingDragItem {
    enum class Kind { folder,
                      local,
                      ai };

    static EditingDragItem folder(const QUuid& folderID) { return {Kind::folder, folderID}; }
    static EditingDragItem local(LocalEditingTool tool, const QUuid& folderID) { return {Kind::local, folderID, tool}; }
    static EditingDragItem ai(AIToolKind tool, const QUuid& folderID) {
        return {Kind::ai, folderID, LocalEditingTool{}, tool};
    }

    // "folder:" + upper-case UUID, "local:" / "ai:" + raw value. A tool stands in one folder
    // only, so the folder is not part of a tool's id.
    QString id() const;
    // Whether the two are reordered within one list: folders among folders, local tools among
    // the local tools of one folder, AI tools among the AI tools of one folder.
    bool sharesOrdering(const EditingDragItem& other) const;

    static QString folderID(const QUuid& folderID);  // the drag id of a folder row

    Kind kind = Kind::folder;
    QUuid folderUUID;              // the folder, or the folder holding the card
    LocalEditingTool localTool{};  // meaningful for `local` only
    AIToolKind aiTool{};           // meaningful for `ai` only
    bool operator==(const EditingDragItem&) const = default;
};

}  // namespace qm
