// The template library's editing actions: every change is made in memory, then the whole
// library is saved through persistTemplates, which undoes it when the save is refused.
#include "app/TemplateLibraryActions.h"

#include "app/AppModel.h"

#include "foundation/Files.h"
#include "foundation/RecoverableJSONFile.h"
#include "editing-engine/ReorderSupport.h"
#include "foundation/Text.h"
#include "templates/TemplateErrorText.h"
#include "templates/TemplateLibraryStore.h"

#include <QSet>

namespace qm {

namespace {

using Event = SessionDiagnosticLog::Event;

// Shared by the drag and the step-wise moves of folders, so both report the same status text. The
// next constant does the same for templates.
const QString kReorderedFolders = QStringLiteral("폴더 순서를 변경했습니다.");
const QString kReorderedTemplates = QStringLiteral("템플릿 순서를 변경했습니다.");

// Gives a position rather than a pointer. Callers use it on a copy of the same list, where it
// stays valid until something is inserted or erased.
std::optional<size_t> folderIndex(const TemplateFolderList& folders, const QUuid& id) {
    for (size_t i = 0; i < folders.size(); ++i)
        if (folders[i].id == id) return i;
    return std::nullopt;
}

// Searches one folder only, so callers that know just the template's id have to walk the folders
// themselves, as renameTemplate does.
std::optional<size_t> templateIndex(const TemplateFolder& folder, const QUuid& id) {
    for (size_t i = 0; i < folder.templates.size(); ++i)
        if (folder.templates[i].id == id) return i;
    return std::nullopt;
}

// Base, then base (2), base (3) …, always on the base, until taken() says no.
template <class Taken> QString numbered(const QString& base, Taken taken) {
    QString candidate = base;
    // Counting starts at 2 because the bare name counts as the first. With "Memo" and "Memo (2)"
    // taken the result is "Memo (3)". A base that already ends in a number is not unpicked: a
    // taken "Memo (2)" becomes "Memo (2) (2)".
    for (qint64 n = 2; taken(candidate); ++n) candidate = base + QStringLiteral(" (") + QString::number(n) + u')';
    return candidate;
}

}  // namespace

// Folder and template ids share one set here, so a new id matches neither kind. It looks at the
// model's current list, so an item that is not yet in that list is not protected from a clash.
QUuid TemplateLibraryActions::newTemplateLibraryID() const {
    QSet<QUuid> used;
    for (const TemplateFolder& f : m_model.folders()) {
        used.insert(f.id);
        for (const SavedTemplate& t : f.templates) used.insert(t.id);
    }
    QUuid id;
    // Draws at least once and again on a collision. A newUuid service that keeps returning one
    // used value would never leave this loop.
    do id = m_model.services().newUuid();
    while (used.contains(id));
    return id;
}

// Keeps the selection while its folder still exists; otherwise picks the first folder, or none
// when the list is empty. Call it after setFolders, since it judges the selection against the
// model's current list.
void TemplateLibraryActions::repairFolderSelection() {
    if (m_model.selectedFolderID() && folderIndex(m_model.folders(), *m_model.selectedFolderID())) return;
    m_model.setSelectedFolderID(m_model.folders().empty() ? OptionalUuid() : OptionalUuid(m_model.folders().front().id));
}

// Callers put the changed list into the model first, then call this. On refusal or failure the
// model goes back to lastPersistedFolders, so callers need no undo of their own. The success text
// is shown only when the save went through.
bool TemplateLibraryActions::persistTemplates(const QString& successMessage) {
    // In the recovery state the store is not called at all, so the file on disk stays untouched
    // until a reload or a restore clears the flag.
    if (m_model.templateRecoveryRequired()) {
        m_model.setFolders(m_model.lastPersistedFolders);
        repairFolderSelection();
        m_model.setStatus(QStringLiteral("템플릿 복구가 필요해 변경을 저장하지 않았습니다. ‘백업에서 복구’로 정상 백업 파일을 선택해 주세요."));
        return false;
    }
    try {
        TemplateFolderList saved = m_model.services().templateLibraryStore->save(m_model.folders());
        // The list that save returns, not the one passed in, becomes both the visible library and
        // the point to return to. The two must stay equal after a save, or a later failed save
        // would bring back an older library.
        m_model.lastPersistedFolders = saved;
        m_model.setFolders(saved);
        m_model.setTemplateStorageProblem(QString());  // the storage took it
        m_model.setStatus(successMessage);
        m_model.diagnosticLog().record(Event::templateSaved);
        return true;
    } catch (...) {
        // Held in a variable because the error is needed twice: rethrown below to find its kind,
        // and described in the status line afterwards.
        const std::exception_ptr error = std::current_exception();
        bool outsideChange = false;
        std::optional<int> refusal;
        try {
            std::rethrow_exception(error);
        } catch (const RecoverableJSONFileError& e) {
            // Another program's change to the file is told apart from other failures, because it
            // alone starts the recovery state below.
            outsideChange = e.kind() == RecoverableJSONFileError::Kind::ExternalModification;
        } catch (const files::FileError& e) {
            // Only errors that mean the storage refuses writes become a lasting storage problem.
            // Other file errors are reported once in the status line.
            if (files::refusesWrites(e.errnoValue())) refusal = e.errnoValue();
        } catch (...) {
        }
        // The list goes back before the selection is repaired. After a failed createFolder the
        // selection points at a folder that is now gone, and the repair moves it to the first one.
        m_model.setFolders(m_model.lastPersistedFolders);
        repairFolderSelection();
        // From here on further edits are refused, so the outside version of the file is not
        // overwritten by this one.
        if (outsideChange) m_model.setTemplateRecoveryRequired(true);
        if (refusal) m_model.setTemplateStorageProblem(AppModel::templateWritesRefusedText(*refusal));
        m_model.setStatus(QStringLiteral("저장하지 못해 변경을 되돌렸습니다. 기존 템플릿은 보존됩니다. ") +
                          templateErrorDescription(error) +
                          (refusal ? QStringLiteral(" 저장 폴더의 쓰기 권한과 남은 공간을 확인해 주세요.") : QString()));
        m_model.diagnosticLog().record(outsideChange ? Event::externalTemplateChangeRejected : Event::templateSaveFailed);
        return false;
    }
}

QString TemplateLibraryActions::uniqueFolderName(const QString& base) const {
    // Names are compared with canonicallyEqual rather than ==, the same test renameFolder uses, so
    // both agree on what counts as a duplicate.
    return numbered(base, [this](const QString& candidate) {
        for (const TemplateFolder& f : m_model.folders())
            if (text::canonicallyEqual(f.name, candidate)) return true;
        return false;
    });
}

// The excluded id is the template being renamed. Without it, renaming "Memo" to "Memo" would find
// itself and yield "Memo (2)". New, copied and moved templates pass none, as they are not yet in
// the folder.
QString TemplateLibraryActions::uniqueTemplateName(const QString& base, size_t index,
                                                   const std::optional<QUuid>& excluding) const {
    // The index must belong to the model's current list; at() throws std::out_of_range for one
    // beyond its end.
    const TemplateFolder& folder = m_model.folders().at(index);
    return numbered(base, [&](const QString& candidate) {
        for (const SavedTemplate& t : folder.templates)
            if ((!excluding || t.id != *excluding) && text::canonicallyEqual(t.name, candidate)) return true;
        return false;
    });
}

// A taken name is numbered here instead of refused, unlike in renameFolder: a second "Letters"
// becomes "Letters (2)".
void TemplateLibraryActions::createFolder(const QString& name) {
    const QString trimmed = text::trimmedWhitespaceAndNewlines(name);
    if (trimmed.isEmpty()) {
        m_model.setStatus(QStringLiteral("폴더 이름을 입력해 주세요."));
        return;
    }
    TemplateFolder folder{newTemplateLibraryID(), uniqueFolderName(trimmed), {}};
    // The message and the id are taken before the folder is moved into the list, after which its
    // name may be empty.
    const QString message = QStringLiteral("📁 ") + folder.name + QStringLiteral(" 폴더를 만들었습니다.");
    const QUuid id = folder.id;
    TemplateFolderList changed = m_model.folders();
    changed.push_back(std::move(folder));
    m_model.setFolders(changed);
    m_model.setSelectedFolderID(id);
    persistTemplates(message);
}

void TemplateLibraryActions::renameFolder(const QUuid& folderID, const QString& name) {
    const QString trimmed = text::trimmedWhitespaceAndNewlines(name);
    const auto index = folderIndex(m_model.folders(), folderID);
    bool clash = false;
    // The folder itself is skipped, so a change in its own spelling, or the same name again, is
    // accepted.
    for (const TemplateFolder& f : m_model.folders())
        if (f.id != folderID && text::canonicallyEqual(f.name, trimmed)) clash = true;
    if (!index || trimmed.isEmpty() || clash) {
        m_model.setStatus(QStringLiteral("비어 있거나 중복된 폴더 이름입니다."));
        return;
    }
    TemplateFolderList changed = m_model.folders();
    changed[*index].name = trimmed;
    m_model.setFolders(changed);
    persistTemplates(QStringLiteral("폴더 이름을 변경했습니다."));
}

void TemplateLibraryActions::deleteFolder(const QUuid& folderID) {
    // Keeps at least one folder, so there is a place to save templates and a folder to select.
    if (m_model.folders().size() < 2) {
        m_model.setStatus(QStringLiteral("마지막 폴더는 삭제할 수 없습니다."));
        return;
    }
    TemplateFolderList changed = m_model.folders();
    std::erase_if(changed, [&](const TemplateFolder& f) { return f.id == folderID; });
    m_model.setFolders(changed);
    // When the selected folder goes, the first remaining one takes its place. With no selection
    // the comparison is false and nothing changes.
    if (m_model.selectedFolderID() == folderID)
        m_model.setSelectedFolderID(m_model.folders().empty() ? OptionalUuid() : OptionalUuid(m_model.folders().front().id));
    persistTemplates(QStringLiteral("폴더를 삭제했습니다."));
}

// The result says whether the list was reordered and handed to the save. The outcome of the save
// itself is in the status line.
bool TemplateLibraryActions::moveFolder(const QUuid& folderID, ReorderDirection direction) {
    const auto index = folderIndex(m_model.folders(), folderID);
    if (!index) return false;
    TemplateFolderList changed = m_model.folders();
    // The move works on a copy, so a refusal here leaves the model as it was and writes nothing.
    if (!ReorderSupport::move(changed, std::ptrdiff_t(*index), offset(direction))) return false;
    m_model.setFolders(changed);
    persistTemplates(kReorderedFolders);
    return true;
}

void TemplateLibraryActions::reorderFolder(const QUuid& draggedID, const QUuid& targetID) {
    // Both positions are counted in the list before the move, with the dragged folder still in its
    // old place.
    const auto source = folderIndex(m_model.folders(), draggedID), target = folderIndex(m_model.folders(), targetID);
    if (draggedID == targetID || !source || !target) return;
    TemplateFolderList changed = m_model.folders();
    if (!ReorderSupport::moveBefore(changed, std::ptrdiff_t(*source), std::optional<std::ptrdiff_t>(*target))) return;
    m_model.setFolders(changed);
    persistTemplates(kReorderedFolders);
}

void TemplateLibraryActions::renameTemplate(const QUuid& templateID, const QString& name) {
    const QString trimmed = text::trimmedWhitespaceAndNewlines(name);
    if (trimmed.isEmpty()) return;
    // The caller gives no folder, so each one is searched and the first match is renamed. The
    // folder index found here also decides which names the new one is checked against.
    for (size_t f = 0; f < m_model.folders().size(); ++f) {
        const auto t = templateIndex(m_model.folders()[f], templateID);
        if (!t) continue;
        TemplateFolderList changed = m_model.folders();
        changed[f].templates[*t].name = uniqueTemplateName(trimmed, f, templateID);
        m_model.setFolders(changed);
        persistTemplates(QStringLiteral("템플릿 이름을 변경했습니다."));
        return;
    }
}

void TemplateLibraryActions::deleteTemplate(const QUuid& templateID) {
    TemplateFolderList changed = m_model.folders();
    for (TemplateFolder& f : changed)
        std::erase_if(f.templates, [&](const SavedTemplate& t) { return t.id == templateID; });
    m_model.setFolders(changed);
    persistTemplates(QStringLiteral("템플릿을 삭제했습니다."));
}

void TemplateLibraryActions::duplicateTemplate(const QUuid& templateID, const QUuid& folderID) {
    const auto f = folderIndex(m_model.folders(), folderID);
    if (!f) return;
    const auto t = templateIndex(m_model.folders()[*f], templateID);
    if (!t) return;
    SavedTemplate copy = m_model.folders()[*f].templates[*t];
    // A copy gets its own id and creation time; otherwise deleteTemplate, which works by id, would
    // remove the original with it.
    copy.id = newTemplateLibraryID();
    copy.createdAt = m_model.services().now();
    // The original is still in the folder under this name, so the copy of "Memo" becomes "Memo
    // (2)", or the next free number.
    copy.name = uniqueTemplateName(copy.name, *f, std::nullopt);
    TemplateFolderList changed = m_model.folders();
    changed[*f].templates.push_back(std::move(copy));
    m_model.setFolders(changed);
    persistTemplates(QStringLiteral("템플릿을 복제했습니다."));
}

void TemplateLibraryActions::moveTemplate(const QUuid& templateID, const QUuid& sourceFolderID,
                                          const QUuid& destinationFolderID) {
    if (sourceFolderID == destinationFolderID) return;
    const TemplateFolderList& folders = m_model.folders();
    const auto source = folderIndex(folders, sourceFolderID), destination = folderIndex(folders, destinationFolderID);
    if (!source || !destination) return;
    const auto t = templateIndex(m_model.folders()[*source], templateID);
    if (!t) return;
    // Taken as a whole, so the template keeps its id and creation time in the new folder. Only its
    // name can change, when the destination already uses it.
    SavedTemplate moved = m_model.folders()[*source].templates[*t];
    moved.name = uniqueTemplateName(moved.name, *destination, std::nullopt);
    TemplateFolderList changed = m_model.folders();
    // Removal and insertion happen in one copied list and are saved together, so no save holds the
    // template in both folders or in neither.
    changed[*source].templates.erase(changed[*source].templates.begin() + long(*t));
    changed[*destination].templates.push_back(std::move(moved));
    m_model.setFolders(changed);
    persistTemplates(QStringLiteral("템플릿을 다른 폴더로 이동했습니다."));
}

void TemplateLibraryActions::reorderTemplate(const QUuid& draggedID, const QUuid& targetID, const QUuid& folderID) {
    if (draggedID == targetID) return;
    const auto f = folderIndex(m_model.folders(), folderID);
    if (!f) return;
    const TemplateFolder& folder = m_model.folders()[*f];
    const auto source = templateIndex(folder, draggedID), target = templateIndex(folder, targetID);
    if (!source || !target) return;
    TemplateFolderList changed = m_model.folders();
    // Only templates within this one folder change places. A target in another folder was not
    // found above and has already ended the call.
    if (!ReorderSupport::moveBefore(changed[*f].templates, std::ptrdiff_t(*source), std::optional<std::ptrdiff_t>(*target))) return;
    m_model.setFolders(changed);
    persistTemplates(kReorderedTemplates);
}

// The step-wise counterpart of reorderTemplate, sharing its name with the move between folders;
// the argument types choose. False means nothing moved and nothing was saved.
bool TemplateLibraryActions::moveTemplate(const QUuid& templateID, const QUuid& folderID, ReorderDirection direction) {
    const auto f = folderIndex(m_model.folders(), folderID);
    if (!f) return false;
    const auto t = templateIndex(m_model.folders()[*f], templateID);
    if (!t) return false;
    TemplateFolderList changed = m_model.folders();
    if (!ReorderSupport::move(changed[*f].templates, std::ptrdiff_t(*t), offset(direction))) return false;
    m_model.setFolders(changed);
    persistTemplates(kReorderedTemplates);
    return true;
}

}  // namespace qm
