// The running application as a screen reader or switch access meets it, screen by screen:
// every interactive element of each section (and of each sheet, menu and pop-up its buttons
// open) has a name and a role, and its accessible action changes what the screen shows. The
// searches are given their text over AT-SPI's EditableText, as such a user types. A second
// walk goes by keyboard alone: Tab visits each section's controls in reading order.
#include "AppUnderTest.h"
#include "GeneratedPack.h"
#include "platform/linux/AtspiWorker.h"
#include "platform/linux/XTestKeyboard.h"
#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <atspi/atspi.h>
#include <iostream>
#include <memory>
#include <set>
#include <string_view>
#include "TestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

// X keysyms (the Xlib headers stay out of this file's batch).
constexpr unsigned long kTab = 0xff09;
constexpr unsigned long kEscape = 0xff1b;

// One element as the walk met it.
struct Node {
    AtspiElement element;
    int window = 0;  // which of the application's windows it is in
    QString role;    // AT-SPI's role name ("push button", "entry", ...)
    QString name;
    QString text;  // an entry's text
    bool enabled = false, checked = false, focusable = false, focused = false, editable = false, expanded = false;
    QStringList actions;
};

QString takeString(gchar* s) {
    const QString out = s ? QString::fromUtf8(s) : QString();
    g_free(s);
    return out;
}

void visit(AtspiAccessible* e, int window, int depth, bool withActions, std::vector<Node>& out, const Deadline& deadline) {
    if (!e || deadline.expired() || out.size() > 6000 || depth > 60) return;
    Node n;
    n.window = window;
    n.role = takeString(atspi_accessible_get_role_name(e, nullptr));
    n.name = takeString(atspi_accessible_get_name(e, nullptr));
    AtspiStateSet* states = atspi_accessible_get_state_set(e);
    const bool showing = states && atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
    if (states) {
        n.enabled = atspi_state_set_contains(states, ATSPI_STATE_ENABLED);
        n.checked = atspi_state_set_contains(states, ATSPI_STATE_CHECKED);
        n.focusable = atspi_state_set_contains(states, ATSPI_STATE_FOCUSABLE);
        n.focused = atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
        n.editable = atspi_state_set_contains(states, ATSPI_STATE_EDITABLE);
        n.expanded = atspi_state_set_contains(states, ATSPI_STATE_EXPANDED);
        g_object_unref(states);
    }
    // What is not on the screen is not walked (hidden pages, closed boxes).
    if (!showing && depth > 1) return;
    if (AtspiAction* action = withActions ? atspi_accessible_get_action_iface(e) : nullptr) {
        const int count = atspi_action_get_n_actions(action, nullptr);
        for (int i = 0; i < count; ++i) n.actions << takeString(atspi_action_get_action_name(action, i, nullptr));
        g_object_unref(action);
    }
    if (n.editable) {
        if (AtspiText* text = atspi_accessible_get_text_iface(e)) {
            n.text = takeString(atspi_text_get_text(text, 0, -1, nullptr));
            g_object_unref(text);
        }
    }
    g_object_ref(e);
    n.element = AtspiElement::adopt(e);
    out.push_back(std::move(n));
    // Item views hold their rows as cells: the view is walked, its rows are read by name only.
    const QString role = out.back().role;
    const int children = atspi_accessible_get_child_count(e, nullptr);
    const bool itemView = role == QLatin1String("tree") || role == QLatin1String("tree table") ||
                          role == QLatin1String("table") || role == QLatin1String("list");
    for (int i = 0; i < std::max(0, children) && (!itemView || i < 40); ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(e, i, nullptr);
        visit(child, window, depth + 1, withActions, out, deadline);
        if (child) g_object_unref(child);
    }
}

// Actions are read only when asked for: a signature needs none, and each is a call. Windows
// before `firstWindow` are left out.
std::vector<Node> readTree(const AtspiElement& app, bool withActions = true, int firstWindow = 0) {
    return atspiCall(
               [app, withActions, firstWindow](const Deadline& deadline) {
                   std::vector<Node> out;
                   const int windows = atspi_accessible_get_child_count(app.get(), nullptr);
                   for (int w = firstWindow; w < windows; ++w) {
                       AtspiAccessible* window = atspi_accessible_get_child_at_index(app.get(), w, nullptr);
                       visit(window, w, 0, withActions, out, deadline);
                       if (window) g_object_unref(window);
                   }
                   return out;
               },
               30s)
        .value_or(std::vector<Node>{});
}

bool isPressableRole(const QString& role) {
    static const std::set<QString> roles{QStringLiteral("push button"), QStringLiteral("toggle button"),
                                         QStringLiteral("check box"), QStringLiteral("radio button"),
                                         QStringLiteral("combo box"), QStringLiteral("page tab"),
                                         QStringLiteral("push button menu"), QStringLiteral("link")};
    return roles.count(role) > 0;
}

bool isInteractive(const Node& n) {
    return isPressableRole(n.role) || n.editable || n.role == QLatin1String("slider") ||
           n.role == QLatin1String("spin button") || n.role == QLatin1String("menu item");
}

// What the screen shows: every element's role, name, states and text, window by window.
QString signature(const std::vector<Node>& nodes) {
    QStringList lines;
    for (const Node& n : nodes)
        lines << QStringLiteral("%1|%2|%3|%4%5%6|%7")
                     .arg(n.window)
                     .arg(n.role, n.name)
                     .arg(int(n.enabled))
                     .arg(int(n.checked))
                     .arg(int(n.expanded))
                     .arg(n.text);
    return lines.join(u'\n');
}

// Where the node sits among the nodes of its role and name (the same button on several rows).
int occurrence(const std::vector<Node>& nodes, size_t index) {
    int k = 0;
    for (size_t i = 0; i < index; ++i)
        if (nodes[i].role == nodes[index].role && nodes[i].name == nodes[index].name && nodes[i].window == nodes[index].window) ++k;
    return k;
}

const Node* findNode(const std::vector<Node>& nodes, const QString& role, const QString& name, int nth = 0, int window = -1) {
    for (const Node& n : nodes)
        if (n.role == role && n.name == name && (window < 0 || n.window == window) && nth-- == 0) return &n;
    return nullptr;
}

bool doAction(const AtspiElement& e, const QStringList& wanted) {
    return atspiCall([e, wanted](const Deadline&) {
               AtspiAction* action = atspi_accessible_get_action_iface(e.get());
               if (!action) return false;
               const int count = atspi_action_get_n_actions(action, nullptr);
               bool done = false;
               for (const QString& w : wanted) {
                   for (int i = 0; i < count && !done; ++i)
                       if (takeString(atspi_action_get_action_name(action, i, nullptr)).compare(w, Qt::CaseInsensitive) == 0)
                           done = atspi_action_do_action(action, i, nullptr);
                   if (done) break;
               }
               g_object_unref(action);
               return done;
           })
        .value_or(false);
}

QString nameOf(const AtspiElement& e) {
    return atspiCall([e](const Deadline&) { return takeString(atspi_accessible_get_name(e.get(), nullptr)); }).value_or(QString());
}

bool setText(const AtspiElement& e, const QString& text) {
    return atspiCall([e, text](const Deadline&) { return atspi::setTextContents(e, text); }).value_or(false);
}

// The action a user of assistive technology would take on the element.
QStringList actionFor(const Node& n) {
    if (n.actions.contains(QStringLiteral("ShowMenu")) || n.role == QLatin1String("combo box"))
        return {QStringLiteral("ShowMenu"), QStringLiteral("Press")};
    return {QStringLiteral("Press"), QStringLiteral("Toggle"), QStringLiteral("Click"), QStringLiteral("Activate")};
}

// What the application told over the bus since the walk began to listen: where the keyboard
// focus went, and how many other changes of what it shows it reported. A read of the whole
// tree is needed only after such a change. Worker only.
struct AppEvents {
    std::string bus;  // the application's connection
    AtspiElement focused;
    uint64_t focusMoves = 0;
    uint64_t changes = 0;
};

AppEvents& appEvents() {
    static auto* events = new AppEvents;  // lives as long as libatspi
    return *events;
}

void onAppEvent(AtspiEvent* event, void*) {
    const std::unique_ptr<AtspiEvent, void (*)(AtspiEvent*)> owned(event, [](AtspiEvent* e) {
        if (e) g_boxed_free(ATSPI_TYPE_EVENT, e);
    });
    if (!event || !event->source || !event->type) return;
    const AtspiObject* object = ATSPI_OBJECT(event->source);
    AppEvents& events = appEvents();
    if (!object->app || !object->app->bus_name || events.bus != object->app->bus_name) return;
    const std::string_view type = event->type;
    if (type.starts_with("object:state-changed:focused")) {
        if (!event->detail1) return;
        events.focused = AtspiElement::adopt(ATSPI_ACCESSIBLE(g_object_ref(event->source)));
        ++events.focusMoves;
    } else if (!type.starts_with("focus:") && !type.starts_with("object:text-caret-moved") &&
               !type.starts_with("object:text-selection-changed")) {
        ++events.changes;
    }
}

// Follows the application's events from now on.
bool listenTo(const AtspiElement& app) {
    return atspiCall([app](const Deadline&) {
               static const bool registered = [] {
                   AtspiEventListener* listener = atspi_event_listener_new(onAppEvent, nullptr, nullptr);
                   bool ok = true;
                   for (const char* type : {"object:", "window:"}) ok = atspi_event_listener_register(listener, type, nullptr) && ok;
                   return ok;
               }();
               const AtspiObject* object = ATSPI_OBJECT(app.get());
               appEvents().bus = object->app && object->app->bus_name ? object->app->bus_name : "";
               return registered && !appEvents().bus.empty();
           })
        .value_or(false);
}

// The count of changes reported so far.
uint64_t changesSoFar() {
    return atspiCall([](const Deadline&) {
               AtspiWorker::shared()->pumpEvents();
               return appEvents().changes;
           })
        .value_or(0);
}

// True once more than `seen` changes have been reported (within `limit`).
bool changesAfter(uint64_t seen, std::chrono::milliseconds limit) {
    return atspiCall([seen, limit](const Deadline&) {
               return AtspiWorker::shared()->pumpEventsUntil([seen] { return appEvents().changes > seen; },
                                                             Deadline::Clock::now() + limit);
           },
                     limit + 2s)
        .value_or(false);
}

// The name of the element's label (AT-SPI's labelled-by relation), if it has one. Worker only.
QString labelOf(AtspiAccessible* e) {
    QString label;
    GArray* relations = atspi_accessible_get_relation_set(e, nullptr);
    for (guint i = 0; relations && i < relations->len && label.isEmpty(); ++i) {
        AtspiRelation* relation = g_array_index(relations, AtspiRelation*, i);
        if (atspi_relation_get_relation_type(relation) == ATSPI_RELATION_LABELLED_BY && atspi_relation_get_n_targets(relation) > 0) {
            AtspiAccessible* target = atspi_relation_get_target(relation, 0);
            label = takeString(atspi_accessible_get_name(target, nullptr));
            g_object_unref(target);
        }
    }
    for (guint i = 0; relations && i < relations->len; ++i) g_object_unref(g_array_index(relations, AtspiRelation*, i));
    if (relations) g_array_free(relations, TRUE);
    return label;
}

struct Focus {
    Node node;
    uint64_t moves = 0;
};

// The focus moves reported so far.
uint64_t focusMovesSoFar() {
    return atspiCall([](const Deadline&) {
               AtspiWorker::shared()->pumpEvents();
               return appEvents().focusMoves;
           })
        .value_or(0);
}

// The element that took the focus once more than `seen` focus moves have come (within `limit`).
std::optional<Focus> focusAfter(uint64_t seen, std::chrono::milliseconds limit) {
    return atspiCall([seen, limit](const Deadline&) -> std::optional<Focus> {
               AppEvents& events = appEvents();
               AtspiWorker::shared()->pumpEventsUntil([&] { return events.focusMoves > seen; }, Deadline::Clock::now() + limit);
               if (events.focusMoves <= seen || !events.focused) return std::nullopt;
               Focus f;
               f.moves = events.focusMoves;
               f.node.element = events.focused;
               f.node.role = takeString(atspi_accessible_get_role_name(events.focused.get(), nullptr));
               f.node.name = takeString(atspi_accessible_get_name(events.focused.get(), nullptr));
               // A combo box's name is its entry; what it chooses is its label's name.
               if (f.node.role == QLatin1String("combo box")) f.node.text = labelOf(events.focused.get());
               return f;
           },
                     limit + 2s)
        .value_or(std::nullopt);
}

class Walk {
public:
    explicit Walk(AppUnderTest& app) : m_app(app), m_keyboard(XTestKeyboard::open()), m_listening(listenTo(app.application())) {}

    bool listening() const { return m_listening; }

    bool key(unsigned long keysym, bool shift = false, bool control = false) {
        return m_keyboard && m_keyboard->postKey(keysym, XTestKeyboard::Modifiers{control, shift, false});
    }

    std::vector<Node> tree() const { return readTree(m_app.application()); }

    std::vector<Node> screen() const { return readTree(m_app.application(), false); }

    // The tree (from window `firstWindow` on) once two reads in a row show the same screen
    // (rows are built after the section).
    std::vector<Node> settledTree(int firstWindow = 0) const {
        std::vector<Node> last = readTree(m_app.application(), true, firstWindow);
        pumpUntil([&] {
            std::vector<Node> now = readTree(m_app.application(), true, firstWindow);
            const bool same = signature(now) == signature(last);
            last = std::move(now);
            return same;
        },
                  10s);
        return last;
    }

    // Opens a section through its header button; true once the button shows it checked.
    bool openSection(const QString& section) {
        AtspiElement& button = m_sections[section];
        if (!button) {
            const auto nodes = tree();
            const Node* found = findNode(nodes, QStringLiteral("push button"), section, 0, 0);
            if (!found) return false;
            button = found->element;
        }
        if (isChecked(button)) return true;
        if (!doAction(button, {QStringLiteral("Press")})) return false;
        return pumpUntil([&] { return isChecked(button); }, 10s);
    }

    // Closes every window beyond the first `keep` (menus, pop-ups, sheets): Escape first, then
    // the window's own closing button.
    bool closeExtraWindows(int keep = 1) {
        const AtspiElement app = m_app.application();
        for (int attempt = 0; attempt < 4; ++attempt) {
            const int open = windowsOf(app);
            if (open <= keep) return true;
            key(kEscape);
            if (pumpUntil([&] { return windowsOf(app) < open; }, 3s)) continue;
            const auto nodes = screen();
            for (const QString& close : {QStringLiteral("취소"), QStringLiteral("닫기"), QStringLiteral("나중에"),
                                         QStringLiteral("확인"), QStringLiteral("완료")}) {
                const Node* b = nullptr;
                for (const Node& n : nodes)
                    if (n.window >= keep && n.role == QLatin1String("push button") && n.name == close) b = &n;
                if (b && doAction(b->element, {QStringLiteral("Press")})) break;
            }
            pumpUntil([&] { return windowsOf(app) < open; }, 3s);
        }
        return windowsOf(app) <= keep;
    }

    struct Result {
        int named = 0;  // interactive elements whose name and role were read
        int acted = 0;  // elements whose action was run and watched
        QStringList unnamed;
        QStringList inert;
        QStringList misnamed;  // names that call the host by a name it does not have here
    };

    // Names every interactive element shown, then runs each one's action (but those of
    // `leave`) and waits for the screen to change; what opened is closed again.
    Result walkSection(const QString& section, std::set<QString> leave) {
        Result r;
        if (!openSection(section)) {
            r.inert << section + QStringLiteral(" (the section did not open)");
            return r;
        }
        const std::vector<Node> first = settledTree();
        nameCheck(first, section, r);
        leave.insert(section);
        walkElements(
            section, 0, first, leave, [&] { return openSection(section); }, r);
        return r;
    }

    // The settings window as the header's button opens it, every card made (they are made as
    // they come into view): scrolled through once, top to bottom.
    bool openSettings() {
        const AtspiElement app = m_app.application();
        if (windowsOf(app) < 2) {
            const auto nodes = screen();
            const Node* button = findNode(nodes, QStringLiteral("push button"), QStringLiteral("설정"), 0, 0);
            if (!button || !doAction(button->element, {QStringLiteral("Press")})) return false;
            if (!pumpUntil([&] { return windowsOf(app) == 2; }, 10s)) return false;
        }
        for (int step = 0; step < 60; ++step) {
            const auto nodes = readTree(app, false, 1);
            const Node* bar = nullptr;
            for (const Node& n : nodes)
                if (n.window == 1 && n.role == QLatin1String("scroll bar")) bar = bar ? bar : &n;
            if (!bar) return false;
            const auto moved = atspiCall([e = bar->element](const Deadline&) {
                AtspiValue* value = atspi_accessible_get_value_iface(e.get());
                if (!value) return -1;
                const double now = atspi_value_get_current_value(value, nullptr);
                const double last = atspi_value_get_maximum_value(value, nullptr);
                const double page = std::max(100.0, atspi_value_get_minimum_increment(value, nullptr) * 20);
                int result = 0;
                if (now < last) result = atspi_value_set_current_value(value, std::min(last, now + page), nullptr) ? 1 : -1;
                g_object_unref(value);
                return result;
            });
            if (!moved || *moved < 0) return false;
            if (*moved == 0) break;
        }
        return windowsOf(app) == 2;
    }

    Result walkSettings(const std::set<QString>& leave) {
        Result r;
        if (!openSettings()) {
            r.inert << QStringLiteral("설정 (the window did not open)");
            return r;
        }
        for (const Node& n : screen())
            if (n.window == 0 && n.role == QLatin1String("label") && n.name == QStringLiteral("준비됨")) m_statusLine = n.element;
        const std::vector<Node> first = settledTree(1);
        nameCheck(first, QStringLiteral("설정"), r);
        // Cheap while the window stays open; one that an action closed is opened again.
        const auto restore = [&] { return windowsOf(m_app.application()) == 2 || openSettings(); };
        walkElements(QStringLiteral("설정"), 1, first, leave, restore, r);
        return r;
    }

    // The name of the window after the main one when it is the only other window (a sheet).
    QString sheetShown() const {
        if (windowsOf(m_app.application()) != 2) return QString();
        const auto nodes = readTree(m_app.application(), false, 1);
        return nodes.empty() || nodes.front().window != 1 ? QString() : nodes.front().name;
    }

    // The sheet's elements named, then each one's action run and watched (but those of `leave`);
    // `open` brings the sheet back after an action closed it.
    Result walkSheet(const QString& where, const std::function<bool()>& open, const std::set<QString>& leave) {
        Result r;
        if (!open()) {
            r.inert << where + QStringLiteral(" (the sheet did not open)");
            return r;
        }
        for (const Node& n : screen())
            if (n.window == 0 && n.role == QLatin1String("label") && n.name == QStringLiteral("준비됨")) m_statusLine = n.element;
        const std::vector<Node> first = settledTree(1);
        const QString sheet = first.empty() ? QString() : first.front().name;
        nameCheck(first, where, r);
        walkElements(
            where, 1, first, leave, [&] { return sheetShown() == sheet || open(); }, r);
        return r;
    }

private:
    // Runs the action of each element of `window` in `first` and watches the screen change;
    // `restore` brings back the screen the walk began on after each.
    void walkElements(const QString& where, int window, const std::vector<Node>& first, const std::set<QString>& leave,
                      const std::function<bool()>& restore, Result& r) {
        const QString section = where;
        // The screen as last read, and the changes reported before that read.
        std::vector<Node> now;
        uint64_t readAt = 0;
        bool fresh = false;
        const auto reread = [&] {
            const uint64_t seen = changesSoFar();
            now = readTree(m_app.application(), false, window);
            readAt = seen;
            fresh = true;
        };
        // What the screen shows: the walked windows, and the main window's status line when
        // the walk is in another window (a result may be told only there).
        const auto look = [&] {
            QString shown = signature(now);
            if (m_statusLine) shown += u'\n' + nameOf(*m_statusLine);
            return shown;
        };
        std::set<QString> done;
        for (size_t i = 0; i < first.size(); ++i) {
            const Node& n = first[i];
            if (n.window != window || !n.enabled || leave.count(n.name)) continue;
            if (!isPressableRole(n.role) && !n.editable) continue;
            const QString key = n.role + u'|' + n.name + u'|' + QString::number(occurrence(first, i));
            if (!done.insert(key).second) continue;
            // The element in today's tree (an earlier action may have rebuilt rows), read again
            // only when something changed since.
            if (!fresh || changesSoFar() != readAt) reread();
            const Node* target = findNode(now, n.role, n.name, occurrence(first, i), window);
            if (!target || !target->enabled) continue;
            // A selected tab-like button stays selected when pressed again: nothing to watch.
            if (target->checked && target->role == QLatin1String("push button")) continue;
            ++r.acted;
            const QString before = look();
            const Node acting = *target;
            uint64_t seen = changesSoFar();
            bool acted = false;
            if (acting.editable) acted = setText(acting.element, acting.text + QStringLiteral("가"));
            else acted = doAction(acting.element, actionFor(n));
            // Each reported change is looked at until one shows; without a report, one last look.
            bool changed = false;
            const QDeadlineTimer limit(5s);
            while (acted && !changed && changesAfter(seen, std::chrono::milliseconds(std::max<qint64>(0, limit.remainingTime())))) {
                reread();
                seen = readAt;
                changed = look() != before;
            }
            if (acted && !changed) {
                reread();
                changed = look() != before;
            }
            if (!changed) r.inert << section + QStringLiteral(": ") + n.role + QStringLiteral(" \"") + n.name + u'"';
            // Whatever opened is named too, and then closed.
            if (windowsOf(m_app.application()) > window + 1)
                nameCheck(readTree(m_app.application(), false, window + 1), section + QStringLiteral(" › ") + n.name, r);
            // A combo box's list closes by the action that opened it (Escape may reach the
            // window under it first).
            if (acting.role == QLatin1String("combo box") && windowsOf(m_app.application()) > window + 1 &&
                doAction(acting.element, actionFor(n)))
                pumpUntil([&] { return windowsOf(m_app.application()) <= window + 1; }, 3s);
            closeExtraWindows(window + 1);
            if (acting.editable) setText(acting.element, acting.text);
            restore();
        }
    }

    static void nameCheck(const std::vector<Node>& nodes, const QString& where, Result& r) {
        for (const Node& n : nodes) {
            // The host has its own name on Linux; the design's name for it is never read out.
            if (n.name.contains(QStringLiteral("스크리벨"))) r.misnamed << where + QStringLiteral(": ") + n.role + QStringLiteral(" \"") + n.name + u'"';
            if (!isInteractive(n) && !n.focusable) continue;
            // The empty columns of an item view's rows (Qt's file dialog) are cells, not controls.
            if (n.role == QLatin1String("table cell") && n.name.isEmpty()) continue;
            if (n.role == QLatin1String("frame") || n.role == QLatin1String("window") || n.role == QLatin1String("dialog"))
                continue;
            ++r.named;
            if (n.name.trimmed().isEmpty()) r.unnamed << where + QStringLiteral(": ") + n.role;
        }
    }

    AppUnderTest& m_app;
    std::unique_ptr<XTestKeyboard> m_keyboard;
    bool m_listening = false;
    std::map<QString, AtspiElement> m_sections;
    std::optional<AtspiElement> m_statusLine;
};

// The application with empty settings, the first-run guide closed.
std::optional<QString> startFresh(AppUnderTest& app) {
    if (auto error = app.start()) return error;
    app.dismissFirstRunGuide();
    return std::nullopt;
}

// The same with the generated data pack installed, so that the Corwell card is there.
std::optional<QString> startWithPack(AppUnderTest& app) {
#ifdef QM_GENERATED_PACK
    if (auto error = installGeneratedPack(app)) return error;
#endif
    return startFresh(app);
}

QString listed(const QStringList& items) { return items.join(QStringLiteral("\n  ")); }

}  // namespace

// One section per test, each in a fresh run: the header's and the section's elements.
struct SectionRow {
    const char* test;      // the test's name
    const char8_t* title;  // the section's button
};
const SectionRow kSections[] = {
    {"templates", u8"템플릿"}, {"editingTools", u8"수정 도구"}, {"sermon", u8"예배 준비 도우미"}, {"doctrine", u8"교리와 장정"}};

// The walk's counts, and every element without a name or whose action changed nothing.
void expectWalked(const QString& where, const Walk::Result& r, int leastNamed, int leastActed) {
    std::cout << "[ walk ] " << where.toStdString() << ": " << r.named << " elements named, " << r.acted
              << " actions run" << std::endl;
    EXPECT_GT(r.named, leastNamed);
    EXPECT_GT(r.acted, leastActed);
    EXPECT_TRUE(r.unnamed.isEmpty()) << "without a name:\n  " << listed(r.unnamed).toStdString();
    EXPECT_TRUE(r.inert.isEmpty()) << "an action that changed nothing:\n  " << listed(r.inert).toStdString();
    EXPECT_TRUE(r.misnamed.isEmpty()) << "naming the host as it is not named here:\n  " << listed(r.misnamed).toStdString();
}

class SectionWalk : public ::testing::TestWithParam<int> {};

TEST_P(SectionWalk, EveryControlIsNamedAndActs) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    const QString section = u(kSections[GetParam()].title);
    DesktopLock lock;
    AppUnderTest app;
    const auto error = startWithPack(app);
    ASSERT_FALSE(error) << error->toStdString();
    Walk walk(app);
    // Left alone: quitting ends the walk (it is named and counted all the same).
    expectWalked(section, walk.walkSection(section, {u(u8"퀼미어 종료")}), 10, 5);
}

std::string sectionTestName(const ::testing::TestParamInfo<int>& info) { return kSections[info.param].test; }

INSTANTIATE_TEST_SUITE_P(AccessibilityWalk, SectionWalk, ::testing::Range(0, 4), sectionTestName);

// The settings window the header's "설정" opens: every card's controls named, and each acts.
TEST(AccessibilityWalk, SettingsWindowControlsAreNamedAndAct) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    const auto error = startWithPack(app);
    ASSERT_FALSE(error) << error->toStdString();
    Walk walk(app);
    // Left alone: closing ends the walk (checked last). Two buttons that show nothing new from
    // empty settings, as designed: "다시 확인" asks the same trust question again (same answer,
    // same label) and "폰트 통일" copies the verse font into the two fonts that already equal it.
    expectWalked(u(u8"설정"), walk.walkSettings({u(u8"닫기"), u(u8"다시 확인"), u(u8"폰트 통일")}), 30, 20);
    ASSERT_TRUE(app.press(u(u8"닫기")));
    EXPECT_TRUE(pumpUntil([&] { return windowsOf(app.application()) == 1; }, 10s));
}

// Text given over EditableText is the query: the doctrine search counts its hits, and the
// Corwell card's searches open up.
TEST(AccessibilityWalk, SearchesRunWithTextSetOverEditableText) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    const auto error = startWithPack(app);
    ASSERT_FALSE(error) << error->toStdString();
    Walk walk(app);

    // The field by its name, whatever role the toolkit gives a one-line field.
    const auto field = [&](const QString& name) -> std::optional<AtspiElement> {
        std::optional<AtspiElement> found;
        pumpUntil([&] {
            for (const Node& n : walk.screen())
                if (n.editable && n.name == name) found = n.element;
            return found.has_value();
        },
                  30s);
        return found;
    };
    const auto labelWith = [&](const QString& part) {
        for (const Node& n : walk.screen())
            if (n.role == QLatin1String("label") && n.name.contains(part)) return n.name;
        return QString();
    };

    ASSERT_TRUE(walk.openSection(u(u8"교리와 장정")));
    ASSERT_TRUE(app.press(u(u8"조문 검색")));
    const auto search = field(u(u8"검색어를 입력하세요"));
    ASSERT_TRUE(search) << app.dump();
    EXPECT_EQ(labelWith(u(u8"개")), u(u8"0개"));
    // The built-in text's first part: "집사의 문서" twice in the whole text.
    ASSERT_TRUE(setText(*search, u(u8"집사의 문서")));
    QString counter;
    EXPECT_TRUE(pumpUntil([&] { return (counter = labelWith(QStringLiteral(" / "))) == QStringLiteral("1 / 2"); }, 15s))
        << counter.toStdString();

    ASSERT_TRUE(walk.openSection(u(u8"예배 준비 도우미")));
    ASSERT_TRUE(app.press(u(u8"코웰 설교"), 30s)) << app.dump();
    const auto query = field(u(u8"코웰 설교 검색어"));
    ASSERT_TRUE(query) << app.dump();
    const auto enabled = [&](const QString& name) {
        const auto nodes = walk.screen();
        const Node* b = findNode(nodes, QStringLiteral("push button"), name);
        return b && b->enabled;
    };
    EXPECT_FALSE(enabled(u(u8"내용 검색")));
    ASSERT_TRUE(setText(*query, u(u8"절약")));
    EXPECT_TRUE(pumpUntil([&] { return enabled(u(u8"내용 검색")) && enabled(u(u8"의미 검색")); }, 10s));
}

namespace {

// A stop as the reading order lists it: the coming Sunday without its date, the header verse
// without its text (both follow the day).
QString stopName(const QString& name) {
    for (const QString& dated : {u(u8"다가오는 주일 "), u(u8"말씀 본문: ")})
        if (name.startsWith(dated)) return dated.chopped(dated.endsWith(u": ") ? 2 : 1);
    return name;
}

bool hasFocus(const AtspiElement& e) {
    return atspiCall([e](const Deadline&) {
               AtspiStateSet* states = atspi_accessible_get_state_set(e.get());
               const bool focused = states && atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
               if (states) g_object_unref(states);
               return focused;
           })
        .value_or(false);
}

// Gives the element the focus; the focus moves counted once it has it.
std::optional<uint64_t> focusOn(const AtspiElement& e) {
    const uint64_t before = focusMovesSoFar();
    atspiCall([e](const Deadline&) { return atspi::grabFocus(e); });
    if (const auto moved = focusAfter(before, 5s); moved && moved->node.element.identity() == e.identity()) return moved->moves;
    // It had the focus already: no move to report.
    if (hasFocus(e)) return focusMovesSoFar();
    return std::nullopt;
}

// Puts the focus on the coming Sunday (the header's first stop) and goes Tab by Tab round the
// window until it comes back there (or `limit` stops); the names of the stops.
QStringList tabThrough(Walk& walk, const QString& section, int limit, QStringList& unnamed) {
    QStringList stops;
    std::optional<AtspiElement> start;
    for (const Node& n : walk.screen())
        if (n.window == 0 && n.name.startsWith(u(u8"다가오는 주일 "))) start = n.element;
    if (!start || !walk.listening()) return stops;
    const AtspiElement e = *start;
    std::optional<uint64_t> moves = focusOn(e);
    for (int i = 0; moves && i < limit; ++i) {
        walk.key(kTab);
        const std::optional<Focus> now = focusAfter(*moves, 15s);
        if (!now || now->node.element.identity() == e.identity()) break;
        moves = now->moves;
        if (now->node.name.trimmed().isEmpty()) unnamed << section + QStringLiteral(": ") + now->node.role;
        stops << (now->node.text.isEmpty() ? stopName(now->node.name) : now->node.text + QStringLiteral(": ") + now->node.name);
    }
    return stops;
}

// The section buttons, in the order of the "이동" menu.
QStringList sectionTitles() {
    return {u(u8"템플릿"), u(u8"수정 도구"), u(u8"예배 준비 도우미"), u(u8"교리와 장정")};
}

struct TabRow {
    const char* test;
    const char8_t* section;
    std::vector<const char8_t*> stops;  // the screen's stops after the header, in reading order
};

// Sidebars top to bottom, then the content column, then the status bar; a combo box reads as
// its label and its current entry. Empty settings: the built-in folders, the first collection shown.
const TabRow kTabRows[] = {
    {"templates", u8"템플릿", {u8"새 템플릿 폴더", u8"전체 템플릿", u8"즐겨찾기", u8"최근 사용", u8"내 템플릿", u8"내 템플릿 폴더 관리", u8"새 폴더", u8"불러오기", u8"내보내기", u8"선택 영역 저장", u8"모든 폴더의 템플릿 검색", u8"설정"}},
    {"editingTools", u8"수정 도구", {u8"새 도구 폴더", u8"전체 도구", u8"즐겨찾기", u8"최근 사용", u8"글자", u8"글자 도구 폴더 관리", u8"문단", u8"문단 도구 폴더 관리", u8"숫자", u8"숫자 도구 폴더 관리", u8"기호", u8"기호 도구 폴더 관리", u8"변환", u8"변환 도구 폴더 관리", u8"설교 보조", u8"설교 보조 도구 폴더 관리", u8"AI 도움", u8"AI 도움 도구 폴더 관리", u8"새 폴더", u8"도구 목록", u8"모든 폴더의 도구 검색", u8"설정"}},
    {"sermon", u8"예배 준비 도우미", {u8"성경구절", u8"교독문", u8"찬송가", u8"성경 번역본: 개역한글", u8"적용 템플릿: 기본 서식", u8"이용 안내", u8"성경구절", u8"미리보기", u8"LibreOffice Writer에 입력", u8"구약", u8"신약"}},
    {"doctrine", u8"교리와 장정", {u8"조문 검색", u8"메모", u8"교리와 장정 편 목록", u8"교리와 장정 글꼴: 기본 글꼴", u8"교리와 장정 글자 크기", u8"장", u8"제1장 합성 역사와 교리 1로 이동", u8"제2장 합성 역사와 교리 2로 이동", u8"절"}},
};

}  // namespace

// By keyboard alone: Tab goes round each section in reading order with a name at every stop.
class TabWalk : public ::testing::TestWithParam<int> {};

TEST_P(TabWalk, FollowsTheReadingOrder) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    const TabRow& row = kTabRows[GetParam()];
    const QString section = u(row.section);
    DesktopLock lock;
    AppUnderTest app;
    const auto error = startFresh(app);
    ASSERT_FALSE(error) << error->toStdString();
    Walk walk(app);
    ASSERT_TRUE(walk.openSection(section));
    QStringList unnamed;
    const QStringList stops = tabThrough(walk, section, 120, unnamed);
    std::cout << "[ tab ] " << section.toStdString() << ": " << stops.join(QStringLiteral(" → ")).toStdString() << std::endl;
    // The header's stops after the coming Sunday, on every screen: the sections and the verse.
    QStringList expected = sectionTitles() << u(u8"말씀 본문");
    for (const char8_t* stop : row.stops) expected << u(stop);
    ASSERT_GE(stops.size(), expected.size());
    EXPECT_EQ(stops.mid(0, expected.size()), expected);
    EXPECT_TRUE(unnamed.isEmpty()) << "unnamed stops:\n  " << listed(unnamed).toStdString();
    screenshot(QStringLiteral("tab-order-") + QLatin1String(row.test));
}

std::string tabTestName(const ::testing::TestParamInfo<int>& info) { return kTabRows[info.param].test; }

INSTANTIATE_TEST_SUITE_P(KeyboardWalk, TabWalk, ::testing::Range(0, 4), tabTestName);

// By keyboard alone: the shortcuts the menus show switch sections; Space opens the Sunday list
// and a ⋮ menu, Escape closes them.
TEST(KeyboardWalk, ShortcutsSwitchSectionsAndEscapeClosesPopups) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    AppUnderTest app;
    const auto error = startFresh(app);
    ASSERT_FALSE(error) << error->toStdString();
    Walk walk(app);

    // The "이동" menu's shortcuts: Ctrl+1 … Ctrl+4.
    const QStringList sections = sectionTitles();
    for (int i = int(sections.size()) - 1; i >= 0; --i) {
        SCOPED_TRACE(sections[i].toStdString());
        ASSERT_TRUE(walk.key(0x31 + unsigned(i), false, true));
        EXPECT_TRUE(pumpUntil([&] {
            const auto nodes = walk.screen();
            const Node* b = findNode(nodes, QStringLiteral("push button"), sections[i], 0, 0);
            return b && b->checked;
        },
                              10s));
    }

    // Pop-ups by keyboard: Space on the focused element opens its window, Escape closes it.
    const auto opensAndCloses = [&](const std::function<bool(const Node&)>& which, const char* shot) {
        const auto nodes = walk.screen();
        const Node* target = nullptr;
        for (const Node& n : nodes)
            if (n.window == 0 && which(n)) target = target ? target : &n;
        if (!target) return ::testing::AssertionFailure() << "not found";
        if (!focusOn(target->element)) return ::testing::AssertionFailure() << "no focus";
        walk.key(0x20);
        if (!pumpUntil([&] { return windowsOf(app.application()) > 1; }, 10s)) return ::testing::AssertionFailure() << "nothing opened";
        screenshot(QString::fromLatin1(shot));
        walk.key(kEscape);
        if (!pumpUntil([&] { return windowsOf(app.application()) == 1; }, 10s)) return ::testing::AssertionFailure() << "not closed";
        return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(walk.openSection(u(u8"수정 도구")));
    EXPECT_TRUE(opensAndCloses([](const Node& n) { return n.name.startsWith(u(u8"다가오는 주일 ")); }, "sunday-list-by-keyboard"));
    EXPECT_TRUE(opensAndCloses([](const Node& n) { return n.name.endsWith(u(u8" 폴더 관리")); }, "folder-menu-by-keyboard"));
}

namespace {

// One step toward a sheet: the element pressed, by its name, in any window; or, in the open
// panel, the file chosen.
struct SheetStep {
    const char8_t* name;
    bool file = false;
};

SheetStep press(const char8_t* name) { return {name}; }
SheetStep chooseFile(const char8_t* name) { return {name, true}; }

enum class Library { empty,
                     withTemplate,
                     backupInDocuments };

struct SheetRow {
    const char* test;
    const char8_t* section;
    Library library;
    std::vector<SheetStep> open;
    const char8_t* sheet;               // the sheet's accessible name
    std::vector<const char8_t*> leave;  // left alone: it would end the walk's subject
    int leastNamed;
    std::vector<const char8_t*> stops;  // Tab stops from the first focus on, reading order; none: no Tab walk
};

// One folder with one template, as the library file and as a backup file hold it.
constexpr const char* kLibrary = R"([
  {"id": "11111111-2222-4333-8444-555555555555", "name": "주보", "templates": [
    {"createdAt": "2026-03-01T09:15:30Z", "id": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE", "name": "환영 인사",
     "pasteboardItems": [{"dataByType": {"public.rtf": "e1xydGYxIHh9", "public.utf8-plain-text": "7ZmY7JiB"}}],
     "preview": "환영합니다", "text": "환영합니다\n"}]}
])";

const SheetRow kSheetRows[] = {
    {"templatesNewFolder", u8"템플릿", Library::empty, {press(u8"새 폴더")}, u8"새 폴더", {}, 2, {u8"취소", u8"만들기", u8"폴더 이름"}},
    {"templatesFolderRename", u8"템플릿", Library::empty, {press(u8"내 템플릿 폴더 관리"), press(u8"이름 변경")}, u8"폴더 이름 변경", {}, 2, {u8"취소", u8"변경", u8"폴더 이름"}},
    {"templatesFolderDelete", u8"템플릿", Library::empty, {press(u8"내 템플릿 폴더 관리"), press(u8"삭제")}, u8"폴더 삭제", {u8"삭제"}, 1, {u8"삭제", u8"취소"}},
    {"templatesFolderExport", u8"템플릿", Library::empty, {press(u8"내 템플릿 폴더 관리"), press(u8"이 폴더 내보내기")}, u8"다른 이름으로 저장", {}, 10, {}},
    {"templatesExport", u8"템플릿", Library::empty, {press(u8"내보내기")}, u8"다른 이름으로 저장", {}, 10, {}},
    {"templatesImportPreview", u8"템플릿", Library::backupInDocuments, {press(u8"불러오기"), chooseFile(u8"주보 백업.json")}, u8"템플릿 불러오기 확인", {}, 1, {u8"불러오기 확정", u8"취소"}},
    {"templatesSaveSelection", u8"템플릿", Library::empty, {press(u8"선택 영역 저장")}, u8"새 템플릿 저장", {}, 2, {u8"취소", u8"템플릿 이름"}},
    {"templateRename", u8"템플릿", Library::withTemplate, {press(u8"환영 인사 템플릿 관리"), press(u8"이름 변경")}, u8"템플릿 이름 변경", {}, 2, {u8"취소", u8"변경", u8"템플릿 이름"}},
    {"templateDelete", u8"템플릿", Library::withTemplate, {press(u8"환영 인사 템플릿 관리"), press(u8"삭제")}, u8"템플릿 삭제", {u8"삭제"}, 1, {u8"삭제", u8"취소"}},
    {"toolsNewFolder", u8"수정 도구", Library::empty, {press(u8"새 폴더")}, u8"새 도구 폴더", {}, 2, {u8"취소", u8"만들기", u8"폴더 이름"}},
    {"toolsFolderRename", u8"수정 도구", Library::empty, {press(u8"글자 도구 폴더 관리"), press(u8"이름 변경")}, u8"도구 폴더 이름 변경", {}, 2, {u8"취소", u8"변경", u8"폴더 이름"}},
    {"toolRename", u8"수정 도구", Library::empty, {press(u8"글자"), press(u8"중복 공백 정리 도구 관리"), press(u8"이름·설명 변경")}, u8"도구 이름과 설명 변경", {}, 3, {u8"설명", u8"취소", u8"저장", u8"이름"}},
    {"aiPromptEditor", u8"수정 도구", Library::empty, {press(u8"AI 도움"), press(u8"윤문 AI 도구 관리"), press(u8"프롬프트 수정")}, u8"윤문 프롬프트 수정", {}, 4, {u8"윤문 프롬프트 초안", u8"기본값 복원", u8"내 기본값 불러오기", u8"내 기본값으로 함께 저장", u8"취소", u8"저장", u8"다듬기 강도: 균형 있게"}},
};

// A window's element by its name that can be pressed, once it shows.
std::optional<Node> waitForPressable(Walk& walk, const SheetStep& step) {
    const QString name = u(step.name);
    std::optional<Node> found;
    pumpUntil([&] {
        for (const Node& n : walk.screen())
            if (n.enabled && (isPressableRole(n.role) || n.role == QLatin1String("menu item")) &&
                n.name == name && !found)
                found = n;
        return found.has_value();
    },
              15s);
    return found;
}

// The open panel's file name field given the file's path, then its "Open".
bool chooseInOpenPanel(Walk& walk, const QString& path) {
    std::optional<Node> field, open;
    pumpUntil([&] {
        for (const Node& n : walk.screen()) {
            if (n.window < 1) continue;
            if (n.editable && n.role != QLatin1String("combo box")) field = field ? field : n;
            if (n.role == QLatin1String("push button") && (n.name == QStringLiteral("Open") || n.name.startsWith(QStringLiteral("열기"))))
                open = n;
        }
        return field && open;
    },
              15s);
    if (!field || !open || !setText(field->element, path)) return false;
    std::optional<Node> enabled;
    pumpUntil([&] {
        const auto nodes = walk.screen();
        const Node* b = findNode(nodes, open->role, open->name, 0, open->window);
        if (b && b->enabled) enabled = *b;
        return enabled.has_value();
    },
              10s);
    return enabled && doAction(enabled->element, {QStringLiteral("Press")});
}

// Goes the row's way to its sheet, from the section's screen with nothing else open; true once
// the sheet is the only window beside the main one (every menu on the way closed).
bool openSheet(Walk& walk, const SheetRow& row, const QString& documents) {
    if (!walk.closeExtraWindows(1) || !walk.openSection(u(row.section))) return false;
    for (const SheetStep& step : row.open) {
        if (step.file) {
            if (!chooseInOpenPanel(walk, documents + u'/' + u(step.name))) return false;
            continue;
        }
        const std::optional<Node> target = waitForPressable(walk, step);
        if (!target || !doAction(target->element, actionFor(*target))) return false;
    }
    const QString sheet = u(row.sheet);
    return pumpUntil([&] { return walk.sheetShown() == sheet; }, 15s);
}

std::optional<QString> startForSheet(AppUnderTest& app, const SheetRow& row, QString& documents) {
    // The run's own home: the file panels open in its documents folder and write nothing elsewhere.
    const QString home = app.homePath(QStringLiteral("home"));
    documents = home + QStringLiteral("/Documents");
    QDir().mkpath(documents);
    const auto write = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(kLibrary) == qint64(qstrlen(kLibrary));
    };
    if (row.library == Library::withTemplate && !write(app.homePath(QStringLiteral("data/Quillmere/TemplateLibrary.json"))))
        return QStringLiteral("the library did not write");
    if (row.library == Library::backupInDocuments && !write(documents + QStringLiteral("/주보 백업.json")))
        return QStringLiteral("the backup did not write");
    if (auto error = app.start({QStringLiteral("HOME=") + home})) return error;
    app.dismissFirstRunGuide();
    return std::nullopt;
}

std::string sheetTestName(const ::testing::TestParamInfo<int>& info) { return kSheetRows[info.param].test; }

}  // namespace

// Every sheet a section's buttons and menus open, each in a fresh run: opened the way a user
// of assistive technology opens it, its elements named, and each element's action changes
// what shows.
class SheetWalk : public ::testing::TestWithParam<int> {};

TEST_P(SheetWalk, EveryControlIsNamedAndActs) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    const SheetRow& row = kSheetRows[GetParam()];
    DesktopLock lock;
    AppUnderTest app;
    QString documents;
    const auto error = startForSheet(app, row, documents);
    ASSERT_FALSE(error) << error->toStdString();
    Walk walk(app);
    ASSERT_TRUE(openSheet(walk, row, documents)) << "sheet: " << walk.sheetShown().toStdString() << "\n"
                                                 << app.dump();
    screenshot(QStringLiteral("sheet-") + QLatin1String(row.test));
    std::set<QString> leave;
    for (const char8_t* name : row.leave) leave.insert(u(name));
    const QString where = u(row.sheet);
    expectWalked(where, walk.walkSheet(
                            where, [&] { return openSheet(walk, row, documents); }, leave),
                 row.leastNamed, 0);
}

INSTANTIATE_TEST_SUITE_P(AccessibilityWalk, SheetWalk, ::testing::Range(0, int(std::size(kSheetRows))), sheetTestName);

// By keyboard alone in each sheet: Tab goes round its controls in reading order, Escape closes it.
class SheetTabWalk : public ::testing::TestWithParam<int> {};

TEST_P(SheetTabWalk, FollowsTheReadingOrder) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    const SheetRow& row = kSheetRows[GetParam()];
    if (row.stops.empty()) GTEST_SKIP() << "the toolkit's own file panel";
    DesktopLock lock;
    AppUnderTest app;
    QString documents;
    const auto error = startForSheet(app, row, documents);
    ASSERT_FALSE(error) << error->toStdString();
    Walk walk(app);
    ASSERT_TRUE(walk.listening());
    ASSERT_TRUE(openSheet(walk, row, documents)) << app.dump();
    // The sheet's first focus told, so that the next move reported is Tab's.
    const auto toldFocus = [] {
        return atspiCall([](const Deadline&) {
                   AtspiWorker::shared()->pumpEvents();
                   return appEvents().focused.identity();
               })
            .value_or(QByteArray());
    };
    EXPECT_TRUE(pumpUntil([&] {
        for (const Node& n : walk.screen())
            if (n.window == 1 && n.focused) return n.element.identity() == toldFocus();
        return false;
    },
                          10s))
        << "no focus in the sheet";
    // Tab by Tab until the first stop comes round again.
    QStringList stops, unnamed;
    std::optional<QByteArray> first;
    uint64_t moves = focusMovesSoFar();
    for (int i = 0; i < 30; ++i) {
        walk.key(kTab);
        const std::optional<Focus> now = focusAfter(moves, 10s);
        if (!now) break;
        moves = now->moves;
        const QByteArray id = now->node.element.identity();
        if (first && *first == id) break;
        if (!first) first = id;
        if (now->node.name.trimmed().isEmpty()) unnamed << now->node.role;
        stops << (now->node.text.isEmpty() ? now->node.name : now->node.text + QStringLiteral(": ") + now->node.name);
    }
    std::cout << "[ tab ] " << u(row.sheet).toStdString() << ": " << stops.join(QStringLiteral(" → ")).toStdString() << std::endl;
    QStringList expected;
    for (const char8_t* stop : row.stops) expected << u(stop);
    EXPECT_EQ(stops, expected);
    EXPECT_TRUE(unnamed.isEmpty()) << "unnamed stops:\n  " << listed(unnamed).toStdString();
    walk.key(kEscape);
    EXPECT_TRUE(pumpUntil([&] { return windowsOf(app.application()) == 1; }, 10s));
}

INSTANTIATE_TEST_SUITE_P(KeyboardWalk, SheetTabWalk, ::testing::Range(0, int(std::size(kSheetRows))), sheetTestName);
