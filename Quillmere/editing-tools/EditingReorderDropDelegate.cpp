/*
 * Turns the entry of a dragged item into a preview on the session, and the drop into a commit.
 */
#include "editing-tools/EditingReorderDropDelegate.h"

#include "editing-tools/EditingDragSession.h"

namespace qm {

bool EditingReorderDropDelegate::acceptsDrop() const {
    return session && enabled && enabled() && session->source();
}

// A tool card outside the source's list changes nothing, so the last preview stays.
void EditingReorderDropDelegate::enter() const {
    if (!acceptsDrop()) return;
    if (preservesPreview) {
        // Gaps between cards keep the order last shown, so it does not jump.
        session->setDestinationFolder(std::nullopt);
    } else if (!target) {
        session->hoverBefore(std::nullopt);
    } else if (session->source()->sharesOrdering(*target)) {
        session->hoverOver(target->id());
    } else if (target->kind == EditingDragItem::Kind::folder) {
        const QUuid folder = target->folderUUID;
        // clearPreview also clears the destination, so it must come before the folder is set.
        session->clearPreview();
        session->setDestinationFolder(folder);
    }
}

bool EditingReorderDropDelegate::performDrop() const {
    return session && session->commitDrop(commit);
}

}  // namespace qm
