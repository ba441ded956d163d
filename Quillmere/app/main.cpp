// The process entry: the run, the one model, the application window.
#include "app/ui/ai-proposals/AIResultComparisonView.h"
#include "app/ui/church-calendar/ChurchCalendarSettingsView.h"
#include "app/ui/doctrine/ScrivelDoctrineMainView.h"
#include "app/ui/editing-tools/EditingToolsView.h"
#include "app/ui/sermon/SermonAssistantView.h"
#include "app/ui/templates/TemplateLibraryView.h"
#include "app/ui/settings/ChatGPTExecutableFileDialog.h"
#include "app/ui/settings/SettingsView.h"
#include "church-calendar/ScrivelBaseCalendar.h"
#include "church-calendar/ScrivelChurchCalendarRuntime.h"
#include "church-calendar/ScrivelChurchCalendarViewModel.h"
#include "church-calendar/SermonLoadingStateMirror.h"
#include "sermon-data/PackResourceLookup.h"
#include "sermon-assistant/SermonMaterialActions.h"
#include "sermon-assistant/SermonQuickPick.h"
#include "sermon-data/SermonDataService.h"
#include "ai/AIRequestActivity.h"
#include "ai/AISystemServices.h"
#include "ai/codex/CodexAppServerClient.h"
#include "app/AppModel.h"
#include "app/GUIPerformanceRecorder.h"
#include "app/HostAutomationSetup.h"
#include "app/HostRoadOutcome.h"
#include "host-automation/HostName.h"
#include "app/SettingsBackupLaunch.h"
#include "app/UnsavedSettings.h"
#include "app/ui/components/FileDialogs.h"
#include "app/ui/shell/AfterWindowPaint.h"
#include "app/ui/shell/FirstRunGuide.h"
#include "app/ui/shell/MainWindow.h"
#include "app/ui/shell/ModelWindowActions.h"
#include "app/ui/shell/QuillmereApp.h"
#include "app/ui/shell/QuitOnSignal.h"
#include "app/ui/shell/RootContentView.h"
#include "app/CorwellPackCollectionCheck.h"
#include "sermon-data/VantorPackStore.h"
#include "platform/AppRuntime.h"
#include "platform/ChildProcesses.h"
#include "platform/Clock.h"
#include "platform/FontCatalog.h"
#include "platform/NotificationHub.h"
#include "platform/SystemEvents.h"
#include "platform/WindowLayering.h"
#include "platform/ResourceBundle.h"
#include "platform/UrlOpener.h"
#include "platform/HandedOverFiles.h"
#include "platform/SessionInstance.h"
#include <QApplication>
#include <malloc.h>
#include <QIcon>
#include <QTimer>
#include <QMessageBox>
#include <QStandardPaths>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <csignal>

namespace {

// Korean needs a CJK face; the first installed one becomes the interface font.
void useKoreanFont(QApplication& app) {
    for (const QString& name : {QStringLiteral("Noto Sans CJK KR"), QStringLiteral("NanumBarunGothic"), QStringLiteral("NanumGothic")}) {
        if (!qm::FontCatalog::isInstalled(name)) continue;
        QFont f = app.font();
        f.setFamilies({name});
        app.setFont(f);
        return;
    }
}

// Files handed in by the desktop (the .desktop entry passes them as arguments).
QList<QUrl> fileArguments(const QStringList& arguments) {
    QList<QUrl> urls;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a.startsWith(QLatin1String("--"))) continue;
        const QUrl url = QUrl::fromUserInput(a, QDir::currentPath(), QUrl::AssumeLocalFile);
        if (url.isValid()) urls << url;
    }
    return urls;
}

// Test-only: QUILLMERE_CLOCK_START (ISO 8601, with its zone) makes the wall clock start at
// that moment and run on from there, so the header can be looked at on a chosen day.
class StartedClock : public qm::Clock {
public:
    StartedClock(std::unique_ptr<qm::Clock> real, const QDateTime& start)
        : m_real(std::move(real)), m_offsetMs(m_real->now().msecsTo(start)) {}
    QDateTime now() const override { return m_real->now().addMSecs(m_offsetMs); }
    double uptime() const override { return m_real->uptime(); }

private:
    std::unique_ptr<qm::Clock> m_real;
    qint64 m_offsetMs;
};

std::unique_ptr<qm::Clock> wallClock() {
    auto clock = qm::makeSystemClock();
    const QDateTime start = QDateTime::fromString(qEnvironmentVariable("QUILLMERE_CLOCK_START"), Qt::ISODate);
    if (start.isValid()) return std::make_unique<StartedClock>(std::move(clock), start);
    return clock;
}

// Qt's own texts (file panels, standard buttons, context menus) in the user's language, and in
// Korean, the application's language, when Qt has none for it.
void loadQtTranslations(QApplication& app) {
    static QTranslator translator;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
        translator.load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        app.installTranslator(&translator);
}

// The application's names, interface font, Qt's texts and the termination signals.
void prepareApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationDisplayName(QStringLiteral("퀼미어"));
    QApplication::setDesktopFileName(QStringLiteral("kr.quillmere.Quillmere"));
    useKoreanFont(app);
    loadQtTranslations(app);
    qm::quitApplicationOnTerminationSignals();
    qm::GUIPerformanceRecorder::installUserEventClock();
}

// One instance per session: a later start hands its files to the running one and ends, before
// it reads or writes anything. A preview run has folders of its own and runs beside it.
// The exit code when this run ends here.
std::optional<int> claimSessionInstance(qm::AppRuntime& runtime, std::unique_ptr<qm::SessionInstance>& instance) {
    if (runtime.isPreview()) return std::nullopt;
    instance = qm::makeDBusSessionInstance(
        QStringLiteral("kr.quillmere.Quillmere"),
        qm::sessionInstanceLockPath(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                                    runtime.supportDirectory()));
    switch (instance->claim(qm::encodeHandedOverFiles(fileArguments(QApplication::arguments())))) {
    case qm::SessionInstance::Claim::first: break;
    case qm::SessionInstance::Claim::handedOver: return 0;
    case qm::SessionInstance::Claim::refused: {
        qWarning("%s", qPrintable(instance->refusal()));
        // Shown under the application's own loop, so a termination signal (a logout) ends it too.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("퀼미어"), instance->refusal(), QMessageBox::Ok);
        QObject::connect(&box, &QMessageBox::finished, qApp, &QCoreApplication::quit);
        box.show();
        QApplication::exec();
        return 1;
    }
    }
    return std::nullopt;
}

// The run's services: the model's, and the parts of them the windows are given as well.
struct RunServices {
    qm::AppServices model;
    qm::HostAutomationSetup host;
    qm::AISystemServices ai;
    std::shared_ptr<qm::UrlOpener> urlOpener;
    std::shared_ptr<const qm::Clock> clock;
};

RunServices makeRunServices(qm::AppRuntime& runtime) {
    RunServices run;
    qm::AppServices& services = run.model;
    services.defaults = &runtime.defaults();
    services.supportDirectory = runtime.supportDirectory();
    // The host word processor from configuration; LibreOffice Writer unless told otherwise.
    const qm::ScrivelHostProfileChoice hostChoice = qm::ScrivelHostProfileConfig::load(runtime);
    if (!hostChoice.problem.isEmpty())
        qWarning("Host profile: %s; using %s", qPrintable(hostChoice.problem), qPrintable(hostChoice.profile.name));
    qm::setHostName(hostChoice.profile.displayName);
    services.hostProfileNotice = hostChoice.notice();
    // The backends connect once the window is on screen (see main), before the user can act.
    run.host = qm::HostAutomationSetup::linuxDesktop(
        hostChoice.profile, [&runtime] { return runtime.isIsolated(); },
        qm::HostAutomationSetup::Connect::onPrepare);
    const qm::HostAutomationSetup& host = run.host;
    services.accessibilityTrust = host.trust;
    services.hostAutomation = host.automation;
    // The fonts the host can set text in: the system's, plus the host's own folder if it has one.
    services.fontCatalog = std::make_shared<const qm::ScrivelFontCatalog>(
        qm::ScrivelFontCatalog::installed(qm::ScrivelFontProfile::linuxHost(), hostChoice.profile.fontFolder));
    // Copies go to the same clipboard the host operations borrow and give back.
    services.templateClipboardWriter = qm::TemplateClipboardWriter::pasteboard(host.automation->pasteboard());
    services.pasteboard = std::shared_ptr<qm::Pasteboard>(host.automation, &host.automation->pasteboard());
    // The installed data packs. The process-wide sermon data finds pack files through this
    // store, so it is installed before that service is first made (by completed()).
    const auto packs = std::make_shared<qm::VantorPackStore>(qm::VantorPackStore::folderIn(runtime.supportDirectory()),
                                                             qm::checkPackSermonCollection);
    qm::setSharedPackResources(packs);
    services.vantorPackStore = packs;
    services.dialogs = std::make_shared<qm::FileDialogs>();
    run.clock = qm::makeSystemClock();
    // AI rewrites over the network or through the user's Codex program, and the API key in
    // the desktop's secret store.
    const auto isIsolated = [&runtime] { return runtime.isIsolated(); };
    run.ai = qm::AISystemServices::make(isIsolated, run.clock, runtime.supportDirectory(), qm::makeLinuxChildProcesses());
    services.aiTextService = run.ai.textService;
    services.keychain = run.ai.keychain;
    // The account commands: the same Codex client, the desktop's browser, a file dialog.
    run.urlOpener = qm::makeDesktopUrlOpener();
    services.chatGPTConnection = run.ai.chatGPT;
    services.urlOpener = run.urlOpener;
    services.executableChooser = std::make_shared<qm::ChatGPTExecutableFileDialog>();
    services.isIsolated = isIsolated;
    return run;
}

// The church calendar: the data pack's verified copy or the built-in year.
CCCalendarEngine loadChurchCalendar() {
    return qm::ScrivelBaseCalendar::load(*qm::sharedPackResources());
}

// The header's church calendar. Its Bible lookups run off the main thread and read the
// loading state from a copy the main thread keeps current, never the model itself.
void provideChurchCalendar(qm::WindowContext& context, qm::AppModel& model, qm::AppRuntime& runtime,
                           const qm::Clock* wall) {
    const auto loadingState = std::make_shared<qm::SermonLoadingStateMirror>(model.sermonLoadingState());
    QObject::connect(&model, &qm::AppModel::sermonLoadingStateChanged, &model,
                     [&model, loadingState] { loadingState->set(model.sermonLoadingState()); });
    context.actions.makeChurchCalendarModel = [&runtime, loadingState, wall] {
        auto provider = std::make_shared<qm::ScrivelZedazeZevevidoZarBibleProvider>([loadingState] { return loadingState->current(); });
        return std::make_unique<qm::ScrivelChurchCalendarViewModel>(
            loadChurchCalendar(), provider, qm::ChurchCalendarPreferencesStore::overDefaults(runtime.defaults()),
            [wall] { return wall->now(); });
    };
}

// The settings window: its cards write through to the model and the run's defaults.
void provideSettingsView(qm::WindowContext& context, qm::AppModel& model, qm::AppRuntime& runtime, const RunServices& run) {
    qm::SettingsViewContext settingsContext;
    settingsContext.supportDirectory = runtime.supportDirectory();
    settingsContext.trust = run.host.trust;
    settingsContext.keychain = run.ai.keychain;
    settingsContext.dialogs = run.model.dialogs;
    settingsContext.urlOpener = run.urlOpener.get();
    settingsContext.makeChurchCalendarCard = [&runtime](QWidget* parent) -> QWidget* {
        auto* card = new qm::ChurchCalendarSettingsView(
            qm::ChurchCalendarPreferencesStore::overDefaults(runtime.defaults()),
            [] { return qm::ScrivelChurchCalendarRuntime::settingsObservances(loadChurchCalendar); });
        card->setParent(parent);
        return card;
    };
    settingsContext.refreshBiblePreview = [&model] {
        model.sermonActions().refreshVisibleBiblePreviewAfterDisplaySettingChange();
    };
    settingsContext.pasteboard = &run.host.automation->pasteboard();
    settingsContext.refreshCorwellCitationPreview = [&model] { model.corwell().refreshCorwellCitationPreview(false); };
    settingsContext.aiCommands.testAIConnection = [&model] { return model.aiConnection().testAIConnection(); };
    settingsContext.aiCommands.selectAIProvider = [&model](qm::AIProvider p) { model.aiConnection().selectAIProvider(p); };
    settingsContext.aiCommands.connectChatGPTAccount = [&model] { model.aiConnection().connectChatGPTAccount(); };
    settingsContext.aiCommands.disconnectChatGPTAccount = [&model] { return model.aiConnection().disconnectChatGPTAccount(); };
    settingsContext.aiCommands.chooseChatGPTExecutable = [&model] { model.aiConnection().chooseChatGPTExecutable(); };
    context.actions.makeSettingsView = [&model, &runtime, settingsContext](QWidget* parent) -> QWidget* {
        return new qm::SettingsView(model, runtime.defaults(), settingsContext, parent);
    };
}

// The doctrine section: the official text from the built-in resources, the data pack or
// the backup copy in the support folder; reading settings in the run's defaults.
qm::ScrivelDoctrineReaderServices doctrineServices(qm::AppRuntime& runtime, const std::shared_ptr<qm::UrlOpener>& urlOpener) {
    qm::ScrivelDoctrineReaderServices doctrine;
    doctrine.bundle = &qm::ResourceBundle::main();
    doctrine.supportDirectory = runtime.supportDirectory();
    doctrine.packs = qm::sharedPackResources();
    doctrine.defaults = &runtime.defaults();
    doctrine.urlOpener = urlOpener.get();
    return doctrine;
}

// The sermon and Corwell screens' actions, over the model's own sermon actions.
qm::SermonScreenActions sermonScreenActions(qm::AppModel& model, const std::shared_ptr<qm::SermonMaterialActions>& sermonActions,
                                            const std::function<void()>& startSermonLoad,
                                            const std::shared_ptr<qm::UrlOpener>& urlOpener,
                                            qm::QuillmereApp*& application, const std::shared_ptr<const qm::Clock>& clock) {
    qm::SermonScreenActions actions;
    actions.quickPick = std::shared_ptr<qm::SermonQuickPick>(sermonActions, &sermonActions->quickPick());
    actions.previewSermonMaterial = [sermonActions](qm::SermonMaterialKind kind, std::optional<QUuid> id) {
        sermonActions->previewSermonMaterial(kind, id);
    };
    actions.insertSermonMaterial = [sermonActions](qm::SermonMaterialKind kind) {
        [](std::shared_ptr<qm::SermonMaterialActions> a, qm::SermonMaterialKind k) -> QCoro::Task<> {
            co_await a->insertSermonMaterial(k);
        }(sermonActions, kind);
    };
    actions.isSermonMaterialReady = [sermonActions](qm::SermonMaterialKind kind) {
        return sermonActions->isSermonMaterialReady(kind);
    };
    actions.copySermonPreview = [sermonActions] { sermonActions->copySermonPreview(); };
    actions.copyHymnImagePreview = [sermonActions] { sermonActions->copyHymnImagePreview(); };
    actions.insertHymnImage = [sermonActions] {
        [](std::shared_ptr<qm::SermonMaterialActions> a) -> QCoro::Task<> { co_await a->insertHymnImage(); }(
                                                             sermonActions);
    };
    actions.dismissSermonPreview = [sermonActions] { sermonActions->dismissSermonPreview(); };
    actions.selectBibleTranslation = [sermonActions](qm::BibleTranslation t) {
        sermonActions->selectBibleTranslation(t);
    };
    actions.selectSermonTemplate = [&model](std::optional<QUuid> id, qm::SermonMaterialKind kind) {
        model.sermonSettings().selectSermonTemplate(id, kind);
    };
    actions.beginInitialSermonDataLoad = startSermonLoad;
    actions.cancelInitialSermonDataLoad = [sermonActions] { sermonActions->cancelInitialSermonDataLoad(); };
    actions.openURL = [urlOpener](const QUrl& url) { return urlOpener->open(url); };
    actions.openCorwellPreview = [&application] {
        if (application) application->openCorwellPreview();
    };
    actions.makeEditingToolsScreen = [&model, clock](const QUuid& folderID, QWidget* screenParent) -> QWidget* {
        return new qm::EditingToolsView(
            model, *clock, [] { return QCursor::pos(); }, folderID, screenParent);
    };
    return actions;
}

// The screens of the main window's sections. The sermon screens hold the model's sermon
// actions without owning them (the model outlives the window).
void provideSectionScreens(qm::WindowContext& context, qm::AppModel& model, qm::AppRuntime& runtime,
                           const RunServices& run, qm::QuillmereApp*& application) {
    const std::shared_ptr<qm::SermonMaterialActions> sermonActions(std::shared_ptr<void>{}, &model.sermonActions());
    const std::function<void()> startSermonLoad = [sermonActions] {
        // Not awaited: a newer load or a cancellation supersedes this one by its render id.
        [](std::shared_ptr<qm::SermonMaterialActions> a) -> QCoro::Task<> {
            co_await a->beginInitialSermonDataLoad();
        }(sermonActions);
    };
    // The Corwell preview window belongs to the application, made after this.
    context.actions.makeSectionScreen = [&model, &application, sermonActions, startSermonLoad,
                                         doctrine = doctrineServices(runtime, run.urlOpener), urlOpener = run.urlOpener,
                                         clock = run.clock](qm::MainSection section, QWidget* parent) -> QWidget* {
        if (section == qm::MainSection::templates)
            return new qm::TemplateLibraryView(model, *model.services().libraryUsageStore, model.services().dialogs, parent);
        if (section == qm::MainSection::editor)
            return new qm::EditingToolsView(
                model, *clock, [] { return QCursor::pos(); }, std::nullopt, parent);
        if (section == qm::MainSection::doctrine) {
            auto services = doctrine;
            services.packs = qm::sharedPackResources();  // the pack store in use when the section opens
            services.reportStatus = [&model](const QString& text) { model.setStatus(text); };
            return new qm::ScrivelDoctrineMainView(services, parent);
        }
        if (section != qm::MainSection::sermon && section != qm::MainSection::corwell) return nullptr;
        return new qm::SermonAssistantView(model, sermonScreenActions(model, sermonActions, startSermonLoad, urlOpener, application, clock),
                                           section == qm::MainSection::corwell, parent);
    };
    // The window begins the first load when it comes to the front.
    context.actions.beginInitialSermonDataLoad = startSermonLoad;
}

// Test-only: QUILLMERE_SCREENSHOT_SECTION opens on a section, or on a page of the guide, for
// screenshots; otherwise the application shows as usual.
void showFirstWindow(qm::QuillmereApp& quillmere) {
    const QString shot = qEnvironmentVariable("QUILLMERE_SCREENSHOT_SECTION");
    if (shot.isEmpty()) {
        quillmere.show();
        return;
    }
    quillmere.mainWindow()->show();
    if (shot.startsWith(QLatin1String("guide:"))) {
        quillmere.setShowFirstRunGuide(true);
        quillmere.guide()->setStep(shot.mid(6).toInt());
    } else if (auto section = qm::mainSectionFromRawValue(shot)) {
        quillmere.mainWindow()->root()->setSection(*section);
    }
}

// What the start has to tell (the model's own start-up message, a scheduled settings restore
// that failed, a refused host configuration) is said in the status line; the first load's
// progress line replaces it, so it is said again when that load ends.
void sayStartNotices(qm::AppModel& model, QStringList notices) {
    if (model.status() != QStringLiteral("준비됨")) notices.prepend(model.status());
    notices.removeAll(QString());
    if (notices.isEmpty()) return;
    const QString text = notices.join(QStringLiteral(" · "));
    model.setStatus(text);
    auto repeat = std::make_shared<QMetaObject::Connection>();
    *repeat = QObject::connect(&model, &qm::AppModel::sermonLoadingStateChanged, &model, [&model, text, repeat] {
        if (model.sermonLoadingState().is<qm::SermonLoadingState::Loading>()) return;
        model.setStatus(text);
        QObject::disconnect(*repeat);
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    // Large buffers (a card's drawn background, images) are mapped on their own and returned
    // when freed. glibc otherwise raises this threshold after the first such buffer is freed,
    // and later ones stay in the heap for the rest of the session.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    qm::FontCatalog::prepareInBackground();
    QApplication app(argc, argv);
    prepareApplication(app);

    qm::AppRuntime& runtime = qm::AppRuntime::shared();
    std::unique_ptr<qm::SessionInstance> instance;
    if (const auto exitCode = claimSessionInstance(runtime, instance)) return *exitCode;
    // The settings are final before any model reads them: the checkpoint of a new build, then
    // the restore scheduled in the last run.
    const QString restoreNotice = qm::runSettingsBackupLaunchSteps(runtime);
    RunServices run = makeRunServices(runtime);
    qm::AppModel model(run.model.completed());
    // The header's wall clock (its start can be moved for looking at the header on a chosen day).
    const std::unique_ptr<qm::Clock> headerClock = wallClock();
    const auto systemEvents = qm::makeLinuxSystemEvents();
    const auto layering = qm::makeX11WindowLayering();

    qm::WindowContext context;
    context.model = &model;
    context.runtime = &runtime;
    context.hub = &qm::NotificationHub::instance();
    context.aiActivity = &qm::AIRequestActivity::shared();
    context.clock = headerClock.get();
    context.systemEvents = systemEvents.get();
    context.layering = layering.get();
    context.actions.refreshHeaderBibleVerseTranslation = [&model] { model.refreshHeaderBibleVerseTranslation(); };
    // Settings the folder would not take are named before they are lost (a preview run keeps
    // none anyway).
    context.actions.confirmQuit = [&runtime, dialogs = run.model.dialogs] {
        if (runtime.isPreview()) return true;
        const auto question = qm::unsavedSettingsQuestion(runtime.defaults(), runtime.configDirectory());
        return !question || dialogs->runAlert(*question);
    };
    provideChurchCalendar(context, model, runtime, headerClock.get());
    provideSettingsView(context, model, runtime, run);
    qm::QuillmereApp* application = nullptr;
    provideSectionScreens(context, model, runtime, run, application);
    // The open AI result, reviewed from the main window's notice.
    context.actions.makeAIResultComparison = [&model](QWidget* parent) -> QWidget* {
        return new qm::AIResultComparisonView(model, parent);
    };
    context.actions.finishMeasurement = [](const QUuid& id, qm::GUIPerformanceOutcome outcome) {
        qm::GUIPerformanceRecorder::shared().finish(id, outcome);
    };
    // A pack opened or dropped, the re-read at activation, the header verse, the preserved AI
    // result and the accessibility settings go to the model.
    qm::connectModelWindowActions(context.actions, model);
    // The local tools run through the model (the menu's duplicate-space cleanup among them).
    context.actions.localEditingToolRunner =
        std::shared_ptr<qm::LocalEditingToolRunner>(std::shared_ptr<void>{}, &model.localEditingActions());

    qm::QuillmereApp quillmere(context);
    application = &quillmere;
    // A road that ends without writing into the host's document brings our window forward
    // over the host, where its status line says why.
    std::optional<qm::HostRoadOutcome> roadOutcome;
    if (run.host.automation && run.host.apps) roadOutcome.emplace(model, *run.host.automation, *run.host.apps);
    showFirstWindow(quillmere);
    // Once the first frame is on screen: the host backends connect (the accessibility bus and
    // its worker, the X server), so the first road into the host finds them ready, and the
    // trust is read again over them; then the windows' own icon (the launcher's comes from the
    // installed one), which needs the SVG engine.
    qm::runAfterNextWindowPaint(quillmere.mainWindow(), [&model, &run] {
        run.host.prepare();
        // What an import or removal cut short in an earlier run left behind, off the main thread.
        [](qm::AppModel& m) -> QCoro::Task<> { co_await m.vantorPacks().removeLeftovers(); }(model);
        QTimer::singleShot(0, &model, [&model, trust = run.host.trust] { model.setIsAccessibilityTrusted(trust->isTrusted(false)); });
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kr.quillmere.Quillmere.svg")));
    });
    sayStartNotices(model, {restoreNotice, run.model.hostProfileNotice});
    quillmere.openFiles(fileArguments(QApplication::arguments()));
    // Files a later start handed over open as if dropped on the window, which comes to the front.
    if (instance)
        instance->setFilesHandler([&quillmere](const QStringList& files) {
            quillmere.raiseMainWindow();
            quillmere.openFiles(qm::decodeHandedOverFiles(files));
        });
    return app.exec();
}
