// A written text that the host shows over several paragraph elements (as Writer does) stays
// tracked: it can be replaced again, selected across the paragraphs by keys, and everything a
// user changed meanwhile stops the write before anything is selected or pasted.
#include "LiveEditorWorld.h"
#include "host-automation/ScrivelSelectionCapture.h"
#include "host-automation/ScrivelTrackedReplacement.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace test;
using Id = MemoryAccessibility::NodeId;

// The host's document as paragraphs, one text element each under one parent. The selection
// runs from an anchor to a point; each element shows its share of it, the point's element
// has the focus. A selection set through accessibility stays in its paragraph, Shift+Right
// moves the point by one character (a paragraph break is one), and the paste key puts the
// pasteboard's lines over the selection as paragraphs.
struct ParagraphWorld {
    // The defaulted comparison goes member by member in the order declared, so paragraph decides
    // before offset. std::min and std::max on anchor and point rely on this to find the start and
    // end of the selection in document order.
    struct Position {
        qsizetype paragraph = 0;
        int64_t offset = 0;
        auto operator<=>(const Position&) const = default;
    };

    FakeHost host;
    // A selection set through accessibility must move anchor and point too, since a later
    // Shift+Right or paste works from those and not from the tree. The hook picks out the
    // selection range among the attributes written and hands it to select(); an element without an
    // id is passed over.
    ForwardingAccessibility access{host.ax, [this](const AxElement& e, const QString& name, const AxValue& v) {
                                       const auto id = host.ax.idOf(e);
                                       if (id && name == ax::attr::SelectedTextRange)
                                           select(*id, v.toRange().location, v.toRange().length);
                                   }};
    QStringList paragraphs;
    // Either may come first in the document. forward() moves the point while the anchor stays, and
    // paste() and publish() sort the two before they use them.
    Position anchor, point;
    bool movesWithKeys = true;
    bool lags = false;        // keys wait until catchUp()
    bool pastesLate = false;  // the paste key does nothing; the test calls paste() later
    // Counts Shift+Right presses held back while lags is set; catchUp() turns each into one
    // forward() and leaves the count at zero.
    int pendingKeys = 0;
    FakeHost::Window window;
    Id parent = 0;
    // elements[i] shows paragraphs[i]. The pairing is by index, so after a paste that adds or
    // removes a paragraph an element may show another paragraph's text. publish() brings the two
    // to the same length.
    std::vector<Id> elements;
    // Built from host and access. Being declared last it is destroyed first, while both still
    // exist.
    std::unique_ptr<ScrivelAutomation> automationPtr;

    // Needs at least one paragraph, because the document is opened with paragraphs[0]. The
    // window's focused element becomes elements[0]; publish() at the end adds the elements for the
    // other paragraphs and shows the starting selection.
    ParagraphWorld(QStringList texts, Position from, Position to) : paragraphs(std::move(texts)), anchor(from), point(to) {
        host.hostComesForwardAfterWaits(0);
        window = host.openDocument(QStringLiteral("설교.fodt"), QStringLiteral("file:///home/pastor/설교.fodt"), paragraphs[0]);
        // The first paragraph's parent is looked up in the tree so that later paragraphs become
        // its siblings.
        parent = *host.ax.idOf(host.ax.attribute(host.ax.element(window.focus), ax::attr::Parent)->toElement());
        elements.push_back(window.focus);
        host.keys.onPost = [this](const KeyEvent& e) {
            // A press arrives as key down and key up. Acting on both would paste twice and move
            // the point two characters.
            if (!e.keyDown) return;
            // The pasteboard is read at the moment of the key press, so this pastes whatever it
            // holds then. With pastesLate set the press changes nothing, and the test chooses when
            // the text is read and pasted.
            if (e.keyCode == key_codes::v && e.flags == modifier_flags::command && !pastesLate) paste(host.pasteboardText());
            if (e.keyCode == key_codes::rightArrow && e.flags == modifier_flags::shift && movesWithKeys) {
                if (lags)
                    ++pendingKeys;
                else
                    forward();
            }
        };
        publish();
    }

    ScrivelAutomation& automation() {
        if (!automationPtr) automationPtr = inlineAutomation(host, access);
        return *automationPtr;
    }

    // The anchor goes to the start of the range and the point to its end, so Shift+Right
    // afterwards extends from the end. A range of length 0 gives a caret from which the keys can
    // run on into the following paragraphs. An element that shows no paragraph is ignored.
    void select(Id element, int64_t location, int64_t length) {
        const auto at = std::find(elements.begin(), elements.end(), element);
        if (at == elements.end()) return;
        const qsizetype p = at - elements.begin();
        anchor = {p, location};
        point = {p, location + length};
        publish();
    }

    void catchUp() {
        for (; pendingKeys > 0; --pendingKeys) forward();
    }

    // Anchor and point keep their places; the caller passes an existing paragraph and a text long
    // enough for any of the two that lies in it.
    void userEdits(qsizetype paragraph, const QString& text) {
        paragraphs[paragraph] = text;
        publish();
    }

    // Leaving the end of a paragraph for offset 0 of the next takes one step of its own, which
    // matches the line break counted in the tracked text. From {1, 0}, 6 steps cross the original,
    // 1 the break and 12 the answer: 19 in all. At the end of the last paragraph the point stays.
    void forward() {
        if (point.offset < paragraphs[point.paragraph].size())
            ++point.offset;
        else if (point.paragraph + 1 < paragraphs.size())
            point = {point.paragraph + 1, 0};
        publish();
    }

    // Keeps the text before the selection in front of the first pasted line and the text after it
    // behind the last one, as an editor does. An empty text still splits into one line, so pasting
    // it deletes the selection.
    void paste(const QString& text) {
        const Position from = std::min(anchor, point), to = std::max(anchor, point);
        const QString before = paragraphs[from.paragraph].left(from.offset);
        const QString after = paragraphs[to.paragraph].mid(to.offset);
        QStringList lines = text.split(QLatin1Char('\n'));
        const qsizetype last = from.paragraph + lines.size() - 1;
        // Worked out before the lines are joined with the surrounding text, whose lengths would
        // otherwise be counted in. A single line lands behind the kept text, so that length is
        // added; with more lines the last one starts a new paragraph. The proposal over {1, 0} to
        // {1, 6} has two lines, so the caret goes to {2, 12}.
        const int64_t caret = lines.back().size() + (lines.size() == 1 ? before.size() : 0);
        // With a single line front and back are the same string, which then gets the kept text on
        // both sides.
        lines.front().prepend(before);
        lines.back().append(after);
        // Both end paragraphs go as well, since what remains of them is already in lines.
        // Replacing the proposal removes paragraphs 1 and 2 and puts one back.
        paragraphs.erase(paragraphs.begin() + from.paragraph, paragraphs.begin() + to.paragraph + 1);
        for (qsizetype i = 0; i < lines.size(); ++i) paragraphs.insert(from.paragraph + i, lines[i]);
        anchor = point = {last, caret};
        publish();
    }

    // Call it after each change to paragraphs, anchor or point: the automation sees the tree, not
    // these members. The element list is fitted first, because the loop and the focus below index
    // it by paragraph.
    void publish() {
        while (qsizetype(elements.size()) < paragraphs.size()) {
            const Id e = host.ax.add(ax::role::TextArea, parent);
            host.ax.set(e, ax::attr::Enabled, AxValue::boolean(true));
            // Marks the selection as writable through accessibility, the way by which a range
            // reaches select().
            host.ax.setSettable(e, ax::attr::SelectedTextRange);
            host.ax.setSettable(e, ax::attr::SelectedText);
            elements.push_back(e);
        }
        while (qsizetype(elements.size()) > paragraphs.size()) elements.pop_back();
        // Elements dropped from the list must leave the parent too, or the tree would still show
        // paragraphs that are gone.
        host.ax.setChildren(parent, elements);
        const Position from = std::min(anchor, point), to = std::max(anchor, point);
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            const Id e = elements[size_t(i)];
            host.ax.set(e, ax::attr::Value, AxValue::string(paragraphs[i]));
            // Outside the selection the range attribute is absent, not a range of length 0, which
            // would look like a caret in that paragraph.
            if (i < from.paragraph || i > to.paragraph) {
                host.ax.remove(e, ax::attr::SelectedTextRange);
                host.ax.set(e, ax::attr::SelectedText, AxValue::string(QString()));
                continue;
            }
            // The first selected paragraph starts at the selection's start, the last ends at its
            // end, and those between are selected whole. For {1, 0} to {2, 12}, paragraph 1 shows
            // location 0 and length 6, paragraph 2 location 0 and length 12. A caret gives length
            // 0.
            const int64_t start = i == from.paragraph ? from.offset : 0;
            const int64_t end = i == to.paragraph ? to.offset : paragraphs[i].size();
            host.ax.set(e, ax::attr::SelectedTextRange, AxValue::range(start, end - start));
            host.ax.set(e, ax::attr::SelectedText, AxValue::string(paragraphs[i].mid(start, end - start)));
        }
        // Focus follows the point, so extending the selection over a paragraph break moves the
        // focus to the next element.
        host.focus({window.window, elements[size_t(point.paragraph)], {}, {}});
    }
};

std::vector<StoredPasteboardItem> plain(const QString& text) {
    return {StoredPasteboardItem({{pasteboard_types::plainText, text.toUtf8()}})};
}

// 6 UTF-16 units, the answer 12, and the proposal 6 + 1 + 12 = 19 with its line break. The ranges
// and key counts in the tests below come from these lengths.
const QString kOriginal = QStringLiteral("은혜와 평강");
const QString kAnswer = QStringLiteral("은혜와 평안을 전합니다");
const QString kProposal = kOriginal + QStringLiteral("\n") + kAnswer;

// A world with "머리말" before the original, the original captured and written over with the
// two-paragraph proposal; the token.
QUuid proposalWritten(ParagraphWorld& w) {
    const CaptureResult c = waitFor(captureSelectionImplementation(w.automation(), false, false, true));
    EXPECT_EQ(c.text, kOriginal);
    // The range and token come from the capture, which ties this write to the selection just read.
    // The later writes pass the same token.
    const ScrivelWriteResult r = waitFor(
        replaceTrackedTextThrowing(w.automation(), kOriginal, c.selectionRange, kProposal, plain(kProposal), c.documentToken));
    EXPECT_EQ(r.state, ScrivelWriteState::confirmed) << r.message.toStdString();
    // Counted from the start of the tracked text, not of the document: "머리말" and its break do not
    // shift it.
    EXPECT_EQ(r.resultingRange, (text::Utf16Range{0, 19}));
    EXPECT_EQ(w.paragraphs, (QStringList{QStringLiteral("머리말"), kOriginal, kAnswer}));
    return *c.documentToken;
}

TEST(ParagraphTracking, AProposalOverTwoParagraphsIsReplacedAndReplacedBack) {
    ParagraphWorld w({QStringLiteral("머리말"), kOriginal}, {1, 0}, {1, 6});
    const QUuid token = proposalWritten(w);
    // Stops the test here if the token is unknown, since at() on the next line would throw.
    ASSERT_EQ(w.automation().trackedDocuments.count(token), 1u);
    EXPECT_EQ(w.automation().trackedDocuments.at(token).text(), kProposal);  // "머리말" is not part of it

    // The proposal is selected from its start across the paragraph break, then replaced.
    w.host.keys.events.clear();
    const ScrivelWriteResult applied = waitFor(
        replaceTrackedTextThrowing(w.automation(), kProposal, DocumentTextRange{0, 19}, kAnswer, plain(kAnswer), token));
    EXPECT_EQ(applied.state, ScrivelWriteState::confirmed) << applied.message.toStdString();
    // The resulting range is the one the next write has to name: 0 to 12 for the answer, then 0 to
    // 6 for the original. Each write also passes the text the document holds at that moment.
    EXPECT_EQ(applied.resultingRange, (text::Utf16Range{0, 12}));
    EXPECT_EQ(w.paragraphs, (QStringList{QStringLiteral("머리말"), kAnswer}));
    // The events were cleared before this write, so the count covers its presses alone; key up
    // events are left out.
    const auto rights = std::count_if(w.host.keys.events.begin(), w.host.keys.events.end(), [](const KeyEvent& e) {
        return e.keyDown && e.keyCode == key_codes::rightArrow && e.flags == modifier_flags::shift;
    });
    EXPECT_EQ(rights, 19);
    EXPECT_EQ(w.host.pasteboardText(), QStringLiteral("사용자가 복사한 글"));  // the user's clipboard is back

    // And back, as an undo does, then once more.
    EXPECT_EQ(waitFor(replaceTrackedTextThrowing(w.automation(), kAnswer, DocumentTextRange{0, 12}, kOriginal,
                                                 plain(kOriginal), token))
                  .state,
              ScrivelWriteState::confirmed);
    EXPECT_EQ(w.paragraphs, (QStringList{QStringLiteral("머리말"), kOriginal}));
    EXPECT_EQ(waitFor(replaceTrackedTextThrowing(w.automation(), kOriginal, DocumentTextRange{0, 6}, kProposal,
                                                 plain(kProposal), token))
                  .state,
              ScrivelWriteState::confirmed);
    EXPECT_EQ(w.paragraphs, (QStringList{QStringLiteral("머리말"), kOriginal, kAnswer}));
}

// A busy host reads the pasteboard 2 s after the paste key and shows the paste half a second
// later: it gets our items, not the user's, and the write is read back until it shows.
TEST(ParagraphTracking, AHostThatPastesLateGetsOurItemsAndIsReadBackUntilItShows) {
    ParagraphWorld w({QStringLiteral("머리말"), kOriginal}, {1, 0}, {1, 6});
    const QUuid token = proposalWritten(w);
    const QString blessing = QStringLiteral("평안을 빕니다");
    w.pastesLate = true;
    w.host.pasteboard.tracksReads = true;
    QString read;
    // Runs during the 80th poll from here. waitsOf() adds what the first write may already have
    // used. The text is kept in read, because the paste below happens later and must use what the
    // host saw at this moment.
    w.host.duringWait(ScrivelAutomation::kPasteReadPoll, w.host.waitsOf(ScrivelAutomation::kPasteReadPoll) + 80, [&w, &read] {
        read = QString::fromUtf8(w.host.pasteboard.externalRead().front().find(pasteboard_types::plainText)->second);
    });
    const int confirmPolls = w.host.waitsOf(scrivel_replacement::kConfirmPoll);
    w.host.duringWait(scrivel_replacement::kConfirmPoll, confirmPolls + 5, [&w, &read] { w.paste(read); });
    const ScrivelWriteResult applied = waitFor(
        replaceTrackedTextThrowing(w.automation(), kProposal, DocumentTextRange{0, 19}, blessing, plain(blessing), token));
    // Had the user's clipboard been given back too early, the host would have read that instead.
    EXPECT_EQ(read, blessing);
    EXPECT_EQ(applied.state, ScrivelWriteState::confirmed) << applied.message.toStdString();
    EXPECT_EQ(w.paragraphs, (QStringList{QStringLiteral("머리말"), blessing}));
    // The fifth confirm poll is the one in which the paste shows, so polling goes on up to it and
    // stops right there.
    EXPECT_EQ(w.host.waitsOf(scrivel_replacement::kConfirmPoll) - confirmPolls, 5);
    EXPECT_EQ(w.host.pasteboardText(), QStringLiteral("사용자가 복사한 글"));  // the user's clipboard is back
}

TEST(ParagraphTracking, AHostThatTakesTheKeysLateIsWaitedFor) {
    ParagraphWorld w({QStringLiteral("머리말"), kOriginal}, {1, 0}, {1, 6});
    const QUuid token = proposalWritten(w);
    // Set after the first write, which is to go through at normal speed. From here the presses
    // pile up in pendingKeys and the selection stands still until the fifth settle pause applies
    // them together.
    w.lags = true;
    w.host.duringWait(scrivel_replacement::kSettlePause, w.host.waitsOf(scrivel_replacement::kSettlePause) + 5,
                      [&w] { w.catchUp(); });
    const ScrivelWriteResult applied = waitFor(
        replaceTrackedTextThrowing(w.automation(), kProposal, DocumentTextRange{0, 19}, kAnswer, plain(kAnswer), token));
    EXPECT_EQ(applied.state, ScrivelWriteState::confirmed) << applied.message.toStdString();
    EXPECT_EQ(w.paragraphs, (QStringList{QStringLiteral("머리말"), kAnswer}));
}

TEST(ParagraphTracking, NothingIsPastedWhenTheParagraphsOrTheSelectionAreNotAsTracked) {
    // meanwhile runs between the first write and the second; paragraphs is the text expected at
    // the end, which includes the user's own edit in the first row.
    struct Row {
        const char* name;
        std::function<void(ParagraphWorld&)> meanwhile;
        const char* outcome;
        std::vector<QString> paragraphs;
    };
    const std::vector<Row> rows{
        {"the user changed the first paragraph of the proposal",
         [](ParagraphWorld& w) { w.userEdits(1, QStringLiteral("은혜와 평강!")); },
         "documentChanged",
         {QStringLiteral("머리말"), QStringLiteral("은혜와 평강!"), kAnswer}},
        {"the host does not move the selection with the keys", [](ParagraphWorld& w) { w.movesWithKeys = false; }, "rangeUnavailable", {QStringLiteral("머리말"), kOriginal, kAnswer}},
        {"the tracked paragraphs are forgotten",
         [](ParagraphWorld& w) { w.automation().trackedDocuments.clear(); },
         "documentChanged",
         {QStringLiteral("머리말"), kOriginal, kAnswer}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new world for each row, so that a forgotten token or a dead arrow key does not carry
        // over to the next.
        ParagraphWorld w({QStringLiteral("머리말"), kOriginal}, {1, 0}, {1, 6});
        const QUuid token = proposalWritten(w);
        row.meanwhile(w);
        // The first write has already posted its own paste key, so the check compares counts and
        // does not expect zero.
        const auto pastesBefore = std::count_if(w.host.keys.events.begin(), w.host.keys.events.end(),
                                                [](const KeyEvent& e) { return e.keyCode == key_codes::v; });
        EXPECT_EQ(outcomeOf(replaceTrackedTextThrowing(w.automation(), kProposal, DocumentTextRange{0, 19}, kAnswer,
                                                       plain(kAnswer), token)),
                  QString::fromLatin1(row.outcome));
        const auto pastes = std::count_if(w.host.keys.events.begin(), w.host.keys.events.end(),
                                          [](const KeyEvent& e) { return e.keyCode == key_codes::v; });
        EXPECT_EQ(pastes, pastesBefore);
        EXPECT_EQ(w.paragraphs, QStringList(row.paragraphs.begin(), row.paragraphs.end()));
        EXPECT_EQ(w.host.pasteboardText(), QStringLiteral("사용자가 복사한 글"));
        // A refused write must also end its operation, not just leave the text alone.
        EXPECT_FALSE(w.automation().isOperationRunning());
    }
}

}  // namespace
}  // namespace qm
