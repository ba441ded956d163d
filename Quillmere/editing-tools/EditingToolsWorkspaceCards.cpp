// The tool cards' actions: runs behind the drag guard, favourites, one-step moves with the
// focus following, renaming, and the AI options with their save.
#include "editing-tools/EditingToolsWorkspace.h"

#include "ai/AIPreferencesStore.h"
#include "editing-tools/EditingToolsModel.h"
#include "templates/LibraryUsageStore.h"

#include <QPointer>
#include <QTimer>
#include "foundation/Async.h"
#include <algorithm>

namespace qm {

namespace {

// Looks up the tool's index and tests whether the slot one step away exists. The index arithmetic
// is signed, so moving up from index 0 gives -1 and fails the range test instead of wrapping. With
// three tools, index 2 moving down gives target 3, which is not below 3, so the answer is false. A
// tool not in the list, or an empty list, also gives false.
template <typename Tool>
bool cardsCanMove(const std::vector<Tool>& tools, Tool tool, ReorderDirection direction) {
    const auto it = std::find(tools.begin(), tools.end(), tool);
    if (it == tools.end()) return false;
    const auto position = it - tools.begin();
    const auto target = direction == ReorderDirection::up ? position - 1 : position + 1;
    return target >= 0 && target < std::ssize(tools);
}

}  // namespace

// The lambda captures nothing and takes the model and the tool as parameters. Parameters are
// copied into the coroutine frame, whereas captures would vanish with the temporary closure at the
// end of this statement, while the coroutine may still be suspended. The returned task is dropped,
// so the call comes back without waiting for the tool to finish.
void EditingToolsWorkspace::runLocalTool(LocalEditingTool tool) {
    if (!m_dragSession.canRunTool()) return;
    [](EditingToolsModel* model, LocalEditingTool t) -> Task<void> { co_await model->runLocalEditingTool(t); }(&m_model, tool);
}

void EditingToolsWorkspace::runAITool(AIToolKind tool, std::optional<AIProposalMode> mode) {
    if (!m_dragSession.canRunTool()) return;
    [](EditingToolsModel* model, AIToolKind t, std::optional<AIProposalMode> m) -> Task<void> {
        co_await model->runAIEditingTool(t, m);
    }(&m_model, tool, mode);
}

bool EditingToolsWorkspace::isFavorite(const QString& toolID) const { return m_usage.favoriteToolIDs().contains(toolID); }

void EditingToolsWorkspace::toggleFavorite(const QString& toolID) {
    m_usage.toggle(toolID, LibraryUsageStore::CollectionKind::tools);
}

bool EditingToolsWorkspace::canMoveLocalTool(LocalEditingTool tool, const QUuid& folderID, ReorderDirection direction) const {
    const EditingToolFolder* f = folder(folderID);
    return f && cardsCanMove(f->tools, tool, direction);
}

bool EditingToolsWorkspace::canMoveAITool(AIToolKind tool, const QUuid& folderID, ReorderDirection direction) const {
    const EditingToolFolder* f = folder(folderID);
    return f && cardsCanMove(f->aiTools, tool, direction);
}

// A refused move returns before the timer is set, so the focus stays where it was. Passing this as
// the timer's context drops the callback if the workspace is destroyed first. Both focus fields
// are set before the signal, so its receivers already read the new tool.
void EditingToolsWorkspace::moveLocalTool(LocalEditingTool tool, const QUuid& folderID, ReorderDirection direction) {
    if (m_model.isBusy()) return;
    if (!m_model.moveLocalEditingTool(tool, folderID, direction)) return;
    // The grid rebuilds on the layout change first; the focus follows on the next turn.
    QTimer::singleShot(0, this, [this, tool] {
        keyboardLocalTool = tool;
        accessibilityLocalTool = tool;
        emit focusRequested();
    });
}

void EditingToolsWorkspace::moveAITool(AIToolKind tool, const QUuid& folderID, ReorderDirection direction) {
    if (m_model.isBusy()) return;
    if (!m_model.moveAIEditingTool(tool, folderID, direction)) return;
    QTimer::singleShot(0, this, [this, tool] {
        keyboardAITool = tool;
        accessibilityAITool = tool;
        emit focusRequested();
    });
}

// Returns copies in layout order; an id that matches no folder leaves the full list.
std::vector<EditingToolFolder> EditingToolsWorkspace::otherFolders(const QUuid& folderID) const {
    std::vector<EditingToolFolder> out;
    for (const auto& f : m_model.editingToolLayout().folders)
        if (f.id != folderID) out.push_back(f);
    return out;
}

void EditingToolsWorkspace::beginRename(const ToolRenameTarget& target) {
    if (const auto* local = std::get_if<LocalEditingTool>(&target.tool)) {
        renameToolName = m_model.editingName(*local);
        renameToolDetail = m_model.editingDetail(*local);
    } else {
        const AIToolKind ai = std::get<AIToolKind>(target.tool);
        renameToolName = m_model.editingName(ai);
        renameToolDetail = m_model.editingDetail(ai);
    }
    renameTool = target;
    emit renameRequested();
}

void EditingToolsWorkspace::configureAITool(AIToolKind tool) {
    configuredAITool = tool;
    emit promptEditorRequested();
}

// The single optional means at most one tool has its options open: toggling the open tool clears
// it, toggling another replaces it. The explicit optional gives both branches of the conditional a
// common type.
void EditingToolsWorkspace::toggleAIOptions(AIToolKind tool) {
    setExpandedAIOptionTool(m_expandedAIOptionTool == tool ? std::nullopt : std::optional<AIToolKind>(tool));
}

QString EditingToolsWorkspace::aiOption(AIToolKind tool) const {
    const auto& options = m_model.aiOptions();
    const auto it = options.find(tool);
    return it != options.end() ? it->second : defaultOption(tool);
}

// Changes a copy of the whole map, hands it to the model, then saves the map under one key. A
// failed save doesn't roll back: the model keeps the new option and only the status reports the
// failure.
void EditingToolsWorkspace::setAIOption(AIToolKind tool, const QString& option) {
    AIToolTextMap options = m_model.aiOptions();
    options[tool] = option;
    m_model.setAiOptions(options);
    if (!AIPreferencesStore(m_model.defaults()).save(options, AIPreferencesStore::optionsKey))
        m_model.setStatus(AIPreferencesStore::saveFailureStatus());
}

}  // namespace qm
