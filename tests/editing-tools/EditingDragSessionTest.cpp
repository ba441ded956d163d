// The drag session: ids, the payload, the hover gate, every way a drag ends, and the pause
// after a drag in which cards do not run their tools.
#include "editing-tools/EditingDragSession.h"
#include "platform/testing/FakeClock.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace qm {
namespace {

using Item = EditingDragItem;
// The lower-case letters matter: the id test below expects this UUID in upper case and without
// braces inside the folder's id.
const QUuid kF1("{3f0c2b1a-9d4e-4a7b-8c6d-1e2f3a4b5c6d}");
const QUuid kF2("{a1b2c3d4-e5f6-4789-8abc-def012345678}");

// A session whose time and pointer a test sets by hand. The session keeps reading both, so
// assigning w.clock.uptimeSeconds or w.pointer takes effect at its next call.
struct SessionWorld {
    FakeClock clock;
    QPointF pointer{100, 100};
    // Stays the last member, so that clock and pointer are built before the session and destroyed
    // after it. The lambda holds this, so a SessionWorld must not be copied or moved.
    EditingDragSession session{clock, [this] { return pointer; }};
};

// How often a signal fired.
struct SignalCount {
    // The slot takes no arguments, so one template fits signals of different signatures. It
    // captures this, so the counter has to stay where it was built.
    template <typename Signal>
    SignalCount(EditingDragSession& session, Signal signal)
        : connection(QObject::connect(&session, signal, [this] { ++count; })) {}
    // The connection has no receiver object that would end it. Without this, a signal sent after
    // the counter is gone would write to a dead count.
    ~SignalCount() { QObject::disconnect(connection); }
    QMetaObject::Connection connection;
    int count = 0;
};

// The ids of a plan's preview, as one comparable list.
QStringList preview(const EditingDragSession& s) { return s.plan() ? s.plan()->previewIDs() : QStringList{}; }

// Counts the key presses that reach it after the application's filters.
class KeyCounter : public QObject {
public:
    int keys = 0;
    // Filters on the application run before the receiver's event(), so a press swallowed by such a
    // filter would not be counted. That is how the tests see whether the session lets Escape
    // through.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::KeyPress) ++keys;
        return QObject::event(e);
    }
};

// sendEvent delivers before it returns, so the event can live on the stack and callers can check
// the effects on the next line.
void pressEscape(QObject& receiver) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&receiver, &escape);
}

TEST(EditingDragItem, IdsAndSharedOrderings) {
    EXPECT_EQ(Item::folder(kF1).id(), QStringLiteral("folder:3F0C2B1A-9D4E-4A7B-8C6D-1E2F3A4B5C6D"));
    // The folder is passed in but does not appear in a tool's id; only sharesOrdering() tells the
    // same tool in two folders apart.
    EXPECT_EQ(Item::local(LocalEditingTool::trimLines, kF1).id(), QStringLiteral("local:trimLines"));
    EXPECT_EQ(Item::ai(AIToolKind::polish, kF1).id(), QString::fromUtf8("ai:윤문"));

    // Two folders share an ordering. Tools do so only when both are local or both are AI and they
    // sit in the same folder: trimLines and joinLines share it in kF1, but not when one is in kF2.
    const struct {
        Item a, b;
        bool shares;
    } rows[] = {
        {Item::folder(kF1), Item::folder(kF2), true},
        {Item::folder(kF1), Item::local(LocalEditingTool::trimLines, kF1), false},
        {Item::local(LocalEditingTool::trimLines, kF1), Item::local(LocalEditingTool::joinLines, kF1), true},
        {Item::local(LocalEditingTool::trimLines, kF1), Item::local(LocalEditingTool::joinLines, kF2), false},
        {Item::local(LocalEditingTool::trimLines, kF1), Item::ai(AIToolKind::polish, kF1), false},
        {Item::ai(AIToolKind::polish, kF1), Item::ai(AIToolKind::shorten, kF1), true},
        {Item::ai(AIToolKind::polish, kF1), Item::ai(AIToolKind::shorten, kF2), false},
        {Item::ai(AIToolKind::polish, kF1), Item::folder(kF1), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE((row.a.id() + QStringLiteral(" / ") + row.b.id()).toStdString());
        EXPECT_EQ(row.a.sharesOrdering(row.b), row.shares);
        // Asked the other way round as well, because the relation must be symmetric.
        EXPECT_EQ(row.b.sharesOrdering(row.a), row.shares);
    }
}

TEST(EditingDragSession, ADragCarriesAFreshMeaninglessTokenUnderThePrivateTypeAndOnlyMoves) {
    SessionWorld w;
    auto first = w.session.begin(Item::local(LocalEditingTool::trimLines, kF1), {"local:trimLines", "local:b"});
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.mimeData()->formats(), QStringList{"application/x-quillmere-editing-tool-drag"});
    const QByteArray token = first.mimeData()->data(QStringLiteral("application/x-quillmere-editing-tool-drag"));
    // A UUID's text without braces: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(token.size(), 36);
    EXPECT_FALSE(QUuid::fromString(QString::fromLatin1(token)).isNull());
    // The payload must not give away the session's own drag id, so the token is a separate UUID.
    EXPECT_NE(QUuid::fromString(QString::fromLatin1(token)), *w.session.dragID());
    EXPECT_EQ(EditingDragProvider::supportedActions(), Qt::DropActions(Qt::MoveAction));
    // The same item and ids again, while the first provider is still held: a new drag still gets a
    // new token.
    auto second = w.session.begin(Item::local(LocalEditingTool::trimLines, kF1), {"local:trimLines", "local:b"});
    EXPECT_NE(second.mimeData()->data(EditingDragSession::typeIdentifier()), token);
}

TEST(EditingDragSession, AnInvalidIdListGivesAnEmptyPayloadAndEndsTheEarlierDrag) {
    SessionWorld w;
    // Gives the first round of the loop a live drag to end; the later rounds start from an idle
    // session.
    auto earlier = w.session.begin(Item::local(LocalEditingTool::trimLines, kF1), {"local:trimLines"});
    ASSERT_TRUE(w.session.source());
    // The call below appends local:a, so begin() gets {a, b, a, a}, {b, c, a} and {a}. None of
    // them holds the source's own id, local:trimLines.
    const QStringList invalid[] = {{"local:a", "local:b", "local:a"}, {"local:b", "local:c"}, {}};
    for (const auto& ids : invalid) {
        auto provider = w.session.begin(Item::local(LocalEditingTool::trimLines, kF1), ids + QStringList{"local:a"});
        EXPECT_TRUE(provider.isEmpty());
        EXPECT_FALSE(w.session.source());
        EXPECT_FALSE(w.session.plan());
        EXPECT_FALSE(w.session.dragID());
        EXPECT_FALSE(w.session.isWatchingEscape());
    }
}

TEST(EditingDragSession, TheHoverGateIgnoresSmallMovesOverTheSameTarget) {
    SessionWorld w;
    const QStringList ids{"local:collapseSpaces", "local:b", "local:c", "local:d"};
    auto p = w.session.begin(Item::local(LocalEditingTool::collapseSpaces, kF1), ids);
    // Set so that the next hover has a destination to clear: hovering over an item and aiming at a
    // folder exclude each other.
    w.session.setDestinationFolder(kF2);

    // The source stands before c, so it moves past it: b, c, source, d. A hover works from the
    // order now shown, and it also records the target and pointer in the gate.
    w.session.hoverOver(QStringLiteral("local:c"));  // accepted at (100, 100)
    EXPECT_EQ(preview(w.session), (QStringList{"local:b", "local:c", "local:collapseSpaces", "local:d"}));
    EXPECT_FALSE(w.session.destinationFolder());
    EXPECT_EQ(w.session.hoverGate(), (EditingToolDragHoverGate{QStringLiteral("local:c"), 100, 100}));

    // Back to the original order, so that a re-plan is visible.
    w.session.hoverOver(QStringLiteral("local:b"));
    EXPECT_EQ(preview(w.session), ids);
    SignalCount plans(w.session, &EditingDragSession::planChanged);
    w.pointer = {100, 111};  // 11 points from the last accepted position: ignored
    w.session.hoverOver(QStringLiteral("local:b"));
    // An ignored hover leaves the gate's position alone, so the next distance is again measured
    // from (100, 100).
    EXPECT_EQ(w.session.hoverGate().lastY, 100);
    EXPECT_EQ(plans.count, 0);
    w.pointer = {112, 100};  // 12 points: accepted, and over the next item the source moves past it
    w.session.hoverOver(QStringLiteral("local:b"));
    EXPECT_EQ(w.session.hoverGate().lastX, 112);
    EXPECT_EQ(preview(w.session), (QStringList{"local:b", "local:collapseSpaces", "local:c", "local:d"}));
    EXPECT_EQ(plans.count, 1);
    // The source's own id never plans.
    w.pointer = {0, 0};
    // The pointer is far from the gate's (112, 100) and the target is new, so only the check for
    // the source's own id can stop this hover.
    w.session.hoverOver(QStringLiteral("local:collapseSpaces"));
    EXPECT_EQ(w.session.hoverGate().lastX, 112);

    // A different target passes at once, even without moving.
    w.pointer = {112, 100};
    w.session.hoverOver(QStringLiteral("local:d"));
    EXPECT_EQ(preview(w.session), (QStringList{"local:b", "local:c", "local:d", "local:collapseSpaces"}));
    EXPECT_EQ(plans.count, 2);
}

TEST(EditingDragSession, AThousandHoversInsideTheGatePublishNothing) {
    SessionWorld w;
    const QStringList ids{"local:collapseSpaces", "local:b", "local:c"};
    auto p = w.session.begin(Item::local(LocalEditingTool::collapseSpaces, kF1), ids);
    // Accepted before the counters are attached, so the signals from starting the drag and from
    // this first plan are not counted.
    w.session.hoverOver(QStringLiteral("local:c"));
    SignalCount plans(w.session, &EditingDragSession::planChanged);
    SignalCount sources(w.session, &EditingDragSession::sourceChanged);
    SignalCount destinations(w.session, &EditingDragSession::destinationFolderChanged);
    for (int i = 0; i < 1000; ++i) {
        // The farthest point is (110, 94), √(10² + 6²) ≈ 11.7 from the accepted (100, 100) and so
        // under 12. Measuring from the last ignored position instead would let slow drift change
        // what counts as a move.
        w.pointer = {qreal(100 + (i % 11)), qreal(100 - (i % 7))};
        w.session.hoverOver(QStringLiteral("local:c"));
    }
    EXPECT_EQ(plans.count + sources.count + destinations.count, 0);
    EXPECT_EQ(w.session.hoverGate(), (EditingToolDragHoverGate{QStringLiteral("local:c"), 100, 100}));
}

TEST(EditingDragSession, HoverBeforeAndClearPreviewResetTheGate) {
    SessionWorld w;
    const QStringList ids{"local:collapseSpaces", "local:b", "local:c"};
    auto p = w.session.begin(Item::local(LocalEditingTool::collapseSpaces, kF1), ids);
    w.session.hoverOver(QStringLiteral("local:c"));
    // Unlike hoverOver(), this names the exact place: directly before b, whichever side the source
    // is on. From b, c, source it gives the original order again.
    w.session.hoverBefore(QStringLiteral("local:b"));
    EXPECT_EQ(w.session.hoverGate(), EditingToolDragHoverGate{});
    EXPECT_EQ(preview(w.session), ids);
    // The source's own id and an id outside the list leave the plan as it was, still before b.
    for (const char* ignored : {"local:collapseSpaces", "local:unknown"}) {
        w.session.hoverBefore(QString::fromLatin1(ignored));
        EXPECT_EQ(w.session.plan()->beforeID, QStringLiteral("local:b"));
    }
    // No id means the end of the list.
    w.session.hoverBefore(std::nullopt);
    EXPECT_EQ(preview(w.session), (QStringList{"local:b", "local:c", "local:collapseSpaces"}));
    // Right after a reset the same target passes without moving.
    w.session.hoverOver(QStringLiteral("local:b"));
    EXPECT_EQ(preview(w.session), (QStringList{"local:collapseSpaces", "local:b", "local:c"}));

    // Moves the source away from its starting place, so that clearPreview() has an order to
    // restore as well as a destination to clear.
    w.session.hoverBefore(std::nullopt);
    w.session.setDestinationFolder(kF2);
    w.session.clearPreview();
    // Clearing keeps a plan as long as the drag lasts. It is the original one, with beforeID
    // naming the item that first followed the source.
    EXPECT_EQ(*w.session.plan(), (EditingToolDragPlan{ids, QStringLiteral("local:collapseSpaces"), QStringLiteral("local:b")}));
    EXPECT_FALSE(w.session.destinationFolder());
    EXPECT_EQ(w.session.hoverGate(), EditingToolDragHoverGate{});
}

TEST(EditingDragSession, EscapeEndsTheDragPassesTheKeyOnAndToolsWaitAMoment) {
    SessionWorld w;
    KeyCounter receiver;
    EXPECT_TRUE(w.session.canRunTool());
    auto p = w.session.begin(Item::folder(kF1), {Item::folder(kF1).id(), Item::folder(kF2).id()});
    w.session.setDestinationFolder(kF2);
    EXPECT_TRUE(w.session.isWatchingEscape());
    EXPECT_FALSE(w.session.canRunTool());

    // The drag began at the fake clock's starting time; what counts for the wait is the time at
    // which it ends. With an end at 0, the difference is exactly 0.35 and has no rounding error.
    w.clock.uptimeSeconds = 0;  // so that the times below are exact
    pressEscape(receiver);
    EXPECT_EQ(receiver.keys, 1);
    EXPECT_FALSE(w.session.source());
    EXPECT_FALSE(w.session.plan());
    EXPECT_FALSE(w.session.destinationFolder());
    EXPECT_FALSE(w.session.isWatchingEscape());
    EXPECT_EQ(w.session.finishedAt(), 0.0);

    // The limit itself still blocks: tools run again only when more than 0.35 s have passed.
    w.clock.uptimeSeconds = 0.35;
    EXPECT_FALSE(w.session.canRunTool());
    w.clock.uptimeSeconds = 0.3501;
    EXPECT_TRUE(w.session.canRunTool());

    // Idle: neither Escape nor finish() moves the end time.
    pressEscape(receiver);
    // The clock now reads 0.3501, so a second stamp would show in finishedAt() and make the wait
    // start over.
    w.session.finish();
    EXPECT_EQ(w.session.finishedAt(), 0.0);
    EXPECT_EQ(receiver.keys, 2);
}

TEST(EditingDragSession, ASessionGoneWithADragUnderWayLeavesNoFilterBehind) {
    FakeClock clock;
    KeyCounter receiver;
    // Declared outside the block so that it outlives the session, as do the clock and the
    // receiver.
    EditingDragProvider provider;
    {
        EditingDragSession session(clock, [] { return QPointF(); });
        provider = session.begin(Item::folder(kF1), {Item::folder(kF1).id()});
    }
    pressEscape(receiver);  // would reach a destroyed filter
    EXPECT_EQ(receiver.keys, 1);
    // Assigning an empty provider lets go of the old one. Its notice is queued, so the event loop
    // must run before the test can show that it does no harm.
    provider = EditingDragProvider();  // its end notice finds no session
    QCoreApplication::processEvents();
}

TEST(EditingDragSession, TheEndOfTheSystemDragEndsOnlyItsOwnDrag) {
    SessionWorld w;
    const QStringList ids{Item::folder(kF1).id(), Item::folder(kF2).id()};
    {
        // Going out of scope at the end of this block stands in for the end of the system drag.
        auto provider = w.session.begin(Item::folder(kF1), ids);
        EXPECT_TRUE(w.session.source());
    }  // QDrag::exec returned: the end is queued, not immediate
    EXPECT_TRUE(w.session.source());
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.session.source());

    // An older drag's notice arriving after a newer drag began is ignored.
    auto older = std::make_unique<EditingDragProvider>(w.session.begin(Item::folder(kF1), ids));
    // Read now, because the next begin() replaces the session's id.
    const QUuid olderID = *w.session.dragID();
    // Kept alive to the end of the test, so that its own notice cannot end the drag being checked.
    auto newer = w.session.begin(Item::folder(kF2), ids);
    older.reset();
    QCoreApplication::processEvents();
    // Calls directly with the old id too: finish() with an id acts only if that id is the current
    // drag's.
    w.session.finish(olderID);
    EXPECT_EQ(w.session.source(), Item::folder(kF2));
}

TEST(EditingDragSession, ADropRunsTheActionOnlyDuringADragAndAlwaysEndsIt) {
    SessionWorld w;
    int calls = 0;
    // The action would return true, so the false here comes from the session, which refuses a drop
    // when no drag is under way.
    EXPECT_FALSE(w.session.commitDrop([&] { return ++calls, true; }));
    EXPECT_EQ(calls, 0);

    auto p = w.session.begin(Item::folder(kF1), {Item::folder(kF1).id()});
    bool committingDuringAction = false;
    // commitDrop() passes on the action's false, yet the drag ends all the same. isCommitting() is
    // true only while the action runs, so it has to be read inside.
    EXPECT_FALSE(w.session.commitDrop([&] {
        committingDuringAction = w.session.isCommitting();
        EXPECT_TRUE(w.session.source());  // the action still sees the drag
        return ++calls, false;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(committingDuringAction);
    EXPECT_FALSE(w.session.isCommitting());
    EXPECT_FALSE(w.session.source());
    // The fake clock starts at 1000 and this test never moves it.
    EXPECT_EQ(w.session.finishedAt(), 1000.0);
}

TEST(EditingDragSession, PublishedValuesSignalOnlyWhenTheyChange) {
    SessionWorld w;
    SignalCount sources(w.session, &EditingDragSession::sourceChanged);
    SignalCount plans(w.session, &EditingDragSession::planChanged);
    SignalCount destinations(w.session, &EditingDragSession::destinationFolderChanged);
    // On an idle session these three calls have nothing to change and so must stay silent.
    w.session.finish();
    w.session.clearPreview();
    w.session.hoverBefore(std::nullopt);
    EXPECT_EQ(sources.count + plans.count + destinations.count, 0);

    auto p = w.session.begin(Item::folder(kF1), {Item::folder(kF1).id(), Item::folder(kF2).id()});
    EXPECT_EQ(sources.count, 1);
    EXPECT_EQ(plans.count, 1);
    w.session.setDestinationFolder(kF2);
    // The same folder again sends nothing. The two destination signals are the first set and the
    // clearing by clearPreview().
    w.session.setDestinationFolder(kF2);
    w.session.clearPreview();  // same plan, destination cleared
    EXPECT_EQ(plans.count, 1);
    EXPECT_EQ(destinations.count, 2);
    // Ending the drag clears source and plan, one signal each. The destination is already empty,
    // so its count stays at 2.
    w.session.finish();
    EXPECT_EQ(sources.count, 2);
    EXPECT_EQ(plans.count, 2);
    EXPECT_EQ(destinations.count, 2);
}

}  // namespace
}  // namespace qm
