// Moving template libraries in and out: import (preview, then confirm), export, and the
// reload and restore that end the recovery state.
#include "app/AppModel.h"

#include "platform/Dialogs.h"
#include "templates/TemplateErrorText.h"
#include "templates/TemplateImportPlanner.h"
#include "templates/TemplateLibraryStore.h"

namespace qm {

namespace {

using Event = SessionDiagnosticLog::Event;

// Import is split over two calls that share the pending members: the first decodes a file and
// plans the merge against the current folders, the second installs that stored plan. Importing is
// refused while recovery is required, whereas reload and restore run only then. Both of those
// replace the in-memory folders and the record of what was last persisted, and then lift the
// recovery state. Exceptions from decoding, planning and file work are caught on the spot and
// become status text; this helper reads the exception in flight, so call it only inside a catch
// block.
QString currentErrorDescription() { return templateErrorDescription(std::current_exception()); }

}  // namespace

// The four values stand or fall together: confirming needs all of them, so a partial reset would
// leave a preview that cannot be confirmed.
void AppModel::clearPendingTemplateImport() {
    pendingImportedFolders.reset();
    pendingImportBaseFolders.reset();
    pendingImportPolicy.reset();
    setPendingTemplateImport(std::nullopt);
}

void AppModel::importTemplateLibrary(const QString& path) {
    if (m_templateRecoveryRequired) {
        setStatus(QStringLiteral("템플릿 저장소를 다시 읽거나 복구한 뒤 불러와 주세요."));
        return;
    }
    if (m_isBusy) {
        setStatus(QStringLiteral("진행 중인 작업이 끝난 뒤 다시 불러와 주세요."));
        return;
    }
    // Dropped before the new file is read, so a rejected file cannot leave an earlier preview open
    // to confirmation.
    clearPendingTemplateImport();
    const TemplateFolderList base = m_folders;
    TemplateImportPlan plan;
    try {
        const TemplateFolderList incoming = TemplateLibraryStore::decode(path, true);
        plan = TemplateImportPlanner::make(base, incoming, m_importPolicy, m_services.newUuid);
    } catch (...) {
        const QString description = currentErrorDescription();
        clearPendingTemplateImport();
        m_diagnosticLog->record(Event::templateImportRejected);
        setStatus(QStringLiteral("올바른 템플릿 백업 파일이 아닙니다: ") + description);
        return;
    }
    // Only the folders are moved out of the plan; its preview stays intact for the two uses below.
    pendingImportedFolders = std::move(plan.folders);
    pendingImportBaseFolders = base;
    pendingImportPolicy = m_importPolicy;
    setPendingTemplateImport(plan.preview);
    setStatus(plan.preview.summary());
    m_diagnosticLog->record(Event::templateImportPreviewed);
}

void AppModel::confirmTemplateLibraryImport() {
    if (m_isBusy || !pendingImportedFolders || !m_pendingTemplateImport || !pendingImportBaseFolders ||
        !pendingImportPolicy)
        return;
    // What was previewed is what is installed: never planned again.
    if (m_folders != *pendingImportBaseFolders || m_importPolicy != *pendingImportPolicy) {
        // If a folder was renamed after the preview, m_folders no longer equals the stored base,
        // and installing the plan would overwrite that rename. A changed conflict policy likewise
        // means the plan was made under other rules.
        clearPendingTemplateImport();
        setStatus(QStringLiteral("미리보기 이후 템플릿이나 충돌 설정이 바뀌었습니다. 파일을 다시 선택해 주세요."));
        m_diagnosticLog->record(Event::templateImportRejected);
        return;
    }
    // Built before the pending import is cleared, because the summary is read from it.
    const QString message =
        QStringLiteral("✅ ") + m_pendingTemplateImport->summary() + QStringLiteral(" 불러오기를 완료했습니다.");
    setFolders(*pendingImportedFolders);
    if (!persistTemplates(message)) return;   // stays pending; the save reported and recorded
    clearPendingTemplateImport();
    m_diagnosticLog->record(Event::templateImportConfirmed);
}

void AppModel::reloadTemplatesFromDisk() {
    if (!m_templateRecoveryRequired || m_isBusy) return;
    std::optional<TemplateFolderList> loaded;
    try {
        loaded = m_services.templateLibraryStore->file().load().value;
    } catch (...) {
        setStatus(QStringLiteral("템플릿 파일을 다시 읽지 못했습니다. 원본을 보존하며, 필요하면 정상 백업 파일로 복구해 주세요."));
        m_diagnosticLog->record(Event::templateReloadFailed);
        return;
    }
    // An empty result means there was no file to read, which is reported apart from a read that
    // threw. In both cases the recovery state stays on.
    if (!loaded) {
        setStatus(QStringLiteral("다시 읽을 템플릿 파일이 없습니다. 정상 백업 파일을 선택해 복구해 주세요."));
        m_diagnosticLog->record(Event::templateReloadFailed);
        return;
    }
    // The loaded folders are what the disk holds, so they also become the last persisted state.
    lastPersistedFolders = *loaded;
    setFolders(*loaded);
    // The old selection may name a folder that the new list lacks, so the first one is selected.
    // front() requires a list that is not empty.
    setSelectedFolderID(m_folders.front().id);
    setTemplateRecoveryRequired(false);
    clearPendingTemplateImport();
    setStatus(QStringLiteral("외부에서 변경된 템플릿 파일을 다시 읽었습니다."));
    m_diagnosticLog->record(Event::templateReloadSucceeded);
}

void AppModel::restoreTemplatesFromBackup() {
    if (!m_templateRecoveryRequired || m_isBusy || !m_services.dialogs) return;
    OpenPanelOptions panel;
    panel.allowedSuffixes = {QStringLiteral("json")};
    panel.allowsOtherFileTypes = true;
    panel.message = QStringLiteral("정상 템플릿 백업을 선택하세요. 현재 손상 파일은 별도 보존하고 선택한 백업으로 복구합니다.");
    panel.prompt = QStringLiteral("백업에서 복구");
    const std::optional<QString> path = m_services.dialogs->chooseFileToOpen(panel);
    // Busy is tested again because other work may have started while the dialog was open.
    if (!path || path->isEmpty() || m_isBusy) return;
    TemplateFolderList restored;
    try {
        // Decoding comes first: a file that cannot be decoded throws before the store is asked to
        // replace anything.
        restored = TemplateLibraryStore::decode(*path, false);
        m_services.templateLibraryStore->file().restore(restored);
    } catch (...) {
        setStatus(QStringLiteral("복구하지 못했습니다. 기존 파일과 백업은 그대로 유지됩니다. ") + currentErrorDescription());
        m_diagnosticLog->record(Event::templateRecoveryFailed);
        return;
    }
    // Reached only after the store has finished the restore, so a failure leaves the model's
    // folders and the recovery state as they were, and the user can try another file.
    lastPersistedFolders = restored;
    setFolders(restored);
    setSelectedFolderID(m_folders.front().id);
    setTemplateRecoveryRequired(false);
    setStatus(QStringLiteral("백업에서 템플릿을 복구했습니다. 기존 파일은 보존했습니다."));
    m_diagnosticLog->record(Event::templateRecoverySucceeded);
}

void AppModel::exportTemplateLibrary(const QString& path, const std::optional<TemplateFolder>& folder) {
    // A given folder is exported as a library of one; without it the whole current list goes out.
    const TemplateFolderList folders = folder ? TemplateFolderList{*folder} : m_folders;
    try {
        const auto outcome = m_services.templateLibraryStore->exportLibrary(folders, path);
        // Exceeding the import limit is still a finished export; only the message differs.
        setStatus(outcome == TemplateLibraryStore::ExportOutcome::exceedsImportLimit
                      ? QStringLiteral("전체 보관용 파일을 내보냈습니다. 일반 불러오기 한도를 넘으므로 폴더별 파일도 함께 보관해 주세요.")
                      : QStringLiteral("✅ 템플릿을 내보냈습니다."));
    } catch (...) {
        setStatus(QStringLiteral("템플릿 내보내기에 실패했습니다: ") + currentErrorDescription());
    }
}

}  // namespace qm
