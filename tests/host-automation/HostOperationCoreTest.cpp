// The spine of host operations against a scripted host: the gate, cancellation, finding
// the one host, activation with its log, and re-checking the insertion point.
#include "FakeHost.h"
#include "host-automation/ScrivelCancellationGeneration.h"
#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace test;
using F = FakeHost;

// --- the gate ---

Task<void> activateHost(ScrivelAutomation& automation) {
    // The gate is held by this local until the coroutine ends, by return or by exception. Without
    // a named local it would be released at the end of the statement and the activation would run
    // ungated.
    auto operation = automation.beginOperation();
    // The target is looked up inside the operation, so a missing host is reported as this
    // operation's own failure and the gate is still released on the way out.
    co_await automation.activate(automation.trustedScrivelTarget());
}

TEST(HostOperationGate, ASecondOperationIsRefusedAndTheFirstContinues) {
    FakeHost host;
    auto& automation = host.automation();
    // Three waits keep the first operation suspended long enough for the second to be tried during
    // wait 1.
    host.hostComesForwardAfterWaits(3);
    // Starts empty, so if the hook below never ran, the comparison with "operationInProgress"
    // would fail instead of passing unnoticed.
    QString second;
    // The hook runs inside the first operation's first 50 ms wait. The second attempt therefore
    // runs to its end while the first is suspended and still holds the gate.
    host.duringWait(50ms, 1, [&] {
        second = outcomeOf(activateHost(automation));
        // The refused attempt must not clear the running flag on its way out, because the flag
        // belongs to the first operation.
        EXPECT_TRUE(automation.isOperationRunning());
    });

    EXPECT_EQ(outcomeOf(activateHost(automation)), "ok");
    EXPECT_EQ(second, "operationInProgress");
    // A single request shows that the refused operation was stopped before it could ask the host
    // to come forward. Two entries here would mean the gate was checked too late.
    EXPECT_EQ(host.apps.activationRequests, (std::vector<int64_t>{F::kHostPid}));
    EXPECT_FALSE(automation.isOperationRunning());
}

TEST(HostOperationGate, IsReleasedOnEveryExit) {
    struct Row {
        const char* name;
        std::function<void(FakeHost&)> script;
        const char* outcome;
    };
    const Row rows[] = {
        {"success", [](FakeHost&) {}, "ok"},
        {"failure", [](FakeHost& h) { h.refuseActivation(); }, "activationFailed"},
        {"cancellation",
         [](FakeHost& h) {
             // With -1 the host never comes forward, so only the cancel in the second wait can end
             // this activation before its time-out.
             h.hostComesForwardAfterWaits(-1);
             h.duringWait(50ms, 2, [&h] { h.automation().cancelCurrentOperation(); });
         },
         "cancelled"},
    };
    for (const auto& row : rows) {
        // Each row gets its own host, so a gate left closed by one exit cannot spoil the rows
        // after it.
        FakeHost host;
        row.script(host);
        EXPECT_EQ(outcomeOf(activateHost(host.automation())), row.outcome) << row.name;
        EXPECT_FALSE(host.automation().isOperationRunning()) << row.name;
        // Beginning again is the stronger check: it throws if the gate is still held, whatever the
        // flag says. The returned operation is dropped at once.
        EXPECT_NO_THROW(host.automation().beginOperation()) << row.name;
    }
}

TEST(HostOperationGate, ACancelledTaskFailsAtBeginWithoutHoldingTheGate) {
    FakeHost host;
    CancellationToken token;
    // The token is cancelled before the operation exists, so the refusal has to come from
    // beginOperation itself and not from a later check.
    token.cancel();
    EXPECT_THROW(host.automation().beginOperation(token), OperationCancelled);
    // The throw leaves the caller no operation object to release, so the gate must be open
    // already. Otherwise every later operation on this host would be refused.
    EXPECT_FALSE(host.automation().isOperationRunning());
}

TEST(HostOperationGate, ACancelWhileNothingRunsIsAbsorbedByTheNextOperation) {
    FakeHost host;
    auto& automation = host.automation();
    // The generation is a static counter that outlives a single test, so the expectation is built
    // on its current reading and not on a fixed number.
    const std::uint64_t before = ScrivelCancellationGeneration::current();
    // Each cancel advances the counter by one even though nothing is running. With a reading of 7
    // before, the next operation starts at generation 9 and sees no difference between its start
    // and the current value, so it isn't cancelled.
    automation.cancelCurrentOperation();
    automation.cancelCurrentOperation();
    // The two waits give the operation chances to notice a stale cancel, so "ok" means more than
    // an activation that ended before it was ever checked.
    host.hostComesForwardAfterWaits(2);
    EXPECT_EQ(outcomeOf(activateHost(automation)), "ok");
    EXPECT_EQ(automation.startGeneration(), before + 2);
}

// Two equal pauses let the list of sleeps show how far the coroutine got: one entry means it
// stopped between them, two mean it slept on.
Task<void> pauseTwice(ScrivelAutomation& automation) {
    auto operation = automation.beginOperation();
    co_await automation.pause(200ms);
    co_await automation.pause(200ms);
}

TEST(HostOperationGate, APauseChecksBeforeAndAfterItsSleep) {
    FakeHost host;
    // The cancel arrives while the first sleep is in progress, after that pause has already made
    // its opening check.
    host.duringWait(200ms, 1, [&] { host.automation().cancelCurrentOperation(); });
    EXPECT_EQ(outcomeOf(pauseTwice(host.automation())), "cancelled");
    // Exactly one recorded sleep shows that the cancel was noticed before the second could start.
    // If nothing were checked between the sleeps, the list would hold 200 ms twice.
    EXPECT_EQ(host.sleeper.waits(), std::vector<std::chrono::milliseconds>{200ms});
}

// The counter wraps at the top; an operation begun at 2^64 - 1 sees the cancel that wraps it to 0.
TEST(HostOperationGate, ACancelThatWrapsTheGenerationStillStopsTheOperation) {
    // The counter is shared by the whole process, so its value is kept and put back at the end.
    // The checks in between are EXPECT, which does not return early, so a failed one still reaches
    // the restore.
    const std::uint64_t saved = ScrivelCancellationGeneration::current();
    // This has to come before beginOperation, which takes the counter's value as the operation's
    // start generation.
    ScrivelCancellationGeneration::counter().store(UINT64_MAX);
    FakeHost host;
    auto& automation = host.automation();
    {
        // The inner scope ends this operation, which opens the gate for the one begun in the next
        // block.
        auto operation = automation.beginOperation();
        EXPECT_EQ(automation.startGeneration(), UINT64_MAX);
        automation.cancelCurrentOperation();
        EXPECT_EQ(ScrivelCancellationGeneration::current(), 0u);
        // The current generation, 0, is now smaller than the start generation. The check must
        // therefore ask whether the two differ; asking whether the counter has grown would miss
        // this cancel.
        EXPECT_THROW(automation.checkCancellation(), OperationCancelled);
    }
    {
        auto operation = automation.beginOperation();
        // This operation starts at generation 0 and the counter still reads 0, so the earlier
        // wrapped cancel does not reach it.
        EXPECT_NO_THROW(automation.checkCancellation());
    }
    ScrivelCancellationGeneration::counter().store(saved);
}

// --- finding the host ---

TEST(HostIdentification, RecognisesTheHostByIdentifierOrByPrefixAndName) {
    // Starts from a complete host entry and overwrites only what the rows vary, so a refusal can
    // be traced to the identifier, the name, the process identifier or the terminated flag.
    auto app = [](int64_t pid, const char* identifier, const char* name, bool terminated = false) {
        RunningApp a = FakeHost::hostApp(pid);
        a.identifier = QString::fromUtf8(identifier);
        a.localizedName = QString::fromUtf8(name);
        a.isTerminated = terminated;
        return a;
    };
    struct Row {
        const char* name;
        RunningApp app;
        bool isHost;
    };
    // The exact identifier is enough by itself, in either case of letters. With only the vendor
    // prefix, one of the known names is needed as well. The last four rows would match on the
    // identifier, but a terminated process, a process identifier of 0 or below and this program's
    // own process are still refused.
    const Row rows[] = {
        {"exact identifier, any name", app(7, "com.orvaneoffice.scw", "Whatever"), true},
        {"exact identifier in another case", app(7, "COM.OrvaneOffice.SCW", ""), true},
        {"prefix with the Korean name", app(7, "com.orvaneoffice.scw-beta", "스크리벨"), true},
        {"prefix with the short name in capitals", app(7, "com.orvaneoffice.writer", "SCW"), true},
        {"prefix with the product name", app(7, "com.orvaneoffice.writer", "Scrivel"), true},
        {"prefix with the application name", app(7, "com.orvaneoffice.writer", "Orvane Office SCW"), true},
        {"prefix with another name", app(7, "com.orvaneoffice.sheets", "Orvane Sheets"), false},
        {"a name without the prefix", app(7, "org.example.scw", "스크리벨"), false},
        {"no identifier", app(7, "", "스크리벨"), false},
        {"terminated", app(7, "com.orvaneoffice.scw", "스크리벨", true), false},
        {"process identifier 0", app(0, "com.orvaneoffice.scw", "스크리벨"), false},
        {"negative process identifier", app(-5, "com.orvaneoffice.scw", "스크리벨"), false},
        {"this program itself", app(F::kOwnPid, "com.orvaneoffice.scw", "스크리벨"), false},
    };
    FakeHost host;
    // One host serves all rows, because the question is asked about the entry passed in and the
    // list of running applications is left alone.
    for (const auto& row : rows) EXPECT_EQ(host.automation().isScrivel(row.app), row.isHost) << row.name;
}

TEST(HostIdentification, ExactlyOneHostProcessIsChosen) {
    struct Row {
        const char* name;
        std::vector<RunningApp> apps;
        std::optional<int64_t> frontmost;
        std::optional<int64_t> chosen;  // none: noScrivel
    };
    // Differs from the usual host, 4242, only by its process identifier, so both entries are
    // recognised as hosts.
    RunningApp secondHost = FakeHost::hostApp(4243);
    // Being frontmost does not settle a choice between two hosts: the paste could go to the wrong
    // document, so neither is taken. The same process listed twice counts as one, because the
    // selection goes by process identifier.
    const Row rows[] = {
        {"one host", {F::ownApp(), F::hostApp()}, F::kOwnPid, F::kHostPid},
        {"no host", {F::ownApp(), F::otherApp()}, F::kOwnPid, std::nullopt},
        {"two hosts", {F::hostApp(), F::ownApp(), secondHost}, F::kOwnPid, std::nullopt},
        {"two hosts, one frontmost", {F::hostApp(), secondHost}, F::kHostPid, std::nullopt},
        {"the same process listed twice", {F::hostApp(), F::hostApp()}, F::kOwnPid, F::kHostPid},
    };
    for (const auto& row : rows) {
        FakeHost host;
        host.apps.apps = row.apps;
        host.apps.frontmost = row.frontmost;
        auto target = host.automation().scrivelTarget();
        // The target is reduced to an optional process identifier, so that finding no target
        // compares equal to a row without a chosen process.
        EXPECT_EQ(target ? std::optional(target->pid) : std::nullopt, row.chosen) << row.name;
        auto preamble = [&host] { return host.automation().trustedScrivelTarget(); };
        if (!row.chosen) {
            try {
                // Where scrivelTarget returns nothing, this call throws instead. It gives
                // noScrivel both for no host and for too many, so callers cannot tell the two
                // apart by the error.
                preamble();
                ADD_FAILURE() << row.name;
            } catch (const AutomationFailure& f) {
                EXPECT_EQ(f.error(), AutomationError::noScrivel) << row.name;
            }
        }
    }
}

TEST(HostIdentification, SelectProcessDropsNonPositiveAndDuplicateIdentifiers) {
    using K = DocumentSafety::ProcessSelection::Kind;
    struct Row {
        std::vector<int64_t> pids;
        DocumentSafety::ProcessSelection expected;
    };
    // In {5, 0, 5} the 0 is dropped and the two fives collapse into one, which selects 5. {5, 6}
    // leaves two candidates and is ambiguous. Without a selection the identifier is 0, never one
    // of the candidates.
    const Row rows[] = {
        {{}, {K::none, 0}},
        {{0, -1}, {K::none, 0}},
        {{5}, {K::selected, 5}},
        {{5, 0, 5}, {K::selected, 5}},
        {{5, 6}, {K::ambiguous, 0}},
    };
    for (const auto& row : rows) EXPECT_EQ(DocumentSafety::selectScrivelProcess(row.pids), row.expected);
}

TEST(HostPreamble, AnIsolatedRunIsRefusedBeforeAnyHostCall) {
    FakeHost host;
    host.isolated = true;
    EXPECT_EQ(outcomeOf(pastePlainText(host.automation(), "본문")), "accessibility");
    // The counts must be zero, not merely small: isolation is checked ahead of the trust prompt,
    // the application list, the frontmost check and the accessibility reads.
    EXPECT_EQ(host.ax.totalReads(), 0);
    EXPECT_TRUE(host.trust.prompts.empty());
    EXPECT_EQ(host.apps.applicationQueries, 0);
    EXPECT_EQ(host.apps.frontmostChecks, 0);
    EXPECT_TRUE(host.apps.activationRequests.empty());
    EXPECT_FALSE(host.automation().isOperationRunning());
}

TEST(HostPreamble, AnUntrustedProgramAsksWithThePromptAndIsRefused) {
    FakeHost host;
    host.trust.trusted = false;
    EXPECT_EQ(outcomeOf(pastePlainText(host.automation(), "본문")), "accessibility");
    // One entry means the user was asked once, and its value, true, means that the system prompt
    // was requested. An isolated run gets the same error name but no prompt at all.
    EXPECT_EQ(host.trust.prompts, std::vector<bool>{true});
    // Trust is settled before the search for the host, so an untrusted program doesn't even list
    // the running applications.
    EXPECT_EQ(host.apps.applicationQueries, 0);
}

// --- activation ---

struct ActivationRow {
    const char* name;
    // Runs before the activation starts. Scripts that need a later moment register a hook for a
    // numbered wait.
    std::function<void(FakeHost&)> script;
    const char* outcome;
    size_t requests;
    int waits;
    QStringList log;
};

TEST(HostActivation, ScenariosWithTheirRequestsWaitsAndLog) {
    // Fits the rows in which this program is still in front when the line is written. The row
    // where the host comes forward at once spells out its own line with front=4242, because the
    // front process is read after the request has been made.
    const QString requested = "Activation requested target=4242 front=100 callerActive=true accepted=%1";
    // The limit is 20 waits with a check after each, the last included: coming forward at the 20th
    // wait still succeeds, while a host that never comes gives timedOut after the same 20. A
    // refused request fails without waiting.
    const ActivationRow rows[] = {
        {"already frontmost: no request, no log", [](FakeHost& h) { h.bringHostToFront(); }, "ok", 0, 0, {}},
        {"comes forward at once", [](FakeHost& h) { h.hostComesForwardAfterWaits(0); }, "ok", 1, 0, {"Activation requested target=4242 front=4242 callerActive=false accepted=true"}},
        {"comes forward after 3 waits", [](FakeHost& h) { h.hostComesForwardAfterWaits(3); }, "ok", 1, 3, {requested.arg("true")}},
        {"comes forward at the 20th wait", [](FakeHost& h) { h.hostComesForwardAfterWaits(20); }, "ok", 1, 20, {requested.arg("true")}},
        {"never comes forward: timedOut after exactly 20 waits", [](FakeHost& h) { h.hostComesForwardAfterWaits(-1); }, "activationFailed", 1, 20, {requested.arg("true"), "Activation stopped reason=timedOut target=4242 front=100"}},
        {"request refused", [](FakeHost& h) { h.refuseActivation(); }, "activationFailed", 1, 0, {requested.arg("false"), "Activation stopped reason=requestDenied target=4242 front=100"}},
        {"host quits while coming forward",
         [](FakeHost& h) {
             h.hostComesForwardAfterWaits(-1);
             // The host is looked up again after each wait, so its end is noticed at wait 4
             // instead of running on to 20. The outcome is then noScrivel and not
             // activationFailed.
             h.duringWait(50ms, 4, [&h] { h.apps.apps.back().isTerminated = true; });
             // The hook above takes the last entry of the list when wait 4 arrives, not when it is
             // registered. The host must therefore stand last in the list set here.
             h.apps.apps = {F::ownApp(), F::hostApp()};
         },
         "noScrivel",
         1,
         4,
         {requested.arg("true"), "Activation stopped reason=targetUnavailable target=4242 front=100"}},
        {"a second host appears",
         [](FakeHost& h) {
             h.hostComesForwardAfterWaits(-1);
             // The original host is still running, but two hosts make the selection ambiguous, and
             // activation stops as if the target were gone.
             h.duringWait(50ms, 2, [&h] { h.apps.apps.push_back(F::hostApp(4243)); });
         },
         "noScrivel",
         1,
         2,
         {requested.arg("true"), "Activation stopped reason=targetUnavailable target=4242 front=100"}},
        {"cancelled during the wait in which the host comes forward",
         [](FakeHost& h) {
             h.hostComesForwardAfterWaits(3);
             // Both things happen in wait 3: the host comes forward and the cancel arrives. The
             // cancel wins, so cancellation has to be checked before success is accepted.
             h.duringWait(50ms, 3, [&h] { h.automation().cancelCurrentOperation(); });
         },
         "cancelled",
         1,
         3,
         {requested.arg("true")}},
        {"cancelled during the 5th wait: no stop line",
         [](FakeHost& h) {
             h.hostComesForwardAfterWaits(-1);
             // A cancel leaves only the request line in the log. Stop lines are kept for
             // activations that failed for a reason of their own.
             h.duringWait(50ms, 5, [&h] { h.automation().cancelCurrentOperation(); });
         },
         "cancelled",
         1,
         5,
         {requested.arg("true")}},
    };
    for (const auto& row : rows) {
        FakeHost host;
        row.script(host);
        EXPECT_EQ(outcomeOf(activateHost(host.automation())), row.outcome) << row.name;
        EXPECT_EQ(host.apps.activationRequests.size(), row.requests) << row.name;
        EXPECT_EQ(host.waitsOf(50ms), row.waits) << row.name;
        // The count above looks only at 50 ms waits. Comparing it with all sleeps rules out waits
        // of another length.
        EXPECT_EQ(host.sleeper.waits().size(), size_t(row.waits)) << row.name;
        EXPECT_EQ(host.activationLog(), row.log) << row.name;
    }
}

// --- the insertion point ---

Task<void> pastePoint(FakeHost& host, std::optional<ScrivelAutomation::InsertionContext>* out = nullptr) {
    auto& automation = host.automation();
    auto operation = automation.beginOperation();
    // The target is resolved once and handed to both steps, so the validation checks the very
    // process from which the context was read.
    const auto target = automation.trustedScrivelTarget();
    auto context = co_await automation.activatedPastePoint(target);
    // Nothing changes between reading and validating here, so this step must let an untouched
    // context pass.
    co_await automation.validateInsertion(context, target);
    // Reached only when both steps succeed. After a failure the caller's optional stays empty.
    if (out) *out = context;
}

TEST(HostInsertionPoint, ReadsTheEditorAfterActivation) {
    FakeHost host;
    host.hostComesForwardAfterWaits(2);
    std::optional<ScrivelAutomation::InsertionContext> context;
    // ASSERT is needed because the context is dereferenced below, and it is empty unless the
    // outcome is "ok".
    ASSERT_EQ(outcomeOf(pastePoint(host, &context)), "ok");
    EXPECT_EQ(context->purpose, ScrivelAXEditorPurpose::editableInsertion);
    // Location 3 with length 0 is a bare caret after the third UTF-16 unit, with nothing selected.
    EXPECT_EQ(context->selectionRange, (DocumentTextRange{3, 0}));
    EXPECT_EQ(context->document, QStringLiteral("태초에 하나님이 천지를 창조하시니라"));
    EXPECT_EQ(context->windowTitle, QStringLiteral("설교 원고"));
    EXPECT_EQ(context->documentURL, QStringLiteral("file:///home/pastor/sermon.scw"));
    EXPECT_TRUE(context->isEditable);
    // The toolbar button is sought only as a substitute, so a context with a usable editor carries
    // none.
    EXPECT_FALSE(context->nativePasteButton);
}

TEST(HostInsertionPoint, FallsBackToTheToolbarPasteButtonOnTheCanvas) {
    FakeHost host;
    host.openCanvas(QStringLiteral("악보 문서"), false);
    std::optional<ScrivelAutomation::InsertionContext> context;
    ASSERT_EQ(outcomeOf(pastePoint(host, &context)), "ok");
    EXPECT_EQ(context->purpose, ScrivelAXEditorPurpose::currentCursorPaste);
    // Asserted, not just expected, because the next line dereferences the button.
    ASSERT_TRUE(context->nativePasteButton);
    EXPECT_EQ(host.ax.idOf(*context->nativePasteButton), host.current.pasteButton);
    // The canvas exposes no selection to compare, yet the validation inside pastePoint has passed.
    // A context without a range is therefore valid for this purpose.
    EXPECT_FALSE(context->selectionRange);
    EXPECT_FALSE(context->isEditable);
}

TEST(HostInsertionPoint, ChangesAndMissingPiecesStopThePaste) {
    struct Row {
        const char* name;
        std::function<void(FakeHost&)> script;
        const char* outcome;
    };
    const Row rows[] = {
        {"the user switches to another document during activation",
         [](FakeHost& h) {
             h.hostComesForwardAfterWaits(3);
             // The switch happens in wait 1 and the host comes forward after wait 3, so it falls
             // between the reading taken before activation and the one taken after. Pasting would
             // otherwise land in a document the user had not chosen when starting.
             h.duringWait(50ms, 1, [&h] { h.openDocument("주보", "file:///home/pastor/bulletin.scw", "주보 본문"); });
         },
         "insertionPositionChanged"},
        {"the same window gets another title during activation",
         [](FakeHost& h) {
             h.hostComesForwardAfterWaits(2);
             // The window element stays the same and only its title changes, so comparing window
             // identity alone would not notice this.
             h.duringWait(50ms, 1, [&h] { h.ax.set(h.current.window, ax::attr::Title, AxValue::string("설교 원고 사본")); });
         },
         "insertionPositionChanged"},
        {"no focused host window before activation", [](FakeHost& h) { h.closeAllWindows(); }, "rangeUnavailable"},
        {"neither an editor nor the paste button",
         [](FakeHost& h) {
             auto canvas = h.openCanvas("빈 창", true);
             // The button stays in the tree but can no longer be recognised without its title,
             // which leaves neither way to paste.
             h.ax.remove(*canvas.pasteButton, ax::attr::Title);
         },
         "rangeUnavailable"},
        {"a selection at the not-found location",
         [](FakeHost& h) {
             // The not-found location is a marker and not a position. A range starting there is
             // treated like a missing selection.
             h.ax.set(h.current.focus, ax::attr::SelectedTextRange, AxValue::range(int64_t(DocumentSafety::kNotFound), 0));
         },
         "rangeUnavailable"},
    };
    // Every row runs twice, with the accessibility reads on a thread pool and without, because
    // moving the reads must not change the outcome.
    for (bool pool : {false, true})
        for (const auto& row : rows) {
            FakeHost host;
            host.readsOnThreadPool = pool;
            row.script(host);
            EXPECT_EQ(outcomeOf(pastePoint(host)), row.outcome) << row.name;
            // A refused insertion point must stop before the first key is sent, whichever check
            // refused it.
            EXPECT_TRUE(host.keys.events.empty()) << row.name;
        }
}

TEST(HostInsertionPoint, RequiredContextRefusesUnusableRanges) {
    struct Row {
        int64_t location, length;
        bool usable;
    };
    // The document is 5 UTF-16 units long.
    const Row rows[] = {{0, 0, true}, {5, 0, true}, {2, 3, true}, {2, 4, false}, {6, 0, false}};
    for (const auto& row : rows) {
        FakeHost host;
        // A range is usable when its end stays within the 5 units: 2+3 ends at 5 and fits, 2+4
        // ends at 6 and does not. A caret right after the last unit, at 5, is allowed; one at 6 is
        // not.
        host.openDocument("짧은 글", "file:///short.scw", "가나다라마", row.location, row.length);
        // The host is passed as a parameter instead of being captured: captures live in the lambda
        // object, not in the coroutine, and could be gone when the coroutine resumes.
        auto required = [](FakeHost& h) -> Task<void> { co_await h.automation().requiredInsertionContext(h.target()); };
        EXPECT_EQ(outcomeOf(required(host)), row.usable ? "ok" : "rangeUnavailable") << row.location << "+" << row.length;
    }
}

TEST(HostInsertionPoint, ADocumentOpenedReadOnlyIsRefusedWithItsReason) {
    // Both messages belong to the same error, rangeUnavailable. This one is given when the text
    // cannot be written, so the user learns that the document has to be opened for editing.
    const QString readOnly = QStringLiteral(
        "현재 LibreOffice Writer 문서가 읽기 전용으로 열려 있어 입력하지 않았습니다. 편집할 수 있게 연 뒤 다시 실행해 주세요.");
    const QString general = QStringLiteral(
        "현재 LibreOffice Writer 문서에서 선택 위치를 확인할 수 없어 자동 적용을 중단했습니다. 템플릿·성경·인용 화면의 "
        "복사 기능을 사용해 LibreOffice Writer에 직접 붙여넣어 주세요.");
    struct Row {
        const char* name;
        std::function<void(FakeHost&)> script;
        QString message;
    };
    // Whether the text can be written decides the message; an unsettable selection beside it
    // changes nothing. In the third row the caret is at 9 in a document of 5 units while the text
    // is writable, so the general message applies.
    const Row rows[] = {
        // What a read-only document reports: the selection can be read and moved, its text not written.
        {"the text cannot be written", [](FakeHost& h) { h.ax.setSettable(h.current.focus, ax::attr::SelectedText, false); },
         readOnly},
        {"neither the text nor the selection can be set",
         [](FakeHost& h) {
             h.ax.setSettable(h.current.focus, ax::attr::SelectedText, false);
             h.ax.setSettable(h.current.focus, ax::attr::SelectedTextRange, false);
         },
         readOnly},
        {"a writable editor whose selection is out of reach",
         [](FakeHost& h) { h.ax.set(h.current.focus, ax::attr::SelectedTextRange, AxValue::range(9, 0)); }, general},
        {"no editor at all", [](FakeHost& h) { h.closeAllWindows(); }, general},
    };
    for (bool pool : {false, true})
        for (const auto& row : rows) {
            FakeHost host;
            host.readsOnThreadPool = pool;
            // The document is opened before the script runs, because the scripts act on whatever
            // element has the focus at that moment.
            host.openDocument("읽기 전용", "file:///home/pastor/sermon.fodt", "가나다라마", 2, 0);
            row.script(host);
            auto required = [](FakeHost& h) -> Task<void> { co_await h.automation().requiredInsertionContext(h.target()); };
            try {
                // The task is awaited directly, since the exception's message has to be compared
                // and not just its error.
                qm::waitFor(required(host));
                ADD_FAILURE() << row.name << ": no refusal";
            } catch (const AutomationFailure& f) {
                EXPECT_EQ(f.error(), AutomationError::rangeUnavailable) << row.name;
                EXPECT_EQ(f.message(), row.message) << row.name;
            }
            EXPECT_TRUE(host.keys.events.empty()) << row.name;
            // Writes are checked as well as keys: finding out that a document is read-only must
            // not involve trying to write to it.
            EXPECT_TRUE(host.ax.writes().empty()) << row.name;
        }
}

// The change is taken by value, so the coroutine's frame owns it for as long as the task is
// suspended.
Task<void> validateAfter(FakeHost& host, std::function<void(FakeHost&)> change) {
    auto& automation = host.automation();
    auto operation = automation.beginOperation();
    const auto target = automation.trustedScrivelTarget();
    auto context = co_await automation.activatedPastePoint(target);
    // Runs between the reading and the validation with no wait around it, so what
    // validateInsertion notices can only be this change.
    change(host);
    co_await automation.validateInsertion(context, target);
}

TEST(HostInsertionPoint, ValidationNoticesEveryChange) {
    struct Row {
        const char* name;
        std::function<void(FakeHost&)> change;
        const char* outcome;
    };
    // The edited text differs from the original in its last syllable only, so a comparison of
    // lengths would let it pass. A host that has quit counts as a changed position here, not as
    // noScrivel, while a cancel keeps its own outcome.
    const Row rows[] = {
        {"nothing changed", [](FakeHost&) {}, "ok"},
        {"one character edited, same length", [](FakeHost& h) { h.editText("태초에 하나님이 천지를 창조하시니다"); },
         "insertionPositionChanged"},
        {"the selection moved",
         [](FakeHost& h) { h.ax.set(h.current.focus, ax::attr::SelectedTextRange, AxValue::range(4, 0)); },
         "insertionPositionChanged"},
        {"another application in front", [](FakeHost& h) { h.apps.frontmost = F::kOtherPid; }, "insertionPositionChanged"},
        {"the host quit", [](FakeHost& h) { h.apps.apps = {F::ownApp()}; }, "insertionPositionChanged"},
        {"a cancel arrived", [](FakeHost& h) { h.automation().cancelCurrentOperation(); }, "cancelled"},
    };
    for (bool pool : {false, true})
        for (const auto& row : rows) {
            FakeHost host;
            host.readsOnThreadPool = pool;
            EXPECT_EQ(outcomeOf(validateAfter(host, row.change)), row.outcome) << row.name;
        }
}

// Within one operation the editor's role and ancestors are read once; its text, selection
// and state on every validation. The next operation asks the host again.
TEST(HostInsertionPoint, RolesAndAncestorsAreReadOncePerOperation) {
    FakeHost host;
    host.hostComesForwardAfterWaits(0);
    const auto editor = host.current.focus;
    const auto scroll = host.ax.idOf(*host.ax.elementAttribute(host.ax.element(editor), ax::attr::Parent)).value();
    // The tuple holds, in order, the reads of the editor's role and parent, of its parent's role
    // and parent, and of the selected text. The checks below subtract two such snapshots.
    auto reads = [&] {
        return std::tuple{host.ax.readCount(editor, ax::attr::Role), host.ax.readCount(editor, ax::attr::Parent),
                          host.ax.readCount(scroll, ax::attr::Role), host.ax.readCount(scroll, ax::attr::Parent),
                          host.ax.readCount(editor, ax::attr::SelectedText)};
    };
    const auto before = reads();  // the test's own read of the editor's parent above
    ASSERT_EQ(outcomeOf(pastePlainText(host.automation(), QStringLiteral("본문"))), "ok");
    const auto once = reads();
    // A difference of 0 would mean the role was never checked, and 2 or more that a validation had
    // asked the host again.
    EXPECT_EQ(std::get<0>(once) - std::get<0>(before), 1);
    EXPECT_EQ(std::get<1>(once) - std::get<1>(before), 1);
    EXPECT_EQ(std::get<2>(once) - std::get<2>(before), 1);
    EXPECT_EQ(std::get<3>(once) - std::get<3>(before), 1);
    // The context read after activation, the validation before the write, the one after the
    // write and the one before the key: the selection is read on each.
    EXPECT_EQ(std::get<4>(once) - std::get<4>(before), 4);

    ASSERT_EQ(outcomeOf(pastePlainText(host.automation(), QStringLiteral("본문"))), "ok");
    const auto twice = reads();
    // One more read shows that the remembered role ended with the first operation. Had it been
    // kept, the difference would be 0 and a changed tree could go unnoticed.
    EXPECT_EQ(std::get<0>(twice) - std::get<0>(once), 1);
    EXPECT_EQ(std::get<2>(twice) - std::get<2>(once), 1);
}

TEST(AutomationError, MessagesAreTheUsersTexts) {
    EXPECT_EQ(localizedDescription(AutomationError::operationInProgress),
              QStringLiteral("다른 LibreOffice Writer 작업이 진행 중입니다. 작업이 끝나면 다시 실행해 주세요."));
    EXPECT_EQ(localizedDescription(AutomationError::lineSpacingUnavailable),
              QStringLiteral("LibreOffice Writer 도구 막대에서 현재 줄간격을 확인하지 못했습니다. 줄간격 입력란이 보이도록 한 뒤 "
                             "다시 시도하거나, 설정에서 ‘직접 설정’을 선택해 주세요."));
    // Linux has neither "macOS용" hosts nor a privacy pane for accessibility.
    EXPECT_STREQ(AutomationFailure(AutomationError::accessibility).what(),
                 "시스템 설정 → 접근성에서 보조 기술 사용을 켠 뒤 퀼미어를 다시 실행해 주세요.");
    EXPECT_EQ(localizedDescription(AutomationError::noScrivel),
              QStringLiteral("실행 중인 LibreOffice Writer 앱을 찾지 못했습니다. LibreOffice Writer 문서를 연 뒤 다시 시도해 주세요."));
    // The upper bound is operationInProgress, so the loop covers the values from 0 up to it. An
    // error added after that one would not be visited until the bound is moved.
    for (int i = 0; i <= int(AutomationError::operationInProgress); ++i)
        EXPECT_FALSE(localizedDescription(AutomationError(i)).isEmpty()) << i;
}

}  // namespace
}  // namespace qm
