/*
 * Fills the gaps in the caller's set of services in place, testing each member before setting it,
 * so that given services stay and a second call replaces nothing.
 */
#include "app/AppServices.h"

#include "host-automation/ScrivelAutomation.h"
#include "app/ScrivelAIProposalHost.h"
#include "app/ScrivelLocalEditingHost.h"
#include "app/ScrivelSermonHostWriter.h"
#include "platform/Clock.h"
#include "app/CorwellPackCollectionCheck.h"
#include "sermon-data/SermonDataService.h"

#include "platform/AppRuntime.h"

#include <QCoreApplication>
#include <QDir>

namespace qm {

AppServices& AppServices::completed() {
    if (!accessibilityTrust) accessibilityTrust = std::make_shared<UnavailableAccessibilityTrust>();
    if (!vantorPackStore)
        vantorPackStore = std::make_shared<VantorPackStore>(VantorPackStore::folderIn(supportDirectory),
                                                            checkPackSermonCollection);
    if (!fontCatalog) fontCatalog = std::make_shared<ScrivelFontCatalog>();
    if (!systemFonts) systemFonts = makeSystemFontCatalog();
    if (!accessibilitySettings) accessibilitySettings = makeDesktopAccessibilitySettings();
    if (!proposalHistoryStore) proposalHistoryStore = std::make_shared<AIProposalHistoryStore>(supportDirectory);
    if (!sermonDataService) sermonDataService = SermonDataService::shared();
    // The three host adapters share the one hostAutomation. Without it they stay null instead of
    // being built over a null host.
    if (!sermonHostWriter && hostAutomation) sermonHostWriter = std::make_shared<ScrivelSermonHostWriter>(hostAutomation);
    if (!localEditingHost && hostAutomation) localEditingHost = std::make_shared<ScrivelLocalEditingHost>(hostAutomation);
    if (!aiProposalHost && hostAutomation) aiProposalHost = std::make_shared<ScrivelAIProposalHost>(hostAutomation);
    if (!libraryUsageStore && defaults) libraryUsageStore = LibraryUsageStore::overDefaults(*defaults);
    // now and newUuid must be settled before templateLibraryStore is made, because its constructor
    // is handed both.
    if (!now) {
        std::shared_ptr<Clock> clock = makeSystemClock();
        // The capture shares ownership of the clock, which keeps it alive as long as a copy of now
        // exists.
        now = [clock] { return clock->now(); };
    }
    if (!newUuid) newUuid = [] { return QUuid::createUuid(); };
    if (!templateLibraryStore) templateLibraryStore = std::make_shared<TemplateLibraryStore>(supportDirectory, now, newUuid);
    if (!isIsolated) {
        // The arguments are read once, here, and the answer is then fixed. QCoreApplication must
        // already exist, or its argument list is empty.
        const bool preview = QCoreApplication::arguments().contains(QLatin1String(AppRuntime::previewArgument));
        isIsolated = [preview] { return preview; };
    }
    return *this;
}

}  // namespace qm
