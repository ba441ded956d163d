#pragma once
// Bounds every accessibility call by a time-out, whatever the backend does. A call that
// runs out reports no value, as a failed read would. The calls run one at a time on a
// worker thread of their own; while a call that ran out is still stuck in the host, later
// calls report no value at once, so a hung host costs one time-out, not one per element
// of a tree walk.
//
// Destroying it waits for a call still inside the wrapped client to come back (the real
// backends bound every call themselves), so no thread outlives the client it calls.
#include "platform/Accessibility.h"
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace qm {

class TimeBoundedAccessibility final : public Accessibility {
public:
    // A time-out of zero or less calls the wrapped client directly, without a bound.
    TimeBoundedAccessibility(Accessibility& inner, std::chrono::milliseconds timeout);
    ~TimeBoundedAccessibility() override;

    // Calls that ran out or were refused because an earlier one was still stuck.
    int expiredCalls() const;

    bool isProcessTrusted(bool prompt) override;
    AxElement applicationElement(int64_t pid) override;
    bool isSameElement(const AxElement& a, const AxElement& b) override;
    std::optional<AxValue> attribute(const AxElement& element, const QString& name) override;
    std::optional<AxValue> parameterizedAttribute(const AxElement& element, const QString& name,
                                                  const AxValue& parameter) override;
    std::optional<bool> isAttributeSettable(const AxElement& element, const QString& name) override;
    bool setAttribute(const AxElement& element, const QString& name, const AxValue& value) override;
    bool performAction(const AxElement& element, const QString& action) override;

private:
    struct Worker;
    // Runs job on the worker; false when it did not finish in time (or could not start).
    bool run(const std::function<void()>& job);
    template <class R> R bounded(R fallback, std::function<R()> call);

    Accessibility& m_inner;
    std::chrono::milliseconds m_timeout;
    std::shared_ptr<Worker> m_worker;
    std::thread m_thread;
};

}  // namespace qm
