#pragma once
// Whether this program may drive other applications through accessibility.

namespace qm {

class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;
    // With prompt, the system may ask the user to grant the permission.
    virtual bool isTrusted(bool prompt) = 0;
};

// No accessibility connection at all: never trusted.
class UnavailableAccessibilityTrust final : public AccessibilityTrust {
public:
    bool isTrusted(bool) override { return false; }
};

}  // namespace qm
