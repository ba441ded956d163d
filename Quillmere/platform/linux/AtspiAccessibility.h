#pragma once
// The accessibility client over AT-SPI. Elements, roles and states are presented in the AX
// vocabulary (AtspiRoleMap); text offsets are UTF-16 whatever unit the toolkit reports. Every
// call runs on the accessibility worker and gives up after its budget, answering "no value".
#include "platform/Accessibility.h"
#include <chrono>
#include <memory>

namespace qm {

class AtspiWorker;

class AtspiAccessibility : public Accessibility {
public:
    explicit AtspiAccessibility(std::chrono::milliseconds callBudget = std::chrono::seconds(3));

    // True when the accessibility bus answers; Linux has no per-process grant to ask for.
    bool isProcessTrusted(bool prompt) override;
    AxElement applicationElement(int64_t pid) override;
    bool isSameElement(const AxElement& a, const AxElement& b) override;

    std::optional<AxValue> attribute(const AxElement& element, const QString& name) override;
    std::optional<AxValue> parameterizedAttribute(const AxElement& element, const QString& name,
                                                  const AxValue& parameter) override;
    std::optional<bool> isAttributeSettable(const AxElement& element, const QString& name) override;
    bool setAttribute(const AxElement& element, const QString& name, const AxValue& value) override;
    bool performAction(const AxElement& element, const QString& action) override;

    // Limits of the search for the focused element below the focused window.
    static constexpr int kFocusSearchDepth = 12;
    static constexpr int kFocusSearchNodes = 400;

private:
    std::shared_ptr<AtspiWorker> m_worker;
    std::chrono::milliseconds m_budget;
};

}
