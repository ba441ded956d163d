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

    // The focused element and window of an application come from its focus and caret
    // events (AtspiFocusTracker), re-checked on every read. Only when no event of the
    // application was seen is the focused window searched, within these limits.
    static constexpr int kFocusSearchDepth = 12;
    static constexpr int kFocusSearchNodes = 400;
    // How long a read waits for the focus event of an application that has just come to the
    // front (it arrives a few milliseconds after the window is active).
    static constexpr std::chrono::milliseconds kFocusEventWait{1000};

private:
    std::shared_ptr<AtspiWorker> m_worker;
    std::chrono::milliseconds m_budget;
};

}  // namespace qm
