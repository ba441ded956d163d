#pragma once
// What the AI run, staging and the proposal writes read and write of the application model.
// The accessors carry the model's own names and signatures, so the model implements this by
// deriving from it; tests implement it with plain fields.
#include "ai-proposals/AIApplicationHistoryMode.h"
#include "ai-proposals/AIProposalRecord.h"
#include "ai-proposals/PendingAIProposal.h"
#include "ai/AIPreferencesStore.h"
#include "ai/AIRequestConfiguration.h"
#include "foundation/Async.h"
#include <QString>
#include <memory>
#include <optional>

namespace qm {

class AIProposalModel {
public:
    virtual ~AIProposalModel() = default;

    virtual const QString& status() const = 0;
    virtual void setStatus(const QString& value) = 0;
    virtual const bool& isBusy() const = 0;
    virtual void setIsBusy(const bool& value) = 0;

    // The open result and its proposal.
    virtual const QString& pendingAITitle() const = 0;
    virtual void setPendingAITitle(const QString& value) = 0;
    virtual const QString& pendingAIOriginal() const = 0;
    virtual void setPendingAIOriginal(const QString& value) = 0;
    virtual const QString& pendingAIText() const = 0;
    virtual void setPendingAIText(const QString& value) = 0;
    virtual const bool& canApplyPendingAIResult() const = 0;
    virtual void setCanApplyPendingAIResult(const bool& value) = 0;
    virtual const std::optional<PendingAIProposal>& pendingAIProposal() const = 0;
    virtual void setPendingAIProposal(const std::optional<PendingAIProposal>& value) = 0;
    virtual const std::optional<AIProposalRecord>& lastAIProposal() const = 0;
    virtual void setLastAIProposal(const std::optional<AIProposalRecord>& value) = 0;
    virtual const std::optional<AIApplicationHistoryMode>& aiHistoryMode() const = 0;
    virtual void setAiHistoryMode(const std::optional<AIApplicationHistoryMode>& value) = 0;

    // The tools' stored choices.
    virtual const AIToolTextMap& aiOptions() const = 0;
    virtual const AIToolTextMap& aiPrompts() const = 0;
    virtual const AIToolModeMap& aiProposalModes() const = 0;
    virtual void setAiProposalModes(const AIToolModeMap& value) = 0;
    virtual QString aiCustomTranslationLanguage() const = 0;

    // The running request, which the status bar's cancel reaches.
    virtual bool isOperationCancelled() const = 0;
    virtual void setOperationCancelled(bool cancelled) = 0;
    virtual void setActiveAIRequest(std::shared_ptr<CancellationToken> request) = 0;
    virtual void clearActiveAIRequest() = 0;  // releases the handle without cancelling

    // Each request's configuration (throws) and key (none for the ChatGPT account; throws).
    virtual AIRequestConfiguration aiRequestConfiguration() const = 0;
    virtual Task<std::optional<QString>> aiAPIKeyForRequest() = 0;
};

}  // namespace qm
