// quillmere_host_template <text>: puts the text at the configured host's cursor (the profile
// from QUILLMERE_HOST_PROFILE or the configuration file), selects it over AT-SPI, saves the
// selection as the template "주보" through the application model over the real desktop
// services, puts the cursor at the end of the document and pastes the template there. Prints
// each status line, the template's stored types and the host's focused text read back over
// AT-SPI. For checking a real word processor from scripts/check-libreoffice-host.sh; CI runs
// the same road against the test host.
#include "app/AppModel.h"
#include "app/HostAutomationSetup.h"
#include "platform/AppRuntime.h"
#include "host-automation/ScrivelPlainTextInsertion.h"
#include "platform/linux/AtspiClient.h"
#include "platform/linux/AtspiWorker.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>

using namespace qm;

namespace {

void say(const QString& line) { std::printf("%s\n", qPrintable(line)); std::fflush(stdout); }

void pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Selects the last occurrence of the text in the host's focused editor.
Task<bool> selectInHost(ScrivelAutomation& automation, int64_t pid, QString text) {
    auto read = [&automation, pid] { return automation.readInsertionContext(pid, ScrivelAXEditorPurpose::editableInsertion); };
    const auto context = co_await automation.offRead(std::move(read));
    if (!context || !context->document) co_return false;
    const qsizetype at = context->document->lastIndexOf(text);
    if (at < 0) co_return false;
    Accessibility& accessibility = automation.accessibility();
    auto select = [&accessibility, element = context->focusedElement, at, length = text.size()] {
        return accessibility.setAttribute(element, ax::attr::SelectedTextRange, AxValue::range(at, length));
    };
    const bool selected = co_await automation.offRead(std::move(select));
    co_return selected;
}

// Puts the cursor at the end of the host's focused editor.
Task<bool> cursorToEnd(ScrivelAutomation& automation, int64_t pid) {
    auto read = [&automation, pid] { return automation.readInsertionContext(pid, ScrivelAXEditorPurpose::editableInsertion); };
    const auto context = co_await automation.offRead(std::move(read));
    if (!context || !context->document) co_return false;
    Accessibility& accessibility = automation.accessibility();
    auto move = [&accessibility, element = context->focusedElement, end = context->document->size()] {
        return accessibility.setAttribute(element, ax::attr::SelectedTextRange, AxValue::range(end, 0));
    };
    const bool moved = co_await automation.offRead(std::move(move));
    co_return moved;
}

QString focusedText(int pid) {
    const auto text = AtspiWorker::shared()->call(
        [pid](const Deadline& deadline) -> QString {
            const AtspiElement window = atspi::activeWindow(atspi::applicationForPid(pid));
            if (!window) return QStringLiteral("(no active window)");
            const AtspiElement focus = atspi::focusedElement(window, 12, 400, deadline);
            if (!focus) return QStringLiteral("(no focus)");
            for (const auto& e : atspi::walk(focus, 3, 200, deadline).elements)
                if (atspi::hasTextInterface(e.element))
                    if (auto t = atspi::text(e.element); t && !t->isEmpty()) return *t;
            return QStringLiteral("(no text)");
        },
        std::chrono::seconds(20));
    return text.value_or(QStringLiteral("(no answer over AT-SPI)"));
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: quillmere_host_template <text>\n");
        return 2;
    }
    const auto choice = ScrivelHostProfileConfig::load(AppRuntime::shared());
    say(QStringLiteral("profile: ") + choice.profile.name);
    auto setup = HostAutomationSetup::linuxDesktop(choice.profile);
    std::optional<ScrivelAutomation::Target> target;
    for (int i = 0; i < 120 && !(target = setup.automation->scrivelTarget()); ++i) pump(250);
    if (!target) {
        say(QStringLiteral("host not found among the desktop's windows"));
        return 3;
    }
    try {
        const auto written = waitFor(applyThrowing(*setup.automation, args[1], std::vector<StoredPasteboardItem>{}));
        say(QStringLiteral("typed: ") + written.message);
    } catch (const std::exception& e) {
        say(QStringLiteral("typing failed: ") + QString::fromUtf8(e.what()));
        return 4;
    }
    pump(1000);
    if (!waitFor(selectInHost(*setup.automation, target->pid, args[1]))) {
        say(QStringLiteral("the text could not be selected over AT-SPI"));
        return 5;
    }
    pump(500);

    QTemporaryDir support;
    const auto defaults = makeMemoryUserDefaults(QStringLiteral("host-template"));
    AppServices services;
    services.defaults = defaults.get();
    services.supportDirectory = support.path();
    services.accessibilityTrust = setup.trust;
    services.hostAutomation = setup.automation;
    AppModel model(std::move(services.completed()));
    waitFor(model.templates().saveTemplate(QStringLiteral("주보"), model.folders().front().id));
    say(QStringLiteral("save status: ") + model.status());
    if (model.folders().front().templates.empty()) return 6;
    const SavedTemplate saved = model.folders().front().templates.front();
    QStringList types;
    for (const auto& item : saved.pasteboardItems)
        for (const auto& [type, bytes] : item.dataByType) types << type;
    say(QStringLiteral("stored types: ") + types.join(QStringLiteral(", ")));
    pump(500);
    if (!waitFor(cursorToEnd(*setup.automation, target->pid))) {
        say(QStringLiteral("the cursor could not be moved over AT-SPI"));
        return 7;
    }
    pump(500);
    waitFor(model.templates().pasteTemplateContent(saved));
    say(QStringLiteral("paste status: ") + model.status());
    pump(1000);
    say(QStringLiteral("focused text=\"%1\"").arg(focusedText(int(target->pid))));
    return 0;
}
