// Defined in the test program, these take precedence over the C library's for every call
// the statically linked file helpers make; the real functions are reached through dlsym.
#include "FileStepFaults.h"

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace qm::test {
namespace {
bool g_armed = false;
int g_failAt = 0;
int g_seen = 0;
FileStepFaults::Mode g_mode = FileStepFaults::Mode::fail;
QStringList g_names;

// True when this step is the one to fail.
bool step(const char* name) {
    if (!g_armed) return false;
    ++g_seen;
    g_names << QString::fromLatin1(name);
    if (g_seen != g_failAt) return false;
    if (g_mode == FileStepFaults::Mode::die) ::_exit(0);
    errno = EIO;
    return true;
}

template <class F> F real(const char* name) { return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name)); }
}  // namespace

void FileStepFaults::arm(int failAt, Mode mode) {
    g_armed = true;
    g_failAt = failAt;
    g_seen = 0;
    g_mode = mode;
    g_names.clear();
}
void FileStepFaults::disarm() { g_armed = false; }
int FileStepFaults::stepsSeen() { return g_seen; }
QStringList FileStepFaults::stepNames() { return g_names; }

int FileStepFaults::count(const std::function<void()>& body) {
    arm(0);
    body();
    disarm();
    return g_seen;
}

}  // namespace qm::test

extern "C" {

int mkostemp(char* tmpl, int flags) {
    if (qm::test::step("mkostemp")) return -1;
    static const auto next = qm::test::real<int (*)(char*, int)>("mkostemp");
    return next(tmpl, flags);
}

int fsync(int fd) {
    if (qm::test::step("fsync")) return -1;
    static const auto next = qm::test::real<int (*)(int)>("fsync");
    return next(fd);
}

int rename(const char* from, const char* to) noexcept {
    if (qm::test::step("rename")) return -1;
    static const auto next = qm::test::real<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}
}
