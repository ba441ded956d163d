#pragma once
// How an AI tool proposes its result; stored by its Korean raw value.
#include <QString>
#include <optional>

namespace qm {

enum class AIProposalMode { whole,
                            inline_ };

inline QString rawValue(AIProposalMode m) {
    return m == AIProposalMode::whole ? QStringLiteral("전체 수정 제안") : QStringLiteral("괄호로 수정사항 제안");
}
inline std::optional<AIProposalMode> aiProposalModeFromRawValue(const QString& raw) {
    if (raw == rawValue(AIProposalMode::whole)) return AIProposalMode::whole;
    if (raw == rawValue(AIProposalMode::inline_)) return AIProposalMode::inline_;
    return std::nullopt;
}

}  // namespace qm
