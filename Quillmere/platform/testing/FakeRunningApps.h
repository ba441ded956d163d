#pragma once
#include "platform/RunningApps.h"
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

// Scripted desktop: tests set the applications and decide when an activation takes effect.
class FakeRunningApps final : public RunningApps {
public:
    std::vector<RunningApp> applications() const override;
    std::optional<int64_t> frontmostPid() const override;
    bool activate(int64_t pid) override;
    int64_t ownPid() const override { return ownProcessId; }

    // After `checks` more calls of frontmostPid(), `pid` becomes frontmost (0: at once).
    void scriptFrontmost(int64_t pid, int checks);

    std::vector<RunningApp> apps;
    mutable std::optional<int64_t> frontmost;
    int64_t ownProcessId = 1;
    bool acceptActivation = true;
    // With activation accepted, the target becomes frontmost after this many checks (-1: never).
    int activationTakesChecks = 0;
    std::vector<int64_t> activationRequests;
    std::function<void(int64_t pid)> onActivate;
    mutable int frontmostChecks = 0;
    mutable int applicationQueries = 0;

private:
    mutable std::optional<std::pair<int64_t, int>> m_pending;  // pid, checks left
};

}  // namespace qm
