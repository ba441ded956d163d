#pragma once
// The arithmetic of the four-slot header (identity, upcoming Sunday, navigation, reading):
// one pure function that both the sizing and the placing pass of the header layout call,
// so that what is reported is exactly what is placed.
#include <QRectF>
#include <QSizeF>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace VantorHeaderMetrics {
inline constexpr double horizontalGap = 22;         // identity to Sunday; leading column to reading
inline constexpr double minimumReadingWidth = 300;  // reading panel beside the leading column
inline constexpr double rowGap = 8;                 // under the identity, above the navigation
inline constexpr double readingGap = 12;            // above the reading panel when stacked
}  // namespace VantorHeaderMetrics

enum class VantorHeaderArrangement { wide = 0,
                                     columns = 1,
                                     stacked = 2 };

struct VantorHeaderGeometry {
    enum Slot { identity = 0,
                upcomingSunday = 1,
                navigation = 2,
                reading = 3 };

    VantorHeaderArrangement arrangement = VantorHeaderArrangement::wide;
    std::array<QRectF, 4> frames{};  // slot order, relative to the layout's top-left corner
    QSizeF size{0, 0};               // what the layout reports
    bool placesSlots = false;        // false when the slot count was not four

    bool operator==(const VantorHeaderGeometry&) const = default;
};

// The size a slot takes for a proposed width; no width means its ideal size. Only the
// reading slot's height is used.
using VantorSlotMeasure = std::function<QSizeF(std::optional<double> proposedWidth)>;

// Exactly four slots in the order above; any other count places nothing and reports size 0.
VantorHeaderGeometry vantorHeaderGeometry(std::optional<double> width, const std::vector<VantorSlotMeasure>& slotMeasures);
