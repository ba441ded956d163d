/*
 * Carries one tool run from the busy check to the final status. A tool with insertion text goes
 * straight to the host's cursor; otherwise the selection is captured, and the engine yields either
 * a report for the sheet or revised text for writeBack. The model holds the state shared with the
 * screen: status, busy flag and cancel flag. A RunEnd object on the coroutine's frame does the
 * closing work, so each early co_return needs no cleanup of its own.
 */
#include "editing-engine/LocalEditingToolActions.h"

#include "host-automation/HostName.h"

#include "editing-engine/LocalEditingEngine.h"
#include "platform/Clock.h"
#include "platform/Pasteboard.h"

namespace qm {

namespace {

// A run stopped between the capture and the write.
struct RunCancelled {};

ScrivelWriteResult failedWith(const QString& message) { return {ScrivelWriteState::failed, message, std::nullopt}; }

// Status texts are made outside the coroutine: g++ 12 mishandles string literals in some
// expressions of a coroutine body.
QString insertedStatus(const QString& toolTitle, const ScrivelWriteResult& outcome) {
    return toolTitle + QStringLiteral(" · ") + outcome.message;
}
QString reportStatus(const QString& toolTitle) { return QStringLiteral("✅ ") + toolTitle + QStringLiteral(" 결과를 만들었습니다."); }
// Only a confirmed write gets the completed text; any other state shows the host's own message.
QString writtenStatus(const QString& toolTitle, const ScrivelWriteResult& outcome) {
    if (outcome.state == ScrivelWriteState::confirmed) return QStringLiteral("✅ ") + toolTitle + QStringLiteral(" 완료");
    return outcome.message;
}
QString usageID(LocalEditingTool tool) { return QStringLiteral("local:") + rawValue(tool); }

// Ends a run on every path: the receipt forgotten, the request handle and the busy flag cleared.
class RunEnd {
public:
    RunEnd(LocalEditingModel& model, LocalEditingHost* host) : m_model(model), m_host(host) {}
    // The busy flag goes last, so no new run can pass the isBusy check before this one has dropped
    // its receipt and request handle.
    ~RunEnd() {
        if (m_receipt && m_host) m_host->removeCurrentSelectionReceipt(*m_receipt);
        m_model.clearActiveAIRequest();
        m_model.setIsBusy(false);
    }
    void forgetReceiptAtEnd(std::optional<QUuid> token) { m_receipt = std::move(token); }

private:
    LocalEditingModel& m_model;
    // Null when no host is bound. Not owned: the run's shared_ptr is declared before its RunEnd
    // and so is destroyed after it.
    LocalEditingHost* m_host;
    std::optional<QUuid> m_receipt;
};

// The revised text over the captured selection: the reviewed selection or the tracked text,
// each with the host's items for it. Never throws.
Task<ScrivelWriteResult> writeBack(LocalEditingHost& host, const CaptureResult& capture, const QString& revised) {
    // The parameters are references held across suspension, so the caller must keep all three
    // alive until the task ends.
    QString failure;
    if (capture.currentSelectionToken) {
        // Encoding may throw but the reviewed write reports refusals as results, so only the
        // encoding needs a try here. In the tracked branch both calls can throw and share one.
        std::vector<StoredPasteboardItem> items;
        try {
            items = host.encodedItems(revised, capture);
        } catch (const LocalEditingHostError& e) {
            failure = e.message();
        }
        if (!failure.isEmpty()) co_return failedWith(failure);
        auto reviewed = host.applyToReviewedCurrentSelection(*capture.currentSelectionToken, capture.text, revised,
                                                             std::move(items), true);
        const ScrivelWriteResult result = co_await std::move(reviewed);
        co_return result;
    }
    try {
        auto replaced = host.replaceTrackedText(capture.text, capture.selectionRange, revised, host.encodedItems(revised, capture),
                                                capture.documentToken);
        const ScrivelWriteResult result = co_await std::move(replaced);
        co_return result;
    } catch (const LocalEditingHostError& e) {
        failure = e.message();
    }
    co_return failedWith(failure);
}

}  // namespace

QString LocalEditingToolActions::capturingStatus() { return QStringLiteral("%1의 선택 영역을 가져오는 중…").arg(hostName()); }
QString LocalEditingToolActions::noChangeStatus() { return QStringLiteral("변경할 부분을 찾지 못했습니다."); }
QString LocalEditingToolActions::cancelledStatus() { return QStringLiteral("작업을 취소했습니다."); }
QString LocalEditingToolActions::hostUnavailableStatus() { return QStringLiteral("%1 연결을 사용할 수 없습니다.").arg(hostName()); }

LocalEditingToolActions::LocalEditingToolActions(LocalEditingModel& model, LocalEditingServices services)
    : m_model(model), m_services(std::move(services)) {
    // The fallback clock is owned here and the services only point to it. A clock passed in stays
    // the caller's and must outlive this object.
    if (!m_services.clock) {
        m_systemClock = makeSystemClock();
        m_services.clock = m_systemClock.get();
    }
}

// Defined here because the header only forward-declares Clock, and destroying the unique_ptr needs
// the complete type.
LocalEditingToolActions::~LocalEditingToolActions() = default;

QDateTime LocalEditingToolActions::now() const { return m_services.clock->now(); }

QCoro::Task<> LocalEditingToolActions::runLocalEditingTool(LocalEditingTool tool) {
    // Must precede RunEnd: a refused call would otherwise clear the busy flag of the run in
    // progress. Nothing is awaited before the flag is set, so no second run gets in between.
    if (m_model.isBusy()) co_return;
    m_model.setIsBusy(true);
    m_model.setOperationCancelled(false);
    m_model.setStatus(capturingStatus());
    const std::shared_ptr<LocalEditingHost> host = m_services.host;  // kept alive for the run
    RunEnd end(m_model, host.get());
    const QString toolTitle = title(tool);
    const auto markUsed = [this, tool](const ScrivelWriteResult& outcome) {
        if (m_services.markUsedWhen) m_services.markUsedWhen(tool, outcome);
    };

    // The date tools insert at the cursor without reading the selection.
    const auto insertion = LocalEditingEngine::insertionText(tool, now(), m_model.numericDateFormat());
    if (insertion) {
        // Preset for a missing host, which then shares the status and markUsed steps below.
        ScrivelWriteResult outcome = failedWith(hostUnavailableStatus());
        if (host) {
            try {
                outcome = co_await host->applyText(*insertion);
            } catch (const LocalEditingHostError& e) {
                outcome = failedWith(e.message());
            }
        }
        m_model.setStatus(insertedStatus(toolTitle, outcome));
        markUsed(outcome);
        co_return;
    }

    if (!host) {
        m_model.setStatus(hostUnavailableStatus());
        co_return;
    }
    CaptureResult capture;
    try {
        capture = co_await host->captureSelection();
    } catch (const LocalEditingHostError& e) {
        m_model.setStatus(e.message());
        co_return;
    }
    // Registered before the first cancellation check, so a cancelled, unchanged or report run
    // forgets the receipt too.
    end.forgetReceiptAtEnd(capture.currentSelectionToken);

    const auto checkCancellation = [this] {
        if (m_model.isOperationCancelled()) throw RunCancelled{};
    };
    try {
        checkCancellation();
        const auto report = LocalEditingEngine::report(tool, capture.text);
        if (report) {
            m_model.setEditingReportTitle(toolTitle);
            m_model.setEditingReportBody(*report);
            m_model.setShowEditingReport(true);
            m_model.setStatus(reportStatus(toolTitle));
            // A report writes nothing, so there is no write result to judge and the tool is
            // recorded directly.
            if (m_services.markToolUsed) m_services.markToolUsed(usageID(tool));
            co_return;
        }
        const QString revised = LocalEditingEngine::transform(capture.text, tool, m_services.clock);
        // Nothing is sent to the host and the tool is not marked as used.
        if (revised == capture.text) {  // exact equality: any changed code unit is a change
            m_model.setStatus(noChangeStatus());
            co_return;
        }
        // The last point where cancelling has effect; once the write starts, its own outcome is
        // shown.
        checkCancellation();

        const ScrivelWriteResult outcome = co_await writeBack(*host, capture, revised);
        m_model.setStatus(writtenStatus(toolTitle, outcome));
        markUsed(outcome);
    } catch (const RunCancelled&) {
        m_model.setStatus(cancelledStatus());
    }
}

}  // namespace qm
