#pragma once
// The real transport: the configured program as a child with pipes on its standard input
// and output (an argument vector, no shell). The child processes' backend hands on its
// output and reaps it, so neither stop() nor the destructor ever waits for the child.
#include "ai/codex/CodexLaunchConfiguration.h"
#include "ai/codex/CodexRPCTransport.h"
#include "platform/ChildProcesses.h"

#include <memory>

namespace qm {

class CodexProcessTransport : public CodexRPCTransport {
public:
    static constexpr qsizetype maxChunk = ChildProcesses::maxOutputChunk;

    // With the desktop's own child processes.
    explicit CodexProcessTransport(CodexLaunchConfiguration configuration);
    CodexProcessTransport(CodexLaunchConfiguration configuration, std::shared_ptr<ChildProcesses> processes);
    ~CodexProcessTransport() override;  // stop()
    CodexProcessTransport(const CodexProcessTransport&) = delete;
    CodexProcessTransport& operator=(const CodexProcessTransport&) = delete;

    const CodexLaunchConfiguration& configuration() const { return m_configuration; }
    qint64 processId() const;  // the child, -1 before a start
    void start(std::function<void(QByteArray)> onData, std::function<void()> onExit) override;
    void send(const QByteArray& bytes) override;  // throws files::FileError (EPIPE, EBADF, ...)
    void stop() override;

private:
    CodexLaunchConfiguration m_configuration;
    std::shared_ptr<ChildProcesses> m_processes;
    std::unique_ptr<ChildProcess> m_child;
    bool m_started = false;
};

}  // namespace qm
