/*
 * Computes the frames of the four header slots and the total size from a proposed width and one
 * measuring function per slot. The ideal sizes decide which of three arrangements fits; the slots
 * whose size depends on that choice are then measured again, and the frames are laid out from the
 * top-left corner. Nothing is kept between calls, so the same width and measures give the same
 * result.
 */
#include "suite-ui/VantorHeaderGeometry.h"

#include <algorithm>

using namespace VantorHeaderMetrics;

VantorHeaderGeometry vantorHeaderGeometry(std::optional<double> width, const std::vector<VantorSlotMeasure>& slotMeasures) {
    VantorHeaderGeometry g;
    // Checked before any indexing below; the default result has empty frames, size 0 and
    // placesSlots false.
    if (slotMeasures.size() != 4) return g;
    g.placesSlots = true;
    const auto& measureIdentity = slotMeasures[VantorHeaderGeometry::identity];
    const auto& measureSunday = slotMeasures[VantorHeaderGeometry::upcomingSunday];
    const auto& measureNavigation = slotMeasures[VantorHeaderGeometry::navigation];
    const auto& measureReading = slotMeasures[VantorHeaderGeometry::reading];

    const QSizeF identity = measureIdentity(std::nullopt);
    QSizeF sunday = measureSunday(std::nullopt);
    const QSizeF navigation = measureNavigation(std::nullopt);
    const double iw = identity.width(), ih = identity.height();
    const double nw = navigation.width(), nh = navigation.height();

    // An empty Sunday slot adds no gap to the top row.
    const double top = sunday.width() > 0 ? iw + horizontalGap + sunday.width() : iw;
    // The leading column must hold the wider of the top row and the navigation. With identity 200,
    // Sunday 150 and navigation 300, top is 200 + 22 + 150 = 372, so lead is 372 and required is
    // 372 + 22 + 300 = 694.
    const double lead = std::max(top, nw);
    const double required = lead + horizontalGap + minimumReadingWidth;
    // Without a proposed width the header asks for exactly what the wide arrangement needs, so it
    // comes out wide.
    const double available = width.value_or(required);

    const double column = std::max(iw, nw);
    if (available >= required) {
        g.arrangement = VantorHeaderArrangement::wide;
    } else {
        // Here Sunday moves under the identity and no longer widens the column. In the example
        // above this needs 300 + 22 + 300 = 622: widths from 622 to below 694 give columns,
        // smaller ones stacked.
        const double requiredColumns = column + horizontalGap + minimumReadingWidth;
        const bool columns = available >= requiredColumns;
        // Its ideal width was for a place beside the identity; on a row of its own it is measured
        // against the width of that row.
        sunday = measureSunday(columns ? column : available);
        g.arrangement = columns ? VantorHeaderArrangement::columns : VantorHeaderArrangement::stacked;
    }

    double readingWidth = available;
    if (g.arrangement == VantorHeaderArrangement::wide) readingWidth = std::max(0.0, available - lead - horizontalGap);
    else if (g.arrangement == VantorHeaderArrangement::columns) readingWidth = std::max(0.0, available - column - horizontalGap);
    // The height depends on the width, so the reading slot is measured only after the arrangement
    // is known.
    const double rh = measureReading(readingWidth).height();

    const bool sundayShown = sunday.width() > 0 && sunday.height() > 0;
    const double sw = sundayShown ? sunday.width() : 0, sh = sundayShown ? sunday.height() : 0;
    auto& f = g.frames;
    f[VantorHeaderGeometry::identity] = QRectF(0, 0, iw, ih);

    if (g.arrangement == VantorHeaderArrangement::wide) {
        const double shownTop = sundayShown ? iw + horizontalGap + sw : iw;
        const double l = std::max(shownTop, nw);
        const double topHeight = std::max(ih, sh);
        f[VantorHeaderGeometry::upcomingSunday] = QRectF(iw + horizontalGap, 0, sw, sh);
        f[VantorHeaderGeometry::navigation] = QRectF(0, topHeight + rowGap, l, nh);
        f[VantorHeaderGeometry::reading] = QRectF(l + horizontalGap, 0, std::max(0.0, available - l - horizontalGap), rh);
        // The two sides stand next to each other, so the taller one sets the height.
        g.size = QSizeF(available, std::max(topHeight + rowGap + nh, rh));
        return g;
    }

    // A hidden Sunday drops its row gap along with its height: with ih 40 and sh 30, y is 40 + 8 +
    // 30 = 78, or just 40 without it.
    const double y = sundayShown ? ih + rowGap + sh : ih;
    f[VantorHeaderGeometry::upcomingSunday] = QRectF(0, sundayShown ? ih + rowGap : ih, sw, sh);
    if (g.arrangement == VantorHeaderArrangement::columns) {
        f[VantorHeaderGeometry::navigation] = QRectF(0, y + rowGap, column, nh);
        f[VantorHeaderGeometry::reading] = QRectF(column + horizontalGap, 0, std::max(0.0, available - column - horizontalGap), rh);
        g.size = QSizeF(available, std::max(y + rowGap + nh, rh));
    } else {
        f[VantorHeaderGeometry::navigation] = QRectF(0, y + rowGap, available, nh);
        f[VantorHeaderGeometry::reading] = QRectF(0, y + rowGap + nh + readingGap, available, rh);
        g.size = QSizeF(available, y + rowGap + nh + readingGap + rh);
    }
    return g;
}
