#pragma once
// The real transport: the configured program as a child with pipes on its standard input
// and output (an argument vector, no shell). A reader thread per child hands on its output
// and reaps it, so neither stop() nor the destructor ever waits for the child.
#include "ai/codex/CodexLaunchConfiguration.h"
#include "ai/codex/CodexRPCTransport.h"

#include <memory>

namespace qm {

class CodexProcessTransport : public CodexRPCTransport {
public:
    static constexpr qsizetype maxChunk = 64 * 1024;

    explicit CodexProcessTransport(CodexLaunchConfiguration configuration);
    ~CodexProcessTransport() override;   // stop()
    CodexProcessTransport(const CodexProcessTransport&) = delete;
    CodexProcessTransport& operator=(const CodexProcessTransport&) = delete;

    const CodexLaunchConfiguration& configuration() const { return m_configuration; }
    qint64 processId() const;   // the child, -1 before a start
    void start(std::function<void(QByteArray)> onData, std::function<void()> onExit) override;
    void send(const QByteArray& bytes) override;   // throws files::FileError (EPIPE, EBADF, ...)
    void stop() override;

    struct Shared;
private:
    CodexLaunchConfiguration m_configuration;
    std::shared_ptr<Shared> m_shared;
    bool m_started = false;
};

}  // namespace qm
