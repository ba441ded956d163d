#pragma once
// What the kernel says of a thread of this process: for tests that must hold something back
// until another thread is surely waiting for it.
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace qm::test {

inline pid_t currentThreadId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// True while the thread sleeps in the kernel: blocked on a lock, a pipe, a futex.
inline bool threadIsBlocked(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');  // the thread's name may hold spaces and brackets
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

}  // namespace qm::test
