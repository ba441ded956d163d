/*
 * Plays a desktop whose frontmost process changes after a scripted number of frontmostPid() calls.
 */
#include "platform/testing/FakeRunningApps.h"

namespace qm {

std::vector<RunningApp> FakeRunningApps::applications() const {
    ++applicationQueries;
    auto out = apps;
    // The active flag is derived from frontmost, overriding what the test stored in apps.
    for (auto& app : out) app.isActive = frontmost && app.pid == *frontmost;
    return out;
}

std::optional<int64_t> FakeRunningApps::frontmostPid() const {
    ++frontmostChecks;
    if (m_pending) {
        // With 2 checks scripted, two calls still give the old answer and the third switches.
        if (m_pending->second <= 0) {
            frontmost = m_pending->first;
            m_pending.reset();
        } else {
            --m_pending->second;
        }
    }
    return frontmost;
}

bool FakeRunningApps::activate(int64_t pid) {
    activationRequests.push_back(pid);
    if (onActivate) onActivate(pid);
    // Runs after onActivate, so it replaces a change scripted there.
    if (acceptActivation && activationTakesChecks >= 0) scriptFrontmost(pid, activationTakesChecks);
    return acceptActivation;
}

void FakeRunningApps::scriptFrontmost(int64_t pid, int checks) {
    if (checks <= 0) {
        frontmost = pid;
        m_pending.reset();
    } else {
        m_pending = std::make_pair(pid, checks);
    }
}

}  // namespace qm
