#pragma once
// A byte pipe to one Codex child: its output in chunks, its end, and its input.
#include <QByteArray>
#include <functional>

namespace qm {

class CodexRPCTransport {
public:
    virtual ~CodexRPCTransport() = default;
    // Both callbacks may run on any thread; onData gets non-empty chunks in output order,
    // onExit runs once when the child has ended. Throws AIConnectionFailure(startupFailed).
    virtual void start(std::function<void(QByteArray)> onData, std::function<void()> onExit) = 0;
    // Writes every byte or throws.
    virtual void send(const QByteArray& bytes) = 0;
    // Detaches both callbacks, closes the child's input and asks it to end; never waits, so a
    // callback already under way on another thread may still finish after it returns.
    virtual void stop() = 0;
};

}  // namespace qm
