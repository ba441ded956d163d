/*
 * Plays child processes without running any. Each start creates a Child record shared by the list
 * here and the handle given to the program, so the test can still read a child's input after the
 * handle is gone. The list has its own mutex and each record another; at() lets go of the first
 * before a caller takes the second. Callbacks are taken out of the record under its lock and
 * called without it, so they may call back into the handle.
 */
#include "platform/testing/ScriptedChildProcesses.h"

#include "foundation/Files.h"

#include <cerrno>
#include <stdexcept>
#include <utility>

namespace qm {

struct ScriptedChildProcesses::Child {
    std::mutex mutex;
    ChildProgram program;
    qint64 pid = 0;
    QByteArray input;
    // Set from the program's side by stop(), while ended is set by the test through end(); both
    // can be true.
    bool stopped = false;
    bool ended = false;
    std::function<void(QByteArray)> onOutput;
    std::function<void()> onExit;
};

namespace {

class ScriptedChild final : public ChildProcess {
public:
    explicit ScriptedChild(std::shared_ptr<ScriptedChildProcesses::Child> child) : m_child(std::move(child)) {}
    ~ScriptedChild() override { stop(); }

    qint64 processId() const override {
        std::lock_guard lock(m_child->mutex);
        return m_child->pid;
    }
    void write(const QByteArray& bytes) override {
        std::lock_guard lock(m_child->mutex);
        // Tested before ended, so a child that has ended and was then stopped reports EBADF, not
        // EPIPE.
        if (m_child->stopped) throw files::FileError(EBADF, m_child->program.executable, QStringLiteral("write"));
        if (m_child->ended) throw files::FileError(EPIPE, m_child->program.executable, QStringLiteral("write"));
        m_child->input += bytes;
    }
    void stop() override {
        // Declared before the lock and so destroyed after it: whatever the callbacks captured is
        // released with the mutex free, even if that leads back into this record.
        std::function<void(QByteArray)> onOutput;
        std::function<void()> onExit;
        std::lock_guard lock(m_child->mutex);
        m_child->stopped = true;
        onOutput = std::exchange(m_child->onOutput, nullptr);
        onExit = std::exchange(m_child->onExit, nullptr);
    }

private:
    std::shared_ptr<ScriptedChildProcesses::Child> m_child;
};

}  // namespace

std::unique_ptr<ChildProcess> ScriptedChildProcesses::start(const ChildProgram& program,
                                                            std::function<void(QByteArray)> onOutput,
                                                            std::function<void()> onExit) {
    std::lock_guard lock(m_mutex);
    // The exchange clears the refusal, so just one start fails. It throws before a record exists,
    // so indexes and process ids do not shift.
    if (const std::optional<int> refusal = std::exchange(m_refusal, std::nullopt))
        throw files::FileError(*refusal, program.executable, QStringLiteral("cannot start"));
    auto child = std::make_shared<Child>();
    child->program = program;
    // Taken before the child is added: the first gets 1000, the third 1002.
    child->pid = qint64(1000 + m_children.size());
    child->onOutput = std::move(onOutput);
    child->onExit = std::move(onExit);
    m_children.push_back(child);
    return std::make_unique<ScriptedChild>(std::move(child));
}

void ScriptedChildProcesses::refuseNextStart(int errnoValue) {
    std::lock_guard lock(m_mutex);
    m_refusal = errnoValue;
}

size_t ScriptedChildProcesses::started() const {
    std::lock_guard lock(m_mutex);
    return m_children.size();
}

std::shared_ptr<ScriptedChildProcesses::Child> ScriptedChildProcesses::at(size_t child) const {
    std::lock_guard lock(m_mutex);
    if (child >= m_children.size()) throw std::out_of_range("no such child");
    return m_children[child];
}

ChildProgram ScriptedChildProcesses::program(size_t child) const {
    const auto c = at(child);
    std::lock_guard lock(c->mutex);
    return c->program;
}

QByteArray ScriptedChildProcesses::input(size_t child) const {
    const auto c = at(child);
    std::lock_guard lock(c->mutex);
    return c->input;
}

bool ScriptedChildProcesses::isStopped(size_t child) const {
    const auto c = at(child);
    std::lock_guard lock(c->mutex);
    return c->stopped;
}

void ScriptedChildProcesses::output(size_t child, const QByteArray& bytes) {
    const auto c = at(child);
    // Two and a half chunks of bytes make three calls, the last one shorter. The flags are checked
    // again for each chunk, so a callback that stops the child ends the delivery.
    for (qsizetype from = 0; from < bytes.size(); from += maxOutputChunk) {
        std::function<void(QByteArray)> onOutput;
        {
            std::lock_guard lock(c->mutex);
            if (c->stopped || c->ended) return;
            // A copy, so the function stays alive while it runs even if stop() empties the field
            // meanwhile.
            onOutput = c->onOutput;
        }
        if (onOutput) onOutput(bytes.mid(from, maxOutputChunk));
    }
}

void ScriptedChildProcesses::end(size_t child) {
    const auto c = at(child);
    std::function<void(QByteArray)> onOutput;
    std::function<void()> onExit;
    {
        std::lock_guard lock(c->mutex);
        if (c->ended) return;
        c->ended = true;
        onOutput = std::exchange(c->onOutput, nullptr);
        onExit = std::exchange(c->onExit, nullptr);
    }
    // Empty after a stop, so ending a stopped child only marks it as ended.
    if (onExit) onExit();
}

}  // namespace qm
