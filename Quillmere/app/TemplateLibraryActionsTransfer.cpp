// Moving template libraries in and out: import (preview, then confirm), export, and the
// reload and restore that end the recovery state.
#include "app/TemplateLibraryActions.h"

#include "app/AppModel.h"

#include "foundation/FileErrorText.h"
#include "foundation/Files.h"
#include "platform/Dialogs.h"
#include "templates/TemplateErrorText.h"
#include "templates/TemplateImportPlanner.h"
#include "templates/TemplateLibraryStore.h"

#include <QFileInfo>

namespace qm {

namespace {

using Event = SessionDiagnosticLog::Event;

// Call it only inside a catch block; elsewhere std::current_exception() is null and there is no
// error to describe.
QString currentErrorDescription() { return templateErrorDescription(std::current_exception()); }

}  // namespace

// The four parts describe one preview and are dropped together, because
// confirmTemplateLibraryImport does nothing unless all of them are present.
void TemplateLibraryActions::clearPendingTemplateImport() {
    m_model.pendingImportedFolders.reset();
    m_model.pendingImportBaseFolders.reset();
    m_model.pendingImportPolicy.reset();
    m_model.setPendingTemplateImport(std::nullopt);
}

// Only prepares: the file is decoded, merged into a plan and shown as a preview. The library and
// its file stay unchanged until confirmTemplateLibraryImport.
void TemplateLibraryActions::importTemplateLibrary(const QString& path) {
    // Refused early, since persistTemplates would reject the confirmed import anyway while
    // recovery is required.
    if (m_model.templateRecoveryRequired()) {
        m_model.setStatus(QStringLiteral("템플릿 저장소를 다시 읽거나 복구한 뒤 불러와 주세요."));
        return;
    }
    if (m_model.isBusy()) {
        m_model.setStatus(QStringLiteral("진행 중인 작업이 끝난 뒤 다시 불러와 주세요."));
        return;
    }
    // An earlier preview goes before the new file is read, so a failed import cannot leave the old
    // one open to confirmation.
    clearPendingTemplateImport();
    // A copy, because it serves twice: the plan is built on it, and the confirmation compares the
    // library with it.
    const TemplateFolderList base = m_model.folders();
    TemplateImportPlan plan;
    try {
        const TemplateFolderList incoming = TemplateLibraryStore::decode(path, true);
        plan = TemplateImportPlanner::make(base, incoming, m_model.importPolicy(), m_model.services().newUuid);
    } catch (...) {
        const QString description = currentErrorDescription();
        clearPendingTemplateImport();
        m_model.diagnosticLog().record(Event::templateImportRejected);
        m_model.setStatus(QStringLiteral("올바른 템플릿 백업 파일이 아닙니다: ") + description);
        return;
    }
    m_model.pendingImportedFolders = std::move(plan.folders);
    m_model.pendingImportBaseFolders = base;
    // Kept beside the plan because the policy shaped it. If the user changes the policy
    // afterwards, the preview no longer shows what an import would do.
    m_model.pendingImportPolicy = m_model.importPolicy();
    m_model.setPendingTemplateImport(plan.preview);
    m_model.setStatus(plan.preview.summary());
    m_model.diagnosticLog().record(Event::templateImportPreviewed);
}

void TemplateLibraryActions::confirmTemplateLibraryImport() {
    if (m_model.isBusy() || !m_model.pendingImportedFolders || !m_model.pendingTemplateImport() ||
        !m_model.pendingImportBaseFolders || !m_model.pendingImportPolicy)
        return;
    // What was previewed is what is installed: never planned again.
    if (m_model.folders() != *m_model.pendingImportBaseFolders || m_model.importPolicy() != *m_model.pendingImportPolicy) {
        // The plan replaces the whole library, so a folder renamed after the preview would
        // silently get its old name back. The preview is dropped and the file has to be chosen
        // again.
        clearPendingTemplateImport();
        m_model.setStatus(QStringLiteral("미리보기 이후 템플릿이나 충돌 설정이 바뀌었습니다. 파일을 다시 선택해 주세요."));
        m_model.diagnosticLog().record(Event::templateImportRejected);
        return;
    }
    // Built while the preview still exists, as the clearing below removes the summary it quotes.
    const QString message =
        QStringLiteral("✅ ") + m_model.pendingTemplateImport()->summary() + QStringLiteral(" 불러오기를 완료했습니다.");
    m_model.setFolders(*m_model.pendingImportedFolders);
    // On failure the library is back at its last saved state. The kept plan can be confirmed again
    // as long as that state equals the base it was made from.
    if (!persistTemplates(message)) return;  // stays pending; the save reported and recorded
    clearPendingTemplateImport();
    m_model.diagnosticLog().record(Event::templateImportConfirmed);
}

// One of the two ways out of the recovery state: it accepts the file on disk as it is now. Each
// failure returns with the flag still set and the library in memory unchanged.
void TemplateLibraryActions::reloadTemplatesFromDisk() {
    if (!m_model.templateRecoveryRequired() || m_model.isBusy()) return;
    std::optional<TemplateFolderList> loaded;
    const auto& file = m_model.services().templateLibraryStore->file();
    try {
        loaded = file.load().value;
    } catch (const files::FileError& e) {
        // The disk still would not give the file: said as it is, with no backup offered.
        const QString reason = e.errnoValue() ? files::koreanStorageReason(e.errnoValue()) : QString();
        m_model.setTemplateStorageProblem(QStringLiteral("템플릿 파일을 읽지 못했습니다. ") + reason);
        m_model.setStatus(QStringLiteral("템플릿 파일을 다시 읽지 못했습니다. ") + reason +
                          QStringLiteral(" 원본 파일은 그대로 두었습니다. 원인을 해결한 뒤 다시 읽어 주세요."));
        m_model.diagnosticLog().record(Event::templateReloadFailed);
        return;
    } catch (...) {
        m_model.setTemplateStorageProblem(QString());  // read, but damaged
        m_model.setStatus(QStringLiteral("템플릿 파일을 다시 읽지 못했습니다. 원본을 보존하며, 필요하면 정상 백업 파일로 복구해 주세요."));
        m_model.diagnosticLog().record(Event::templateReloadFailed);
        return;
    }
    // The load succeeded but gave no value, so there is nothing to accept. Recovery stays required
    // and the user is pointed to a backup.
    if (!loaded) {
        m_model.setTemplateStorageProblem(QString());
        m_model.setStatus(QStringLiteral("다시 읽을 템플릿 파일이 없습니다. 정상 백업 파일을 선택해 복구해 주세요."));
        m_model.diagnosticLog().record(Event::templateReloadFailed);
        return;
    }
    // The return point must move along with the visible list; otherwise the next failed save would
    // bring back the library from before the reload.
    m_model.lastPersistedFolders = *loaded;
    m_model.setFolders(*loaded);
    m_model.setSelectedFolderID(m_model.folders().front().id);
    // A file that can be read may still refuse writes. Recovery ends in that case too, but the
    // storage problem stays on show.
    const auto refusal = file.storageRefusal();
    m_model.setTemplateStorageProblem(refusal ? AppModel::templateWritesRefusedText(*refusal) : QString());
    m_model.setTemplateRecoveryRequired(false);
    // A preview made before the reload was planned on a list that has just been replaced.
    clearPendingTemplateImport();
    m_model.setStatus(QStringLiteral("외부에서 변경된 템플릿 파일을 다시 읽었습니다."));
    m_model.diagnosticLog().record(Event::templateReloadSucceeded);
}

// Writes nothing and only finds a path, so cancelling at any step leaves everything as it was.
std::optional<QString> TemplateLibraryActions::chooseBackupToRestore() {
    // The caller has to make sure there is a dialog service, as restoreTemplatesFromBackup does
    // before calling.
    Dialogs& dialogs = *m_model.services().dialogs;
    OpenPanelOptions panel;
    // The automatic backup's own suffix too, so a copy of it is not hidden by the filter.
    panel.allowedSuffixes = {QStringLiteral("json"), QStringLiteral("backup")};
    panel.typeName = QStringLiteral("템플릿 백업");
    panel.allowsOtherFileTypes = true;
    panel.message = QStringLiteral("정상 템플릿 백업을 선택하세요. 현재 손상 파일은 별도 보존하고 선택한 백업으로 복구합니다.");
    panel.prompt = QStringLiteral("백업에서 복구");

    // The backup the library keeps beside itself, when it reads as a library, is offered first.
    const QString automatic = m_model.services().templateLibraryStore->file().backupPath();
    QDateTime savedAt;
    TemplateFolderList found;
    try {
        // lstat does not follow links, so a symbolic link in the backup's place is not offered,
        // nor is a missing file or a folder.
        if (files::lstatKind(automatic) == files::FileKind::Regular) {
            found = TemplateLibraryStore::decode(automatic, false);
            savedAt = QFileInfo(automatic).lastModified();
        }
    } catch (...) {
        found.clear();  // not a library: only a file the user picks
    }
    // An empty list stands for a missing backup, a damaged one and one without folders alike. In
    // each case the user goes straight to the file panel.
    if (found.empty()) return dialogs.chooseFileToOpen(panel);

    size_t templates = 0;
    // Counted for the question, so the user can judge the backup: two folders with 3 and 4
    // templates are shown as 2 folders and 7 templates.
    for (const TemplateFolder& f : found) templates += f.templates.size();
    ChoiceAlertOptions choice;
    choice.alert.message = QStringLiteral("자동 백업으로 복구할까요?");
    choice.alert.informativeText =
        QStringLiteral("템플릿 라이브러리가 %1에 자동으로 보관한 백업(폴더 %2개, 템플릿 %3개)이 있습니다. 현재 손상 파일은 "
                       "별도 보존합니다.\n\n백업 위치: %4")
            .arg(savedAt.toString(QStringLiteral("yyyy년 M월 d일 HH:mm")))
            .arg(found.size())
            .arg(templates)
            .arg(automatic);
    choice.alert.defaultButton = QStringLiteral("자동 백업으로 복구");
    choice.alert.cancelButton = QStringLiteral("취소");
    choice.otherButton = QStringLiteral("다른 파일 선택…");
    switch (dialogs.runChoiceAlert(choice)) {
    case AlertChoice::defaultButton: return automatic;
    case AlertChoice::otherButton: return dialogs.chooseFileToOpen(panel);
    case AlertChoice::cancel: break;
    }
    return std::nullopt;
}

// The other way out of the recovery state: a chosen backup takes the place of the library file.
// Outside that state the call does nothing.
void TemplateLibraryActions::restoreTemplatesFromBackup() {
    if (!m_model.templateRecoveryRequired() || m_model.isBusy() || !m_model.services().dialogs) return;
    const std::optional<QString> path = chooseBackupToRestore();
    // Busy is asked again because another operation may have started while the dialogs were open.
    if (!path || path->isEmpty() || m_model.isBusy()) return;
    TemplateFolderList restored;
    try {
        // Decoded in full before the store is touched, so a file that is not a library fails here
        // and the current file is not replaced.
        restored = TemplateLibraryStore::decode(*path, false);
        m_model.services().templateLibraryStore->file().restore(restored);
    } catch (...) {
        m_model.setStatus(QStringLiteral("복구하지 못했습니다. 기존 파일과 백업은 그대로 유지됩니다. ") + currentErrorDescription());
        m_model.diagnosticLog().record(Event::templateRecoveryFailed);
        return;
    }
    // Reached only after the file was restored, so the list in memory, the return point and the
    // disk hold the same library.
    m_model.lastPersistedFolders = restored;
    m_model.setFolders(restored);
    m_model.setSelectedFolderID(m_model.folders().front().id);
    // With the flag cleared, persistTemplates writes edits to disk again.
    m_model.setTemplateRecoveryRequired(false);
    m_model.setStatus(QStringLiteral("백업에서 템플릿을 복구했습니다. 기존 파일은 보존했습니다."));
    m_model.diagnosticLog().record(Event::templateRecoverySucceeded);
}

void TemplateLibraryActions::exportTemplateLibrary(const QString& path, const std::optional<TemplateFolder>& folder) {
    // A given folder is exported as a library with that one folder, so both kinds of export go
    // through the same call.
    const TemplateFolderList folders = folder ? TemplateFolderList{*folder} : m_model.folders();
    try {
        const auto outcome = m_model.services().templateLibraryStore->exportLibrary(folders, path);
        // Passing the import limit is still a success, and the file has been written. The text
        // then advises keeping per-folder files as well, since the normal import would not take
        // this one.
        m_model.setStatus(outcome == TemplateLibraryStore::ExportOutcome::exceedsImportLimit
                              ? QStringLiteral("전체 보관용 파일을 내보냈습니다. 일반 불러오기 한도를 넘으므로 폴더별 파일도 함께 보관해 주세요.")
                              : QStringLiteral("✅ 템플릿을 내보냈습니다."));
    } catch (...) {
        m_model.setStatus(QStringLiteral("템플릿 내보내기에 실패했습니다: ") + currentErrorDescription());
    }
}

}  // namespace qm
