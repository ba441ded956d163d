#pragma once
// How a card or folder row looks during a drag: the dragged item faded with a dashed accent
// outline, the move destination with a solid one.
namespace qm {

struct EditingDragAppearance {
    bool isSource = false;
    bool isDestination = false;

    static constexpr double sourceOpacity = 0.12;
    static constexpr double cornerRadius = 9;
    static constexpr double sourceFillOpacity = 0.08;
    static constexpr double sourceLineWidth = 1.5;
    static constexpr double sourceDash = 6, sourceGap = 4;
    static constexpr double destinationLineWidth = 2;

    double contentOpacity() const { return isSource ? sourceOpacity : 1.0; }
    bool operator==(const EditingDragAppearance&) const = default;
};

}  // namespace qm
