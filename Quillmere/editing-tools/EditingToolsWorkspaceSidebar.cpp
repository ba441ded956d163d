// The sidebar's rules: which section a shown screen opens on, the pruning of stale usage
// entries, the repair of a selection whose folder is gone, and one-place folder moves.
#include "editing-tools/EditingToolsWorkspace.h"

#include "editing-tools/EditingToolsModel.h"
#include "templates/LibraryUsageStore.h"

#include <QSet>
#include <QTimer>
#include <algorithm>

namespace qm {

void EditingToolsWorkspace::appear() {
    setSelectedSection(m_preparationFolderID ? EditingLibrarySection::folder(*m_preparationFolderID)
                                             : EditingLibrarySection::favorites());
    pruneUsage();
}

void EditingToolsWorkspace::pruneUsage() {
    // While the template library waits to be restored its ids are unknown, not gone.
    std::optional<QSet<QString>> templates;
    if (!m_model.templateRecoveryRequired()) {
        QSet<QString> ids;
        for (const auto& f : m_model.folders())
            for (const auto& t : f.templates) ids.insert(t.id.toString(QUuid::WithoutBraces).toLower());
        templates = std::move(ids);
    }
    QSet<QString> tools;
    for (const auto& r : allToolResults()) tools.insert(r.id());
    m_usage.prune(templates, tools);
    repairStaleSelection();
}

void EditingToolsWorkspace::repairStaleSelection() {
    if (m_selectedSection.isFolder() && !folder(m_selectedSection.folderID))
        setSelectedSection(EditingLibrarySection::all());
}

bool EditingToolsWorkspace::canMoveEditingFolder(const QUuid& folderID, ReorderDirection direction) const {
    const auto& folders = m_model.editingToolLayout().folders;
    const auto it = std::find_if(folders.begin(), folders.end(), [&](const EditingToolFolder& f) { return f.id == folderID; });
    if (it == folders.end()) return false;
    const auto position = it - folders.begin();
    return direction == ReorderDirection::up ? position > 0 : position < std::ssize(folders) - 1;
}

void EditingToolsWorkspace::moveEditingFolder(const QUuid& folderID, ReorderDirection direction) {
    if (m_model.isBusy()) return;
    if (!m_model.moveEditingFolder(folderID, direction)) return;
    // The sidebar rebuilds on the layout change first; the focus follows on the next turn.
    QTimer::singleShot(0, this, [this, folderID] {
        keyboardFolderID = folderID;
        accessibilityFolderID = folderID;
        emit folderFocusRequested();
    });
}

void EditingToolsWorkspace::requestUsageReset() {
    showUsageResetConfirmation = true;
    emit usageResetRequested();
}

size_t EditingToolsWorkspace::favoriteToolCount() const {
    const auto all = allToolResults();
    return size_t(std::count_if(all.begin(), all.end(),
                                [this](const EditingLibraryResult& r) { return m_usage.favoriteToolIDs().contains(r.id()); }));
}

}  // namespace qm
