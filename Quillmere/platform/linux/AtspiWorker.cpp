#include "platform/linux/AtspiWorker.h"
#include <atspi/atspi.h>
#include <vector>

namespace qm {

namespace {
// Worker thread only: the applications met so far and the connection each was last seen on.
// Never destroyed, like the worker: the worker thread still handles events while the process
// exits, after static objects have been destroyed.
struct KnownApplication {
    AtspiApplication* app;
    DBusConnection* homed;
};
std::vector<KnownApplication>& knownApplications() {
    static auto* apps = new std::vector<KnownApplication>;
    return *apps;
}
// The worker's context and the shared bus, while the worker runs (worker thread only).
GMainContext* workerContext = nullptr;
DBusConnection* sharedBus = nullptr;
}  // namespace

void AtspiWorker::noteApplicationOf(void* accessible) {
    AtspiApplication* app = ATSPI_OBJECT(accessible)->app;
    if (!app) return;
    for (const KnownApplication& known : knownApplications())
        if (known.app == app) return;
    knownApplications().push_back({static_cast<AtspiApplication*>(g_object_ref(app)), nullptr});
    homeDirectConnections();  // it may have been opened before anything of the application was kept
}

// libatspi attaches a direct connection to an application (GTK and LibreOffice offer one) to
// GLib's default context, which the Qt main thread iterates. Move each to the worker's own.
void AtspiWorker::homeDirectConnections() {
    // Also called back by libdbus, on whichever thread touched the shared bus.
    if (!workerContext || g_main_context_get_thread_default() != workerContext) return;
    for (KnownApplication& known : knownApplications()) {
        DBusConnection* bus = known.app->bus;
        if (!bus || bus == sharedBus || bus == known.homed) continue;
        atspi_dbus_connection_setup_with_g_main(bus, workerContext);
        known.homed = bus;
    }
}

std::shared_ptr<AtspiWorker> AtspiWorker::shared() {
    // Never destroyed: libatspi cannot be re-initialised, and handles may be released late.
    static auto* worker = new std::shared_ptr<AtspiWorker>(new AtspiWorker);
    return *worker;
}

AtspiWorker::AtspiWorker() {
    m_thread = std::thread([this] { run(); });
}

AtspiWorker::~AtspiWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wake();
    if (m_thread.joinable()) m_thread.join();
}

bool AtspiWorker::isConnected() {
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_started; });
    return m_connected;
}

void AtspiWorker::post(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(task));
    }
    wake();
}

void AtspiWorker::wake() {
    std::lock_guard lock(m_mutex);
    if (m_context) g_main_context_wakeup(static_cast<GMainContext*>(m_context));
    m_cv.notify_all();
}

void AtspiWorker::pumpEvents() {
    if (!isWorkerThread() || !m_context) return;
    auto* context = static_cast<GMainContext*>(m_context);
    while (g_main_context_iteration(context, FALSE)) {
    }
}

bool AtspiWorker::pumpEventsUntil(const std::function<bool()>& done, Deadline::Clock::time_point until) {
    if (!isWorkerThread() || !m_context) return done();
    auto* context = static_cast<GMainContext*>(m_context);
    pumpEvents();
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Deadline::Clock::now());
        if (left.count() <= 0) return false;
        // One wake-up source at most this far away, so a quiet bus does not block past the deadline.
        GSource* timeout = g_timeout_source_new(static_cast<guint>(left.count()));
        g_source_set_callback(
            timeout, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
        g_source_attach(timeout, context);
        g_main_context_iteration(context, TRUE);
        g_source_destroy(timeout);
        g_source_unref(timeout);
        pumpEvents();
    }
    return true;
}

void AtspiWorker::run() {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    const bool connected = atspi_init() <= 1;  // 1: already initialised
    if (connected) {
        // atspi_init attaches the bus to GLib's default context, which the Qt main loop
        // iterates; move it to this thread's own context straight away.
        atspi_set_main_context(context);
        atspi_set_timeout(kCallTimeoutMs, 0);
        workerContext = context;
        sharedBus = atspi_get_a11y_bus();
        // A direct connection is opened while a reply on the shared bus is handled, also in
        // the middle of a call that takes in the messages that came meanwhile; its queue
        // running empty is the first moment after that, before the call returns.
        dbus_connection_set_dispatch_status_function(
            sharedBus, [](DBusConnection*, DBusDispatchStatus, void*) { homeDirectConnections(); }, nullptr, nullptr);
    }
    {
        std::lock_guard lock(m_mutex);
        m_started = true;
        m_connected = connected;
        m_context = context;
    }
    m_cv.notify_all();

    // Jobs run here, at the top of the loop, never from inside a nested iteration: a job may
    // itself turn the context (to take in pending events) without starting another job.
    for (;;) {
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(m_mutex);
                if (m_stopping) goto stopped;
                if (m_queue.empty()) break;
                task = std::move(m_queue.front());
                m_queue.pop_front();
            }
            homeDirectConnections();
            task();
        }
        // Bus messages (events, applications coming and going) are handled here; a posted job
        // wakes the context up.
        g_main_context_iteration(context, TRUE);
    }
stopped : {
    std::lock_guard lock(m_mutex);
    m_context = nullptr;
}
    workerContext = nullptr;
    g_main_context_pop_thread_default(context);
}

}  // namespace qm
