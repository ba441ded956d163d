/*
 * Turns the current load state into the status line shown to the user.
 */
#include "sermon-assistant/SermonLoadingState.h"

namespace qm {

std::optional<QString> SermonLoadingState::statusMessage() const {
    if (is<Loading>()) return QStringLiteral("설교 자료를 준비하고 있습니다\u2026");
    if (const auto* r = as<Ready>()) {
        // A ready state still produces a line when resources are missing, with their names joined
        // by commas; idle falls through to no line.
        if (r->unavailableResources.isEmpty()) return std::nullopt;
        return QStringLiteral("일부 자료를 준비하지 못했습니다: ") + r->unavailableResources.join(QStringLiteral(", "));
    }
    if (const auto* f = as<Failed>()) return QStringLiteral("설교 자료를 준비하지 못했습니다: ") + f->message;
    if (is<Cancelled>()) return QStringLiteral("설교 자료 준비를 취소했습니다.");
    return std::nullopt;
}

}  // namespace qm
