/*
 * Runs one child from a launch configuration and forwards bytes to it. The callbacks given to
 * start() go straight to the child processes' backend, so output does not pass through this class.
 * An object serves for a single start; destroying it stops the child.
 */
#include "ai/codex/CodexProcessTransport.h"

#include "ai/AIConnectionFailure.h"
#include "foundation/Files.h"

#include <cerrno>
#include <utility>

namespace qm {

CodexProcessTransport::CodexProcessTransport(CodexLaunchConfiguration configuration)
    : CodexProcessTransport(std::move(configuration), makeLinuxChildProcesses()) {}

CodexProcessTransport::CodexProcessTransport(CodexLaunchConfiguration configuration,
                                             std::shared_ptr<ChildProcesses> processes)
    : m_configuration(std::move(configuration)), m_processes(std::move(processes)) {}

CodexProcessTransport::~CodexProcessTransport() { stop(); }

void CodexProcessTransport::start(std::function<void(QByteArray)> onData, std::function<void()> onExit) {
    if (m_started) throw AIConnectionFailure(AIConnectionFailure::startupFailed);
    // Set before the launch, so a failed attempt also uses up the object.
    m_started = true;
    ChildProgram program;
    program.executable = m_configuration.executable;
    program.arguments = m_configuration.arguments;
    program.environment = m_configuration.environment;
    program.workingDirectory = m_configuration.workspace;
    try {
        m_child = m_processes->start(program, std::move(onData), std::move(onExit));
    } catch (const files::FileError&) {
        // Callers get the failure type the interface promises; other exceptions pass through
        // unchanged.
        throw AIConnectionFailure(AIConnectionFailure::startupFailed);
    }
}

void CodexProcessTransport::send(const QByteArray& bytes) {
    // Reached when no start has succeeded; stop() keeps m_child, so later sends still go to the
    // child object.
    if (!m_child) throw files::FileError(EBADF, m_configuration.executable, QStringLiteral("write"));
    m_child->write(bytes);
}

qint64 CodexProcessTransport::processId() const { return m_child ? m_child->processId() : -1; }

void CodexProcessTransport::stop() {
    if (m_child) m_child->stop();
}

}  // namespace qm
