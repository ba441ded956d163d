#pragma once
// The live order while a tool card or folder row is dragged: where the dragged item would
// land now, and the order the screen shows meanwhile. Identifiers are opaque here.
#include <QString>
#include <QStringList>
#include <optional>

namespace qm {

struct EditingToolDragPlan {
    QStringList originalIDs;          // the order when the drag began
    QString sourceID;                 // the dragged item
    std::optional<QString> beforeID;  // lands before this item; none: at the end

    // None when an id occurs twice or the source is not among them. The plan starts with the
    // source before its successor, so the preview equals the starting order.
    static std::optional<EditingToolDragPlan> make(const QString& sourceID, const QStringList& orderedIDs);

    // The original order with the source moved before `beforeID` (last when it is none or
    // not in the list).
    QStringList previewIDs() const;

    // The pointer is over `id`: over an item after the source, the source lands just after
    // it; over one before the source, just before it. The source itself and unknown ids
    // change nothing.
    void hover(const QString& id);

    // The scroll step in points for a pointer `pointerY` points from the top of a scrolled
    // area `viewportHeight` high: up to 18 points up (negative) or down within the edge zone
    // of min(height / 3, 54) points, 0 elsewhere.
    static double edgeScrollDelta(double pointerY, double viewportHeight);

    bool operator==(const EditingToolDragPlan&) const = default;
};

}  // namespace qm
