/*
 * Starts child processes with piped input and output and reports their output and end through
 * callbacks. start() spawns the program and hands a shared state to both the returned handle and a
 * detached reader thread. The reader passes on output, waits for the end, reaps the child and
 * reports the exit; the handle writes input and stops the child. One mutex guards callbacks and
 * pid, another the input, so a long write does not hold up the reader.
 */
#include "platform/ChildProcesses.h"

#include "foundation/Files.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qm {

namespace {

// What a child's handle and its reader thread share; the reader may outlive the handle.
struct ChildState {
    std::mutex mutex;  // callbacks, pid state, pidfd
    std::function<void(QByteArray)> onOutput;
    std::function<void()> onExit;
    // Set by stop() or by the reader at the end; once true, no further callback is picked up.
    bool detached = false;
    pid_t pid = -1;
    int pidfd = -1;
    bool reaped = false;

    std::mutex inputMutex;  // the child's input; never held while reading
    int inputFd = -1;
};

// Resets the descriptor to -1, so a second call does nothing and cannot close a number that has
// since been reused.
void closeQuietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int openPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

void signalChild(ChildState& s, int sig) {
    // Called with s.mutex held: the child is not reaped yet, so its pid cannot be reused.
    if (s.reaped || s.pid <= 0) return;
#ifdef SYS_pidfd_send_signal
    // Without a pidfd, or when this call fails, kill() below does the work.
    if (s.pidfd >= 0 && ::syscall(SYS_pidfd_send_signal, s.pidfd, sig, nullptr, 0) == 0) return;
#endif
    ::kill(s.pid, sig);
}

// Reads what is there now, in chunks of at most maxOutputChunk; false at end of output.
bool drain(int fd, const std::shared_ptr<ChildState>& s) {
    QByteArray chunk(ChildProcesses::maxOutputChunk, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), static_cast<size_t>(chunk.size()));
        if (n > 0) {
            // Called outside the lock, so a callback may take locks of its own or call back in.
            std::function<void(QByteArray)> onOutput;
            {
                std::lock_guard lock(s->mutex);
                // Checked anew for each chunk: after stop() no later chunk is delivered, but a
                // callback copied just before may still run.
                if (!s->detached) onOutput = s->onOutput;
            }
            if (onOutput) onOutput(QByteArray(chunk.constData(), n));
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        // An empty pipe means more may come, so true; any other error is treated like the end of
        // output.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

// One per child: hands on its output until it ends, reaps it, reports the end once.
void readerLoop(std::shared_ptr<ChildState> s, int outputFd) {
    int pidfd;
    {
        std::lock_guard lock(s->mutex);
        // The copy stays valid through the loop, because this thread alone closes the pidfd, after
        // reaping.
        pidfd = s->pidfd;
    }
    bool outputOpen = true;
    bool exited = false;
    while (!exited) {
        // poll() skips negative descriptors, so a closed output or a missing pidfd drops out of
        // the wait.
        pollfd fds[2] = {{outputOpen ? outputFd : -1, POLLIN, 0}, {pidfd, POLLIN, 0}};
        if (!outputOpen && pidfd < 0) break;  // no pidfd: the end of output stands for the end
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // A hang-up can come without POLLIN; it must still lead to a read that finds the end, or
        // poll() would return at once again and again.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) outputOpen = drain(outputFd, s);
        if (fds[1].revents & POLLIN) exited = true;
    }
    // Takes what is there without waiting for the end of output, which a grandchild holding the
    // pipe could put off.
    if (outputOpen) drain(outputFd, s);  // what the child wrote before it ended
    ::close(outputFd);

    pid_t pid;
    {
        std::lock_guard lock(s->mutex);
        pid = s->pid;
    }
    // Wait without reaping, so stop() can still signal the pid safely; then reap under the lock.
    siginfo_t info{};
    // Without a pidfd the child may have closed its output and still be running; this then blocks
    // until it ends.
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {}
    std::function<void()> onExit;
    {
        std::lock_guard lock(s->mutex);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
        // Set under the same lock as the reaping, so signalChild never sees a freed pid as a live
        // one.
        s->reaped = true;
        closeQuietly(s->pidfd);
        if (!s->detached) {
            // Moved out to be called after the lock is released. If stop() came first, onExit
            // stays empty and the end is not reported.
            onExit = std::move(s->onExit);
            s->onExit = nullptr;
            s->onOutput = nullptr;
            s->detached = true;
        }
    }
    if (onExit) onExit();
}

class LinuxChildProcess final : public ChildProcess {
public:
    LinuxChildProcess(std::shared_ptr<ChildState> shared, QString executable)
        : m_shared(std::move(shared)), m_executable(std::move(executable)) {}
    ~LinuxChildProcess() override { stop(); }

    qint64 processId() const override {
        std::lock_guard lock(m_shared->mutex);
        return m_shared->pid;
    }

    // Blocks until all bytes are taken, moving on after a partial write: of 10 bytes with 4 taken,
    // 6 remain. The lock is held throughout, so two writers do not mix their bytes and stop()
    // cannot close the descriptor in the middle. Throws FileError, with EBADF once stop() has
    // closed the input.
    void write(const QByteArray& bytes) override {
        std::lock_guard lock(m_shared->inputMutex);
        if (m_shared->inputFd < 0) throw files::FileError(EBADF, m_executable, QStringLiteral("write"));
        const char* p = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(m_shared->inputFd, p, static_cast<size_t>(left));
            if (n < 0) {
                if (errno == EINTR) continue;
                throw files::FileError(errno, m_executable, QStringLiteral("write"));
            }
            p += n;
            left -= n;
        }
    }

    // Silences the callbacks, closes the input and sends SIGTERM, without waiting for the child to
    // end; the reader still reaps it. A second call finds nothing left to release or close, and
    // signals again if the child is not yet reaped.
    void stop() override {
        std::function<void(QByteArray)> onOutput;
        std::function<void()> onExit;
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->detached = true;
            onOutput = std::exchange(m_shared->onOutput, nullptr);
            onExit = std::exchange(m_shared->onExit, nullptr);
        }  // released here, outside the lock: their captures may lock or stop in turn
        {
            std::lock_guard lock(m_shared->inputMutex);
            closeQuietly(m_shared->inputFd);
        }
        std::lock_guard lock(m_shared->mutex);
        signalChild(*m_shared, SIGTERM);
    }

private:
    std::shared_ptr<ChildState> m_shared;
    QString m_executable;
};

class LinuxChildProcesses final : public ChildProcesses {
public:
    // Returns the handle or throws FileError. The callbacks run on the reader thread and may come
    // before this has returned.
    std::unique_ptr<ChildProcess> start(const ChildProgram& program, std::function<void(QByteArray)> onOutput,
                                        std::function<void()> onExit) override {
        int input[2] = {-1, -1};
        int output[2] = {-1, -1};
        // The error number is passed by value, so the close calls cannot overwrite the errno being
        // reported.
        auto fail = [&](const char* what, int e) {
            closeQuietly(input[0]);
            closeQuietly(input[1]);
            closeQuietly(output[0]);
            closeQuietly(output[1]);
            throw files::FileError(e, program.executable, QString::fromLatin1(what));
        };
        // Close-on-exec keeps the pipe ends out of programs started elsewhere in the process; a
        // stray copy of the input's writing end would keep the child from seeing its end.
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) fail("cannot make pipes", errno);

        const QByteArray executable = QFile::encodeName(program.executable);
        const QByteArray workspace = QFile::encodeName(program.workingDirectory);
        std::vector<QByteArray> argStore{executable};
        for (const QString& a : program.arguments) argStore.push_back(a.toUtf8());
        std::vector<QByteArray> envStore;
        for (const auto& [name, value] : program.environment)
            envStore.push_back(name.toUtf8() + '=' + QFile::encodeName(value));
        // argv and envp point into the two stores, which must not change or go away until the
        // spawn. Arguments {"-v"} give the executable, "-v" and a null end mark. The child gets
        // the listed environment alone, not this process's.
        std::vector<char*> argv;
        for (QByteArray& a : argStore) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (QByteArray& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // The actions run in the order added: the pipes must be on 0 and 1 before closefrom closes
        // their originals. The change of directory comes before the exec, so a relative executable
        // path is looked up from the working directory.
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addchdir_np(&actions, workspace.constData());
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        // The application ignores SIGPIPE; the child starts with every signal at its default.
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t pid = -1;
        const int spawned = ::posix_spawn(&pid, executable.constData(), &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        // posix_spawn returns the error number itself instead of setting errno.
        if (spawned != 0) fail("cannot start", spawned);

        // The child has its own copies. If the output's writing end stayed open here, the reader
        // would never see the end of output.
        closeQuietly(input[0]);
        closeQuietly(output[1]);
        ::fcntl(output[0], F_SETFL, ::fcntl(output[0], F_GETFL) | O_NONBLOCK);
        auto shared = std::make_shared<ChildState>();
        {
            std::lock_guard lock(shared->mutex);
            shared->pid = pid;
            // The pid cannot have been reused yet: the child is reaped by the reader, which starts
            // further down.
            shared->pidfd = openPidfd(pid);
            shared->onOutput = std::move(onOutput);
            shared->onExit = std::move(onExit);
        }
        {
            std::lock_guard lock(shared->inputMutex);
            shared->inputFd = input[1];
        }
        auto child = std::make_unique<LinuxChildProcess>(shared, program.executable);
        // The thread takes over the output descriptor and a share of the state, so the handle may
        // be destroyed first. The handle is made above because the state is moved away here.
        std::thread(readerLoop, std::move(shared), output[0]).detach();
        return child;
    }
};

}  // namespace

std::shared_ptr<ChildProcesses> makeLinuxChildProcesses() { return std::make_shared<LinuxChildProcesses>(); }

}  // namespace qm
