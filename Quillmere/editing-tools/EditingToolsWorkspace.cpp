/*
 * Holds the section, search text, expanded card and card height of one screen and signals their
 * changes. Tools are read afresh from the model's layout and, for the recent list, joined with the
 * ids in the usage store. A new section or expanded card starts the card height over, and a new
 * search text ends a running drag.
 */
#include "editing-tools/EditingToolsWorkspace.h"

#include "editing-tools/EditingToolsModel.h"
#include "templates/LibraryUsageStore.h"

#include <QHash>
#include <cmath>

namespace qm {

// The model, the usage store and the clock are held by reference, so they must outlive the
// workspace.
EditingToolsWorkspace::EditingToolsWorkspace(EditingToolsModel& model, LibraryUsageStore& usage, const Clock& clock,
                                             EditingDragSession::PointerSource pointer,
                                             std::optional<QUuid> preparationFolderID, QObject* parent)
    : QObject(parent), m_model(model), m_usage(usage), m_preparationFolderID(std::move(preparationFolderID)),
      m_dragSession(clock, std::move(pointer)) {}

void EditingToolsWorkspace::setUniformCardHeight(double height) {
    if (m_uniformCardHeight == height) return;
    m_uniformCardHeight = height;
    emit uniformCardHeightChanged();
}

void EditingToolsWorkspace::reportCardHeight(double naturalHeight) {
    // A height of 133.2 gives 134; a later 90 becomes 120 and changes nothing.
    const double candidate = std::max(std::ceil(naturalHeight), minimumCardHeight);
    if (candidate > m_uniformCardHeight) setUniformCardHeight(candidate);
}

void EditingToolsWorkspace::setSelectedSection(const EditingLibrarySection& section) {
    if (m_selectedSection == section) return;
    m_selectedSection = section;
    // Reset before the signal, so heights reported in answer to it are measured against the
    // minimum, not the old section's height.
    setUniformCardHeight(minimumCardHeight);
    emit selectedSectionChanged();
}

void EditingToolsWorkspace::setSearchText(const QString& text) {
    if (searchText == text) return;
    searchText = text;
    m_dragSession.finish();
    emit searchTextChanged();
}

void EditingToolsWorkspace::setExpandedAIOptionTool(const std::optional<AIToolKind>& tool) {
    if (m_expandedAIOptionTool == tool) return;
    m_expandedAIOptionTool = tool;
    setUniformCardHeight(minimumCardHeight);
    emit expandedAIOptionToolChanged();
}

std::vector<EditingLibraryResult> EditingToolsWorkspace::allToolResults() const {
    std::vector<EditingLibraryResult> results;
    for (const EditingToolFolder& f : m_model.editingToolLayout().folders) {
        for (LocalEditingTool tool : f.tools) results.push_back({f.id, f.name, tool});
        for (AIToolKind tool : f.aiTools) results.push_back({f.id, f.name, tool});
    }
    return results;
}

std::vector<EditingLibraryResult> EditingToolsWorkspace::recentToolResults() const {
    const auto all = allToolResults();
    // Filled from the end, so that should a layout ever hold a tool twice the first one wins.
    QHash<QString, const EditingLibraryResult*> byID;
    for (auto it = all.rbegin(); it != all.rend(); ++it) byID.insert(it->id(), &*it);
    std::vector<EditingLibraryResult> recent;
    // The store's order sets the order here. byID points into all, so the matches are copied out.
    for (const QString& id : m_usage.recentToolIDs())
        if (const auto* result = byID.value(id)) recent.push_back(*result);
    return recent;
}

// The pointer refers into the model's layout and must not be kept past a layout change; null when
// no folder has the id.
const EditingToolFolder* EditingToolsWorkspace::folder(const QUuid& id) const {
    for (const auto& f : m_model.editingToolLayout().folders)
        if (f.id == id) return &f;
    return nullptr;
}

}  // namespace qm
