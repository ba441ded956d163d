// Children with pipes: the desktop's backend against plain system programs, and the double
// the other areas' tests start their children with.
#include "foundation/Files.h"
#include "platform/ChildProcesses.h"
#include "platform/testing/ScriptedChildProcesses.h"

#include <QTemporaryDir>
#include "ChildCallbacks.h"
#include "FileErrors.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

using namespace qm;
using qm::test::errnoOf;
using qm::test::waitUntilGone;
using namespace std::chrono_literals;

namespace {

// What a child's callbacks saw, from whichever thread they ran on.
struct Seen {
    // Guards the output, chunk sizes and exit count below. A real child may call back from another
    // thread, so a test holds this lock when it reads them after waiting.
    std::mutex mutex;
    std::condition_variable changed;
    QByteArray output;
    std::vector<qsizetype> chunkSizes;
    int exits = 0;
    // Each callback carries a token from here, which lets the destructor check that every copy of
    // a callback has been dropped before these fields go away.
    test::CallbackHold hold;

    std::function<void(QByteArray)> onOutput() {
        return [this, t = hold.token()](QByteArray b) {
            std::lock_guard lock(mutex);
            output += b;
            chunkSizes.push_back(b.size());
            changed.notify_all();
        };
    }
    std::function<void()> onExit() {
        return [this, t = hold.token()] {
            std::lock_guard lock(mutex);
            ++exits;
            changed.notify_all();
        };
    }
    // The condition runs with the mutex already held, so it must read the fields directly and not
    // lock again. False means it still did not hold after ten seconds.
    bool waitFor(const std::function<bool()>& done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, done);
    }
    // Declared before the child, so the child has let go of the callbacks or is letting go.
    ~Seen() { EXPECT_TRUE(hold.released()) << "a callback outlived its child by ten seconds"; }
};

// The child gets PATH as its one environment entry, so a test does not depend on the variables of
// whoever runs it.
ChildProgram program(const QString& executable, QStringList arguments, const QString& folder) {
    return ChildProgram{executable, std::move(arguments), {{"PATH", "/usr/bin:/bin"}}, folder};
}

}  // namespace

TEST(LinuxChildProcesses, TheArgumentsReachTheProgramAsTheyStandAndItsEndComesAfterItsOutput) {
    QTemporaryDir dir;
    Seen seen;
    // A shell in between would expand $HOME and run id. The unchanged text shows that the
    // arguments go straight to the program; echo itself adds the space between them and the
    // newline.
    auto child = makeLinuxChildProcesses()->start(program("/bin/echo", {"$HOME;`id`", "two words"}, dir.path()),
                                                  seen.onOutput(), seen.onExit());
    ASSERT_TRUE(seen.waitFor([&] { return seen.exits > 0; }));
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.output, "$HOME;`id` two words\n");
    EXPECT_EQ(seen.exits, 1);
    EXPECT_TRUE(waitUntilGone(child->processId()));
}

TEST(LinuxChildProcesses, WhatIsWrittenComesBackAndAStoppedChildEndsWithoutReporting) {
    QTemporaryDir dir;
    Seen seen;
    auto child = makeLinuxChildProcesses()->start(program("/bin/cat", {}, dir.path()), seen.onOutput(), seen.onExit());
    // At no more than 65536 bytes a chunk, 200000 bytes need at least four chunks, so this also
    // covers splitting and joining.
    const QByteArray big(200000, 'k');
    child->write(big);
    ASSERT_TRUE(seen.waitFor([&] { return seen.output.size() >= big.size(); }));
    // Taken before the stop, so the wait below does not depend on what a stopped child answers.
    const qint64 pid = child->processId();
    child->stop();
    // Writing after our own stop gives EBADF. A child that ended by itself gives EPIPE, as the
    // double shows further down.
    EXPECT_EQ(errnoOf([&] { child->write("x"); }), EBADF);
    EXPECT_TRUE(waitUntilGone(pid));
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.output, big);
    for (const qsizetype size : seen.chunkSizes) {
        EXPECT_GT(size, 0);
        EXPECT_LE(size, 65536);
    }
    // cat runs until its input closes, so the stop is what ended it, and an end we asked for is
    // not reported as an exit.
    EXPECT_EQ(seen.exits, 0);
}

TEST(LinuxChildProcesses, AProgramThatCannotStartIsAnErrorAndNoChild) {
    QTemporaryDir dir;
    Seen seen;
    const auto processes = makeLinuxChildProcesses();
    EXPECT_EQ(errnoOf([&] { processes->start(program(dir.filePath("missing"), {}, dir.path()), seen.onOutput(), seen.onExit()); }),
              ENOENT);
    // The program exists here but its working folder does not. The caller sees the same ENOENT, so
    // the error alone does not tell which path was missing.
    EXPECT_EQ(errnoOf([&] { processes->start(program("/bin/cat", {}, dir.filePath("missing")), seen.onOutput(), seen.onExit()); }),
              ENOENT);
}

TEST(ScriptedChildProcesses, RecordsStartsPlaysTheChildAndKeepsTheRulesOfARealOne) {
    Seen seen;
    ScriptedChildProcesses processes;
    auto child = processes.start(program("/opt/tool", {"--flag"}, "/work"), seen.onOutput(), seen.onExit());
    ASSERT_EQ(processes.started(), 1u);
    EXPECT_EQ(processes.program(0).executable, "/opt/tool");
    EXPECT_EQ(processes.program(0).arguments, QStringList{"--flag"});
    EXPECT_EQ(processes.program(0).workingDirectory, "/work");
    EXPECT_GT(child->processId(), 0);

    child->write("ab");
    child->write("c");
    EXPECT_EQ(processes.input(0), "abc");
    processes.output(0, QByteArray(70000, 'o'));
    // The double cuts output at the real limit: 70000 = 65536 + 4464. It calls back before
    // output() returns, so no waiting is needed here.
    EXPECT_EQ(seen.chunkSizes, (std::vector<qsizetype>{65536, 4464}));
    processes.end(0);
    // A second end and output after the end are dropped: the exit count stays 1 and the size stays
    // 70000.
    processes.end(0);
    processes.output(0, "late");
    EXPECT_EQ(seen.exits, 1);
    EXPECT_EQ(seen.output.size(), 70000);
    EXPECT_EQ(errnoOf([&] { child->write("x"); }), EPIPE);

    auto second = processes.start(program("/opt/tool", {}, "/work"), seen.onOutput(), seen.onExit());
    second->stop();
    // Children are numbered from 0 in the order they started, so the second one is 1.
    EXPECT_TRUE(processes.isStopped(1));
    processes.output(1, "after");
    processes.end(1);
    // Still the 1 from the first child: the stopped child delivers neither its late output nor its
    // end.
    EXPECT_EQ(seen.exits, 1);
    EXPECT_EQ(errnoOf([&] { second->write("x"); }), EBADF);

    processes.refuseNextStart(EACCES);
    EXPECT_EQ(errnoOf([&] { processes.start(program("/opt/tool", {}, "/work"), seen.onOutput(), seen.onExit()); }), EACCES);
    // A refused start is not recorded, so it takes no number and later children keep the expected
    // indexes.
    EXPECT_EQ(processes.started(), 2u);
}
