// The header's geometry over fixed slot sizes: the worked example at 724, 700 and 600 points,
// the ideal size, a band without a Sunday slot, a Sunday of zero height, a greedy reading
// panel, a reading taller than the block beside it, and the layout placing real widgets at
// those frames.
#include "suite-ui/VantorAppHeaderLayout.h"
#include "suite-ui/VantorHeaderGeometry.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QLayout>
#include <QWidgetItem>
#include <map>

namespace {

using Arr = VantorHeaderArrangement;

// A slot of one size at every proposal, recording the widths it was offered.
struct FixedSlot {
    QSizeF size;
    std::vector<std::optional<double>> proposals;
};

struct Band {
    FixedSlot identity{{180, 40}, {}}, sunday{{200, 36}, {}}, navigation{{320, 28}, {}}, reading{{0, 60}, {}};
    VantorHeaderGeometry at(std::optional<double> width) {
        std::vector<VantorSlotMeasure> slotMeasures;
        for (FixedSlot* s : {&identity, &sunday, &navigation, &reading})
            slotMeasures.push_back([s](std::optional<double> w) {
                s->proposals.push_back(w);
                return s->size;
            });
        return vantorHeaderGeometry(width, slotMeasures);
    }
};

struct Row {
    const char* name;
    QSizeF sunday;
    std::optional<double> width;
    Arr arrangement;
    QRectF identity, upcoming, navigation, reading;
    QSizeF size;
    double readingHeight = 60;
};

}  // namespace

TEST(HeaderGeometry, FramesAndReportedSizes) {
    const std::vector<Row> rows{
        {"724 exactly the wide width", {200, 36}, 724, Arr::wide, {0, 0, 180, 40}, {202, 0, 200, 36}, {0, 48, 402, 28}, {424, 0, 300, 60}, {724, 76}},
        {"700 columns", {200, 36}, 700, Arr::columns, {0, 0, 180, 40}, {0, 48, 200, 36}, {0, 92, 320, 28}, {342, 0, 358, 60}, {700, 120}},
        {"600 stacked", {200, 36}, 600, Arr::stacked, {0, 0, 180, 40}, {0, 48, 200, 36}, {0, 92, 600, 28}, {0, 132, 600, 60}, {600, 192}},
        {"ideal size is wide, L0 + 322", {200, 36}, std::nullopt, Arr::wide, {0, 0, 180, 40}, {202, 0, 200, 36}, {0, 48, 402, 28}, {424, 0, 300, 60}, {724, 76}},
        {"wider than needed gives the reading panel the rest", {200, 36}, 1000, Arr::wide, {0, 0, 180, 40}, {202, 0, 200, 36}, {0, 48, 402, 28}, {424, 0, 576, 60}, {1000, 76}},
        // Without a Sunday: no 22-point gap, R0 = R1 = 642, navigation 8 under the identity.
        {"no Sunday, wide at 642", {0, 0}, 642, Arr::wide, {0, 0, 180, 40}, {202, 0, 0, 0}, {0, 48, 320, 28}, {342, 0, 300, 60}, {642, 76}},
        {"no Sunday, stacked at 641", {0, 0}, 641, Arr::stacked, {0, 0, 180, 40}, {0, 40, 0, 0}, {0, 48, 641, 28}, {0, 88, 641, 60}, {641, 148}},
        {"no Sunday, ideal width 642", {0, 0}, std::nullopt, Arr::wide, {0, 0, 180, 40}, {202, 0, 0, 0}, {0, 48, 320, 28}, {342, 0, 300, 60}, {642, 76}},
        // A Sunday of zero height is hidden, yet its width still pushes the band out of wide.
        {"zero-height Sunday at 700 is columns", {200, 0}, 700, Arr::columns, {0, 0, 180, 40}, {0, 40, 0, 0}, {0, 48, 320, 28}, {342, 0, 358, 60}, {700, 76}},
        {"zero-height Sunday at 724 is wide without it", {200, 0}, 724, Arr::wide, {0, 0, 180, 40}, {202, 0, 0, 0}, {0, 48, 320, 28}, {342, 0, 382, 60}, {724, 76}},
        {"narrower than everything", {200, 36}, 100, Arr::stacked, {0, 0, 180, 40}, {0, 48, 200, 36}, {0, 92, 100, 28}, {0, 132, 100, 60}, {100, 192}},
        // A reading taller than the block beside it sets the band's height.
        {"tall reading, wide", {200, 36}, 724, Arr::wide, {0, 0, 180, 40}, {202, 0, 200, 36}, {0, 48, 402, 28}, {424, 0, 300, 150}, {724, 150}, 150},
        {"tall reading, columns", {200, 36}, 700, Arr::columns, {0, 0, 180, 40}, {0, 48, 200, 36}, {0, 92, 320, 28}, {342, 0, 358, 150}, {700, 150}, 150},
        {"tall reading, no Sunday, wide", {0, 0}, 642, Arr::wide, {0, 0, 180, 40}, {202, 0, 0, 0}, {0, 48, 320, 28}, {342, 0, 300, 90}, {642, 90}, 90},
        {"tall reading, stacked", {200, 36}, 600, Arr::stacked, {0, 0, 180, 40}, {0, 48, 200, 36}, {0, 92, 600, 28}, {0, 132, 600, 150}, {600, 282}, 150},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Band band;
        band.sunday.size = r.sunday;
        band.reading.size = {0, r.readingHeight};
        const VantorHeaderGeometry g = band.at(r.width);
        EXPECT_TRUE(g.placesSlots);
        EXPECT_EQ(g.arrangement, r.arrangement);
        EXPECT_EQ(g.frames[VantorHeaderGeometry::identity], r.identity);
        EXPECT_EQ(g.frames[VantorHeaderGeometry::upcomingSunday], r.upcoming);
        EXPECT_EQ(g.frames[VantorHeaderGeometry::navigation], r.navigation);
        EXPECT_EQ(g.frames[VantorHeaderGeometry::reading], r.reading);
        EXPECT_EQ(g.size, r.size);
    }
}

// What each slot is offered: identity and navigation once, unspecified; the Sunday slot a
// second time at the column width (columns) or the whole width (stacked); the reading panel
// once, at the width left for it.
TEST(HeaderGeometry, ProposalsToEachSlot) {
    using P = std::vector<std::optional<double>>;
    struct Case {
        double width;
        P sunday, reading;
    };
    for (const Case& c : {Case{724, {std::nullopt}, {300}}, Case{700, {std::nullopt, 320.0}, {358}},
                          Case{600, {std::nullopt, 600.0}, {600}}}) {
        SCOPED_TRACE(c.width);
        Band band;
        band.at(c.width);
        EXPECT_EQ(band.identity.proposals, P{std::nullopt});
        EXPECT_EQ(band.navigation.proposals, P{std::nullopt});
        EXPECT_EQ(band.sunday.proposals, c.sunday);
        EXPECT_EQ(band.reading.proposals, c.reading);
    }
}

// A reading panel asking for more than remains gets only what remains (all of it stacked);
// only its height counts.
TEST(HeaderGeometry, ReadingPanelWidthIsNeverItsOwn) {
    Band band;
    band.reading.size = {5000, 60};
    EXPECT_EQ(band.at(724).frames[VantorHeaderGeometry::reading], QRectF(424, 0, 300, 60));
    EXPECT_EQ(band.at(600).frames[VantorHeaderGeometry::reading], QRectF(0, 132, 600, 60));
}

TEST(HeaderGeometry, OtherSlotCountsPlaceNothing) {
    const VantorSlotMeasure one = [](std::optional<double>) { return QSizeF(100, 100); };
    for (size_t n : {0u, 3u, 5u}) {
        const VantorHeaderGeometry g = vantorHeaderGeometry(700, std::vector<VantorSlotMeasure>(n, one));
        EXPECT_FALSE(g.placesSlots);
        EXPECT_EQ(g.size, QSizeF(0, 0));
    }
}

namespace {

QWidget* fixed(QWidget* parent, int w, int h) {
    auto* widget = new QWidget(parent);
    widget->setFixedSize(w, h);
    return widget;
}

// A reading panel that takes any width at a height of 60.
QWidget* readingPanel(QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    widget->setFixedHeight(60);
    return widget;
}

}  // namespace

TEST(HeaderLayoutWidget, PlacesFixedSizeWidgetsAtTheFrames) {
    QWidget host;
    auto* identity = fixed(&host, 180, 40);
    auto* sunday = fixed(&host, 200, 36);
    auto* navigation = fixed(&host, 320, 28);
    auto* reading = readingPanel(&host);
    auto* header = new VantorAppHeaderLayout(identity, sunday, navigation, reading, &host);
    EXPECT_EQ(header->sizeHint(), QSize(724, 76));
    EXPECT_EQ(header->heightForWidth(600), 192);

    struct Case {
        int width;
        QRect sunday, navigation, reading;
    };
    // 700 after 724: a placing pass narrower than the last one decides from its own width.
    for (const Case& c : {Case{724, {202, 0, 200, 36}, {0, 48, 320, 28}, {424, 0, 300, 60}},
                          Case{700, {0, 48, 200, 36}, {0, 92, 320, 28}, {342, 0, 358, 60}},
                          Case{600, {0, 48, 200, 36}, {0, 92, 320, 28}, {0, 132, 600, 60}}}) {
        SCOPED_TRACE(c.width);
        header->setGeometry(0, 0, c.width, header->heightForWidth(c.width));
        header->layout()->activate();
        header->layout()->setGeometry(header->rect());
        EXPECT_EQ(identity->geometry(), QRect(0, 0, 180, 40));
        EXPECT_EQ(sunday->geometry(), c.sunday);
        // A fixed-size widget keeps its size inside a wider frame, at the frame's top-left.
        EXPECT_EQ(navigation->geometry(), c.navigation);
        EXPECT_EQ(reading->geometry(), c.reading);
    }
}

// The band is as tall as a reading panel taller than the identity, Sunday and navigation
// beside it, and places it whole.
TEST(HeaderLayoutWidget, ATallReadingPanelSetsTheHeight) {
    QWidget host;
    auto* reading = readingPanel(&host);
    reading->setFixedHeight(150);
    auto* header = new VantorAppHeaderLayout(fixed(&host, 180, 40), fixed(&host, 200, 36), fixed(&host, 320, 28), reading, &host);
    EXPECT_EQ(header->sizeHint(), QSize(724, 150));
    EXPECT_EQ(header->heightForWidth(700), 150);
    header->setGeometry(0, 0, 724, header->heightForWidth(724));
    header->layout()->setGeometry(header->rect());
    EXPECT_EQ(reading->geometry(), QRect(424, 0, 300, 150));
}

TEST(HeaderLayoutWidget, WithoutSundayTheEmptySlotMeasuresNothing) {
    QWidget host;
    auto* header = VantorAppHeaderLayout::withoutUpcomingSunday(fixed(&host, 180, 40), fixed(&host, 320, 28), readingPanel(&host), &host);
    EXPECT_EQ(header->sizeHint(), QSize(642, 76));
    const VantorHeaderGeometry g = header->geometryFor(641);
    EXPECT_EQ(g.arrangement, VantorHeaderArrangement::stacked);
    EXPECT_EQ(g.frames[VantorHeaderGeometry::navigation], QRectF(0, 48, 641, 28));
}

// Measuring a Qt item: the width its size policy allows, the height for that width.
TEST(HeaderLayoutWidget, MeasuringFollowsTheSizePolicy) {
    QWidget host;
    auto* growing = new QWidget(&host);
    growing->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    growing->setMinimumSize(250, 44);
    growing->setMaximumSize(380, 44);
    growing->resize(310, 44);
    auto* item = new QWidgetItem(growing);
    struct Case {
        std::optional<double> proposal;
        double width;
    };
    // A widget without a layout hints its minimum size here.
    for (const Case& c : {Case{300, 300}, Case{500, 380}, Case{100, 250}}) {
        SCOPED_TRACE(c.proposal.value_or(-1));
        EXPECT_EQ(vantorMeasure(item, c.proposal), QSizeF(c.width, 44));
    }
    auto* rigid = new QWidget(&host);
    rigid->setFixedSize(120, 30);
    auto* rigidItem = new QWidgetItem(rigid);
    EXPECT_EQ(vantorMeasure(rigidItem, 500), QSizeF(120, 30));
    EXPECT_EQ(vantorMeasure(rigidItem, 50), QSizeF(120, 30));
    rigid->hide();
    EXPECT_EQ(vantorMeasure(rigidItem, 500), QSizeF(0, 0));
    delete item;
    delete rigidItem;
}
