/*
 * Helpers for programs that drive a host application on a Linux desktop. findHost comes first: it
 * loads the profile, builds the automation and waits for the host's window. Its result supplies
 * what selectInHost needs to select a piece of text, and focusedText reads the focused text back
 * over AT-SPI, independently of that automation.
 */
#include "HostDriving.h"

#include "platform/AppRuntime.h"
#include "platform/linux/AtspiClient.h"
#include "platform/linux/AtspiWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

namespace qm::hostdriving {

void say(const QString& line) {
    // Flushed for each message, since redirected output is buffered and progress would otherwise
    // show up late.
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Waits while keeping the Qt event loop running, which a plain sleep would block. The time is
// checked only between rounds, so the wait can run over.
void pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// On failure status tells why: 2 for a missing argument, 3 when no host turned up. It is 0 on
// success.
std::optional<DrivenHost> findHost(const char* program, int& status) {
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s <text>\n", program);
        status = 2;
        return std::nullopt;
    }
    const auto choice = ScrivelHostProfileConfig::load(AppRuntime::shared());
    if (!choice.problem.isEmpty()) say(QStringLiteral("profile problem: ") + choice.problem);
    say(QStringLiteral("profile: ") + choice.profile.name);
    DrivenHost host{args[1], HostAutomationSetup::linuxDesktop(choice.profile), {}};
    say(QStringLiteral("accessibility trusted: ") + (host.setup.trust->isTrusted(false) ? "yes" : "no"));
    std::optional<ScrivelAutomation::Target> target;
    // Looks first and waits afterwards, so a running host is found at once. 120 rounds of 250 ms
    // make at least 30 seconds.
    for (int i = 0; i < 120 && !(target = host.setup.automation->scrivelTarget()); ++i) pump(250);
    if (!target) {
        say(QStringLiteral("host not found among the desktop's windows"));
        status = 3;
        return std::nullopt;
    }
    host.target = *target;
    status = 0;
    return host;
}

// The text is taken by value so that the coroutine owns it across suspensions. The automation is
// only referenced and must outlive the task.
Task<bool> selectInHost(ScrivelAutomation& automation, int64_t pid, QString text) {
    auto read = [&automation, pid] { return automation.readInsertionContext(pid, ScrivelAXEditorPurpose::editableInsertion); };
    const auto context = co_await automation.offRead(std::move(read));
    if (!context || !context->document) co_return false;
    // The last occurrence is selected if the text appears more than once.
    const qsizetype at = context->document->lastIndexOf(text);
    if (at < 0) co_return false;
    Accessibility& accessibility = automation.accessibility();
    auto select = [&accessibility, element = context->focusedElement, at, length = text.size()] {
        return accessibility.setAttribute(element, ax::attr::SelectedTextRange, AxValue::range(at, length));
    };
    const bool selected = co_await automation.offRead(std::move(select));
    co_return selected;
}

// Failures come back as text in parentheses, so callers cannot tell them from content by type.
QString focusedText(int pid) {
    const auto text = AtspiWorker::shared()->call(
        [pid](const Deadline& deadline) -> QString {
            const AtspiElement window = atspi::activeWindow(atspi::applicationForPid(pid));
            if (!window) return QStringLiteral("(no active window)");
            const AtspiElement focus = atspi::focusedElement(window, 12, 400, deadline);
            if (!focus) return QStringLiteral("(no focus)");
            // The focused element may hold no text itself, so the first non-empty text found in
            // the walk from it is returned.
            for (const auto& e : atspi::walk(focus, 3, 200, deadline).elements)
                if (atspi::hasTextInterface(e.element))
                    if (auto t = atspi::text(e.element); t && !t->isEmpty()) return *t;
            return QStringLiteral("(no text)");
        },
        std::chrono::seconds(20));
    return text.value_or(QStringLiteral("(no answer over AT-SPI)"));
}

}  // namespace qm::hostdriving
