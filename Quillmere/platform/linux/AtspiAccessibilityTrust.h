#pragma once
// Accessibility "trust" on Linux: there is no per-program grant, but the accessibility bus
// must answer and toolkit accessibility must be switched on (org.a11y.Status.IsEnabled),
// or applications publish no widget trees to drive.
#include "platform/AccessibilityTrust.h"
#include <QString>
#include <chrono>
#include <optional>

namespace qm {

class AtspiAccessibilityTrust final : public AccessibilityTrust {
public:
    // `prompt` has nothing to ask on Linux; the answer is the same either way.
    bool isTrusted(bool prompt) override;
    // org.a11y.Status.IsEnabled alone: one call on the session bus, no accessibility bus.
    // False when switched off or when no answer came.
    static bool isToolkitAccessibilityEnabled();
    // The same, none when the session bus gave no answer within `limit` (on a busy machine the
    // call can outlast it): no answer is not the setting switched off. Another service than
    // the accessibility bus's only in tests.
    static std::optional<bool> toolkitAccessibilitySetting(const QString& service = QStringLiteral("org.a11y.Bus"),
                                                           std::chrono::milliseconds limit = std::chrono::seconds(2));
};

}  // namespace qm
