#pragma once
// Counts the requests; `starts` decides the answer.
#include "platform/AccessibilitySettings.h"

namespace qm {

class FakeAccessibilitySettings final : public AccessibilitySettings {
public:
    bool open() override {
        ++opened;
        return starts;
    }
    bool starts = true;
    int opened = 0;
};

}  // namespace qm
