/*
 * Models a drag as one landing position beside an unchanged starting order. make() sets the
 * position so that nothing has moved yet, hover() shifts it as the pointer crosses items, and
 * previewIDs() derives the shown order afresh from both.
 */
#include "editing-engine/EditingToolDragPlan.h"

#include <QSet>
#include <algorithm>

namespace qm {

std::optional<EditingToolDragPlan> EditingToolDragPlan::make(const QString& sourceID, const QStringList& orderedIDs) {
    // With a repeated id, removeAll in previewIDs() could drop several entries and put back just
    // one.
    if (QSet<QString>(orderedIDs.begin(), orderedIDs.end()).size() != orderedIDs.size()) return std::nullopt;
    const qsizetype at = orderedIDs.indexOf(sourceID);
    if (at < 0) return std::nullopt;
    EditingToolDragPlan plan{orderedIDs, sourceID, std::nullopt};
    if (at + 1 < orderedIDs.size()) plan.beforeID = orderedIDs[at + 1];
    return plan;
}

QStringList EditingToolDragPlan::previewIDs() const {
    QStringList ids = originalIDs;
    ids.removeAll(sourceID);
    const qsizetype at = beforeID ? ids.indexOf(*beforeID) : -1;
    if (at >= 0)
        ids.insert(at, sourceID);
    else
        ids.append(sourceID);
    return ids;
}

void EditingToolDragPlan::hover(const QString& id) {
    if (id == sourceID) return;
    const QStringList preview = previewIDs();
    const qsizetype source = preview.indexOf(sourceID);
    const qsizetype target = preview.indexOf(id);
    if (target < 0) return;
    // Before and after are judged in the current preview, not the original order. With A B C D and
    // source B, hovering C sets beforeID to D and shows A C B D; a further hover on C finds it
    // before B and restores A B C D.
    if (source < target) {
        beforeID.reset();
        for (qsizetype i = target + 1; i < preview.size(); ++i)
            if (preview[i] != sourceID) {
                beforeID = preview[i];
                break;
            }
    } else if (originalIDs.contains(id)) {
        beforeID = id;
    }
}

double EditingToolDragPlan::edgeScrollDelta(double pointerY, double viewportHeight) {
    constexpr double maxStep = 18;
    if (!(viewportHeight > 0) || pointerY < 0 || pointerY > viewportHeight) return 0;
    // Height 90 gives a zone of 30, so a pointer at 15 scrolls by -(1 - 15/30) * 18 = -9 and one
    // at 75 by +9.
    const double zone = std::min(viewportHeight / 3, 54.0);
    if (pointerY < zone) return -(1 - pointerY / zone) * maxStep;
    if (pointerY > viewportHeight - zone) return (1 - (viewportHeight - pointerY) / zone) * maxStep;
    return 0;
}

}  // namespace qm
