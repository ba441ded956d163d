#pragma once
// The last AI proposal, kept in "LastAIProposal.json" in the support folder.
#include "ai-proposals/AIProposalRecord.h"
#include <QString>
#include <optional>

namespace qm {

class AIProposalHistoryStore {
public:
    static constexpr const char* fileName = "LastAIProposal.json";

    explicit AIProposalHistoryStore(QString supportDirectory);

    // The saved record with its document token cleared, or none when there is no file.
    // Never fails: a failure yields none and sets lastLoadErrorMessage; success clears it.
    std::optional<AIProposalRecord> load();
    const std::optional<QString>& lastLoadErrorMessage() const { return m_lastLoadErrorMessage; }

    static QString readFailedMessage();
    static QString invalidRecordMessage();
    static QString unexpectedItemMessage();

private:
    QString m_path;
    std::optional<QString> m_lastLoadErrorMessage;
};

}  // namespace qm
