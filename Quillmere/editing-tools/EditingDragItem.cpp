/*
 * Builds the ids by which a drag plan tells items apart, and decides which items share one list.
 */
#include "editing-tools/EditingDragItem.h"

namespace qm {

QString EditingDragItem::folderID(const QUuid& id) {
    return QStringLiteral("folder:") + id.toString(QUuid::WithoutBraces).toUpper();
}

QString EditingDragItem::id() const {
    switch (kind) {
    case Kind::folder: return folderID(folderUUID);
    case Kind::local: return QStringLiteral("local:") + rawValue(localTool);
    case Kind::ai: return QStringLiteral("ai:") + rawValue(aiTool);
    }
    return {};
}

bool EditingDragItem::sharesOrdering(const EditingDragItem& other) const {
    if (kind != other.kind) return false;
    // For a folder, folderUUID is its own id, so two folders need not match.
    return kind == Kind::folder || folderUUID == other.folderUUID;
}

}  // namespace qm
