#pragma once
// The spine of every host operation: one operation at a time, cancellation by generation,
// finding and activating the one host process, and reading and re-checking where a paste
// would land; plus pasteboard custody and the paste key.
//
// Lives on the main thread. Accessibility reads run through `offload` (off the main thread
// in the application) and each call is bounded by the profile's time-out, so a host that
// stops answering never freezes the interface and the status bar's cancel stays usable.
// Every wait goes through the injected Sleeper.
#include "foundation/Async.h"
#include "host-automation/AutomationError.h"
#include "host-automation/DocumentSafety.h"
#include "host-automation/DocumentTextRange.h"
#include "host-automation/NativeScrivelAXElementAccess.h"
#include "host-automation/PasteboardSnapshot.h"
#include "host-automation/ScrivelAXEditorSelector.h"
#include "host-automation/ScrivelCancellationGeneration.h"
#include "host-automation/ScrivelHostProfile.h"
#include "host-automation/ScrivelInsertionError.h"
#include "host-automation/ScrivelInstalledClipboard.h"
#include "host-automation/ScrivelProposalSelectionAuthorization.h"
#include "host-automation/TimeBoundedAccessibility.h"
#include "host-automation/richtext/OdfClipboardDocument.h"
#include "platform/AccessibilityTrust.h"
#include "platform/KeyEvents.h"
#include "platform/Pasteboard.h"
#include "platform/RunningApps.h"
#include <QLoggingCategory>
#include <QStringList>
#include <QUuid>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace qm {

Q_DECLARE_LOGGING_CATEGORY(lcScrivelActivation)

struct ScrivelInsertions;

// Runs a blocking host read and resumes the caller on its own thread.
using HostReadOffload = std::function<Task<void>(std::function<void()>)>;
// The application's offload: the global thread pool.
HostReadOffload threadPoolOffload();

struct ScrivelAutomationServices {
    Accessibility& accessibility;
    AccessibilityTrust& trust;
    RunningApps& apps;
    Pasteboard& pasteboard;
    KeyEvents& keys;
    Sleeper& sleeper;
    std::function<bool()> isIsolated;
    HostReadOffload offload = threadPoolOffload();
};

class ScrivelAutomation {
public:
    // The running host process chosen for one operation.
    struct Target {
        int64_t pid = 0;
        RunningApp app;
    };

    // What was read from the host for one purpose.
    struct InsertionContext {
        AxElement window;
        AxElement focusedElement;
        std::optional<DocumentTextRange> selectionRange;
        std::optional<QString> document;
        std::optional<QString> selectedText;
        std::optional<ScrivelAXSelectionChannel> selectionChannel;
        bool isEditable = false;
        ScrivelAXEditorPurpose purpose = ScrivelAXEditorPurpose::editableInsertion;
        std::optional<QString> windowTitle;
        std::optional<QString> documentURL;
        std::optional<AxElement> nativePasteButton;
        std::optional<AxElement> nativeCopyButton;
    };

    // The identity of the host's document window, taken before activation.
    struct DocumentWindowAnchor {
        AxElement window;
        std::optional<QString> title;
        std::optional<QString> documentURL;
    };

    // Holds the one-operation gate; releases it when destroyed, on every exit. An exit by an
    // exception counts as a failed operation.
    class Operation {
    public:
        Operation(Operation&& other) noexcept
            : m_owner(std::exchange(other.m_owner, nullptr)), m_exceptions(other.m_exceptions) {}
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        Operation& operator=(Operation&&) = delete;
        ~Operation();

    private:
        friend class ScrivelAutomation;
        explicit Operation(ScrivelAutomation* owner) : m_owner(owner), m_exceptions(std::uncaught_exceptions()) {}
        ScrivelAutomation* m_owner;
        int m_exceptions;
    };

    // How a host operation ended: by a failure (an exception), and whether it wrote into the
    // host's document (a paste or delete key went out, or text was set through accessibility).
    struct OperationEnd {
        bool failed = false;
        bool wroteIntoHost = false;
    };
    // Called on the main thread as each operation ends.
    void setOperationEndHandler(std::function<void(const OperationEnd&)> handler) { m_operationEnded = std::move(handler); }
    // For a write that goes out other than through postKey.
    void noteHostWritten() { m_wroteIntoHost = true; }

    // The fixed holds around the paste key.
    static constexpr std::chrono::milliseconds kHoldBeforePaste{100};
    static constexpr std::chrono::milliseconds kActivationWait{50};
    static constexpr int kActivationAttempts = 20;

    explicit ScrivelAutomation(ScrivelAutomationServices services, ScrivelHostProfile profile = {});
    ~ScrivelAutomation();
    ScrivelAutomation(const ScrivelAutomation&) = delete;
    ScrivelAutomation& operator=(const ScrivelAutomation&) = delete;

    // --- the gate and cancellation ---
    // Fails with operationInProgress while another operation runs (nothing changes), or
    // with OperationCancelled when the task is already cancelled (the gate is let go).
    // The operation takes the process-wide ScrivelCancellationGeneration as it begins: a
    // cancel while nothing runs is absorbed here.
    Operation beginOperation(CancellationToken task = {});
    // Advances ScrivelCancellationGeneration, as the status bar's cancel does.
    void cancelCurrentOperation();
    bool isOperationRunning() const { return m_operationRunning; }
    // The generation the running (or last) operation began in.
    std::uint64_t startGeneration() const { return m_startGeneration; }
    // Throws OperationCancelled when the task's token is cancelled or the generation moved
    // since the operation began.
    void checkCancellation() const;
    // A cancellation-checked sleep.
    Task<void> pause(std::chrono::milliseconds duration);

    // --- the host process ---
    bool isScrivel(const RunningApp& app) const;
    std::optional<Target> scrivelTarget() const;
    bool isUniqueLiveScrivelTarget(const Target& target) const;
    // The preamble: refuses an isolated run and an untrusted program with accessibility
    // (asking with the system prompt), and no single host with noScrivel.
    Target trustedScrivelTarget();
    // Brings the host to the front: at most 20 checks 50 ms apart.
    Task<void> activate(Target target);

    // --- the insertion point (accessibility reads run through the offload) ---
    Task<std::optional<InsertionContext>> insertionContext(int64_t pid, ScrivelAXEditorPurpose purpose);
    Task<DocumentWindowAnchor> documentWindowAnchor(int64_t pid);
    Task<InsertionContext> activatedPastePoint(Target target);
    Task<bool> contextMatches(InsertionContext context, int64_t pid);
    Task<void> validateInsertion(InsertionContext context, Target target);
    Task<InsertionContext> requiredInsertionContext(Target target);

    // Blocking forms, for work that already runs off the main thread.
    std::optional<InsertionContext> readInsertionContext(int64_t pid, ScrivelAXEditorPurpose purpose);
    std::optional<DocumentWindowAnchor> readDocumentWindowAnchor(int64_t pid);
    bool sameDocument(const InsertionContext& a, const InsertionContext& b);
    bool sameAnchor(const DocumentWindowAnchor& a, const DocumentWindowAnchor& b);
    bool readContextMatches(const InsertionContext& context, int64_t pid);

    // --- pasteboard custody and the paste key ---
    // Key down and key up with the same flags, to the host while it is the unique
    // frontmost host; insertionPositionChanged otherwise, accessibility when a key fails.
    void postKey(uint16_t keyCode, uint64_t flags, const Target& target);
    // The 100 ms hold, the last checks, and V with Command.
    Task<void> dispatchImmediatePaste(InsertionContext context, Target target, int64_t ownedClipboardRevision);
    // A fixed hold: nothing cuts it short, cancellation included. After a paste key it starts
    // once the host has taken the pasted items (awaitPasteTaken).
    Task<void> postDispatchHold(std::chrono::milliseconds duration);
    // After the paste key: until the host has read the pasteboard, where the pasteboard can
    // tell, at most kPasteReadLimit, looked at every kPasteReadPoll; over at once when someone
    // else wrote meanwhile. A busy host reads seconds after the key, and the user's items must
    // not be back before: it would paste those. Nothing cuts it short, cancellation included.
    Task<void> awaitPasteTaken();
    static constexpr std::chrono::milliseconds kPasteReadLimit{10'000};
    static constexpr std::chrono::milliseconds kPasteReadPoll{25};
    // Puts stored items on the pasteboard under custody (clipboardFailed when they cannot
    // be written; the user's items are back at once if nobody wrote meanwhile). With
    // closesLastParagraph, see hostPasteItems: the result says whether the paste must be joined.
    ScrivelInstalledClipboard installStoredItems(const std::vector<StoredPasteboardItem>& items,
                                                 bool closesLastParagraph = false,
                                                 const OdfClipboardDocument::HostStyles& hostStyles = {});
    // The paragraph styles the host names at the context's insertion point and in the paragraph
    // before it (profile().paragraphStyleAttribute); empty where it names none.
    Task<OdfClipboardDocument::HostStyles> hostParagraphStyles(InsertionContext context);
    // After the paste of a document given a closing paragraph: waits (at most kJoinLimit)
    // until the host shows what followed the selection or caret of `before` at the start of a
    // paragraph of its own, after a new one (not `paragraphBefore`, the paragraph that stood
    // before it, read before the paste), then joins the two (Left, then Delete). False when it never
    // showed (nothing is pressed then).
    Task<bool> joinPastedRemainder(InsertionContext before, std::optional<AxElement> paragraphBefore, Target target);
    // The element before the context's editor among its siblings; none for the first.
    Task<std::optional<AxElement>> paragraphBefore(InsertionContext context);
    static constexpr std::chrono::milliseconds kJoinPoll{100};
    static constexpr std::chrono::milliseconds kJoinLimit{20000};
    // The user's items back while the pasteboard still holds the program's write of that revision.
    void restoreIfOwned(const PasteboardSnapshot& user, int64_t ownedRevision);

    // What a paste under custody raises where it differs between operations.
    using Failure = std::variant<AutomationError, ScrivelInsertionError>;
    struct PasteFailures {
        Failure writeRefused;        // the pasteboard refused the program's items
        Failure changedBeforePaste;  // someone wrote after the program, before the dispatch
    };
    // Snapshot, write (the user's items back at once if refused), validate, dispatch, the
    // hold after the key, and the user's items back while the pasteboard is still ours.
    // The host's paragraph styles are read here unless given.
    Task<void> pasteInCustody(InsertionContext context, Target target, std::vector<PasteboardItem> items,
                              PasteFailures failures, std::chrono::milliseconds holdAfterPaste,
                              std::optional<OdfClipboardDocument::HostStyles> hostStyles = std::nullopt);
    [[noreturn]] static void raise(const Failure& failure);

    // --- selections remembered between a capture and the write that replaces them ---
    // A captured text verified exactly once in the editor's whole document text. A host that
    // publishes each paragraph as its own element (Writer) may hold a written text over several:
    // then `preceding` are the texts of the paragraphs before the focused one that it spans,
    // as the host reported them, nearest last, and the tracked text is those and the focused
    // element's text joined by line feeds.
    struct TrackedDocument {
        Target target;
        InsertionContext context;
        DocumentTextRange range;
        QStringList preceding;
        QString text() const;
    };
    // A selection on the document canvas, known only by its copy.
    struct CurrentSelectionReceipt {
        Target target;
        InsertionContext context;
        QString text;
    };
    static constexpr size_t kTrackedDocumentLimit = 24;
    static constexpr int64_t kTrackedTextLimit = 4'000'000;  // UTF-16 units of all tracked texts
    std::map<QUuid, TrackedDocument> trackedDocuments;
    std::vector<QUuid> tokenOrder;                                      // oldest registration first
    std::map<QUuid, CurrentSelectionReceipt> currentSelectionReceipts;  // at most one
    // A new document token for the text, or none when it cannot be verified or kept.
    std::optional<QUuid> registerTrackedDocument(const Target& target, const InsertionContext& context,
                                                 const QString& text);
    // Evicts the oldest documents until `needed` more units fit (none left: stops).
    void evictTrackedDocumentsFor(int64_t needed);
    bool hasCurrentSelectionReview(const QUuid& token) const { return currentSelectionReceipts.count(token) > 0; }
    void removeCurrentSelectionReview(const QUuid& token) { currentSelectionReceipts.erase(token); }
    // The AI result just pasted over a reviewed selection, so that it can be replaced once.
    struct PrecedingProposalReceipt {
        Target target;
        InsertionContext context;  // the canvas of the reviewed selection it replaced
        ScrivelProposalSelectionAuthorization<DocumentWindowAnchor> authorization;
    };
    std::optional<PrecedingProposalReceipt> precedingProposalReceipt;
    bool isFrontmostTarget(const Target& target) const { return isFrontmost(target); }
    // The one insertion transaction over this host (ScrivelNativeInsertionDriver.h).
    ScrivelInsertions& insertions() { return *m_insertions; }

    // --- for the operations built on the spine ---
    const ScrivelHostProfile& profile() const { return m_profile; }
    Accessibility& accessibility() { return m_accessibility; }
    const NativeScrivelAXElementAccess& elementAccess() const { return m_access; }
    Pasteboard& pasteboard() { return m_services.pasteboard; }
    KeyEvents& keys() { return m_services.keys; }
    Sleeper& sleeper() { return m_services.sleeper; }
    // Runs a blocking read through the offload and hands back its result.
    template <class F> auto offRead(F read) -> Task<std::invoke_result_t<F&>>;

private:
    void endOperation();
    void finishOperation(bool failed);
    bool isFrontmost(const Target& target) const;
    [[noreturn]] void stopActivation(DocumentSafety::ActivationFailure reason, const Target& target);
    bool requestActivation(const Target& target);

    ScrivelAutomationServices m_services;
    ScrivelHostProfile m_profile;
    TimeBoundedAccessibility m_accessibility;
    // Open while an operation runs: its validations re-read the host, not its roles and ancestors.
    ScrivelAXReadCache m_readCache;
    NativeScrivelAXElementAccess m_access{m_accessibility, &m_readCache};

    bool m_operationRunning = false;
    // The pasteboard's reads by others and its change count as the last paste key went out,
    // until the read that key asks for has been awaited.
    struct PasteKey {
        int64_t readsBefore;
        int64_t changeCount;
    };
    std::optional<PasteKey> m_pasteKey;
    bool m_wroteIntoHost = false;
    std::function<void(const OperationEnd&)> m_operationEnded;
    // A cancel made before this object existed is not its own: it starts in the current generation.
    std::uint64_t m_startGeneration = ScrivelCancellationGeneration::current();
    CancellationToken m_task;
    std::unique_ptr<ScrivelInsertions> m_insertions;
};

template <class F> auto ScrivelAutomation::offRead(F read) -> Task<std::invoke_result_t<F&>> {
    using R = std::invoke_result_t<F&>;
    auto result = std::make_shared<std::optional<R>>();
    std::function<void()> work = [result, read = std::move(read)]() mutable { result->emplace(read()); };
    co_await m_services.offload(std::move(work));
    co_return std::move(**result);
}

}  // namespace qm
