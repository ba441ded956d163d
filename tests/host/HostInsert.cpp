// quillmere_host_insert <text>: inserts a styled passage into the configured host (the
// profile from QUILLMERE_HOST_PROFILE or the configuration file) through the application's
// host operations over the real desktop services, then prints the host's focus and the
// text of its active window as read over AT-SPI. For looking at a word processor's tree by
// hand, and the set-up step of the duplicate-space check in scripts/check-libreoffice-host.sh;
// the main road is checked through the application itself.
#include "HostDriving.h"
#include "host-automation/ScrivelStyledTextInsertion.h"
#include "platform/linux/AtspiClient.h"
#include "platform/linux/AtspiWorker.h"
#include <QApplication>
#include <csignal>

using namespace qm;
using namespace qm::hostdriving;

namespace {

// The host's tree below its active window, with the text of every element holding text.
void printHost(int pid) {
    auto lines = AtspiWorker::shared()->call(
        [pid](const Deadline& deadline) {
            QStringList out;
            const AtspiElement app = atspi::applicationForPid(pid);
            const AtspiElement window = atspi::activeWindow(app);
            if (!window) return QStringList{QStringLiteral("no active window over AT-SPI")};
            const auto focus = atspi::focusedElement(window, 12, 400, deadline);
            // The focused element's own subtree first: an office document's paragraphs sit
            // below hundreds of menu and toolbar elements.
            if (focus) {
                for (const auto& e : atspi::walk(focus, 3, 200, deadline).elements)
                    if (atspi::hasTextInterface(e.element))
                        if (auto t = atspi::text(e.element); t && !t->isEmpty())
                            out << QStringLiteral("focused %1 \"%2\" text=\"%3\"").arg(e.ax.role, e.name, *t);
            }
            const atspi::WalkResult tree = atspi::walk(window, 12, 400, deadline);
            for (const auto& e : tree.elements) {
                QString line = QString(e.depth * 2, u' ') + e.ax.role +
                               (e.ax.subrole.isEmpty() ? QString() : u'/' + e.ax.subrole) + QStringLiteral(" \"") +
                               e.name + u'"';
                if (focus && e.element == focus) line += QStringLiteral(" [focused]");
                if (e.states.editable) line += QStringLiteral(" [editable]");
                if (atspi::hasTextInterface(e.element))
                    if (auto t = atspi::text(e.element); t && !t->isEmpty())
                        line += QStringLiteral(" text=\"") + *t + u'"';
                out << line;
            }
            if (!tree.complete) out << QStringLiteral("(walk cut short)");
            return out;
        },
        std::chrono::seconds(20));
    say(QStringLiteral("--- host tree below the active window ---"));
    if (!lines) return say(QStringLiteral("(no answer over AT-SPI)"));
    for (const QString& l : *lines) say(l);
}

AttributedText passage(const QString& text) {
    ParagraphStyle spaced;
    spaced.lineHeightMultiple = 1.6;
    TextAttributes attributes;
    attributes.font = TextFont{QStringLiteral("Noto Serif CJK KR"), 12, false, false};
    attributes.paragraphStyle = spaced;
    return AttributedText(text, attributes);
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    int status = 0;
    std::optional<DrivenHost> host = findHost("quillmere_host_insert", status);
    if (!host) return status;
    const ScrivelAutomation::Target& target = host->target;
    const HostAutomationSetup& setup = host->setup;
    say(QStringLiteral("host: pid %1 process %2 class %3 title \"%4\"")
            .arg(target.pid)
            .arg(target.app.processName, target.app.windowClass, target.app.localizedName));

    auto insert = applyThrowing(*setup.automation, passage(host->text), QStringLiteral("Noto Serif CJK KR"), false);
    try {
        const ScrivelWriteResult result = qm::waitFor(std::move(insert));
        say(QStringLiteral("inserted: state %1 \"%2\"").arg(int(result.state)).arg(result.message));
    } catch (const AutomationFailure& f) {
        say(QStringLiteral("automation failure: %1 (%2)").arg(int(f.error())).arg(QString::fromUtf8(f.what())));
        status = 4;
    } catch (const ScrivelInsertionFailure& f) {
        say(QStringLiteral("insertion failure: %1").arg(int(f.error())));
        status = 4;
    }
    if (status != 0) {
        // Where the selectors part ways with the host's tree.
        for (auto purpose : {ScrivelAXEditorPurpose::editableInsertion, ScrivelAXEditorPurpose::readSelection,
                             ScrivelAXEditorPurpose::currentCursorPaste}) {
            const auto context = setup.automation->readInsertionContext(target.pid, purpose);
            say(QStringLiteral("insertion context for purpose %1: %2").arg(int(purpose)).arg(context ? "found" : "none"));
        }
    }
    pump(1000);
    printHost(static_cast<int>(target.pid));
    return status;
}
