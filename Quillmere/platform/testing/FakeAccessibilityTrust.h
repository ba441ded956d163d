#pragma once
#include "platform/AccessibilityTrust.h"
#include <vector>

namespace qm {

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
