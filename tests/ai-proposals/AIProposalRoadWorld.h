#pragma once
// The AI road's world for tests: a model of plain fields, a scripted host that records its
// calls, and the actions over a canned AI service that records instructions, saved records,
// usage marks and stored modes.
#include "ai-proposals/AIHistoryError.h"
#include "ai-proposals/AIProposalActions.h"
#include "ai/AIRequestCancelled.h"
#include "foundation/Async.h"

#include <QStringList>
#include <stdexcept>
#include <variant>

namespace qm::test {

inline QString roadText(const char* s) { return QString::fromUtf8(s); }

// The getters return references to the live fields, so a value a test assigns is seen by the
// actions at once. Assigning m_status directly skips the log in statuses, which only setStatus
// fills.
struct FakeAIModel : AIProposalModel {
    QString m_status = roadText("준비됨");
    bool m_isBusy = false;
    QString m_title, m_original, m_text;
    bool m_canApply = false;
    std::optional<PendingAIProposal> m_pending;
    std::optional<AIProposalRecord> m_last;
    std::optional<AIApplicationHistoryMode> m_history;
    AIToolTextMap m_options, m_prompts;
    AIToolModeMap m_modes;
    QString m_customLanguage;
    bool m_cancelled = false;
    // Shared with the request in flight, so a test can cancel it from duringRequest; it is empty
    // again once the request has ended.
    std::shared_ptr<CancellationToken> m_request;
    bool m_configurationFails = false;
    QStringList statuses;

    const QString& status() const override { return m_status; }
    void setStatus(const QString& v) override {
        m_status = v;
        statuses << v;
    }
    const bool& isBusy() const override { return m_isBusy; }
    void setIsBusy(const bool& v) override { m_isBusy = v; }
    const QString& pendingAITitle() const override { return m_title; }
    void setPendingAITitle(const QString& v) override { m_title = v; }
    const QString& pendingAIOriginal() const override { return m_original; }
    void setPendingAIOriginal(const QString& v) override { m_original = v; }
    const QString& pendingAIText() const override { return m_text; }
    void setPendingAIText(const QString& v) override { m_text = v; }
    const bool& canApplyPendingAIResult() const override { return m_canApply; }
    void setCanApplyPendingAIResult(const bool& v) override { m_canApply = v; }
    const std::optional<PendingAIProposal>& pendingAIProposal() const override { return m_pending; }
    void setPendingAIProposal(const std::optional<PendingAIProposal>& v) override { m_pending = v; }
    const std::optional<AIProposalRecord>& lastAIProposal() const override { return m_last; }
    void setLastAIProposal(const std::optional<AIProposalRecord>& v) override { m_last = v; }
    const std::optional<AIApplicationHistoryMode>& aiHistoryMode() const override { return m_history; }
    void setAiHistoryMode(const std::optional<AIApplicationHistoryMode>& v) override { m_history = v; }
    const AIToolTextMap& aiOptions() const override { return m_options; }
    const AIToolTextMap& aiPrompts() const override { return m_prompts; }
    const AIToolModeMap& aiProposalModes() const override { return m_modes; }
    void setAiProposalModes(const AIToolModeMap& v) override { m_modes = v; }
    QString aiCustomTranslationLanguage() const override { return m_customLanguage; }
    bool isOperationCancelled() const override { return m_cancelled; }
    void setOperationCancelled(bool v) override { m_cancelled = v; }
    void setActiveAIRequest(std::shared_ptr<CancellationToken> r) override { m_request = std::move(r); }
    void clearActiveAIRequest() override { m_request.reset(); }
    // Throwing here stands for settings that cannot be read. The message becomes the status, and
    // the run ends before the capture.
    AIRequestConfiguration aiRequestConfiguration() const override {
        if (m_configurationFails) throw LocalEditingHostError(roadText("설정 실패"));
        return {AIProvider::apiKey, roadText("gpt-test"), std::nullopt, QString()};
    }
    Task<std::optional<QString>> aiAPIKeyForRequest() override { co_return QStringLiteral("sk-test"); }
};

struct ScriptedAIHost : AIProposalHost {
    CaptureResult capture;
    std::optional<QString> captureFailure;
    // Holds either the result to return or the message to throw, so one field scripts both success
    // and failure of the tracked write.
    std::variant<ScrivelWriteResult, QString> tracked = ScrivelWriteResult{};
    ScrivelWriteResult reviewed;
    ScrivelWriteResult preceding;
    // Changed by tests only. Removing a receipt logs the call but leaves this true, so a test that
    // needs a lost review must set it to false itself.
    bool reviewHeld = true;
    QStringList calls;
    std::vector<StoredPasteboardItem> lastItems;

    Task<CaptureResult> captureFormattedSelection() override {
        calls << roadText("capture");
        if (captureFailure) throw LocalEditingHostError(*captureFailure);
        const CaptureResult answer = capture;
        co_return answer;
    }
    Task<ScrivelWriteResult> replaceTrackedText(QString expected, std::optional<DocumentTextRange> range,
                                                QString replacement, std::vector<StoredPasteboardItem> items,
                                                std::optional<QUuid> token) override {
        // A missing range is logged as -1. The call and its items are recorded before the scripted
        // failure is thrown, so a failed write still shows up in the log.
        calls << roadText("tracked %1→%2 at %3").arg(expected, replacement, QString::number(range ? range->location : -1));
        lastItems = items;
        if (const auto* message = std::get_if<QString>(&tracked)) throw LocalEditingHostError(*message);
        const ScrivelWriteResult answer = std::get<ScrivelWriteResult>(tracked);
        co_return answer;
    }
    Task<ScrivelWriteResult> applyToReviewedCurrentSelection(QUuid token, QString expected, QString replacement,
                                                             std::vector<StoredPasteboardItem> items,
                                                             bool isLocalEditing) override {
        // The token is not logged, so a test cannot tell from calls which review was used.
        calls << roadText("reviewed %1→%2 local=%3").arg(expected, replacement, isLocalEditing ? roadText("yes") : roadText("no"));
        lastItems = items;
        const ScrivelWriteResult answer = reviewed;
        co_return answer;
    }
    Task<ScrivelWriteResult> replaceImmediatelyPrecedingProposal(QString expected, QString replacement,
                                                                 std::vector<StoredPasteboardItem> items) override {
        calls << roadText("preceding %1→%2").arg(expected, replacement);
        lastItems = items;
        const ScrivelWriteResult answer = preceding;
        co_return answer;
    }
    // The answer is the same for every token; it follows the flag, not the receipts removed so
    // far.
    bool hasCurrentSelectionReview(const QUuid&) const override { return reviewHeld; }
    void removeCurrentSelectionReceipt(const QUuid&) override { calls << roadText("forget"); }
};

// Two different fixed ids, so a review token and a document token cannot be taken for each other
// in a comparison.
inline const QUuid kReview("{11111111-2222-4333-8444-555555555555}");
inline const QUuid kDocument("{AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE}");

// The service lambdas capture this and the actions refer to the model, so a Road must stay where
// it was constructed: moving it would leave both pointing at the old object.
struct Road {
    FakeAIModel model;
    std::shared_ptr<ScriptedAIHost> host = std::make_shared<ScriptedAIHost>();
    QString answer;
    std::function<void()> duringRequest;  // runs while the request is in flight
    QStringList instructions;
    std::vector<AIProposalRecord> saved;
    bool saveFails = false;
    QStringList marks;
    std::vector<AIToolModeMap> savedModes;
    std::optional<AIHistoryErrorKind> removeError;
    int removals = 0;
    // Declared last so that it is destroyed first, while the model and the fields its services
    // write to still exist.
    std::unique_ptr<AIProposalActions> actions;

    Road() {
        AIProposalServices s;
        s.host = host;
        // This lambda is a coroutine and reaches this through its closure, so the stored function
        // must outlive the task it returns.
        s.rewrite = [this](QString, QString instruction, AIRequestConfiguration, std::optional<QString>,
                           CancellationToken cancellation) -> Task<QString> {
            // Recorded before the cancellation check, so a cancelled request still counts as one
            // that was made.
            instructions << instruction;
            // The hook runs before the token is checked, so a cancel made inside it stops this
            // same request instead of a later one.
            if (duringRequest) duringRequest();
            if (cancellation.isCancelled()) throw AIRequestCancelled();
            const QString a = answer;
            co_return a;
        };
        s.saveRecord = [this](const AIProposalRecord& r) {
            // Throws before the record is stored, so saved stays unchanged on failure.
            if (saveFails) throw std::runtime_error("disk full");
            saved.push_back(r);
        };
        s.markUsed = [this](AIToolKind tool, const ScrivelWriteResult& r) {
            marks << roadText("ai:") + rawValue(tool) + roadText(" ") + rawValue(r.state);
        };
        s.saveModes = [this](const AIToolModeMap& m) { savedModes.push_back(m); };
        s.removeRecord = [this] {
            // A scripted error leaves removals unchanged, so the counter shows completed removals
            // only.
            if (removeError) throw AIHistoryError(*removeError);
            ++removals;
        };
        // A fixed clock and a fixed id make records repeatable. Every record made in one Road
        // shares that id, so it cannot tell two of them apart.
        s.now = [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC); };
        s.newUuid = [] { return QUuid("{99999999-8888-4777-8666-555555555555}"); };
        actions = std::make_unique<AIProposalActions>(model, std::move(s));
    }
    // Starts from an empty capture, so nothing of an earlier selection remains. Exactly one token
    // is set, and it decides the write route: document token for the tracked write, review token
    // for the reviewed one. The range begins at 10 and counts UTF-16 units, so "원문" gives {10, 2}.
    void select(const QString& text, bool tracked, std::optional<std::vector<StoredPasteboardItem>> items = {}) {
        host->capture = CaptureResult{};
        host->capture.text = text;
        host->capture.pasteboardItems = std::move(items);
        host->capture.selectionRange = DocumentTextRange{10, text.size()};
        if (tracked) host->capture.documentToken = kDocument;
        else host->capture.currentSelectionToken = kReview;
    }
    // Without a mode the choice is left to the actions, which can draw on the modes kept in the
    // model.
    void run(AIToolKind tool, std::optional<AIProposalMode> mode = std::nullopt) {
        waitFor(actions->runAIEditingTool(tool, mode));
    }
};

}  // namespace qm::test
