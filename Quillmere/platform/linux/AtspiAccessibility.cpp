#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/AtspiClient.h"
#include "platform/linux/AtspiWorker.h"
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

std::optional<AxValue> valueOf(const atspi::ElementInfo& info) {
    const QString& role = info.ax.role;
    if (isTextRole(role)) {
        const auto text = atspi::text(info.element);
        return text ? std::optional(AxValue::string(*text)) : std::nullopt;
    }
    if (role == ax::role::StaticText) {
        if (const auto text = atspi::text(info.element)) return AxValue::string(*text);
        return AxValue::string(info.name);
    }
    if (role == ax::role::Incrementor || role == QLatin1String("AXSlider") ||
        role == QLatin1String("AXProgressIndicator")) {
        const auto value = atspi::numericValue(info.element);
        return value ? std::optional(AxValue::real(*value)) : std::nullopt;
    }
    if (role == ax::role::PopUpButton) return AxValue::string(info.name);
    return std::nullopt;
}

std::optional<AxValue> readAttribute(const AtspiElement& element, const QString& name, const Deadline& deadline) {
    const auto info = atspi::describe(element);
    if (!info) return std::nullopt;
    using namespace ax::attr;
    if (name == Role) return AxValue::string(info->ax.role);
    if (name == Subrole) return nonEmptyString(info->ax.subrole);
    if (name == Title) return nonEmptyString(info->name);
    if (name == Description) return nonEmptyString(info->description);
    if (name == Identifier) return nonEmptyString(atspi::accessibleId(element));
    if (name == Enabled) return AxValue::boolean(info->states.enabled);
    if (name == Visible) return AxValue::boolean(info->states.showing);
    if (name == Value) return valueOf(*info);
    if (name == Parent) {
        if (info->ax.role == ax::role::Application) return std::nullopt;
        AtspiElement p = atspi::parent(element);
        return p ? std::optional(AxValue::element(wrap(std::move(p)))) : std::nullopt;
    }
    if (name == Children || name == Windows) {
        if (name == Windows && info->ax.role != ax::role::Application) return std::nullopt;
        std::vector<AxElement> out;
        for (AtspiElement& child : atspi::children(element)) {
            if (name == Windows) {
                const auto c = atspi::describe(child);
                if (!c || c->ax.role != ax::role::Window) continue;
            }
            out.push_back(wrap(std::move(child)));
        }
        return AxValue::elements(out);
    }
    if (name == FocusedWindow) {
        if (info->ax.role != ax::role::Application) return std::nullopt;
        AtspiElement w = atspi::activeWindow(element);
        return w ? std::optional(AxValue::element(wrap(std::move(w)))) : std::nullopt;
    }
    if (name == FocusedUIElement) {
        AtspiElement root = info->ax.role == ax::role::Application ? atspi::activeWindow(element) : element;
        AtspiElement f = atspi::focusedElement(root, AtspiAccessibility::kFocusSearchDepth,
                                               AtspiAccessibility::kFocusSearchNodes, deadline);
        return f ? std::optional(AxValue::element(wrap(std::move(f)))) : std::nullopt;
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
    : m_worker(AtspiWorker::shared()), m_budget(callBudget) {}

bool AtspiAccessibility::isProcessTrusted(bool) { return m_worker->isConnected(); }

AxElement AtspiAccessibility::applicationElement(int64_t pid) {
    auto app = m_worker->call([pid](const Deadline&) { return atspi::applicationForPid(static_cast<int>(pid)); }, m_budget);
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
    if (!e || name != ax::param::StringForRange || parameter.kind() != AxValue::Kind::Range) return std::nullopt;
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
                const auto info = atspi::describe(e);
                if (!info) return std::nullopt;
                using namespace ax::attr;
                if (name == SelectedTextRange || name == SelectedTextRanges)
                    return atspi::hasTextInterface(e) && (info->states.editable || info->states.selectableText);
                if (name == SelectedText) return info->states.editable && atspi::hasEditableTextInterface(e);
                if (name == Value)
                    return (isTextRole(info->ax.role) && info->states.editable && atspi::hasEditableTextInterface(e)) ||
                           atspi::hasValueInterface(e);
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
    return callServingClipboard(m_worker, [e](const Deadline&) { return atspi::press(e); }, m_budget).value_or(false);
}

}
