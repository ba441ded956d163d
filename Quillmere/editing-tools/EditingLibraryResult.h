#pragma once
// One tool as the grid shows it, with the folder that holds it.
#include "editing-tools/EditingDragItem.h"
#include <QString>
#include <QUuid>
#include <variant>

namespace qm {

struct EditingLibraryResult {
    using Kind = std::variant<LocalEditingTool, AIToolKind>;

    QUuid folderID;
    QString folderName;  // as it was when the list was built
    Kind kind;

    // The usage and drag id: "local:" / "ai:" + raw value.
    QString id() const { return dragItem().id(); }
    EditingDragItem dragItem() const {
        if (const auto* local = std::get_if<LocalEditingTool>(&kind)) return EditingDragItem::local(*local, folderID);
        return EditingDragItem::ai(std::get<AIToolKind>(kind), folderID);
    }
    bool operator==(const EditingLibraryResult&) const = default;
};

}  // namespace qm
