#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/AtspiClient.h"
#include "platform/linux/AtspiFocusTracker.h"
#include "platform/linux/AtspiWorker.h"
#include <atspi/atspi-constants.h>
#include <algorithm>
#include <limits>
#include <map>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <future>

namespace qm {

namespace {

// Runs a job that may make the host read this process's X11 clipboard (a press on "붙이기",
// a write into the document). Only the GUI thread serves the clipboard, so when called there
// the event loop keeps turning meanwhile, user input excluded; otherwise both processes
// would wait on each other until the time-outs.
template <class F>
auto callServingClipboard(const std::shared_ptr<AtspiWorker>& worker, F job, std::chrono::milliseconds budget) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return worker->call(std::move(job), budget);
    auto future = std::async(std::launch::async, [worker, job = std::move(job), budget]() mutable {
        return worker->call(std::move(job), budget);
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready) loop.quit();
    });
    poll.start(2);
    if (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return future.get();
}

struct AtspiHandle : AxElement::Handle {
    explicit AtspiHandle(AtspiElement e) : element(std::move(e)) {}
    QByteArray identity() const override { return element.identity(); }
    AtspiElement element;
};

AxElement wrap(AtspiElement e) {
    if (!e) return {};
    return AxElement(std::make_shared<const AtspiHandle>(std::move(e)));
}

AtspiElement unwrap(const AxElement& e) {
    const auto* h = e.handleAs<AtspiHandle>();
    return h ? h->element : AtspiElement{};
}

std::optional<AxValue> nonEmptyString(const QString& s) {
    if (s.isEmpty()) return std::nullopt;
    return AxValue::string(s);
}

std::optional<AxValue> rangeValue(const std::optional<atspi::Utf16Range>& r) {
    if (!r) return std::nullopt;
    return AxValue::range(r->location, r->length);
}

bool isTextRole(const QString& role) {
    return role == ax::role::TextArea || role == ax::role::TextField || role == QLatin1String("AXComboBox");
}

std::optional<AxValue> valueOf(const AtspiElement& element, const AxRole& ax) {
    const QString& role = ax.role;
    if (isTextRole(role)) {
        const auto text = atspi::text(element);
        return text ? std::optional(AxValue::string(*text)) : std::nullopt;
    }
    if (role == ax::role::StaticText) {
        if (const auto text = atspi::text(element)) return AxValue::string(*text);
        const auto name = atspi::name(element);
        return name ? std::optional(AxValue::string(*name)) : std::nullopt;
    }
    if (role == ax::role::Incrementor || role == QLatin1String("AXSlider") ||
        role == QLatin1String("AXProgressIndicator")) {
        const auto value = atspi::numericValue(element);
        return value ? std::optional(AxValue::real(*value)) : std::nullopt;
    }
    if (role == ax::role::PopUpButton) {
        const auto name = atspi::name(element);
        return name ? std::optional(AxValue::string(*name)) : std::nullopt;
    }
    return std::nullopt;
}

bool isApplication(const AtspiElement& element) {
    return atspi::role(element) == ATSPI_ROLE_APPLICATION;
}

// The application's top-level windows that still answer.
std::vector<AtspiElement> windowsOf(const AtspiElement& application) {
    std::vector<AtspiElement> out;
    for (AtspiElement& child : atspi::children(application)) {
        const auto role = atspi::role(child);
        if (role && atspi::isWindowRole(*role) && atspi::states(child)) out.push_back(std::move(child));
    }
    return out;
}

bool contains(const std::vector<AtspiElement>& list, const AtspiElement& element) {
    return std::find(list.begin(), list.end(), element) != list.end();
}

// The last text element of the process that had the focus, while it still answers.
AtspiElement trackedTextFocus(int pid) {
    const auto seen = AtspiFocusTracker::instance().lastTextFocus(pid);
    if (!seen || !atspi::states(seen->element)) return {};
    return seen->element;
}

// The application's top-level window that a parentless window-role element stands for: the
// window of the same process, role and name, when it is the only one of that name. A host may
// publish a window twice, e.g. LibreOffice started with GTK_MODULES=gail:atk-bridge (as every
// Debian desktop session starts it) leads its first document's ancestors to a second frame the
// application does not list. The two need not cover the same place: that frame leaves out the
// window's decoration (25 px shorter), so extents prove nothing either way.
AtspiElement windowStandingFor(const AtspiElement& element) {
    const auto role = atspi::role(element);
    if (!role || !atspi::isWindowRole(*role) || atspi::parent(element)) return {};
    const AtspiElement application = atspi::applicationOf(element);
    const auto name = atspi::name(element);
    if (!application || !name || name->isEmpty()) return {};  // an unnamed popup stands for nothing
    AtspiElement match;
    for (AtspiElement& window : windowsOf(application)) {
        if (window == element) return {};
        if (atspi::name(window) != name) continue;
        if (match) return {};  // two of that name: neither is proven
        match = std::move(window);
    }
    return match && atspi::role(match) == role ? match : AtspiElement{};
}

// The element's parent, the detached stand-in of a window replaced by the window itself.
AtspiElement parentOf(const AtspiElement& element) {
    AtspiElement parent = atspi::parent(element);
    if (!parent) return {};
    if (AtspiElement window = windowStandingFor(parent)) return window;
    return parent;
}

// The top-level window that holds `element`: its ancestor whose parent is the application.
AtspiElement windowHolding(const AtspiElement& element, const std::vector<AtspiElement>& windows) {
    AtspiElement current = element;
    for (int steps = 0; current && steps <= AtspiAccessibility::kFocusSearchDepth + 2; ++steps) {
        if (contains(windows, current)) return current;
        current = parentOf(current);
    }
    return {};
}

// The application's focused window, also while another program is in front: the active
// window; else the one that was active last; else the one holding the last text focus; else
// its only window.
AtspiElement focusedWindowOf(const AtspiElement& application, int pid) {
    AtspiWorker::shared()->pumpEvents();
    const std::vector<AtspiElement> windows = windowsOf(application);
    for (const AtspiElement& w : windows)
        if (const auto s = atspi::states(w); s && s->active) return w;
    if (const auto seen = AtspiFocusTracker::instance().lastActiveWindow(pid)) {
        if (contains(windows, seen->element)) return seen->element;
        if (AtspiElement w = windowStandingFor(seen->element); w && contains(windows, w)) return w;
    }
    if (const AtspiElement text = trackedTextFocus(pid))
        if (AtspiElement w = windowHolding(text, windows)) return w;
    if (windows.size() == 1) return windows.front();
    return {};
}

// The application's focused element: the text element that last had the focus (re-checked:
// it must still answer). A program started after the user last moved the caret has seen no
// event yet; when the window is in front its focus event is on its way, so wait for it a
// moment; a toolkit that sends none is searched, within limits.
AtspiElement focusedElementOf(const AtspiElement& application, int pid, const Deadline& deadline) {
    AtspiWorker& worker = *AtspiWorker::shared();
    worker.pumpEvents();
    if (AtspiElement text = trackedTextFocus(pid)) return text;
    const AtspiElement window = focusedWindowOf(application, pid);
    if (!window) return {};
    if (const auto s = atspi::states(window); s && s->active) {
        const auto until = std::min(deadline.at(), Deadline::Clock::now() + AtspiAccessibility::kFocusEventWait);
        AtspiElement text;
        worker.pumpEventsUntil([&] { return bool(text = trackedTextFocus(pid)); }, until);
        if (text) return text;
    }
    return atspi::focusedElement(window, AtspiAccessibility::kFocusSearchDepth, AtspiAccessibility::kFocusSearchNodes,
                                 deadline);
}

std::optional<AxValue> readAttribute(const AtspiElement& element, const QString& name, const Deadline& deadline) {
    using namespace ax::attr;
    if (name == Role || name == Subrole) {
        const auto ax = atspi::axRole(element);
        if (!ax) return std::nullopt;
        return name == Role ? std::optional(AxValue::string(ax->role)) : nonEmptyString(ax->subrole);
    }
    if (name == Title) return nonEmptyString(atspi::name(element).value_or(QString()));
    if (name == Description) return nonEmptyString(atspi::description(element).value_or(QString()));
    if (name == Identifier) return nonEmptyString(atspi::accessibleId(element));
    if (name == Enabled || name == Visible) {
        const auto s = atspi::states(element);
        if (!s) return std::nullopt;
        return AxValue::boolean(name == Enabled ? s->enabled : s->showing);
    }
    if (name == Value) {
        const auto ax = atspi::axRole(element);
        return ax ? valueOf(element, *ax) : std::nullopt;
    }
    if (name == Parent) {
        if (isApplication(element)) return std::nullopt;
        AtspiElement p = parentOf(element);
        return p ? std::optional(AxValue::element(wrap(std::move(p)))) : std::nullopt;
    }
    if (name == Children) {
        std::vector<AxElement> out;
        for (AtspiElement& child : atspi::children(element)) out.push_back(wrap(std::move(child)));
        return AxValue::elements(out);
    }
    if (name == Windows) {
        if (!isApplication(element)) return std::nullopt;
        std::vector<AxElement> out;
        for (AtspiElement& w : windowsOf(element)) out.push_back(wrap(std::move(w)));
        return AxValue::elements(out);
    }
    if (name == FocusedWindow || name == FocusedUIElement) {
        if (!isApplication(element)) {
            if (name == FocusedWindow) return std::nullopt;
            AtspiElement f = atspi::focusedElement(element, AtspiAccessibility::kFocusSearchDepth,
                                                   AtspiAccessibility::kFocusSearchNodes, deadline);
            return f ? std::optional(AxValue::element(wrap(std::move(f)))) : std::nullopt;
        }
        const auto pid = atspi::processId(element);
        if (!pid) return std::nullopt;
        AtspiElement e = name == FocusedWindow ? focusedWindowOf(element, *pid) : focusedElementOf(element, *pid, deadline);
        return e ? std::optional(AxValue::element(wrap(std::move(e)))) : std::nullopt;
    }
    if (name == NumberOfCharacters) {
        const auto text = atspi::text(element);
        return text ? std::optional(AxValue::integer(text->size())) : std::nullopt;
    }
    if (name == SelectedText) {
        const auto text = atspi::selectedText(element);
        return text ? std::optional(AxValue::string(*text)) : std::nullopt;
    }
    if (name == SelectedTextRange) return rangeValue(atspi::selectedRange(element));
    if (name == SelectedTextRanges) {
        const auto ranges = atspi::selectedRanges(element);
        if (!ranges) return std::nullopt;
        if (ranges->empty()) {  // the caret, as one empty range
            const auto caret = rangeValue(atspi::selectedRange(element));
            return caret ? std::optional(AxValue::list({*caret})) : std::nullopt;
        }
        std::vector<AxValue> items;
        for (const atspi::Utf16Range& r : *ranges) items.push_back(AxValue::range(r.location, r.length));
        return AxValue::list(std::move(items));
    }
    return std::nullopt;
}

}  // namespace

AtspiAccessibility::AtspiAccessibility(std::chrono::milliseconds callBudget)
    : m_worker(AtspiWorker::shared()), m_budget(callBudget) {
    // Follow focus from now on: what the user does in the host before the first operation counts.
    m_worker->post([worker = m_worker.get()] {
        if (worker->isConnected()) AtspiFocusTracker::instance();
    });
}

bool AtspiAccessibility::isProcessTrusted(bool) { return m_worker->isConnected(); }

AxElement AtspiAccessibility::applicationElement(int64_t pid) {
    auto app = m_worker->call(
        [pid](const Deadline&) {
            // Every operation asks for the host's application several times: the one found last
            // is asked for its process first (one call) instead of every application on the bus.
            // Worker thread only; never destroyed, as handles must not be let go at exit.
            static auto* known = new std::map<int, AtspiElement>;
            const auto it = known->find(static_cast<int>(pid));
            if (it != known->end() && atspi::processId(it->second) == pid) return it->second;
            AtspiElement found = atspi::applicationForPid(static_cast<int>(pid));
            if (found) (*known)[static_cast<int>(pid)] = found;
            else known->erase(static_cast<int>(pid));
            return found;
        },
        m_budget);
    return app ? wrap(std::move(*app)) : AxElement{};
}

bool AtspiAccessibility::isSameElement(const AxElement& a, const AxElement& b) {
    const AtspiElement x = unwrap(a);
    return x && x == unwrap(b);
}

std::optional<AxValue> AtspiAccessibility::attribute(const AxElement& element, const QString& name) {
    AtspiElement e = unwrap(element);
    if (!e) return std::nullopt;
    return m_worker->call([e, name](const Deadline& d) { return readAttribute(e, name, d); }, m_budget)
        .value_or(std::nullopt);
}

std::optional<AxValue> AtspiAccessibility::parameterizedAttribute(const AxElement& element, const QString& name,
                                                                  const AxValue& parameter) {
    AtspiElement e = unwrap(element);
    if (!e) return std::nullopt;
    if (name == ax::param::TextAttributeAtIndex) {
        const auto& items = parameter.items();
        if (parameter.kind() != AxValue::Kind::List || items.size() != 2 || items[0].kind() != AxValue::Kind::String ||
            items[1].kind() != AxValue::Kind::Integer)
            return std::nullopt;
        const QString attribute = items[0].toString();
        const int64_t index = items[1].toInteger();
        if (index < 0 || index > std::numeric_limits<int>::max()) return std::nullopt;
        auto attributes = m_worker->call([e, index](const Deadline&) { return atspi::textAttributes(e, int(index)); },
                                         m_budget)
                              .value_or(std::nullopt);
        if (!attributes || !attributes->contains(attribute)) return std::nullopt;
        return AxValue::string(attributes->value(attribute));
    }
    if (name != ax::param::StringForRange || parameter.kind() != AxValue::Kind::Range) return std::nullopt;
    const AxRange r = parameter.toRange();
    auto text = m_worker->call([e](const Deadline&) { return atspi::text(e); }, m_budget).value_or(std::nullopt);
    if (!text || r.location < 0 || r.length < 0 || r.location + r.length > text->size()) return std::nullopt;
    return AxValue::string(text->mid(static_cast<qsizetype>(r.location), static_cast<qsizetype>(r.length)));
}

std::optional<bool> AtspiAccessibility::isAttributeSettable(const AxElement& element, const QString& name) {
    AtspiElement e = unwrap(element);
    if (!e) return std::nullopt;
    return m_worker
        ->call(
            [e, name](const Deadline&) -> std::optional<bool> {
                const auto states = atspi::states(e);
                if (!states) return std::nullopt;
                using namespace ax::attr;
                if (name == SelectedTextRange || name == SelectedTextRanges)
                    return atspi::hasTextInterface(e) && (states->editable || states->selectableText);
                if (name == SelectedText) return states->editable && atspi::hasEditableTextInterface(e);
                if (name == Value) {
                    if (atspi::hasValueInterface(e)) return true;
                    const auto ax = atspi::axRole(e);
                    return ax && isTextRole(ax->role) && states->editable && atspi::hasEditableTextInterface(e);
                }
                return false;
            },
            m_budget)
        .value_or(std::nullopt);
}

bool AtspiAccessibility::setAttribute(const AxElement& element, const QString& name, const AxValue& value) {
    AtspiElement e = unwrap(element);
    if (!e) return false;
    return callServingClipboard(
               m_worker,
               [e, name, value](const Deadline&) {
                   using namespace ax::attr;
                   auto toRange = [](const AxRange& r) {
                       return atspi::Utf16Range{static_cast<int>(r.location), static_cast<int>(r.length)};
                   };
                   if (name == SelectedTextRange && value.kind() == AxValue::Kind::Range)
                       return atspi::setSelectedRange(e, toRange(value.toRange()));
                   if (name == SelectedTextRanges && value.kind() == AxValue::Kind::List && value.items().size() == 1 &&
                       value.items().front().kind() == AxValue::Kind::Range)
                       return atspi::setSelectedRange(e, toRange(value.items().front().toRange()));
                   if (name == SelectedText && value.kind() == AxValue::Kind::String)
                       return atspi::replaceSelectedText(e, value.toString());
                   if (name == Value && value.kind() == AxValue::Kind::String) return atspi::setTextContents(e, value.toString());
                   if (name == Value && value.kind() == AxValue::Kind::Real) return atspi::setNumericValue(e, value.toReal());
                   if (name == Value && value.kind() == AxValue::Kind::Integer)
                       return atspi::setNumericValue(e, static_cast<double>(value.toInteger()));
                   return false;
               },
               m_budget)
        .value_or(false);
}

bool AtspiAccessibility::performAction(const AxElement& element, const QString& action) {
    AtspiElement e = unwrap(element);
    if (!e || action != ax::action::Press) return false;
    return callServingClipboard(
               m_worker, [e](const Deadline&) { return atspi::press(e); }, m_budget)
        .value_or(false);
}

}  // namespace qm
