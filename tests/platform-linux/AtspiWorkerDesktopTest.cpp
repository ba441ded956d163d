#include "DesktopSession.h"
#include "WriterUnderTest.h"
#include "platform/linux/AtspiClient.h"
#include "platform/linux/AtspiWorker.h"
#include <atspi/atspi.h>
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <condition_variable>
#include <future>
#include <mutex>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace {

// Whether GLib's default context, which this (the GUI) thread turns, polls this file
// descriptor. Looked up as one turn of the loop does it, without waiting in the poll.
bool defaultContextPolls(int fd) {
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context)) return false;
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    std::vector<GPollFD> fds(16);
    gint timeout = 0;
    gint count = g_main_context_query(context, G_MAXINT, &timeout, fds.data(), gint(fds.size()));
    if (count > gint(fds.size())) {
        fds.resize(size_t(count));
        count = g_main_context_query(context, G_MAXINT, &timeout, fds.data(), count);
    }
    bool polled = false;
    for (gint i = 0; i < count; ++i) polled = polled || fds[size_t(i)].fd == fd;
    if (g_main_context_check(context, G_MAXINT, fds.data(), count)) g_main_context_dispatch(context);
    g_main_context_release(context);
    return polled;
}

}  // namespace

// The look-up above sees what the loop polls: a pipe watched on the default context is there,
// and gone once the watch is.
TEST(AtspiWorkerDesktop, TheLookUpOfWhatTheDefaultContextPollsSeesAWatchedPipe) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    GIOChannel* channel = g_io_channel_unix_new(ends[0]);
    GSource* watch = g_io_create_watch(channel, G_IO_IN);
    g_source_set_callback(
        watch, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
    g_source_attach(watch, g_main_context_default());
    EXPECT_TRUE(defaultContextPolls(ends[0]));
    g_source_destroy(watch);
    g_source_unref(watch);
    g_io_channel_unref(channel);
    EXPECT_FALSE(defaultContextPolls(ends[0]));
    ::close(ends[0]);
    ::close(ends[1]);
}

// Writer offers a direct connection to its objects, which libatspi opens on first meeting it
// and hands to GLib's default context, turned here by the GUI thread. Were it left there, that
// thread could take in the answers to the worker's calls over it, and the worker would wait out
// each call's time-out. So by the time a job can use it, only the worker's context polls it:
// the job meets Writer, waits for the connection, and holds still while this thread looks.
TEST(AtspiWorkerDesktop, WritersDirectConnectionIsTurnedByTheWorkerAlone) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!WriterUnderTest::installed()) GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
    DesktopLock lock;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("direct.fodt"));
    ASSERT_TRUE(WriterUnderTest::writeDocument(file, {QStringLiteral("Direct")}));
    WriterUnderTest writer;
    const auto error = writer.startUnasked(file);
    ASSERT_FALSE(error) << error->toStdString();
    const int pid = writer.pid();

    struct Shared {
        std::mutex mutex;
        std::condition_variable cv;
        int fd = -1;          // the direct connection's socket, once the job has it
        bool looked = false;  // this thread has looked
        bool polled = false;
    };
    enum class Reached { noApplication,
                         noDirectConnection,
                         looked,
                         notLooked };
    auto shared = std::make_shared<Shared>();
    auto job = std::async(std::launch::async, [shared, pid] {
        return AtspiWorker::shared()
            ->call(
                [shared, pid](const Deadline& deadline) {
                    AtspiWorker& worker = *AtspiWorker::shared();
                    AtspiElement application;
                    worker.pumpEventsUntil([&] { return bool(application = atspi::applicationForPid(pid)); },
                                           deadline.at() - 20s);
                    if (!application) return Reached::noApplication;
                    AtspiApplication* app = ATSPI_OBJECT(application.get())->app;
                    int fd = -1;
                    const auto opened = [&] {
                        return app->bus && app->bus != atspi_get_a11y_bus() && dbus_connection_get_unix_fd(app->bus, &fd);
                    };
                    if (!worker.pumpEventsUntil(opened, deadline.at() - 20s)) return Reached::noDirectConnection;
                    std::unique_lock guard(shared->mutex);
                    shared->fd = fd;
                    shared->cv.notify_all();
                    return shared->cv.wait_until(guard, deadline.at() - 5s, [&] { return shared->looked; })
                               ? Reached::looked
                               : Reached::notLooked;
                },
                60s)
            .value_or(Reached::notLooked);
    });
    while (job.wait_for(0ms) != std::future_status::ready) {
        std::unique_lock guard(shared->mutex);
        if (shared->fd >= 0 && !shared->looked) {
            shared->polled = defaultContextPolls(shared->fd);
            shared->looked = true;
            shared->cv.notify_all();
        }
        shared->cv.wait_for(guard, 10ms, [&] { return shared->fd >= 0 && !shared->looked; });
        guard.unlock();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    const Reached reached = job.get();
    ASSERT_NE(reached, Reached::noApplication) << "Writer's application never appeared on the accessibility bus";
    ASSERT_NE(reached, Reached::noDirectConnection) << "Writer offered no direct connection";
    ASSERT_EQ(reached, Reached::looked);
    EXPECT_FALSE(shared->polled) << "the GUI thread's loop polls Writer's direct connection";
}
