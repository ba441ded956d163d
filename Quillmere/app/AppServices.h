#pragma once
// Everything the application model reaches outside itself, built once at start-up by
// the application entry (or by a test, with exactly the world it needs).
#include "ai-proposals/AIProposalHistoryStore.h"
#include "ai-proposals/AIProposalHost.h"
#include "editing-engine/LocalEditingHost.h"
#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelFontCatalog.h"
#include "host-automation/TemplateClipboardWriter.h"
#include "platform/AccessibilitySettings.h"
#include "platform/AccessibilityTrust.h"
#include "platform/FontCatalog.h"
#include "platform/UserDefaults.h"
#include "sermon-assistant/SermonHostWriter.h"
#include "sermon-data/VantorPackStore.h"
#include "templates/LibraryUsageStore.h"
#include "templates/TemplateLibraryStore.h"
#include <QDateTime>
#include <functional>
#include <memory>

namespace qm {

class AITextService;
class ChatGPTConnection;
class ChatGPTExecutableChooser;
class CancellationToken;
class CorwellSermonService;
class Dialogs;
class KeychainStorage;
class Pasteboard;
class ScrivelAutomation;
class SermonDataService;
class UrlOpener;

struct AppServices {
    UserDefaults* defaults = nullptr;  // the run's store (normal or preview domain)
    QString supportDirectory;          // the run's support folder
    // Asked once at start-up, without prompting.
    std::shared_ptr<AccessibilityTrust> accessibilityTrust;
    // Why the host configuration was not used as written, for the diagnostics report (empty: it was).
    QString hostProfileNotice;
    // The host operations over the desktop's real services; absent in tests that drive none.
    std::shared_ptr<ScrivelAutomation> hostAutomation;
    std::shared_ptr<VantorPackStore> vantorPackStore;
    TemplateClipboardWriter templateClipboardWriter;
    std::shared_ptr<const ScrivelFontCatalog> fontCatalog;
    // The fonts the system has (the host's own families are registered into it).
    std::shared_ptr<const FontCatalog> systemFonts;
    // The desktop's accessibility settings, opened from the guide and the settings.
    std::shared_ptr<AccessibilitySettings> accessibilitySettings;
    std::shared_ptr<TemplateLibraryStore> templateLibraryStore;
    std::shared_ptr<AIProposalHistoryStore> proposalHistoryStore;
    std::function<QDateTime()> now;  // the clock of the diagnostic log and the template library
    std::function<QUuid()> newUuid;  // ids of new folders and templates
    // The general pasteboard that copies for a manual paste go to; absent: they fail.
    std::shared_ptr<Pasteboard> pasteboard;
    // The modal file panels (the restore of a template backup asks here); left as given.
    std::shared_ptr<Dialogs> dialogs;
    // The sermon data the sermon assistant reads.
    std::shared_ptr<SermonDataService> sermonDataService;
    // The sermon assistant pastes through this; made over hostAutomation when not given.
    // Neither: insertion reports it cannot reach the host.
    std::shared_ptr<SermonHostWriter> sermonHostWriter;
    // The local tools read and write the host through this; made over hostAutomation when
    // not given. Neither: a tool run reports it cannot reach the host.
    std::shared_ptr<LocalEditingHost> localEditingHost;
    // The AI road reads the selection with its formatting and writes proposals through this;
    // made over hostAutomation when not given. Neither: a run reports it cannot reach the host.
    std::shared_ptr<AIProposalHost> aiProposalHost;
    // Favourites and recent use, one store for the whole run; over defaults when not given.
    std::shared_ptr<LibraryUsageStore> libraryUsageStore;
    // The AI request path: the one front end of every rewrite and the stored API key.
    // Absent in tests that send none (a request then reads as having no key).
    std::shared_ptr<AITextService> aiTextService;
    std::shared_ptr<KeychainStorage> keychain;
    // The account commands: the process's one Codex client (absent: they fail with
    // runtimeMissing), the browser the login opens in (absent: it cannot be opened) and the
    // chooser of the Codex program (absent: nothing is chosen).
    std::shared_ptr<ChatGPTConnection> chatGPTConnection;
    std::shared_ptr<UrlOpener> urlOpener;
    std::shared_ptr<ChatGPTExecutableChooser> executableChooser;
    // Finds, reads and indexes the Corwell collection; runs off the main thread and throws
    // CorwellSermonError or CorwellCancelled. Absent: the bundle's copy, else the data pack's
    // through vantorPackStore.
    std::function<std::shared_ptr<CorwellSermonService>(const CancellationToken*)> corwellLoader;
    // Whether this run is the isolated preview run; defaults to the process's arguments.
    std::function<bool()> isIsolated;

    // Fills every service not yet set with its standard form over defaults and
    // supportDirectory (the data-pack store there, empty host font catalogue, the system's
    // fonts, never trusted, system clock and ids, the process-wide sermon data, the usage record in
    // defaults, isolation from the arguments); the clipboard writer, the host, the file
    // panels, the AI path and the browser are left as given.
    AppServices& completed();
};

}  // namespace qm
