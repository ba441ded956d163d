// The header verse, the diagnostics text, opening the accessibility settings and the
// preserved AI result: small actions the screens call directly.
#include "app/AppModel.h"

#include "app/SettingsKeys.h"
#include "editing-engine/LocalEditingHost.h"
#include "platform/BuildInfo.h"
#include "sermon-data/SermonDataService.h"

#include <QSysInfo>

namespace qm {

// Serves both as the list on offer and as the check in selectHeaderBibleTranslation, so the two
// cannot disagree.
std::vector<BibleTranslation> AppModel::offeredHeaderBibleTranslations() const {
    if (!hasVantorPack()) return {BibleTranslation::revisedKoreanClassic};
    return {EnumCases<BibleTranslation>::all.begin(), EnumCases<BibleTranslation>::all.end()};
}

void AppModel::selectHeaderBibleTranslation(BibleTranslation translation) {
    const auto offered = offeredHeaderBibleTranslations();
    // A translation that is not on offer is ignored before the state, the model or the setting is
    // touched.
    if (std::find(offered.begin(), offered.end(), translation) == offered.end()) return;
    setHeaderBibleLoadingState(HeaderBibleLoadingState::preparing());
    // Must come before the refresh, which reads the translation back from the model.
    setHeaderBibleTranslation(translation);
    writeSetting(keys::headerBibleTranslation, PlistValue(rawValue(translation)));
    refreshHeaderBibleVerseTranslation();
}

// Ends as ready or failed, or stays preparing while the sermon data is still loading. It can be
// called again at any of these points, as it starts over from preparing.
void AppModel::refreshHeaderBibleVerseTranslation() {
    setHeaderBibleLoadingState(HeaderBibleLoadingState::preparing());
    const auto& service = m_services.sermonDataService;
    if (!service) {
        setHeaderBibleLoadingState(HeaderBibleLoadingState::failed(QStringLiteral("설교 자료를 준비하지 못했습니다.")));
        return;
    }
    if (!service->isPrepared(SermonMaterialKind::bible, headerBibleTranslation())) {
        // The load calls this again when it ends, so the verse follows once the data is there.
        m_headerVerseLoad.emplace(beginInitialSermonDataLoad());
        // The state stays at preparing here, and the earlier verse stays in place until the
        // repeated call.
        return;
    }
    try {
        // Keeps the reference and looks up its text in the current translation. The verse is
        // complete before any setter runs, so a failed lookup leaves the earlier verse and
        // resolved content untouched.
        const HeaderBibleVerse verse{headerBibleVerse().reference,
                                     service->bibleVerseText(headerBibleVerse().reference, headerBibleTranslation())};
        setHeaderBibleVerse(verse);
        setHeaderBibleResolvedContent(HeaderBibleResolvedContent{verse, headerBibleTranslation()});
        setHeaderBibleLoadingState(HeaderBibleLoadingState::ready());
    } catch (const SermonLookupError& e) {
        // A lookup error brings its own message; other exceptions get a fixed text below.
        setHeaderBibleLoadingState(HeaderBibleLoadingState::failed(e.message()));
    } catch (...) {
        setHeaderBibleLoadingState(HeaderBibleLoadingState::failed(QStringLiteral("말씀을 불러오지 못했습니다.")));
    }
}

QString AppModel::sessionDiagnostics() const {
    SessionDiagnosticContext context;
    context.appVersion = BuildInfo::version();
    context.buildVersion = BuildInfo::buildNumber();
    context.operatingSystemVersion =
        QSysInfo::prettyProductName() + QStringLiteral(", ") + QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion();
    context.accessibilityTrusted = isAccessibilityTrusted();  // as held; no new check
    context.templateRecoveryRequired = templateRecoveryRequired();
    context.operationInProgress = isBusy();
    context.folderCount = int64_t(folders().size());
    context.configurationNotice = m_services.hostProfileNotice;
    // Of the template library just the counts go into the report, not folder names or template
    // contents.
    for (const TemplateFolder& folder : folders()) context.templateCount += int64_t(folder.templates.size());
    return m_diagnosticLog->report(context);
}

void AppModel::openAccessibilitySettings() {
    // A missing service and a failed open end in the same message, which tells the user where to
    // look by hand.
    if (!m_services.accessibilitySettings || !m_services.accessibilitySettings->open()) {
        setStatus(QStringLiteral("접근성 설정을 열지 못했습니다. 데스크톱 설정에서 접근성(보조 기술) 항목을 찾아 켜 주세요."));
        return;
    }
    // Linux: no per-application permission; host automation needs the desktop's assistive
    // technologies switched on.
    setStatus(QStringLiteral("접근성 설정에서 보조 기술을 켠 뒤 앱으로 돌아오세요."));
}

void AppModel::copyPendingAIResult() {
    if (isBusy() || pendingAIText().isEmpty()) return;
    const auto& writer = m_services.templateClipboardWriter;
    // writeValue may be unset, and calling an empty std::function throws, so it is tested first.
    // The empty item list means the result goes out as text without stored pasteboard items.
    const bool copied = writer.writeValue && writer.writeValue(pendingAIText(), {}).copied;
    setStatus(copied ? QStringLiteral("AI 결과를 복사했습니다.")
                     : QStringLiteral("AI 결과를 복사하지 못했습니다. 클립보드 내용을 확인해 주세요."));
}

void AppModel::dismissPendingAIResult() {
    // While an operation runs, the pending result stays as it is.
    if (isBusy()) return;
    // The reviewed host selection of the discarded result is forgotten (the host automation's
    // receipt table).
    if (pendingAIProposal() && pendingAIProposal()->currentSelectionToken && m_services.localEditingHost)
        m_services.localEditingHost->removeCurrentSelectionReceipt(*pendingAIProposal()->currentSelectionToken);
    // Cleared after the receipt is removed, because the token for that is read from the proposal.
    setPendingAIProposal(std::nullopt);
    setPendingAIText(QString());
    setPendingAITitle(QString());
    setPendingAIOriginal(QString());
    setCanApplyPendingAIResult(false);
}

}  // namespace qm
