// The model's start-up: one synchronous pass in a fixed order. Reading applies the
// defaults, clamps and migrations; only the template ids and the two spacing keys are
// written back. Nothing here fails and no task is started.
#include "app/AppModel.h"

#include "app/SettingsKeys.h"
#include "app/SettingsReader.h"
#include "editing-engine/EditingToolStore.h"
#include "foundation/FileErrorText.h"
#include "foundation/Files.h"
#include "settings/HeaderBibleTextSizePreference.h"
#include <algorithm>

namespace qm {

using namespace settings;

namespace {
template <class E> std::function<std::optional<E>(const QString&)> rawParser() {
    return [](const QString& text) { return fromRawValue<E>(text); };
}
}  // namespace

AppModel::AppModel(AppServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services.completed())) {
    Q_ASSERT(m_services.defaults);  // the run's store is the one service nobody can guess
    m_templates = std::make_unique<TemplateLibraryActions>(*this);
    m_aiConnection = std::make_unique<AIConnectionActions>(*this);
    m_corwell = std::make_unique<CorwellActions>(*this);
    m_vantorPacks = std::make_unique<VantorPackActions>(*this);
    m_sermonSettings = std::make_unique<SermonSettingsActions>(*this);
    start();
    // A later failure of the settings store is said once the action that wrote has set its
    // own status (hence queued).
    connect(m_services.defaults, &UserDefaults::problemReported, this, &AppModel::showSettingsProblems,
            Qt::QueuedConnection);
    m_sermonActions = std::make_unique<SermonMaterialActions>(*this, sermonAssistantServices());
    m_localEditingActions = std::make_unique<LocalEditingToolActions>(*this, localEditingServices());
    m_aiProposalActions = std::make_unique<AIProposalActions>(*this, aiProposalServices());
}

void AppModel::start() {
    startCoreState();
    loadEditingToolPreferences();
    resetReportAndConnectionState();
    resetSermonMaterialState();
    resetCorwellState();
    loadAISettingsAndDataPack();
    const TemplateLibraryStart templates = loadTemplateLibrary();
    loadDisplaySettings();
    loadSermonDefaultStyle();
    finishStart(templates);
}

void AppModel::startCoreState() {
    // 1. Core and AI-proposal state
    m_status = QStringLiteral("준비됨");
    m_isBusy = false;
    m_pendingAIText = m_pendingAITitle = m_pendingAIOriginal = QString();
    m_canApplyPendingAIResult = false;
    m_pendingAIProposal.reset();
    activeAIRequest.reset();
    operationCancelled = false;
    lastPersistedFolders.clear();

    // 2. Diagnostic log
    m_diagnosticLog = std::make_unique<SessionDiagnosticLog>(40, m_services.now);

    // 3. Template library state (folders in step 23)
    m_templateRecoveryRequired = false;
    m_templateStorageProblem = QString();
    m_pendingTemplateImport.reset();
    m_selectedFolderID.reset();

    // 4. Header verse
    m_headerBibleVerse = HeaderBibleVerse::builtIn();
    m_headerBibleLoadingState = HeaderBibleLoadingState::preparing();
    m_headerBibleResolvedContent.reset();

    // 5. Accessibility, without prompting
    m_isAccessibilityTrusted = m_services.accessibilityTrust->isTrusted(false);
}

void AppModel::loadEditingToolPreferences() {
    const UserDefaults& d = *m_services.defaults;

    // 6.-7. Editing tools
    m_editingToolLayout = EditingToolStore(*m_services.defaults).loadLayout();
    m_preparationEditingFolderIDs = readUuidSet(d, keys::preparationEditingFolderIDs);
    m_selectedEditingToolFolderID.reset();

    // 8. AI preferences
    AIPreferencesStore aiPreferences(*m_services.defaults);
    m_aiPrompts = aiPreferences.loadPrompts();
    m_aiOptions = aiPreferences.loadOptions();
    m_aiProposalModes = aiPreferences.loadModes();
    m_editingToolNames = aiPreferences.loadNames();
    m_editingToolDetails = aiPreferences.loadDetails();

    // 9. Placeholder until step 24
    m_numericDateFormat = NumericDateFormat::dottedShortWeekday;

    // 10. Last AI proposal (a failure leaves its message in the store for step 33)
    m_lastAIProposal = m_services.proposalHistoryStore->load();
}

void AppModel::resetReportAndConnectionState() {
    // 11. Editing result, report, settings request and AI connection
    m_aiHistoryMode.reset();
    m_editingResult.reset();
    m_editingReportTitle = m_editingReportBody = QString();
    m_showEditingReport = false;
    m_requestsSettings = false;
    m_isTestingAIConnection = false;
    m_aiConnectionMessage.reset();
    m_chatGPTAccount.reset();
    m_aiHasSavedAPIKey = false;
    m_chatGPTModels.clear();
    m_isConnectingChatGPT = false;
    chatGPTLoginTask.reset();

    // 12. A plain boolean: missing reads false
    m_corwellSeparateTab = readBool(*m_services.defaults, keys::corwellSeparateTab, false);
}

void AppModel::resetSermonMaterialState() {
    const UserDefaults& d = *m_services.defaults;

    // 13. Sermon materials, data pack and preview fonts
    lastPreparationMaterialKind = SermonMaterialKind::bible;
    m_sermonMaterialKind = SermonMaterialKind::bible;
    m_sermonLoadingState = SermonLoadingState::idle();
    sermonLoadingTask.reset();
    m_bibleReferenceInput = QString();
    m_vantorPackSummary.reset();
    m_isRemovingVantorPack = m_isImportingVantorPack = false;
    m_vantorPackMessage.reset();
    m_hebrewBiblePreviewFontName = readString(d, keys::hebrewBiblePreviewFontName, QStringLiteral("Cardo"));
    // Only "오른쪽" is right; anything else, missing included, is left.
    m_hebrewPreviewVerseNumberPosition = readEnum(d, keys::hebrewPreviewVerseNumberPosition,
                                                  HebrewVerseNumberPosition::left,
                                                  rawParser<HebrewVerseNumberPosition>());
    // Only "왼쪽 정렬" is left; anything else, missing included, is right.
    m_hebrewPreviewAlignment = readEnum(d, keys::hebrewPreviewAlignment, HebrewPreviewAlignment::right,
                                        rawParser<HebrewPreviewAlignment>());
    m_greekBiblePreviewFontName = readString(d, keys::greekBiblePreviewFontName, QString());

    // 14. Style message; template ids in step 29
    m_sermonDefaultStyleMessage.reset();
    m_bibleSermonTemplateID.reset();
    m_responsiveReadingSermonTemplateID.reset();
    m_hymnSermonTemplateID.reset();
    m_corwellSermonTemplateID.reset();

    // 15. Quick pickers and preview
    m_bibleQuickBooks.clear();
    m_selectedBibleQuickTestament = BibleTestament::oldTestament;
    m_selectedBibleQuickCategory = BibleQuickBookCategory::law;
    m_selectedBibleQuickBookID.reset();
    m_selectedBibleQuickChapters.clear();
    m_selectedBibleQuickVerseRanges.clear();
    m_responsiveReadingInput = m_hymnInput = QString();
    m_selectedResponsiveReadingQuickRangeStart = 1;
    m_selectedHymnQuickRangeStart = 1;
    m_selectedHymnCategoryStart = 1;
    m_selectedHymnTopicStart = 1;
    m_sermonPreviewText = QString();
    m_sermonPreviewKind.reset();
    m_sermonPreviewBibleVerseNumberRanges.clear();
    m_sermonPreviewBibleContentQualityNotices.clear();
    m_sermonPreviewScrollRequest = QUuid::createUuid();
    m_hymnImagePreview.reset();
    m_sermonInitialLoadRenderRequest.reset();
}

void AppModel::resetCorwellState() {
    // 16. Corwell
    m_corwellSearchMode = CorwellSearchMode::number;
    m_corwellSearchQuery = QString();
    m_selectedCorwellQuickRangeStart = 1;
    m_corwellSearchCompletedQuery.reset();
    m_corwellSearchNotice.reset();
    m_corwellSermons.clear();
    m_corwellSearchResults.clear();
    m_selectedCorwellSermonNumber.reset();
    m_selectedCorwellPageNumber.reset();
    m_corwellReadingFocus.reset();
    m_corwellQuoteText = m_corwellCitationPreview = QString();
    m_corwellIsLoading = false;
    m_corwellLoadingMessage.reset();
    corwellService.reset();
    corwellLoadTask.reset();
    corwellSearchTask.reset();
    corwellSearchGeneration = QUuid::createUuid();
}

void AppModel::loadAISettingsAndDataPack() {
    const UserDefaults& d = *m_services.defaults;

    // 17. AI settings (aiCustomTranslationLanguage is read from its key on demand)
    m_model = readString(d, keys::model, QStringLiteral("gpt-5.4-mini"));
    m_aiProviderRawValue = readString(d, keys::aiProviderRawValue, QStringLiteral("apiKey"));
    m_apiReasoningEffort = readString(d, keys::apiReasoningEffort, QString());
    m_chatGPTModel = readString(d, keys::chatGPTModel, QString());
    m_chatGPTReasoningEffort = readString(d, keys::chatGPTReasoningEffort, QString());
    m_chatGPTExecutablePath = readString(d, keys::chatGPTExecutablePath, QString());

    // 18. Pending import
    pendingImportedFolders.reset();
    pendingImportBaseFolders.reset();
    pendingImportPolicy.reset();

    // 19.-20. Installed data pack (vantorPackStore is fixed in m_services)
    m_vantorPackSummary = m_services.vantorPackStore->installedSummary();

    // 21. Sermon translation: the stored one only with a pack; the built-in one otherwise
    if (m_services.vantorPackStore->installedSummary())
        m_bibleTranslation = readEnum(d, keys::bibleTranslation, BibleTranslation::revisedKorean,
                                      rawParser<BibleTranslation>());
    else
        m_bibleTranslation = BibleTranslation::revisedKoreanClassic;

    // 22. templateClipboardWriter is fixed in m_services
}

AppModel::TemplateLibraryStart AppModel::loadTemplateLibrary() {
    // 23. Template library
    TemplateLibraryStart start;
    TemplateLibraryStore& store = *m_services.templateLibraryStore;
    try {
        m_folders = store.loadAndMigrate().folders;
        // Found, but on a storage that takes no writes: shown as it is, and said so.
        if (const auto refusal = store.file().storageRefusal()) {
            m_templateStorageProblem = templateWritesRefusedText(*refusal);
            start.message = QStringLiteral("템플릿 저장소에 쓸 수 없어 템플릿을 읽기 전용으로 열었습니다. ") +
                            files::koreanStorageReason(*refusal) +
                            QStringLiteral(" 바꾼 내용은 저장되지 않으니 저장 폴더의 쓰기 권한과 남은 공간을 확인해 주세요.");
        }
    } catch (const files::FileError& e) {
        // The disk would not give the file: nothing says it is damaged, so no backup is offered.
        start.failed = true;
        const QString reason = e.errnoValue() ? files::koreanStorageReason(e.errnoValue()) : QString();
        m_templateStorageProblem = QStringLiteral("템플릿 파일을 읽지 못했습니다. ") + reason;
        start.message = QStringLiteral("템플릿 파일을 읽지 못했습니다. ") + reason +
                        QStringLiteral(" 원본 파일은 그대로 두었습니다. 원인을 해결한 뒤 템플릿 화면의 ‘파일 다시 읽기’를 눌러 주세요.");
        m_folders.clear();
    } catch (...) {
        // The error itself is not shown; the file is left as it is.
        start.failed = true;
        start.message = templateLibraryUnreadableMessage();
        m_folders.clear();
    }
    if (m_folders.empty())
        m_folders = {TemplateFolder{m_services.newUuid(), TemplateFolder::defaultFolderName(), {}}};
    m_selectedFolderID = m_folders.front().id;
    return start;
}

void AppModel::loadDisplaySettings() {
    const UserDefaults& d = *m_services.defaults;

    // 24. Import policy and date format
    m_importPolicy = readEnum(d, keys::importPolicy, ImportConflictPolicy::rename,
                              std::function<std::optional<ImportConflictPolicy>(const QString&)>(
                                  &importConflictPolicyFromRawValue));
    m_numericDateFormat = readEnum(d, keys::numericDateFormat, NumericDateFormat::dottedShortWeekday,
                                   std::function<std::optional<NumericDateFormat>(const QString&)>(
                                       &numericDateFormatFromRawValue));

    // 25. Header translation: the stored one only with a pack
    const auto headerTranslation = fromRawValue<BibleTranslation>(readString(d, keys::headerBibleTranslation, QString()));
    m_headerBibleTranslation = m_services.vantorPackStore->installedSummary()
                                   ? headerTranslation.value_or(BibleTranslation::revisedKoreanClassic)
                                   : BibleTranslation::revisedKoreanClassic;

    // 26. Header text size
    m_headerBibleTextSize = HeaderBibleTextSizePreference::load(*m_services.defaults);

    // 27. Bible display and Corwell citation settings
    m_bibleReferenceDisplayStyle = readEnum(d, keys::bibleReferenceDisplayStyle, BibleReferenceDisplayStyle::full,
                                            rawParser<BibleReferenceDisplayStyle>());
    m_bibleReferenceIncludesTranslation = readBool(d, keys::bibleReferenceIncludesTranslation, true);
    m_bibleBodyLayout = readEnum(d, keys::bibleBodyLayout, BibleBodyLayout::paragraphs, rawParser<BibleBodyLayout>());
    m_bibleContinuousTextShowsVerseNumbers =
        readBool(d, keys::bibleContinuousTextShowsVerseNumbers, readBool(d, keys::legacyBibleIncludesVerseNumbers, true));
    m_bibleContinuousVerseNumberStyle = readEnum(d, keys::bibleContinuousVerseNumberStyle,
                                                 BibleContinuousVerseNumberStyle::verseSuffix,
                                                 rawParser<BibleContinuousVerseNumberStyle>());
    m_bibleContinuousVerseNumberFontSize = std::clamp(readDouble(d, keys::bibleContinuousVerseNumberFontSize, 5), 4.0, 72.0);
    m_corwellCitationIncludesTitle = readBool(d, keys::corwellCitationIncludesTitle, true);
    m_corwellCitationTitleLanguage = readEnum(d, keys::corwellCitationTitleLanguage, CorwellTitleLanguage::korean,
                                              std::function<std::optional<CorwellTitleLanguage>(const QString&)>(
                                                  &corwellTitleLanguageFromRawValue));
    m_corwellCitationIncludesScripture = readBool(d, keys::corwellCitationIncludesScripture, true);
    m_corwellCitationIncludesPage = readBool(d, keys::corwellCitationIncludesPage, false);
}

void AppModel::loadSermonDefaultStyle() {
    const UserDefaults& d = *m_services.defaults;

    // 28. Sermon default style; the stored font is kept only when the host has it
    const QString storedFont = readString(d, keys::sermonDefaultFontName, QString());
    const ScrivelFontCatalog& fonts = *m_services.fontCatalog;
    m_sermonDefaultFontName = fonts.contains(storedFont)
                                  ? storedFont
                                  : fonts.preferredDefaultFamilyName().value_or(
                                        QString::fromUtf8(ScrivelFontCatalog::standardSerifFamily));
    m_sermonDefaultFontSize = readDouble(d, keys::sermonDefaultFontSize, 11);
    m_sermonDefaultListLeadingIndent = 0;
    m_sermonDefaultNumberTextGap = readDouble(d, keys::sermonDefaultNumberTextGap, 8);
    m_sermonDefaultReferenceBodySpacing = 0;
    m_sermonDefaultLineSpacingMode = readEnum(d, keys::sermonDefaultLineSpacingMode, SermonLineSpacingMode::document,
                                              rawParser<SermonLineSpacingMode>());
    m_sermonDefaultLineSpacingPercent = std::clamp(readDouble(d, keys::sermonDefaultLineSpacingPercent, 160), 50.0, 500.0);
    writeSetting(keys::sermonDefaultListLeadingIndent, PlistValue(int64_t(0)));
    writeSetting(keys::sermonDefaultReferenceBodySpacing, PlistValue(int64_t(0)));
}

void AppModel::finishStart(const TemplateLibraryStart& templates) {
    const bool templateLoadFailed = templates.failed;
    const UserDefaults& d = *m_services.defaults;

    // 29. Templates per material kind, through the setters (a malformed key becomes "")
    setBibleSermonTemplateID(readUuid(d, keys::bibleSermonTemplateID));
    setResponsiveReadingSermonTemplateID(readUuid(d, keys::responsiveReadingSermonTemplateID));
    setHymnSermonTemplateID(readUuid(d, keys::hymnSermonTemplateID));
    setCorwellSermonTemplateID(readUuid(d, keys::corwellSermonTemplateID));

    // 30. First editing-tool folder
    setSelectedEditingToolFolderID(m_editingToolLayout.folders.empty()
                                       ? OptionalUuid()
                                       : OptionalUuid(m_editingToolLayout.folders.front().id));

    // 31. Template start-up message
    if (!templates.message.isEmpty()) setStatus(templates.message);

    // 32.
    lastPersistedFolders = m_folders;

    // 33. Last-proposal failure appended
    if (const auto& message = m_services.proposalHistoryStore->lastLoadErrorMessage())
        setStatus(m_status + QStringLiteral(" · ") + *message);

    // 34.-35.
    setTemplateRecoveryRequired(templateLoadFailed);
    m_diagnosticLog->record(SessionDiagnosticLog::Event::sessionStarted);
    if (templateLoadFailed) m_diagnosticLog->record(SessionDiagnosticLog::Event::templateRecoveryRequired);

    // 36. What the settings store could not read (or write) so far.
    showSettingsProblems();
}

void AppModel::showSettingsProblems() {
    for (const UserDefaults::Problem& problem : m_services.defaults->takeProblems()) {
        m_diagnosticLog->record(problem.kind == UserDefaults::Problem::Kind::writeFailed
                                    ? SessionDiagnosticLog::Event::settingsSaveFailed
                                    : SessionDiagnosticLog::Event::damagedSettingsKept);
        setStatus(problem.text);
    }
}

}  // namespace qm
