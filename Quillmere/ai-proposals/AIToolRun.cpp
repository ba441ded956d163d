// One AI tool run: the refusals before anything is read, the capture with formatting, the
// cancellable request, the hand-over to staging and the immediate display in the host.
#include "ai-proposals/AIProposalActions.h"

#include "host-automation/HostName.h"

#include "ai-proposals/AIEditingPromptContract.h"
#include "ai/AIRequestCancelled.h"
#include "foundation/Text.h"

#include <stdexcept>

namespace qm {

namespace {

// Texts are made outside the coroutine: g++ 12 mishandles string literals in some
// expressions of a coroutine body.
QString toolRunOpenResultStatus() { return QStringLiteral("열린 AI 결과를 먼저 확인하거나 닫아 주세요."); }
QString toolRunNoLanguageStatus() { return QStringLiteral("번역할 언어를 입력해 주세요."); }
QString toolRunNoRequestStatus() { return QStringLiteral("직접 요청 내용을 입력해 주세요."); }
QString toolRunNoPromptStatus() { return QStringLiteral("프롬프트를 입력하거나 처음 설정으로 복원해 주세요."); }
QString toolRunCapturingStatus() { return QStringLiteral("%1의 선택 영역을 가져오는 중…").arg(hostName()); }
QString toolRunProcessingStatus(AIToolKind tool) {
    return QStringLiteral("AI가 ") + rawValue(tool) + QStringLiteral(" 작업을 처리하는 중…");
}
QString toolRunCustomLanguageOption() { return QStringLiteral("직접 입력"); }
QString toolRunOptionPlaceholder() { return QStringLiteral("{option}"); }

struct ToolRunInputs {
    QString option;
    QString promptTemplate;
    std::optional<QString> refusal;
};

ToolRunInputs toolRunInputs(const AIProposalModel& model, AIToolKind tool) {
    ToolRunInputs in;
    const auto option = model.aiOptions().find(tool);
    in.option = text::trimmedWhitespaceAndNewlines(option != model.aiOptions().end() ? option->second : defaultOption(tool));
    if (tool == AIToolKind::translate && in.option == toolRunCustomLanguageOption())
        in.option = text::trimmedWhitespaceAndNewlines(model.aiCustomTranslationLanguage());
    if (tool == AIToolKind::translate && in.option.isEmpty()) {
        in.refusal = toolRunNoLanguageStatus();
        return in;
    }
    if (tool == AIToolKind::custom && in.option.isEmpty()) {
        in.refusal = toolRunNoRequestStatus();
        return in;
    }
    const auto prompt = model.aiPrompts().find(tool);
    in.promptTemplate = prompt != model.aiPrompts().end() ? prompt->second : defaultPrompt(tool);
    QString filled = in.promptTemplate;
    filled.replace(toolRunOptionPlaceholder(), in.option);
    if (text::trimmedWhitespaceAndNewlines(filled).isEmpty()) in.refusal = toolRunNoPromptStatus();
    return in;
}

// An answer that arrives after the user pressed cancel.
struct ToolRunCancelled : std::exception {
    const char* what() const noexcept override { return "AI run cancelled"; }
};

}  // namespace

void AIProposalActions::saveAIProposalMode(AIProposalMode mode, AIToolKind tool) {
    AIToolModeMap modes = m_model.aiProposalModes();
    modes[tool] = mode;
    m_model.setAiProposalModes(modes);
    if (m_services.saveModes) m_services.saveModes(modes);
}

Task<void> AIProposalActions::runAIEditingTool(AIToolKind tool, std::optional<AIProposalMode> proposalMode) {
    // 1-7: refusals before anything is read from the host.
    if (m_model.isBusy()) co_return;
    if (!m_model.pendingAITitle().isEmpty()) {
        m_model.setStatus(toolRunOpenResultStatus());
        co_return;
    }
    const ToolRunInputs inputs = toolRunInputs(m_model, tool);
    if (inputs.refusal) {
        m_model.setStatus(*inputs.refusal);
        co_return;
    }
    if (m_model.isBusy()) co_return;

    // 8. Start; nothing has suspended since the first check.
    m_model.setIsBusy(true);
    m_model.setOperationCancelled(false);
    m_model.setStatus(toolRunCapturingStatus());

    const std::shared_ptr<AIProposalHost> host = m_services.host;  // kept alive for the run
    std::optional<QUuid> receipt;
    std::exception_ptr failure;
    try {
        // 9. Configuration and key, before the host is touched.
        const AIRequestConfiguration configuration = m_model.aiRequestConfiguration();
        const std::optional<QString> apiKey = co_await m_model.aiAPIKeyForRequest();

        // 10. The selection with its formatting.
        if (!host) throw LocalEditingHostError(QStringLiteral("%1 연결을 사용할 수 없습니다.").arg(hostName()));
        const CaptureResult capture = co_await host->captureFormattedSelection();
        receipt = capture.currentSelectionToken;
        m_model.setStatus(toolRunProcessingStatus(tool));

        // 12. The proposal mode: stored only for tools with modes, and only when passed.
        AIProposalMode mode = AIPreferencesStore::defaultMode(tool);
        if (allowsProposalMode(tool)) {
            if (proposalMode) {
                saveAIProposalMode(*proposalMode, tool);
                mode = *proposalMode;
            } else if (const auto stored = m_model.aiProposalModes().find(tool); stored != m_model.aiProposalModes().end()) {
                mode = stored->second;
            }
        }

        // 13-14. The instruction gets the template with "{option}" still in it; the request
        // task takes its inputs now and is reachable by the status bar's stop.
        const QString instruction = AIEditingPromptContract::instruction(tool, inputs.promptTemplate, inputs.option, mode);
        if (!m_services.rewrite) throw std::runtime_error("no AI service");
        CancellationToken request;
        m_model.setActiveAIRequest(std::make_shared<CancellationToken>(request));
        const QString answer = co_await m_services.rewrite(capture.text, instruction, configuration, apiKey, request);

        // 16. An answer after a cancel is dropped.
        if (request.isCancelled() || m_model.isOperationCancelled()) throw ToolRunCancelled();

        // 17.
        stageAIEditingResult(tool, mode, capture, answer);
    } catch (const ToolRunCancelled&) {
        failure = std::make_exception_ptr(AIRequestCancelled());
    } catch (...) {
        failure = std::current_exception();
    }

    // A reviewed selection that no proposal holds is forgotten at once.
    const auto& pending = m_model.pendingAIProposal();
    if (receipt && host && !(pending && pending->currentSelectionToken == receipt))
        host->removeCurrentSelectionReceipt(*receipt);

    if (failure) m_model.setStatus(errorText(failure));
    // 18.
    m_model.clearActiveAIRequest();
    m_model.setIsBusy(false);
    if (failure) co_return;

    // 19. Shown in the host at once when allowed, the reviewed selection first.
    if (!m_model.canApplyPendingAIResult() || !m_model.pendingAIProposal()) co_return;
    if (m_model.pendingAIProposal()->currentSelectionToken)
        co_await applyPendingAIToCurrentSelection();
    else
        co_await applyPendingAIResult();
}

}  // namespace qm
