#pragma once
// Whether this program may drive other applications through accessibility.
#include <vector>

namespace qm {

class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;
    // With prompt, the system may ask the user to grant the permission.
    virtual bool isTrusted(bool prompt) = 0;
};

// Answers `trusted` and records the prompt flag of every question.
class FakeAccessibilityTrust final : public AccessibilityTrust {
public:
    bool isTrusted(bool prompt) override {
        prompts.push_back(prompt);
        return trusted;
    }
    bool trusted = true;
    std::vector<bool> prompts;
};

}  // namespace qm
