#pragma once
// The waits of the Codex path; tests shorten them.
#include <chrono>
#include <memory>

class QTimer;

namespace qm {

struct CodexTimeLimits {
    std::chrono::milliseconds request{20000};  // every request but the three below
    std::chrono::milliseconds turnStart{30000};
    std::chrono::milliseconds interrupt{5000};
    std::chrono::milliseconds loginCancel{10000};  // cancelling a running login
    std::chrono::milliseconds turn{240000};        // waiting for a turn's outcome
    std::chrono::milliseconds cancellationPoll{50};
};

// A timer that may end its own wait from inside its timeout: it is stopped at once and
// deleted by the event loop, never inside its own signal.
struct CodexTimerDeleter {
    void operator()(QTimer* timer) const;
};
using CodexTimer = std::unique_ptr<QTimer, CodexTimerDeleter>;
CodexTimer makeCodexTimer(std::chrono::milliseconds interval, bool singleShot);

}  // namespace qm
