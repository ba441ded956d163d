#pragma once
// Children that run nothing: each start is recorded with its program, and the test plays
// the child's side (its output, its end) and reads what was written to it. Callbacks run
// on the thread that plays the child, never under the double's lock.
#include "platform/ChildProcesses.h"

#include <mutex>
#include <optional>
#include <vector>

namespace qm {

class ScriptedChildProcesses final : public ChildProcesses {
public:
    std::unique_ptr<ChildProcess> start(const ChildProgram& program, std::function<void(QByteArray)> onOutput,
                                        std::function<void()> onExit) override;

    // The next start fails with this error number (once); nothing is recorded for it.
    void refuseNextStart(int errnoValue);

    // Children in the order they were started, counted from 0.
    size_t started() const;
    ChildProgram program(size_t child) const;
    QByteArray input(size_t child) const;  // every byte written to the child
    bool isStopped(size_t child) const;
    // The child writes: handed on in chunks of at most maxOutputChunk, unless stopped or ended.
    void output(size_t child, const QByteArray& bytes);
    // The child ends by itself: onExit runs once (not after a stop), and writing to it fails.
    void end(size_t child);

    struct Child;

private:
    std::shared_ptr<Child> at(size_t child) const;

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Child>> m_children;
    std::optional<int> m_refusal;
};

}  // namespace qm
