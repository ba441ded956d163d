// quillmere_host_local_tool <text>: puts the text at the configured host's cursor (the
// profile from QUILLMERE_HOST_PROFILE or the configuration file), selects it over AT-SPI as
// a user would with the mouse, runs the duplicate-space cleanup through the application
// model over the real desktop services, and prints the status line and the host's focused
// text read back over AT-SPI. For checking a real word processor from
// scripts/check-libreoffice-host.sh; CI uses the test host instead.
#include "HostDriving.h"
#include "app/AppModel.h"
#include "host-automation/ScrivelPlainTextInsertion.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <QApplication>
#include <QTemporaryDir>
#include <csignal>

using namespace qm;
using namespace qm::hostdriving;

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    int status = 0;
    const std::optional<DrivenHost> host = findHost("quillmere_host_local_tool", status);
    if (!host) return status;
    const ScrivelAutomation::Target& target = host->target;
    const HostAutomationSetup& setup = host->setup;
    try {
        const auto written = waitFor(applyThrowing(*setup.automation, host->text, std::vector<StoredPasteboardItem>{}));
        say(QStringLiteral("typed: ") + written.message);
    } catch (const std::exception& e) {
        say(QStringLiteral("typing failed: ") + QString::fromUtf8(e.what()));
        // Where the selectors part ways with the host's tree.
        say(QStringLiteral("window anchor: %1").arg(setup.automation->readDocumentWindowAnchor(target.pid) ? "found" : "none"));
        for (auto purpose : {ScrivelAXEditorPurpose::editableInsertion, ScrivelAXEditorPurpose::readSelection}) {
            const auto context = setup.automation->readInsertionContext(target.pid, purpose);
            say(QStringLiteral("insertion context for purpose %1: %2").arg(int(purpose)).arg(context ? "found" : "none"));
        }
        return 4;
    }
    pump(1000);
    if (!waitFor(selectInHost(*setup.automation, target.pid, host->text))) {
        say(QStringLiteral("the text could not be selected over AT-SPI"));
        return 5;
    }
    pump(500);

    QTemporaryDir support;
    const auto defaults = makeMemoryUserDefaults(QStringLiteral("host-local-tool"));
    AppServices services;
    services.defaults = defaults.get();
    services.supportDirectory = support.path();
    services.accessibilityTrust = setup.trust;
    services.hostAutomation = setup.automation;
    AppModel model(std::move(services.completed()));
    waitFor(model.runLocalEditingTool(LocalEditingTool::collapseSpaces));
    say(QStringLiteral("status: ") + model.status());
    pump(1000);
    say(QStringLiteral("focused text=\"%1\"").arg(focusedText(int(target.pid))));
    return 0;
}
