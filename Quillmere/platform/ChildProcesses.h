#pragma once
// Programs started as children of this process with pipes on their standard input and
// output: an argument vector, never a shell; their standard error goes nowhere.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace qm {

struct ChildProgram {
    QString executable;                      // absolute path, run as it is
    QStringList arguments;                   // without the program path
    std::map<QString, QString> environment;  // the child's whole environment
    QString workingDirectory;
};

// One started child. Dropping it stops it.
class ChildProcess {
public:
    virtual ~ChildProcess() = default;
    virtual qint64 processId() const = 0;
    // Writes every byte to the child's input or throws files::FileError (EPIPE once the
    // child has closed it, EBADF after stop()).
    virtual void write(const QByteArray& bytes) = 0;
    // Lets go of both callbacks, closes the child's input and asks the child to end
    // (SIGTERM). Never waits: a callback already under way on another thread may still
    // finish after it returns. A second call does nothing further.
    virtual void stop() = 0;
};

class ChildProcesses {
public:
    static constexpr qsizetype maxOutputChunk = 64 * 1024;

    virtual ~ChildProcesses() = default;
    // Starts the program. onOutput gets the child's output in order, in non-empty chunks of
    // at most maxOutputChunk bytes; onExit runs once, after the last chunk, when the child
    // has ended. Both may run on any thread, never under a lock of the backend, and neither
    // runs after stop(). Throws files::FileError when the program cannot be started.
    virtual std::unique_ptr<ChildProcess> start(const ChildProgram& program, std::function<void(QByteArray)> onOutput,
                                                std::function<void()> onExit) = 0;
};

// posix_spawn with a reader thread per child that also reaps it. The child starts with
// every signal at its default and no descriptor open but the standard three.
std::shared_ptr<ChildProcesses> makeLinuxChildProcesses();

}  // namespace qm
