// Exact scroll requests over a scroll area of text blocks: the line at the top within half a
// point, the callbacks once, silent re-application on resize, a wheel turn that interrupts once
// and is never undone, position reports from the top block only, and readiness coalescing.
#include "doctrine-ui/SelectableTextBlock/DoctrineSelectableTextCoordinator.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineSelectableTextView.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineSharedScrollRestoreState.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>

using namespace doctrine;

namespace {

// The do-while runs at least one round, even for 0 ms. A round makes six passes because handling
// one event may post another, such as a layout request that leads to a repaint. With a positive
// ms, rounds repeat until that time is over.
void scrollRestoreSettle(int ms = 0) {
    QElapsedTimer timer;
    timer.start();
    do {
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    } while (timer.elapsed() < ms);
}

// Processes events until the condition holds, at most limitMs; on a real X server a resize
// comes back from the window manager after a round trip of unknown length.
template <typename Condition>
bool scrollRestoreWaitFor(Condition condition, int limitMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // processing events.
    while (!condition()) {
        if (timer.elapsed() > limitMs) return false;
        // The 10 limits one call to about 10 ms, so the condition and the deadline are looked at
        // again soon even when events keep arriving.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Each block: eight paragraphs of one long sentence, so narrower areas wrap them more.
QString scrollRestoreBlockText(int i) {
    // Lines are joined by single newlines, which become paragraph breaks in the document. Offsets
    // counted in this string are therefore positions in the document too.
    QStringList lines;
    for (int j = 0; j < 8; ++j)
        lines << QStringLiteral("블록 %1의 %2번째 문단은 폭이 좁아지면 여러 줄로 나뉘는 긴 문장입니다.").arg(i).arg(j);
    return lines.join(u'\n');
}

// A scroll area with a column of text blocks and a log that their callbacks write to. The
// callbacks hold a pointer to this object, which stays valid because the QScrollArea member makes
// the struct impossible to copy or move.
struct ScrollRestoreReader {
    QScrollArea area;
    // Has no parent until setWidget hands it to the scroll area, which then owns it together with
    // the blocks on it.
    QWidget* page = new QWidget;
    std::vector<DoctrineSelectableTextView*> blocks;
    QStringList log;

    explicit ScrollRestoreReader(int n) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        // No margins and a gap of 10 between blocks: the position test counts on this gap when it
        // scrolls to just below a block.
        layout->setSpacing(10);
        for (int i = 0; i < n; ++i) {
            auto* view = new DoctrineSelectableTextView(value(i, std::nullopt), page);
            layout->addWidget(view);
            blocks.push_back(view);
        }
        // Makes the page follow the width of the viewport, so resizing the area re-wraps the text
        // of the blocks.
        area.setWidgetResizable(true);
        area.setWidget(page);
        area.resize(420, 300);
        area.show();
        // Sizes and line breaks are settled only after the window is shown and its events have
        // run; measuring earlier would give wrong positions.
        scrollRestoreSettle();
    }

    // Builds block i with the id "b" plus i. The content generation says which text this is and is
    // independent of the generation inside the request. Each callback logs its name and value, so
    // a test can compare the exact order of calls.
    DoctrineSelectableTextBlock value(int i, std::optional<DoctrineReaderScrollRequest> request, int64_t generation = 1) {
        DoctrineSelectableTextBlock b;
        b.text = scrollRestoreBlockText(i);
        b.size = 15;
        b.editionID = EditionID(QStringLiteral("e"));
        b.unitID = ContentUnitID(QStringLiteral("u"));
        b.blockID = ContentBlockID(QStringLiteral("b%1").arg(i));
        b.contentGeneration = generation;
        b.scrollRequest = std::move(request);
        b.onVisiblePosition = [this](const DoctrineVisibleTextPosition& p) {
            log << QStringLiteral("pos %1 %2").arg(p.blockID.rawValue()).arg(p.originalUTF16Offset);
        };
        b.onScrollWillApply = [this](int64_t g) { log << QStringLiteral("will %1").arg(g); };
        b.onScrollApplied = [this](int64_t g) { log << QStringLiteral("applied %1").arg(g); };
        b.onScrollInterrupted = [this](int64_t g) { log << QStringLiteral("interrupted %1").arg(g); };
        b.onScrollAttemptFailed = [this](int64_t g) { log << QStringLiteral("failed %1").arg(g); };
        return b;
    }

    // Each block gets the same request, and it is up to the blocks to find out which of them is
    // meant. Settling afterwards lets the scroll and its callbacks happen before the test looks.
    void request(std::optional<DoctrineReaderScrollRequest> r, int64_t generation = 1) {
        for (size_t i = 0; i < blocks.size(); ++i) blocks[i]->setBlock(value(int(i), r, generation));
        scrollRestoreSettle();
    }

    // Where the line holding the offset starts in the page, read from Qt's own layout.
    double lineTop(int block, int offset) {
        QTextDocument* doc = blocks[size_t(block)]->document();
        const QTextBlock b = doc->findBlock(offset);
        // lineForTextPosition counts from the start of the paragraph, so the paragraph's own
        // position is taken off first.
        const QTextLine line = b.layout()->lineForTextPosition(offset - b.position());
        // Three parts add up to a height in the page: the view within the page, the paragraph
        // within the document and the line within the paragraph.
        return blocks[size_t(block)]->mapTo(page, QPoint(0, 0)).y() + doc->documentLayout()->blockBoundingRect(b).top() +
               line.y();
    }
    // The bar's value is the page height shown at the top edge, so it compares directly with
    // lineTop. It is a whole number while a line may start at a fraction, hence the tolerance of
    // 0.5 in the tests.
    int top() const { return area.verticalScrollBar()->value(); }

    void wheel() {
        // An angle delta of -120 is one notch of an ordinary wheel, turned downwards. sendEvent
        // delivers it directly, so the scroll has happened when this returns.
        QWheelEvent event(QPointF(50, 50), area.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(0, 0), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area.viewport(), &event);
    }
};

// The target is named twice, as a plain string id and as a block id. The offset is what makes the
// request exact.
DoctrineReaderScrollRequest scrollRestoreExact(int64_t generation, int block, int64_t offset) {
    return DoctrineReaderScrollRequest{generation, QStringLiteral("b%1").arg(block),
                                       ContentBlockID(QStringLiteral("b%1").arg(block)), offset};
}

// Offset of paragraph 5 of a block: five paragraphs and their separators before it.
int scrollRestoreParagraphStart(int block, int paragraph) {
    // Adds the length of each earlier line plus one for its newline; paragraph 2 starts at len(0)
    // + 1 + len(1) + 1. Measuring the real text keeps this right for block numbers of two digits.
    const QStringList lines = scrollRestoreBlockText(block).split(u'\n');
    int at = 0;
    for (int j = 0; j < paragraph; ++j) at += int(lines[j].size()) + 1;
    return at;
}

TEST(ScrollRestore, ExactRequestPutsTheLineAtTheTopAndReportsOnce) {
    ScrollRestoreReader reader(12);
    // Three characters into the paragraph, so the offset is not itself a line start. The request
    // must bring up the line that holds it.
    const int offset = scrollRestoreParagraphStart(7, 5) + 3;
    reader.request(scrollRestoreExact(7, 7, offset));
    EXPECT_LE(std::abs(reader.top() - reader.lineTop(7, offset)), 0.5);
    // Guards against a pass without any scrolling, where both values would be near 0.
    EXPECT_GT(reader.top(), 0);
    EXPECT_EQ(reader.log, (QStringList{QStringLiteral("will 7"), QStringLiteral("applied 7")}));

    // The same request again, and later layout passes: silent.
    reader.request(scrollRestoreExact(7, 7, offset));
    scrollRestoreSettle(20);
    EXPECT_EQ(reader.log, (QStringList{QStringLiteral("will 7"), QStringLiteral("applied 7")}));
}

TEST(ScrollRestore, ResizeReappliesSilently) {
    ScrollRestoreReader reader(12);
    const int offset = scrollRestoreParagraphStart(6, 6);
    reader.request(scrollRestoreExact(3, 6, offset));
    const int before = reader.top();
    reader.area.resize(170, 300);
    // Narrower blocks wrap into more lines, so the same line now lies further down.
    EXPECT_TRUE(scrollRestoreWaitFor([&] {
        // All three conditions are needed: the width shows that the resize has arrived, the larger
        // value that the viewport has moved, and the last that it moved to the right line.
        return reader.area.width() == 170 && reader.top() > before &&
               std::abs(reader.top() - reader.lineTop(6, offset)) <= 0.5;
    })) << reader.top()
        << " was " << before;
    // More event passes, to show that the position holds and is not just passed on the way.
    scrollRestoreSettle(20);
    EXPECT_LE(std::abs(reader.top() - reader.lineTop(6, offset)), 0.5);
    EXPECT_EQ(reader.log, (QStringList{QStringLiteral("will 3"), QStringLiteral("applied 3")}));
}

TEST(ScrollRestore, WheelInterruptsOnceAndNothingScrollsBack) {
    ScrollRestoreReader reader(12);
    const int offset = scrollRestoreParagraphStart(5, 2);
    reader.request(scrollRestoreExact(4, 5, offset));
    // Drops the "will" and "applied" entries of the first scroll, so a "will" found at the end
    // could only come from an unwanted second one.
    reader.log.clear();
    reader.wheel();
    const int scrolled = reader.top();
    // The turn moved the view past the requested line, so a silent re-application would show up as
    // a jump back.
    EXPECT_GT(scrolled, int(reader.lineTop(5, offset)));
    EXPECT_EQ(reader.log.filter(QStringLiteral("interrupted")), QStringList{QStringLiteral("interrupted 4")});
    // The wheel turn's scroll ends after a short idle.
    auto* scrolling = DoctrineSharedScrollRestoreState::of(&reader.area);
    EXPECT_TRUE(scrolling->isUserScrolling());
    EXPECT_TRUE(scrollRestoreWaitFor([&] { return !scrolling->isUserScrolling(); }));
    // An update still carrying the request, and a resize: the viewport stays where the user left it.
    reader.request(scrollRestoreExact(4, 5, offset));
    const int viewportWidth = reader.area.viewport()->width();
    // One pixel wider is enough to cause a new layout pass. The wait below makes sure the viewport
    // has really changed before the position is judged.
    reader.area.resize(421, 300);
    EXPECT_TRUE(scrollRestoreWaitFor([&] { return reader.area.viewport()->width() != viewportWidth; }));
    scrollRestoreSettle(20);
    EXPECT_EQ(reader.top(), scrolled);
    EXPECT_EQ(reader.log.filter(QStringLiteral("interrupted")), QStringList{QStringLiteral("interrupted 4")});
    EXPECT_TRUE(reader.log.filter(QStringLiteral("will")).isEmpty());
}

TEST(ScrollRestore, OnlyTheBlockSpanningTheTopEdgeReports) {
    ScrollRestoreReader reader(8);
    reader.wheel();  // a user scroll is under way while the bar moves
    // Taken in page coordinates, which are also the bar's values, so they can be used as scroll
    // targets directly.
    const int blockTop = reader.blocks[3]->mapTo(reader.page, QPoint(0, 0)).y();
    const int blockBottom = blockTop + reader.blocks[3]->height();
    // A bar value and the log entries that moving there must produce, which may be none.
    struct Step {
        int value;
        QStringList reports;
    };
    const int third = scrollRestoreParagraphStart(3, 2);
    // The last line of the block starts where Qt's layout wrapped the last paragraph.
    QTextDocument* doc = reader.blocks[3]->document();
    const QTextBlock lastParagraph = doc->lastBlock();
    const QTextLayout* lastLayout = lastParagraph.layout();
    // textStart counts from the start of the paragraph, so the paragraph's position is added to
    // get an offset in the whole block.
    const int lastLine = lastParagraph.position() + lastLayout->lineAt(lastLayout->lineCount() - 1).textStart();
    // With a gap of 10, bottom + 4 lies between two blocks and reports nothing, while bottom + 10
    // is the top of b4. The extra 1 after int() makes up for the cut-off fraction, which could
    // otherwise leave the edge on the line above.
    const Step steps[] = {
        {blockTop, {QStringLiteral("pos b3 0")}},  // exactly on the block's top
        {blockBottom + 4, {}},                     // in the gap below it
        {int(reader.lineTop(3, third)) + 1, {QStringLiteral("pos b3 %1").arg(third)}},
        {blockBottom - 2, {QStringLiteral("pos b3 %1").arg(lastLine)}},  // within the last line
        {blockBottom + 10, {QStringLiteral("pos b4 0")}},                // the next block's top
    };
    for (const Step& s : steps) {
        reader.log.clear();
        // The reports arrive while the value is being set, so the log is compared without
        // processing events.
        reader.area.verticalScrollBar()->setValue(s.value);
        EXPECT_EQ(reader.log, s.reports) << s.value;
    }
}

TEST(ScrollRestore, IdentityChangeClearsTheRequestState) {
    ScrollRestoreReader reader(6);
    reader.request(scrollRestoreExact(2, 4, 10));
    auto& c = reader.blocks[4]->coordinator();
    // Makes sure there is something to clear; without an applied request the checks below would
    // pass for nothing.
    ASSERT_EQ(c.lastAppliedRequestGeneration(), std::optional<int64_t>(2));
    // The ids stay the same and just the content generation changes from 1 to 2, which already
    // counts as another identity. It is unrelated to the request's generation, which happens to be
    // 2 as well.
    reader.request(std::nullopt, 2);  // new content generation, no request
    EXPECT_FALSE(c.lastAppliedRequestGeneration());
    EXPECT_FALSE(c.appliedExactRequest());
    EXPECT_FALSE(c.pendingRequest());
}

TEST(ScrollRestore, RequestForAnotherBlockIsHeldButNotActedOn) {
    ScrollRestoreReader reader(6);
    // The blocks are b0 to b5, so nobody owns b9. They keep the request pending, but scroll
    // nowhere and call nothing back, not even the failure callback.
    reader.request(DoctrineReaderScrollRequest{5, QStringLiteral("b9"), ContentBlockID(QStringLiteral("b9")), 3});
    EXPECT_EQ(reader.top(), 0);
    EXPECT_TRUE(reader.log.isEmpty());
    EXPECT_TRUE(reader.blocks[2]->coordinator().pendingRequest());
    // A block without an offset is a view target: the text blocks leave it alone.
    reader.request(DoctrineReaderScrollRequest{6, QStringLiteral("b3"), ContentBlockID(QStringLiteral("b3")), std::nullopt});
    EXPECT_EQ(reader.top(), 0);
    EXPECT_TRUE(reader.log.isEmpty());
}

TEST(ScrollRestore, OffsetsOutsideTheTextClampToFirstAndLastLine) {
    ScrollRestoreReader reader(10);
    // An offset before the text is treated as 0, which gives the first line.
    reader.request(scrollRestoreExact(8, 4, -20));
    EXPECT_LE(std::abs(reader.top() - reader.lineTop(4, 0)), 0.5);
    // The index of the last character, whose line is the one a far too large offset must end on.
    // The five blocks below leave room to scroll that line up to the top edge.
    const int last = int(scrollRestoreBlockText(4).size()) - 1;
    reader.request(scrollRestoreExact(9, 4, 1'000'000));
    EXPECT_LE(std::abs(reader.top() - reader.lineTop(4, last)), 0.5);
    EXPECT_EQ(reader.log, (QStringList{QStringLiteral("will 8"), QStringLiteral("applied 8"), QStringLiteral("will 9"),
                                       QStringLiteral("applied 9")}));
}

TEST(ScrollRestore, BlockOutsideAScrollAreaKeepsTheRequestUntilPlaced) {
    ScrollRestoreReader reader(4);
    QStringList log;
    // The reader holds b0 to b3, so b9 is a new block. Its callbacks come from the reader and
    // write to the reader's log.
    DoctrineSelectableTextBlock value = reader.value(9, scrollRestoreExact(11, 9, scrollRestoreParagraphStart(9, 4)));
    // Created without a parent, so there is no scroll area to act on yet and the request has to
    // wait inside the view.
    auto* late = new DoctrineSelectableTextView(value);
    scrollRestoreSettle();
    EXPECT_TRUE(reader.log.isEmpty());
    EXPECT_TRUE(late->coordinator().pendingRequest());
    // Adding the view to the layout makes it a child of the page. That places it in the scroll
    // area, and the waiting request is carried out without being set again.
    reader.page->layout()->addWidget(late);
    EXPECT_TRUE(scrollRestoreWaitFor([&] { return !reader.log.isEmpty() && reader.log.last().startsWith(u"applied"); }));
    scrollRestoreSettle(20);
    EXPECT_EQ(reader.log, (QStringList{QStringLiteral("will 11"), QStringLiteral("applied 11")}));
}

// How far the frame moves (dx, dy) and grows (dw, dh), and how many signals that must give.
struct ScrollRestoreReadinessCase {
    double dx, dy, dw, dh;
    int calls;
};

TEST(Readiness, ChangesAboveHalfAPointSignalOncePerTurn) {
    const ScrollRestoreReadinessCase cases[] = {
        {0, 0, 0.5, 0, 0},
        {0, 0, 0, 0.5, 0},
        {0.5, 0, 0, 0, 0},
        {0, 0.5, 0, 0, 0},
        {0, 0, 0.6, 0, 1},
        {0, 0, 0, 0.6, 1},
        {0.6, 0, 0, 0, 1},
        {0, -0.6, 0, 0, 1},
    };
    DoctrineReadinessTextView view;
    int calls = 0;
    view.readinessChanged = [&] { ++calls; };
    // Uses up whatever signal creating the view may have queued, so the counts below start clean.
    scrollRestoreSettle();
    for (const auto& c : cases) {
        calls = 0;
        const QRectF before(10, 10, 100, 100);
        // adjusted() moves the edges one by one. Adding dx to the right edge as well keeps a pure
        // move from changing the width: dx = 0.6 turns 10..110 into 10.6..110.6. Exactly 0.5 is
        // still too little, and -0.6 counts like 0.6.
        view.frameWillChange(before, before.adjusted(c.dx, c.dy, c.dx + c.dw, c.dy + c.dh));
        scrollRestoreSettle();
        EXPECT_EQ(calls, c.calls) << c.dx << ' ' << c.dy << ' ' << c.dw << ' ' << c.dh;
    }
    calls = 0;
    // Five changes and a real resize all happen before events are processed, so they must melt
    // into one signal.
    for (int i = 0; i < 5; ++i) view.frameWillChange(QRectF(0, 0, 10, 10), QRectF(0, 0, 20, 20));
    view.resize(300, 40);
    scrollRestoreSettle();
    EXPECT_EQ(calls, 1);
}

}  // namespace
