#include "platform/linux/AtspiFocusTracker.h"
#include "platform/linux/AtspiClient.h"
#include "platform/linux/AtspiWorker.h"
#include <atspi/atspi.h>
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

namespace qm {

namespace {

// The process behind a bus connection, asked once per connection.
int processOf(AtspiAccessible* source) {
    static std::unordered_map<std::string, int> pids;
    const AtspiObject* object = ATSPI_OBJECT(source);
    if (!object->app || !object->app->bus_name) return 0;
    const std::string bus = object->app->bus_name;
    if (const auto it = pids.find(bus); it != pids.end()) return it->second;
    GError* error = nullptr;
    const guint pid = atspi_accessible_get_process_id(source, &error);
    if (error) {
        g_error_free(error);
        return 0;
    }
    pids.emplace(bus, static_cast<int>(pid));
    return static_cast<int>(pid);
}

// libatspi keeps an object for the sender of every event that reaches this process, in its
// table of that program's objects, until the program ends: every widget of ours that ever
// announced a change (a new preview card each operation) and every paragraph of the host the
// caret visited. When a program's table has grown past twice what was left the last time, the
// objects only the table still holds (nothing of ours, of libatspi's caches or of an event in
// hand refers to them) are let go; one seen again is only looked up again.
void releaseUnheldObjects(AtspiApplication* app) {
    static std::unordered_map<const AtspiApplication*, guint> limits;
    constexpr guint kLeastLimit = 256;
    if (!app || !app->hash) return;
    guint& limit = limits.try_emplace(app, kLeastLimit).first->second;
    if (g_hash_table_size(app->hash) <= limit) return;
    g_hash_table_foreach_remove(
        app->hash,
        [](gpointer, gpointer value, gpointer root) -> gboolean {
            return value != root && G_OBJECT(value)->ref_count == 1;
        },
        app->root);
    limit = std::max(kLeastLimit, 2 * g_hash_table_size(app->hash));
}

void onEvent(AtspiEvent* event, void*) {
    // The listener owns the event copy (and through it a reference to its source).
    const std::unique_ptr<AtspiEvent, void (*)(AtspiEvent*)> owned(
        event, [](AtspiEvent* e) { if (e) g_boxed_free(ATSPI_TYPE_EVENT, e); });
    if (!event || !event->source || !event->type) return;
    // Events are handed over between two messages of the shared bus: the reply that opened a
    // direct connection to the sender may have been the message just before.
    AtspiWorker::homeDirectConnections();
    releaseUnheldObjects(ATSPI_OBJECT(event->source)->app);
    const auto kind = AtspiFocusTracker::kindOf(QString::fromUtf8(event->type), event->detail1);
    if (kind == AtspiFocusTracker::Kind::other || kind == AtspiFocusTracker::Kind::focusLost) return;
    const int pid = processOf(event->source);
    if (pid <= 0) return;
    AtspiElement source = AtspiElement::adopt(ATSPI_ACCESSIBLE(g_object_ref(event->source)));
    const bool windowEvent = kind == AtspiFocusTracker::Kind::windowActivated;
    const auto role = windowEvent ? atspi::role(source) : std::nullopt;
    const bool window = role && atspi::isWindowRole(*role);
    const bool text = !windowEvent && atspi::hasTextInterface(source);
    AtspiFocusTracker::instance().record(kind, pid, std::move(source), text, window);
}

}  // namespace

AtspiFocusTracker& AtspiFocusTracker::instance() {
    static AtspiFocusTracker* tracker = new AtspiFocusTracker;  // lives as long as libatspi
    return *tracker;
}

AtspiFocusTracker::AtspiFocusTracker() {
    AtspiEventListener* listener = atspi_event_listener_new(onEvent, nullptr, nullptr);
    for (const char* type : {"object:state-changed:focused", "focus:", "object:text-caret-moved", "window:activate",
                             "object:state-changed:active"}) {
        GError* error = nullptr;
        atspi_event_listener_register(listener, type, &error);
        if (error) g_error_free(error);
    }
}

AtspiFocusTracker::Kind AtspiFocusTracker::kindOf(const QString& type, int detail1) {
    if (type.startsWith(QLatin1String("object:state-changed:focused")))
        return detail1 ? Kind::focusGained : Kind::focusLost;
    if (type.startsWith(QLatin1String("focus:"))) return Kind::focusGained;
    if (type.startsWith(QLatin1String("object:text-caret-moved"))) return Kind::caretMoved;
    if (type.startsWith(QLatin1String("window:activate"))) return Kind::windowActivated;
    if (type.startsWith(QLatin1String("object:state-changed:active")) && detail1) return Kind::windowActivated;
    return Kind::other;
}

void AtspiFocusTracker::record(Kind kind, int pid, AtspiElement source, bool hasText, bool isWindow) {
    switch (kind) {
    case Kind::focusGained:
    case Kind::caretMoved:
        // Only text: a word processor also focuses its document pane and root pane, which
        // hold no text and would hide the paragraph with the caret.
        if (hasText) m_text[pid] = Seen{std::move(source), ++m_sequence};
        break;
    case Kind::windowActivated:
        if (isWindow) m_windows[pid] = Seen{std::move(source), ++m_sequence};
        break;
    case Kind::focusLost:
    case Kind::other: break;
    }
}

std::optional<AtspiFocusTracker::Seen> AtspiFocusTracker::lastTextFocus(int pid) const {
    const auto it = m_text.find(pid);
    if (it == m_text.end()) return std::nullopt;
    return it->second;
}

std::optional<AtspiFocusTracker::Seen> AtspiFocusTracker::lastActiveWindow(int pid) const {
    const auto it = m_windows.find(pid);
    if (it == m_windows.end()) return std::nullopt;
    return it->second;
}

}  // namespace qm
