/*
 * Drives the render probe and the hymn image marker in real windows and checks when a request is
 * reported and with which flag. Most probe tests build a ProbeWorld, show and activate its window,
 * make a request and then read the reports list that the callback fills. A missing report proves
 * something only after the check was due, so the negative cases first let the due timers pass.
 * Activation comes before most requests, because a window that loses key status during a request
 * ends it with false.
 */
#include "app/ui/shell/GUIPerformanceHymnImageMarker.h"
#include "app/ui/shell/GUIPerformanceRenderProbe.h"

#include "../EventWaits.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>
#include <memory>

using namespace qm;

namespace {

using test::activate;
using test::atTimer;
using test::deliverQueued;
using test::passTimersDueWithin;
using test::waitUntil;

// The line break matters: the white space case below swaps it for a space and expects no match.
const QString kText = QStringLiteral("찬송가 1장\n만복의 근원 하나님");
// Serves only as a value to compare; the image labels in these tests get no picture.
const QString kImage = QStringLiteral("/data/hymns/001.png");

// A window whose content holds an area; the probe and the expected text sit in the area.
struct ProbeWorld {
    // Owns area, text and probe through the parent chain, so the raw pointers are never deleted by
    // hand.
    QWidget window;
    QWidget* area = new QWidget(&window);
    QLabel* text = new QLabel(kText, area);
    GUIPerformanceRenderProbe* probe = nullptr;
    // One entry for each callback call, in order, so a second report for the same request shows up
    // as a longer list.
    std::vector<std::pair<QUuid, bool>> reports;

    ProbeWorld() {
        window.resize(420, 320);
        area->setGeometry(10, 10, 400, 300);
        text->setGeometry(10, 10, 300, 60);
        // The parent is area and not the window's content widget, since a probe directly in the
        // content widget never reports.
        probe = new GUIPerformanceRenderProbe(area);
    }
    bool showAndActivate() {
        window.show();
        return activate(window);
    }
    // The callback keeps a pointer to this world, so the world has to outlive a request that is
    // still waiting.
    GUIPerformanceRenderProbe::DisplayPass record() {
        return [this](const QUuid& id, bool counted) { reports.push_back({id, counted}); };
    }
    // Without an image the text alone decides. The delay is in milliseconds and a request by
    // default has none.
    void request(const QUuid& id, int delay = 0, std::optional<QString> expected = kText,
                 std::optional<QString> image = std::nullopt) {
        probe->update(id, delay, std::move(expected), std::move(image), record());
    }
    // Returns at the first report and says nothing about further ones; tests that care compare the
    // whole list afterwards.
    bool reported() {
        return waitUntil([&] { return !reports.empty(); });
    }
};

using Report = std::pair<QUuid, bool>;

}  // namespace

// Both ids must equal the scheduled one. With a scheduled, pending b and active a gives false, and
// so does a missing id on either side.
TEST(GUIPerformanceRenderContract, GenerationMatchesOnlyWhenPendingAndActiveAreTheScheduledRequest) {
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    struct Row {
        std::optional<QUuid> pending, active;
        bool matches;
    };
    const Row rows[] = {{a, a, true}, {b, a, false}, {a, b, false}, {std::nullopt, a, false}, {a, std::nullopt, false}, {std::nullopt, std::nullopt, false}};
    for (const auto& r : rows) EXPECT_EQ(GUIPerformanceRenderContract::generationMatches(a, r.pending, r.active), r.matches);
}

TEST(GUIPerformanceRenderProbe, ReportsOnceWhenTheExactTextIsDrawnInTheKeyWindow) {
    ProbeWorld w;
    ASSERT_TRUE(w.showAndActivate());
    const QUuid id = QUuid::createUuid();
    // The delay keeps the request waiting long enough to read scheduledID before the report clears
    // it.
    w.request(id, 30);
    EXPECT_EQ(w.probe->scheduledID(), id);
    ASSERT_TRUE(w.reported());
    EXPECT_EQ(w.reports, (std::vector<Report>{{id, true}}));
    // A report leaves no trace of the request: the pending, scheduled and elapsed ids are all
    // empty again.
    EXPECT_FALSE(w.probe->pendingID());
    EXPECT_FALSE(w.probe->scheduledID());
    EXPECT_FALSE(w.probe->delayElapsedID());
    // Later drawing passes and the same id again report nothing more.
    w.window.repaint();
    // Waits as long as the request's own delay, so a check scheduled twice would have fired by
    // now.
    ASSERT_TRUE(passTimersDueWithin(30));
    EXPECT_EQ(w.reports.size(), 1u);
}

TEST(GUIPerformanceRenderProbe, MatchesTheWholeTextOfPlainTextViewsIncludingNoBreakSpaces) {
    ProbeWorld w;
    // QPlainTextEdit::toPlainText() turns a no-break space into an ordinary one, so comparing with
    // its result as it stands would miss this text.
    const QString shown = QStringLiteral("1 태초에\u00a0하나님이\n2 땅이 혼돈하고");
    auto* view = new QPlainTextEdit(w.area);
    // Lies below the world's label, which ends at y 70, so neither covers the other.
    view->setGeometry(10, 80, 300, 120);
    view->setPlainText(shown);
    ASSERT_TRUE(w.showAndActivate());
    const QUuid id = QUuid::createUuid();
    w.request(id, 0, shown);
    ASSERT_TRUE(w.reported());
    EXPECT_EQ(w.reports.front(), (Report{id, true}));
}

// Each row first breaks one condition and expects silence, then repairs it in the same world. The
// late report shows that the failed check left the request waiting and did not drop it.
TEST(GUIPerformanceRenderProbe, TextThatIsNotReallyOnScreenOrNotExactlyEqualIsNotReported) {
    struct Row {
        const char* name;
        std::function<void(ProbeWorld&)> arrange;
    };
    const Row rows[] = {
        {"hidden", [](ProbeWorld& w) { w.text->hide(); }},
        {"in another window",
         [](ProbeWorld& w) {
             // The world's own label must stop matching, otherwise it would satisfy the request
             // and hide what this row tests.
             w.text->setText(QStringLiteral("다른 글"));
             // Qt::Window makes the label a top-level window although area stays its parent, so a
             // search through the object tree still finds it.
             auto* other = new QLabel(kText, w.area, Qt::Window);
             other->show();
         }},
        {"scrolled out of sight",
         [](ProbeWorld& w) {
             w.text->setText(QStringLiteral("다른 글"));
             auto* scroll = new QScrollArea(w.area);
             // Clipped by the viewport though its bounds still lie inside the window.
             scroll->setGeometry(0, 100, 300, 100);
             auto* tall = new QWidget;
             // The label in it starts at y 150, while the viewport shows roughly the first 100
             // pixels.
             tall->resize(280, 3000);
             (new QLabel(kText, tall))->setGeometry(0, 150, 280, 60);
             // The scroll area takes ownership of tall, which was created without a parent.
             scroll->setWidget(tall);
         }},
        {"outside the content area", [](ProbeWorld& w) { w.text->move(2000, 2000); }},
        {"containing the text", [](ProbeWorld& w) { w.text->setText(kText + QStringLiteral(" (새찬송가)")); }},
        {"differing by white space", [](ProbeWorld& w) { w.text->setText(QString(kText).replace('\n', ' ')); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ProbeWorld w;
        // Arranged before the window shows, so the matching text is never on screen before the
        // request.
        row.arrange(w);
        ASSERT_TRUE(w.showAndActivate());
        const QUuid id = QUuid::createUuid();
        w.request(id);
        // Lets the check without delay run; an empty list before that would prove nothing.
        ASSERT_TRUE(passTimersDueWithin(0));
        EXPECT_TRUE(w.reports.empty());
        EXPECT_EQ(w.probe->pendingID(), id);  // still waiting
        // The same probe reports once the exact text shows.
        w.text->setText(kText);
        // Text, position and visibility are all restored, so the same three lines repair every
        // row.
        w.text->move(10, 10);
        w.text->show();
        ASSERT_TRUE(w.reported());
        // Stops here on an empty list, because front() below needs an element.
        ASSERT_FALSE(w.reports.empty());
        EXPECT_EQ(w.reports.front(), (Report{id, true}));
        // Closes the extra window of the second row. findChildren returns its own list, so
        // deleting here does not disturb the loop, and the deleted label also leaves its parent's
        // children.
        for (auto* t : w.area->findChildren<QWidget*>())
            if (t->isWindow()) delete t;
    }
}

// Both rows draw the same marker for the same request and differ only in its parent, so the level
// in the widget tree decides the result.
TEST(GUIPerformanceRenderProbe, TextAndImageMustBothBeFoundBelowTheContentWidget) {
    struct Row {
        const char* name;
        bool markerBesideTheText;  // else beside the probe's parent, at the content level
        bool reported;
    };
    for (const Row& row : {Row{"same level", true, true}, Row{"image only at the content level", false, false}}) {
        SCOPED_TRACE(row.name);
        ProbeWorld w;
        auto* image = new QLabel(row.markerBesideTheText ? w.area : static_cast<QWidget*>(&w.window));
        image->setGeometry(10, 100, 120, 120);
        auto* marker = new GUIPerformanceHymnImageMarker(image);
        const QUuid id = QUuid::createUuid();
        marker->update(id, kImage);
        ASSERT_TRUE(w.showAndActivate());
        w.request(id, 0, kText, kImage);
        // Waits for the drawing in both rows, so silence in the second comes from the marker's
        // place and not from a marker still undrawn.
        ASSERT_TRUE(waitUntil([&] { return marker->hasDrawn(); }));
        if (row.reported) ASSERT_TRUE(w.reported());
        else ASSERT_TRUE(passTimersDueWithin(0));
        EXPECT_EQ(!w.reports.empty(), row.reported);
    }
}

// Goes through three states that are not enough, namely an older id, another image and an undrawn
// marker, while one request stays pending throughout.
TEST(GUIPerformanceRenderProbe, WaitsForAMarkerDrawnForThisRequestAndImage) {
    ProbeWorld w;
    auto* image = new QLabel(w.area);
    image->setGeometry(10, 100, 120, 120);
    auto* marker = new GUIPerformanceHymnImageMarker(image);
    const QUuid old = QUuid::createUuid(), id = QUuid::createUuid();
    marker->update(old, kImage);
    ASSERT_TRUE(w.showAndActivate());
    ASSERT_TRUE(waitUntil([&] { return marker->hasDrawn(); }));
    w.request(id, 0, kText, kImage);
    ASSERT_TRUE(passTimersDueWithin(0));
    EXPECT_TRUE(w.reports.empty()) << "marker drawn for an older request";
    // The id is right now, so only the path keeps the request waiting.
    marker->update(id, QStringLiteral("/data/hymns/002.png"));
    ASSERT_TRUE(passTimersDueWithin(0));
    EXPECT_TRUE(w.reports.empty()) << "marker over another image";
    // Set for this request but under an opaque cover: never drawn, so not on screen.
    auto* cover = new QWidget(w.area);
    cover->setAutoFillBackground(true);
    // Five pixels larger on each side: the image at 10,100 sized 120 by 120 gets a cover at 5,95
    // sized 130 by 130.
    cover->setGeometry(image->geometry().adjusted(-5, -5, 5, 5));
    cover->show();
    marker->update(id, kImage);
    // Paints at once, so the marker had its chance to draw before the check below.
    w.window.repaint();
    ASSERT_TRUE(passTimersDueWithin(0));
    EXPECT_FALSE(marker->hasDrawn());
    EXPECT_TRUE(w.reports.empty()) << "marker set but not drawn";
    // Uncovering makes Qt paint the image area again; that drawing completes the request without
    // another update call.
    cover->hide();
    ASSERT_TRUE(w.reported());
    EXPECT_TRUE(marker->hasDrawn());
    ASSERT_FALSE(w.reports.empty());
    EXPECT_EQ(w.reports.front(), (Report{id, true}));
}

// The marker remembers a drawing for one id and path, and only if its window was active at the
// time.
TEST(GUIPerformanceHymnImageMarker, ANewRequestForgetsTheDrawingUntilDrawnAgainInTheForeground) {
    QWidget window;
    window.resize(200, 200);
    auto* image = new QLabel(&window);
    image->setGeometry(0, 0, 200, 200);
    auto* marker = new GUIPerformanceHymnImageMarker(image);
    EXPECT_EQ(marker->geometry(), image->rect());
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    marker->update(a, kImage);
    window.show();
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(waitUntil([&] { return marker->hasDrawn(); }));
    marker->update(a, kImage);  // unchanged: keeps the drawing
    EXPECT_TRUE(marker->hasDrawn());
    // The path is unchanged, so the new id alone is enough to forget the drawing.
    marker->update(b, kImage);
    EXPECT_FALSE(marker->hasDrawn());
    // Drawn while another window is key: not on screen in front, so not counted.
    QWidget other;
    other.resize(100, 100);
    other.show();
    ASSERT_TRUE(activate(other));
    // An inactive window is still painted, so the marker does get a drawing pass here that it must
    // not count.
    window.repaint();
    ASSERT_TRUE(deliverQueued());
    EXPECT_FALSE(marker->hasDrawn());
    ASSERT_TRUE(activate(window));
    // The earlier pass was not kept for later, so the window is painted again now that it is
    // active.
    window.repaint();
    EXPECT_TRUE(waitUntil([&] { return marker->hasDrawn(); }));
    EXPECT_EQ(marker->renderID(), b);
}

TEST(GUIPerformanceRenderProbe, TheSameIDAgainKeepsItsFirstExpectationsAndItsOneScheduledCheck) {
    ProbeWorld w;
    ASSERT_TRUE(w.showAndActivate());
    const QUuid id = QUuid::createUuid();
    w.request(id, 250, kText);
    w.request(id, 0, QStringLiteral("다른 본문"));
    // The stored delay follows the latest call although the check already scheduled keeps its 250
    // milliseconds.
    EXPECT_EQ(w.probe->minimumDelayMilliseconds(), 0);
    // Checked before the first check is due, however late the loop comes round.
    ASSERT_TRUE(atTimer(0, [&] { EXPECT_TRUE(w.reports.empty()) << "a second, earlier check was scheduled"; }));
    ASSERT_TRUE(w.reported());  // the first check, with the first expected text
    EXPECT_EQ(w.reports, (std::vector<Report>{{id, true}}));
}

// The older timer still fires at 60 milliseconds, but its id no longer matches the pending
// request, so it must leave no mark.
TEST(GUIPerformanceRenderProbe, ANewerRequestMakesTheOlderDelayedCheckStale) {
    ProbeWorld w;
    ASSERT_TRUE(w.showAndActivate());
    const QUuid first = QUuid::createUuid(), second = QUuid::createUuid();
    w.request(first, 60);
    w.request(second, 120);
    // Right after the older check was due, before the newer one is.
    ASSERT_TRUE(atTimer(60, [&] {
        EXPECT_TRUE(w.reports.empty());
        // Set only by a check that is still current, so the stale one must not fill it.
        EXPECT_FALSE(w.probe->delayElapsedID());
    }));
    ASSERT_TRUE(w.reported());
    // Waits past both delays, then the whole list shows that the first id was not even reported
    // with false.
    ASSERT_TRUE(passTimersDueWithin(120));
    EXPECT_EQ(w.reports, (std::vector<Report>{{second, true}}));
}

TEST(GUIPerformanceRenderProbe, NoRenderIDDropsTheRequest) {
    ProbeWorld w;
    ASSERT_TRUE(w.showAndActivate());
    w.request(QUuid::createUuid(), 40);
    // The remaining arguments are valid, so the missing id alone cancels the waiting request.
    w.probe->update(std::nullopt, 0, kText, std::nullopt, w.record());
    EXPECT_FALSE(w.probe->pendingID());
    EXPECT_FALSE(w.probe->scheduledID());
    // The dropped request would have been checked after 40 milliseconds.
    ASSERT_TRUE(passTimersDueWithin(40));
    EXPECT_TRUE(w.reports.empty());
}

TEST(GUIPerformanceRenderProbe, ANegativeDelayCountsAsNone) {
    ProbeWorld w;
    ASSERT_TRUE(w.showAndActivate());
    const QUuid id = QUuid::createUuid();
    w.request(id, -5000);
    // Clamped at zero, so -5000 is stored as 0.
    EXPECT_EQ(w.probe->minimumDelayMilliseconds(), 0);
    EXPECT_TRUE(waitUntil([&] { return !w.reports.empty(); }, 1000));
}

TEST(GUIPerformanceRenderProbe, LosingKeyStatusDuringTheDelayReportsAtOnceAsNotCounted) {
    ProbeWorld w;
    ASSERT_TRUE(w.showAndActivate());
    const QUuid id = QUuid::createUuid();
    w.request(id, 80);
    QWidget other;
    other.resize(100, 100);
    other.show();
    // Takes key status away while the request still waits for its delay.
    ASSERT_TRUE(activate(other));
    ASSERT_TRUE(w.reported());
    // The text is on screen the whole time; false records only that the window was no longer in
    // front.
    EXPECT_EQ(w.reports, (std::vector<Report>{{id, false}}));
    EXPECT_FALSE(w.probe->pendingID());
}

TEST(GUIPerformanceRenderProbe, ARequestMadeBeforeTheProbeIsInAWindowStartsWhenItIsShown) {
    ProbeWorld w;
    const QUuid id = QUuid::createUuid();
    w.request(id, 200);  // long enough for the new window to become the key window
    // Nothing is scheduled without a shown window; the request is only remembered, and showing the
    // window starts it.
    EXPECT_FALSE(w.probe->scheduledID());
    ASSERT_TRUE(w.showAndActivate());
    ASSERT_TRUE(w.reported());
    ASSERT_FALSE(w.reports.empty());
    EXPECT_EQ(w.reports.front(), (Report{id, true}));
}

// Both rows show the same text in an active window; only the depth of the probe's parent differs.
TEST(GUIPerformanceRenderProbe, AProbeWhoseParentIsTheContentWidgetNeverReports) {
    for (bool inContent : {true, false}) {
        SCOPED_TRACE(inContent ? "parent is the central widget" : "parent below the central widget");
        QMainWindow window;
        window.resize(400, 300);
        auto* central = new QWidget;
        window.setCentralWidget(central);
        // The second row puts one more widget between the central widget and the probe, which is
        // enough to make it report.
        QWidget* parent = inContent ? central : new QWidget(central);
        parent->setGeometry(0, 0, 400, 300);
        (new QLabel(kText, parent))->setGeometry(10, 10, 300, 60);
        auto* probe = new GUIPerformanceRenderProbe(parent);
        std::vector<Report> reports;
        window.show();
        ASSERT_TRUE(activate(window));
        probe->update(QUuid::createUuid(), 0, kText, std::nullopt, [&](const QUuid& id, bool c) { reports.push_back({id, c}); });
        // Silence can only be judged after the check without delay has run, whereas a report can
        // simply be awaited.
        if (inContent) ASSERT_TRUE(passTimersDueWithin(0));
        else ASSERT_TRUE(waitUntil([&] { return !reports.empty(); }));
        EXPECT_EQ(reports.empty(), inContent);
    }
}

TEST(GUIPerformanceRenderProbe, IsInvisibleToThePointerAndToAssistiveTechnology) {
    ProbeWorld w;
    auto* button = new QPushButton(QStringLiteral("미리보기"), w.area);
    button->setGeometry(20, 200, 120, 30);
    ASSERT_TRUE(w.showAndActivate());
    EXPECT_EQ(w.probe->geometry(), w.area->rect());
    // Stays on top of siblings added later, yet the pointer reaches what lies beneath.
    auto* later = new QPushButton(QStringLiteral("나중"), w.area);
    later->setGeometry(200, 200, 120, 30);
    later->show();
    // The last child is drawn on top, so the probe has to raise itself when a sibling is added.
    EXPECT_EQ(w.area->children().last(), w.probe);
    // childAt wants window coordinates while the geometry is relative to area: the centre 79,214
    // becomes 89,224. It passes over widgets that are transparent for the mouse, so the button is
    // found under the probe.
    EXPECT_EQ(w.window.childAt(w.area->mapTo(&w.window, button->geometry().center())), button);
    EXPECT_EQ(w.window.childAt(w.area->mapTo(&w.window, later->geometry().center())), later);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w.probe);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->state().invisible);
    EXPECT_EQ(a->role(), QAccessible::NoRole);
}
