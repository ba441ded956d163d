// quillmere_host_template <text>: puts the text at the configured host's cursor (the profile
// from QUILLMERE_HOST_PROFILE or the configuration file), selects it over AT-SPI, saves the
// selection as the template "주보" through the application model over the real desktop
// services, puts the cursor at the end of the document and pastes the template there. Prints
// each status line, the template's stored types and the host's focused text read back over
// AT-SPI. For checking a real word processor from scripts/check-libreoffice-host.sh; CI runs
// the same road against the test host.
#include "HostDriving.h"
#include "app/AppModel.h"
#include "host-automation/ScrivelPlainTextInsertion.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <QApplication>
#include <QTemporaryDir>
#include <csignal>

using namespace qm;
using namespace qm::hostdriving;

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    int status = 0;
    const std::optional<DrivenHost> host = findHost("quillmere_host_template", status);
    if (!host) return status;
    const ScrivelAutomation::Target& target = host->target;
    const HostAutomationSetup& setup = host->setup;
    try {
        const auto written = waitFor(applyThrowing(*setup.automation, host->text, std::vector<StoredPasteboardItem>{}));
        say(QStringLiteral("typed: ") + written.message);
    } catch (const std::exception& e) {
        say(QStringLiteral("typing failed: ") + QString::fromUtf8(e.what()));
        return 4;
    }
    pump(1000);
    if (!waitFor(selectInHost(*setup.automation, target.pid, host->text))) {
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
    if (!waitFor(cursorToEnd(*setup.automation, target.pid))) {
        say(QStringLiteral("the cursor could not be moved over AT-SPI"));
        return 7;
    }
    pump(500);
    waitFor(model.templates().pasteTemplateContent(saved));
    say(QStringLiteral("paste status: ") + model.status());
    pump(1000);
    say(QStringLiteral("focused text=\"%1\"").arg(focusedText(int(target.pid))));
    return 0;
}
