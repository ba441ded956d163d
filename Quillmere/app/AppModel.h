#pragma once
// The one shared state object of the application: published state, persisted settings
// (written through on every assignment) and the working state of every screen. Lives on
// the main thread. Its services come in through AppServices; nothing is reached globally.
#include "ai-proposals/AIProposalActions.h"
#include "ai-proposals/AIProposalModel.h"
#include "ai/AIRequestConfiguration.h"
#include "ai/ChatGPTConnectionSnapshot.h"
#include "app/AIConnectionActions.h"
#include "app/AppModelTypes.h"
#include "app/AppServices.h"
#include "app/CorwellActions.h"
#include "app/SermonSettingsActions.h"
#include "app/TemplateLibraryActions.h"
#include "app/VantorPackActions.h"
#include "foundation/Published.h"
#include "corwell/CorwellCitationPreferences.h"
#include "corwell/CorwellSermonService.h"
#include "editing-engine/LocalEditingModel.h"
#include "editing-engine/LocalEditingToolActions.h"
#include "editing-engine/ReorderDirection.h"
#include "editing-tools/EditingToolsModel.h"
#include "platform/Clock.h"
#include "sermon-assistant/SermonAssistantModel.h"
#include "sermon-assistant/SermonMaterialActions.h"
#include "templates/SessionDiagnosticLog.h"
#include <QUrl>
#include <memory>

class QFont;

namespace qm {

class CancellationToken;  // the handle a running task is cancelled through

class AppModel : public QObject,
                 public SermonAssistantModel,
                 public LocalEditingModel,
                 public AIProposalModel,
                 public EditingToolsModel {
    Q_OBJECT

    // Core status
    QM_PUBLISHED(QString, status, setStatus)
    QM_PUBLISHED(bool, isBusy, setIsBusy)
    QM_PUBLISHED(bool, requestsSettings, setRequestsSettings)
    // The card (its title) the settings window scrolls to when a control asks for one; empty: the top.
    QM_PUBLISHED(QString, requestedSettingsCard, setRequestedSettingsCard)
    QM_PUBLISHED(bool, isAccessibilityTrusted, setIsAccessibilityTrusted)

    // Settings written through to the user defaults on every assignment
    QM_PUBLISHED_CUSTOM(bool, corwellSeparateTab, setCorwellSeparateTab)
    QM_PUBLISHED_CUSTOM(ImportConflictPolicy, importPolicy, setImportPolicy)
    QM_PUBLISHED_CUSTOM(NumericDateFormat, numericDateFormat, setNumericDateFormat)
    QM_PUBLISHED_CUSTOM(UuidSet, preparationEditingFolderIDs, setPreparationEditingFolderIDs)
    QM_PUBLISHED_CUSTOM(BibleReferenceDisplayStyle, bibleReferenceDisplayStyle, setBibleReferenceDisplayStyle)
    QM_PUBLISHED_CUSTOM(bool, bibleReferenceIncludesTranslation, setBibleReferenceIncludesTranslation)
    QM_PUBLISHED_CUSTOM(BibleBodyLayout, bibleBodyLayout, setBibleBodyLayout)
    QM_PUBLISHED_CUSTOM(bool, bibleContinuousTextShowsVerseNumbers, setBibleContinuousTextShowsVerseNumbers)
    QM_PUBLISHED_CUSTOM(BibleContinuousVerseNumberStyle, bibleContinuousVerseNumberStyle, setBibleContinuousVerseNumberStyle)
    QM_PUBLISHED_CUSTOM(double, bibleContinuousVerseNumberFontSize, setBibleContinuousVerseNumberFontSize)
    QM_PUBLISHED_CUSTOM(bool, corwellCitationIncludesTitle, setCorwellCitationIncludesTitle)
    QM_PUBLISHED_CUSTOM(CorwellTitleLanguage, corwellCitationTitleLanguage, setCorwellCitationTitleLanguage)
    QM_PUBLISHED_CUSTOM(bool, corwellCitationIncludesScripture, setCorwellCitationIncludesScripture)
    QM_PUBLISHED_CUSTOM(bool, corwellCitationIncludesPage, setCorwellCitationIncludesPage)
    QM_PUBLISHED_CUSTOM(QString, hebrewBiblePreviewFontName, setHebrewBiblePreviewFontName)
    QM_PUBLISHED_CUSTOM(HebrewVerseNumberPosition, hebrewPreviewVerseNumberPosition, setHebrewPreviewVerseNumberPosition)
    QM_PUBLISHED_CUSTOM(HebrewPreviewAlignment, hebrewPreviewAlignment, setHebrewPreviewAlignment)
    QM_PUBLISHED_CUSTOM(QString, greekBiblePreviewFontName, setGreekBiblePreviewFontName)
    QM_PUBLISHED_CUSTOM(QString, sermonDefaultFontName, setSermonDefaultFontName)
    QM_PUBLISHED_CUSTOM(double, sermonDefaultFontSize, setSermonDefaultFontSize)
    QM_PUBLISHED_CUSTOM(double, sermonDefaultListLeadingIndent, setSermonDefaultListLeadingIndent)
    QM_PUBLISHED_CUSTOM(double, sermonDefaultNumberTextGap, setSermonDefaultNumberTextGap)
    QM_PUBLISHED_CUSTOM(double, sermonDefaultReferenceBodySpacing, setSermonDefaultReferenceBodySpacing)
    QM_PUBLISHED_CUSTOM(SermonLineSpacingMode, sermonDefaultLineSpacingMode, setSermonDefaultLineSpacingMode)
    QM_PUBLISHED_CUSTOM(double, sermonDefaultLineSpacingPercent, setSermonDefaultLineSpacingPercent)
    QM_PUBLISHED_CUSTOM(OptionalUuid, bibleSermonTemplateID, setBibleSermonTemplateID)
    QM_PUBLISHED_CUSTOM(OptionalUuid, responsiveReadingSermonTemplateID, setResponsiveReadingSermonTemplateID)
    QM_PUBLISHED_CUSTOM(OptionalUuid, hymnSermonTemplateID, setHymnSermonTemplateID)
    QM_PUBLISHED_CUSTOM(OptionalUuid, corwellSermonTemplateID, setCorwellSermonTemplateID)
    QM_PUBLISHED_CUSTOM(QString, model, setModel)
    QM_PUBLISHED_CUSTOM(QString, aiProviderRawValue, setAiProviderRawValue)
    QM_PUBLISHED_CUSTOM(QString, apiReasoningEffort, setApiReasoningEffort)
    QM_PUBLISHED_CUSTOM(QString, chatGPTModel, setChatGPTModel)
    QM_PUBLISHED_CUSTOM(QString, chatGPTReasoningEffort, setChatGPTReasoningEffort)
    QM_PUBLISHED_CUSTOM(QString, chatGPTExecutablePath, setChatGPTExecutablePath)

    // Settings that other stores persist (their setters write nothing)
    QM_PUBLISHED(BibleTranslation, bibleTranslation, setBibleTranslation)
    QM_PUBLISHED(BibleTranslation, headerBibleTranslation, setHeaderBibleTranslation)
    QM_PUBLISHED(double, headerBibleTextSize, setHeaderBibleTextSize)
    QM_PUBLISHED(EditingToolLayout, editingToolLayout, setEditingToolLayout)
    QM_PUBLISHED(AIToolTextMap, aiPrompts, setAiPrompts)
    QM_PUBLISHED(AIToolTextMap, aiOptions, setAiOptions)
    QM_PUBLISHED(AIToolModeMap, aiProposalModes, setAiProposalModes)
    QM_PUBLISHED(StringMap, editingToolNames, setEditingToolNames)
    QM_PUBLISHED(StringMap, editingToolDetails, setEditingToolDetails)

    // Template library
    QM_PUBLISHED(TemplateFolderList, folders, setFolders)
    QM_PUBLISHED(OptionalUuid, selectedFolderID, setSelectedFolderID)
    QM_PUBLISHED(bool, templateRecoveryRequired, setTemplateRecoveryRequired)
    // Why the library's storage takes no writes, or why the file could not be read, as one
    // sentence for the template screen; empty while the storage is fine. Such a library is
    // not damaged: no backup is offered for it.
    QM_PUBLISHED(QString, templateStorageProblem, setTemplateStorageProblem)
    QM_PUBLISHED(OptionalTemplateImportPreview, pendingTemplateImport, setPendingTemplateImport)

    // Header verse
    QM_PUBLISHED(HeaderBibleVerse, headerBibleVerse, setHeaderBibleVerse)
    QM_PUBLISHED(HeaderBibleLoadingState, headerBibleLoadingState, setHeaderBibleLoadingState)
    QM_PUBLISHED(OptionalHeaderBibleResolvedContent, headerBibleResolvedContent, setHeaderBibleResolvedContent)

    // Editing tools
    QM_PUBLISHED(OptionalUuid, selectedEditingToolFolderID, setSelectedEditingToolFolderID)
    QM_PUBLISHED(OptionalEditingResult, editingResult, setEditingResult)
    QM_PUBLISHED(QString, editingReportTitle, setEditingReportTitle)
    QM_PUBLISHED(QString, editingReportBody, setEditingReportBody)
    QM_PUBLISHED(bool, showEditingReport, setShowEditingReport)

    // AI proposals
    QM_PUBLISHED(QString, pendingAIText, setPendingAIText)
    QM_PUBLISHED(QString, pendingAITitle, setPendingAITitle)
    QM_PUBLISHED(QString, pendingAIOriginal, setPendingAIOriginal)
    QM_PUBLISHED(bool, canApplyPendingAIResult, setCanApplyPendingAIResult)
    QM_PUBLISHED(OptionalPendingAIProposal, pendingAIProposal, setPendingAIProposal)
    QM_PUBLISHED(OptionalAIProposalRecord, lastAIProposal, setLastAIProposal)
    QM_PUBLISHED(OptionalAIApplicationHistoryMode, aiHistoryMode, setAiHistoryMode)

    // AI connection
    QM_PUBLISHED(bool, isTestingAIConnection, setIsTestingAIConnection)
    QM_PUBLISHED(OptionalString, aiConnectionMessage, setAiConnectionMessage)
    QM_PUBLISHED(OptionalChatGPTAccount, chatGPTAccount, setChatGPTAccount)
    QM_PUBLISHED(bool, aiHasSavedAPIKey, setAiHasSavedAPIKey)
    QM_PUBLISHED(AIModelCapabilityList, chatGPTModels, setChatGPTModels)
    QM_PUBLISHED(bool, isConnectingChatGPT, setIsConnectingChatGPT)

    // Sermon materials
    QM_PUBLISHED_CUSTOM(SermonMaterialKind, sermonMaterialKind, setSermonMaterialKind)
    QM_PUBLISHED(SermonLoadingState, sermonLoadingState, setSermonLoadingState)
    QM_PUBLISHED(QString, bibleReferenceInput, setBibleReferenceInput)
    QM_PUBLISHED(BibleQuickBookList, bibleQuickBooks, setBibleQuickBooks)
    QM_PUBLISHED(BibleTestament, selectedBibleQuickTestament, setSelectedBibleQuickTestament)
    QM_PUBLISHED(OptionalBibleQuickBookCategory, selectedBibleQuickCategory, setSelectedBibleQuickCategory)
    QM_PUBLISHED(OptionalString, selectedBibleQuickBookID, setSelectedBibleQuickBookID)
    QM_PUBLISHED(IntSet, selectedBibleQuickChapters, setSelectedBibleQuickChapters)
    QM_PUBLISHED(VerseRangeMap, selectedBibleQuickVerseRanges, setSelectedBibleQuickVerseRanges)
    QM_PUBLISHED(QString, responsiveReadingInput, setResponsiveReadingInput)
    QM_PUBLISHED(int64_t, selectedResponsiveReadingQuickRangeStart, setSelectedResponsiveReadingQuickRangeStart)
    QM_PUBLISHED(QString, hymnInput, setHymnInput)
    QM_PUBLISHED(int64_t, selectedHymnQuickRangeStart, setSelectedHymnQuickRangeStart)
    QM_PUBLISHED(int64_t, selectedHymnCategoryStart, setSelectedHymnCategoryStart)
    QM_PUBLISHED(int64_t, selectedHymnTopicStart, setSelectedHymnTopicStart)
    QM_PUBLISHED(QString, sermonPreviewText, setSermonPreviewText)
    QM_PUBLISHED(OptionalSermonMaterialKind, sermonPreviewKind, setSermonPreviewKind)
    QM_PUBLISHED(Utf16RangeList, sermonPreviewBibleVerseNumberRanges, setSermonPreviewBibleVerseNumberRanges)
    QM_PUBLISHED(BibleContentQualityNoticeList, sermonPreviewBibleContentQualityNotices, setSermonPreviewBibleContentQualityNotices)
    QM_PUBLISHED(QUuid, sermonPreviewScrollRequest, setSermonPreviewScrollRequest)
    QM_PUBLISHED(OptionalHymnImageResource, hymnImagePreview, setHymnImagePreview)
    QM_PUBLISHED(OptionalUuid, sermonInitialLoadRenderRequest, setSermonInitialLoadRenderRequest)
    QM_PUBLISHED(OptionalString, sermonDefaultStyleMessage, setSermonDefaultStyleMessage)

    // Data pack
    QM_PUBLISHED(OptionalInstalledSummary, vantorPackSummary, setVantorPackSummary)
    QM_PUBLISHED(bool, isRemovingVantorPack, setIsRemovingVantorPack)
    QM_PUBLISHED(bool, isImportingVantorPack, setIsImportingVantorPack)
    QM_PUBLISHED(OptionalString, vantorPackMessage, setVantorPackMessage)

    // Corwell sermons
    QM_PUBLISHED(CorwellSearchMode, corwellSearchMode, setCorwellSearchMode)
    QM_PUBLISHED(QString, corwellSearchQuery, setCorwellSearchQuery)
    QM_PUBLISHED(int64_t, selectedCorwellQuickRangeStart, setSelectedCorwellQuickRangeStart)
    QM_PUBLISHED(OptionalString, corwellSearchCompletedQuery, setCorwellSearchCompletedQuery)
    QM_PUBLISHED(OptionalString, corwellSearchNotice, setCorwellSearchNotice)
    QM_PUBLISHED(CorwellSermonList, corwellSermons, setCorwellSermons)
    QM_PUBLISHED(CorwellSearchResultList, corwellSearchResults, setCorwellSearchResults)
    QM_PUBLISHED(OptionalInt, selectedCorwellSermonNumber, setSelectedCorwellSermonNumber)
    QM_PUBLISHED(OptionalInt, selectedCorwellPageNumber, setSelectedCorwellPageNumber)
    QM_PUBLISHED(OptionalCorwellReadingFocus, corwellReadingFocus, setCorwellReadingFocus)
    QM_PUBLISHED(QString, corwellQuoteText, setCorwellQuoteText)
    QM_PUBLISHED(QString, corwellCitationPreview, setCorwellCitationPreview)
    QM_PUBLISHED(bool, corwellIsLoading, setCorwellIsLoading)
    QM_PUBLISHED(OptionalString, corwellLoadingMessage, setCorwellLoadingMessage)

public:
    // Builds the whole state in one synchronous pass; never fails and starts no task.
    explicit AppModel(AppServices services, QObject* parent = nullptr);
    ~AppModel() override;

    // Bound directly to its key: every read asks the store, every assignment writes.
    QString aiCustomTranslationLanguage() const override;
    void setAiCustomTranslationLanguage(const QString& language);

    // Derived values
    std::vector<EditingToolFolder> preparationEditingFolders() const;
    bool sermonPreviewAllowsExport() const;
    bool hasVantorPack() const { return m_vantorPackSummary.has_value(); }
    CorwellCitationPreferences corwellCitationPreferences() const;

    // AI model choice of the selected provider (each provider keeps its own pair).
    AIModelCapabilityList availableAIModels() const;
    QString selectedAIModelID() const;
    std::optional<AIModelCapability> selectedAICapability() const;
    QString selectedAIReasoningEffort() const;  // shown value; the stored one stays
    // Do nothing while busy or for a choice the list does not offer.
    void selectAIModel(const QString& id);
    void selectAIReasoningEffort(const QString& effort);
    // Each request's configuration and key. The configuration throws
    // AIConnectionFailure::isolated / modelUnavailable or OpenAIFailure::invalidModel; the
    // key is none for the ChatGPT account and otherwise read from the secret store off the
    // main thread, every failure reading as OpenAIFailure::missingKey.
    AIRequestConfiguration aiRequestConfiguration() const override;
    Task<std::optional<QString>> aiAPIKeyForRequest() override;

    // The AI connection commands of the settings window.
    AIConnectionActions& aiConnection() { return *m_aiConnection; }

    // Fixed references
    UserDefaults& defaults() const override { return *m_services.defaults; }
    const AppServices& services() const { return m_services; }
    const std::shared_ptr<VantorPackStore>& vantorPackStore() const { return m_services.vantorPackStore; }
    const TemplateClipboardWriter& templateClipboardWriter() const { return m_services.templateClipboardWriter; }
    SessionDiagnosticLog& diagnosticLog() { return *m_diagnosticLog; }
    const SessionDiagnosticLog& diagnosticLog() const { return *m_diagnosticLog; }

    // Plain fields that no screen observes
    TemplateFolderList lastPersistedFolders;
    std::optional<TemplateFolderList> pendingImportedFolders;
    std::optional<TemplateFolderList> pendingImportBaseFolders;
    std::optional<ImportConflictPolicy> pendingImportPolicy;
    std::shared_ptr<CancellationToken> activeAIRequest;
    bool operationCancelled = false;
    std::shared_ptr<CancellationToken> chatGPTLoginTask;
    SermonMaterialKind lastPreparationMaterialKind = SermonMaterialKind::bible;
    std::shared_ptr<CancellationToken> sermonLoadingTask;
    std::shared_ptr<CorwellSermonService> corwellService;
    std::shared_ptr<CancellationToken> corwellLoadTask;
    std::shared_ptr<CancellationToken> corwellSearchTask;
    QUuid corwellSearchGeneration;

    static QString templateLibraryUnreadableMessage();
    // The template screen's sentence for a storage that takes no writes (errno's reason).
    static QString templateWritesRefusedText(int errnoValue);

    // The sermon assistant's view of the model (its published fields above match it).
    void setOperationCancelled(bool cancelled) override { operationCancelled = cancelled; }
    void clearActiveAIRequest() override { activeAIRequest.reset(); }
    void setActiveAIRequest(std::shared_ptr<CancellationToken> request) override { activeAIRequest = std::move(request); }
    std::optional<SermonTemplateFormat> sermonTemplateFormat(SermonMaterialKind kind) const override;
    std::optional<TextFont> configuredScrivelSermonFont() const override;
    SermonDefaultStyleLayout sermonDefaultStyleLayout() const override;
    std::optional<QString> scwFontName(const QString& familyName) const override;
    void refreshHeaderBibleVerseTranslation() override;
    QString corwellQuotationText() const override;
    bool isCorwellQuotationReady() const override;
    bool writeToClipboard(const QString& text, const std::vector<StoredPasteboardItem>& items) override;

    // The sermon assistant's actions, for the screens (the quick pickers through sermonActions()).
    SermonMaterialActions& sermonActions() { return *m_sermonActions; }
    Task<void> beginInitialSermonDataLoad();
    void cancelInitialSermonDataLoad();
    void selectBibleTranslation(BibleTranslation translation);
    void dismissSermonPreview();
    bool isSermonMaterialReady(SermonMaterialKind kind) const;
    void previewSermonMaterial(SermonMaterialKind kind);
    Task<void> insertSermonMaterial(SermonMaterialKind kind);
    void copySermonPreview();
    QString sermonPreviewDisplayText() const;
    Task<void> insertHymnImage();
    void copyHymnImagePreview();

    // --- data packs: import, removal, the re-read from disk and the sermon collection's load ---
    VantorPackActions& vantorPacks() { return *m_vantorPacks; }

    // --- Corwell sermons: search, selection, quotation and output ---
    CorwellActions& corwell() { return *m_corwell; }
    const CorwellActions& corwell() const { return *m_corwell; }

    // --- sermon style, fonts and material settings ---
    SermonSettingsActions& sermonSettings() { return *m_sermonSettings; }
    // The preview font of a translation: the chosen Hebrew or Greek family when the system
    // has it, else the body text font; never none.
    QFont biblePreviewFont(BibleTranslation translation) const;
    OptionalUuid sermonTemplateID(SermonMaterialKind kind) const;
    // The chosen template, when it still exists in the library.
    std::optional<SavedTemplate> sermonTemplate(SermonMaterialKind kind) const;
    std::vector<SermonMaterialKind> visibleSermonMaterialKinds() const;

    // --- template library: editing, the host's road, import, export, reload and restore ---
    TemplateLibraryActions& templates() { return *m_templates; }

    // --- header verse, diagnostics, accessibility and the preserved AI result ---
    void selectHeaderBibleTranslation(BibleTranslation translation);
    std::vector<BibleTranslation> offeredHeaderBibleTranslations() const;
    // The support text; computed on every read.
    QString sessionDiagnostics() const;
    void openAccessibilitySettings();
    void copyPendingAIResult();
    void dismissPendingAIResult();

    // The AI road: a tool run on the host selection, its staged proposal written into the host,
    // and the choice among inline suggestions (the AI tool cards and the comparison view).
    AIProposalActions& aiProposalActions() { return *m_aiProposalActions; }
    Task<void> runAIEditingTool(AIToolKind tool, std::optional<AIProposalMode> proposalMode) override;
    void saveAIProposalMode(AIProposalMode mode, AIToolKind tool);
    Task<void> applyPendingAIResult();
    Task<void> applyPendingAIToCurrentSelection();
    void selectAllPendingAISuggestions(bool selected);
    void setPendingAISuggestionSelected(bool selected, int index);
    // The last proposal written into the host: confirm a whole or inline proposal shown in the
    // document, undo or redo the applied result, or delete the saved record (the editing
    // panel's action bar and the settings window's AI history card).
    Task<void> applyLastProposal(AIProposalKind kind);
    Task<void> toggleLastAIApplication();
    void clearAIHistory();

    // The local tools (the tool cards and the menu's duplicate-space cleanup run them here).
    bool isOperationCancelled() const override { return operationCancelled; }
    LocalEditingToolActions& localEditingActions() { return *m_localEditingActions; }
    Task<void> runLocalEditingTool(LocalEditingTool tool) override;

    // The user's tool folders, tool names and AI prompts (the editing-tools screen and the
    // prompt editor call these). Every change of the layout is saved at once; ids that match
    // no folder and impossible moves change nothing and save nothing.
    void createEditingToolFolder(const QString& name);
    void renameEditingToolFolder(const QUuid& folderID, const QString& name);
    void deleteEditingToolFolder(const QUuid& folderID);  // never the last folder
    bool moveEditingFolder(const QUuid& folderID, ReorderDirection direction) override;
    // True whenever the folder (and a given target) exists, also when nothing moved.
    bool reorderEditingFolder(const QUuid& folderID, const std::optional<QUuid>& beforeFolderID) override;
    void moveLocalEditingTool(LocalEditingTool tool, const QUuid& toFolderID) override;
    void moveAIEditingTool(AIToolKind tool, const QUuid& toFolderID) override;
    bool moveLocalEditingTool(LocalEditingTool tool, const QUuid& inFolderID, ReorderDirection direction) override;
    bool moveAIEditingTool(AIToolKind tool, const QUuid& inFolderID, ReorderDirection direction) override;
    bool reorderLocalEditingTool(LocalEditingTool tool, const std::optional<LocalEditingTool>& before,
                                 const QUuid& folderID) override;
    bool reorderAIEditingTool(AIToolKind tool, const std::optional<AIToolKind>& before, const QUuid& folderID) override;
    QString editingName(LocalEditingTool tool) const override;
    QString editingName(AIToolKind tool) const override;
    QString editingDetail(LocalEditingTool tool) const override;
    QString editingDetail(AIToolKind tool) const override;
    void renameEditingTool(LocalEditingTool tool, const QString& name, const QString& detail);
    void renameEditingTool(AIToolKind tool, const QString& name, const QString& detail);
    void restoreStandardEditingTools();
    bool saveAIPromptDraft(const AIPromptDraft& draft, bool asUserDefault);

private:
    // Each problem of the settings store not yet shown: on the status line and in the diagnostics.
    void showSettingsProblems();
    // The start-up, one step after the other in this order (start() calls them).
    void start();
    void startCoreState();
    void loadEditingToolPreferences();
    void resetReportAndConnectionState();
    void resetSermonMaterialState();
    void resetCorwellState();
    void loadAISettingsAndDataPack();
    struct TemplateLibraryStart {
        bool failed = false;  // unreadable, left as it is
        QString message;      // the start-up message, empty when all is well
    };
    TemplateLibraryStart loadTemplateLibrary();
    void loadDisplaySettings();
    void loadSermonDefaultStyle();
    void finishStart(const TemplateLibraryStart& templates);
    LocalEditingServices localEditingServices();
    AIProposalServices aiProposalServices();
    void writeSetting(const char* key, const PlistValue& value);
    void storeEditingToolLayout(const EditingToolLayout& layout);
    void storeEditingToolTexts(const QString& key, const QString& name, const QString& defaultName,
                               const QString& detail, const QString& defaultDetail);
    SermonAssistantServices sermonAssistantServices() const;

    AppServices m_services;
    std::unique_ptr<SessionDiagnosticLog> m_diagnosticLog;
    std::unique_ptr<SermonMaterialActions> m_sermonActions;
    std::unique_ptr<TemplateLibraryActions> m_templates;
    std::unique_ptr<AIConnectionActions> m_aiConnection;
    std::unique_ptr<CorwellActions> m_corwell;
    std::optional<Task<void>> m_headerVerseLoad;  // the load a header refresh started
    std::unique_ptr<VantorPackActions> m_vantorPacks;
    std::unique_ptr<SermonSettingsActions> m_sermonSettings;

    std::unique_ptr<Clock> m_toolClock;
    std::unique_ptr<LocalEditingToolActions> m_localEditingActions;
    std::unique_ptr<AIProposalActions> m_aiProposalActions;
};

}  // namespace qm
