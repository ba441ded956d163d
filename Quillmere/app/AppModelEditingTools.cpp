// The commands that change the user's tool folders, tool names and AI prompts.
#include "app/AppModel.h"

#include "ai/AIPreferencesStore.h"
#include "editing-engine/EditingToolStore.h"
#include "editing-engine/ReorderSupport.h"
#include "foundation/Text.h"
#include <algorithm>

namespace qm {

namespace {

using Folders = std::vector<EditingToolFolder>;

// Gives a position rather than a pointer, so a caller can look the id up in m_editingToolLayout
// and use the result on a copy of that layout, which has the same order. The position goes stale
// once a folder is inserted, erased or moved.
std::optional<std::ptrdiff_t> indexOfFolder(const Folders& folders, const QUuid& id) {
    const auto it = std::find_if(folders.begin(), folders.end(), [&](const EditingToolFolder& f) { return f.id == id; });
    if (it == folders.end()) return std::nullopt;
    return it - folders.begin();
}

// Finds the first match; a tool listed twice in one folder would be found at its first place.
template <class Tool> std::optional<std::ptrdiff_t> indexOfTool(const std::vector<Tool>& tools, Tool tool) {
    const auto it = std::find(tools.begin(), tools.end(), tool);
    if (it == tools.end()) return std::nullopt;
    return it - tools.begin();
}

// Spaces and line breaks alone count as blank. This is a test only: the caller's text keeps its
// outer spaces.
bool isBlank(const QString& text) { return text::trimmedWhitespaceAndNewlines(text).isEmpty(); }

// The local and AI twins of the tool commands differ only in the list they act on.
template <class Tool> using ToolList = std::vector<Tool> EditingToolFolder::*;

// The layout with the tool taken out of every folder and appended to the destination;
// none when no folder has that id.
template <class Tool>
std::optional<EditingToolLayout> movedToFolder(EditingToolLayout layout, ToolList<Tool> list, Tool tool, const QUuid& to) {
    // Looked up before anything is removed. The index stays valid afterwards because the loop
    // below erases tools, not folders.
    const auto destination = indexOfFolder(layout.folders, to);
    if (!destination) return std::nullopt;
    // The destination is cleared too, so the tool ends up there exactly once, at the end. Moving A
    // into its own folder [A, B, C] gives [B, C, A]; moving C there gives the same list back.
    for (EditingToolFolder& folder : layout.folders) std::erase(folder.*list, tool);
    (layout.folders[*destination].*list).push_back(tool);
    return layout;
}

// Moves the tool by one place inside the folder; none when nothing moved.
template <class Tool>
std::optional<EditingToolLayout> movedInFolder(EditingToolLayout layout, ToolList<Tool> list, Tool tool, const QUuid& in,
                                               ReorderDirection direction) {
    // The layout came in by value, so returning none after any of these checks leaves the model as
    // it was.
    const auto folder = indexOfFolder(layout.folders, in);
    if (!folder) return std::nullopt;
    std::vector<Tool>& tools = layout.folders[*folder].*list;
    const auto index = indexOfTool(tools, tool);
    // The index is tested first, as *index must not be read when the tool is not in this folder.
    // The vector is a reference into the local copy, so a successful move shows in the layout
    // returned.
    if (!index || !ReorderSupport::move(tools, *index, offset(direction))) return std::nullopt;
    return layout;
}

// Puts the tool before another one of the same folder (to the end without one). Found is
// false when the folder, the tool or a given target is missing; the layout is returned
// only when the order changed.
struct Reordered {
    // True with an empty layout means a valid request that changed nothing. The reorder commands
    // return this flag, so dropping a tool where it already stands counts as success without a
    // save.
    bool found = false;
    std::optional<EditingToolLayout> layout;
};
template <class Tool>
Reordered reorderedInFolder(EditingToolLayout layout, ToolList<Tool> list, Tool tool,
                            const std::optional<Tool>& before, const QUuid& folderID) {
    const auto folder = indexOfFolder(layout.folders, folderID);
    if (!folder) return {};
    std::vector<Tool>& tools = layout.folders[*folder].*list;
    const auto index = indexOfTool(tools, tool);
    if (!index) return {};
    // An empty target means the end of the list. A given tool that is not found must therefore
    // return early, or it would be taken for a move to the end.
    std::optional<std::ptrdiff_t> target;
    if (before) {
        target = indexOfTool(tools, *before);
        if (!target) return {};
    }
    if (!ReorderSupport::moveBefore(tools, *index, target)) return {true, std::nullopt};
    return {true, std::move(layout)};
}

// Local and AI tools share the same name and detail maps; the prefix keeps two tools with an equal
// raw value apart. The keys are saved with the maps, so changing a prefix would cut off texts
// already stored.
QString localKey(LocalEditingTool tool) { return QStringLiteral("local.") + rawValue(tool); }
QString aiKey(AIToolKind tool) { return QStringLiteral("ai.") + rawValue(tool); }

// The fallback applies when the key is missing. An entry that holds an empty text is returned as
// it is.
QString storedOr(const StringMap& map, const QString& key, const QString& fallback) {
    const auto it = map.find(key);
    return it != map.end() ? it->second : fallback;
}

}  // namespace

// The layout commands change a copy and finish here, so the model and the store are updated
// together. The member is set first and then saved, so what is written is what the model holds.
void AppModel::storeEditingToolLayout(const EditingToolLayout& layout) {
    setEditingToolLayout(layout);
    EditingToolStore(*m_services.defaults).saveLayout(m_editingToolLayout);
}

void AppModel::createEditingToolFolder(const QString& name) {
    const QString trimmed = text::trimmedWhitespaceAndNewlines(name);
    if (trimmed.isEmpty()) return;
    // Compares the exact text: "Notes" and "notes" count as different names.
    const auto taken = [this](const QString& candidate) {
        return std::any_of(m_editingToolLayout.folders.begin(), m_editingToolLayout.folders.end(),
                           [&](const EditingToolFolder& f) { return f.name == candidate; });
    };
    QString candidate = trimmed;
    // Numbering starts at 2 and takes the first free number. With "Notes" and "Notes (2)" present,
    // a new "Notes" tries both, finds them taken and becomes "Notes (3)". The number is filled
    // into the suffix alone, so a "%1" typed in the name stays as typed.
    for (int n = 2; taken(candidate); ++n) candidate = trimmed + QStringLiteral(" (%1)").arg(n);
    EditingToolLayout layout = m_editingToolLayout;
    const QUuid id = QUuid::createUuid();
    layout.folders.push_back({id, candidate, QStringLiteral("folder"), {}, {}});
    storeEditingToolLayout(layout);
    // Selected after the layout is stored, so the selection never names a folder the model does
    // not have yet.
    setSelectedEditingToolFolderID(id);
}

// A blank name or an unknown id changes nothing. Unlike creation, a rename adds no number when
// another folder has the same name; folders are told apart by id.
void AppModel::renameEditingToolFolder(const QUuid& folderID, const QString& name) {
    const QString trimmed = text::trimmedWhitespaceAndNewlines(name);
    const auto index = indexOfFolder(m_editingToolLayout.folders, folderID);
    if (trimmed.isEmpty() || !index) return;
    EditingToolLayout layout = m_editingToolLayout;
    layout.folders[*index].name = trimmed;
    storeEditingToolLayout(layout);
}

void AppModel::deleteEditingToolFolder(const QUuid& folderID) {
    // The last folder cannot be deleted: its tools need a folder to go to, and front() below needs
    // one left after the erase.
    if (m_editingToolLayout.folders.size() < 2) return;
    const auto index = indexOfFolder(m_editingToolLayout.folders, folderID);
    if (!index) return;
    EditingToolLayout layout = m_editingToolLayout;
    // A copy, not a reference: after the erase a reference would no longer mean the deleted
    // folder, and its tools are still needed below.
    const EditingToolFolder removed = layout.folders[*index];
    layout.folders.erase(layout.folders.begin() + *index);
    // The first remaining folder inherits the tools, after its own. With A[1], B[2], C[3],
    // deleting C gives A[1, 3], B[2]; deleting A makes B the heir, with [2, 1].
    EditingToolFolder& heir = layout.folders.front();
    heir.tools.insert(heir.tools.end(), removed.tools.begin(), removed.tools.end());
    heir.aiTools.insert(heir.aiTools.end(), removed.aiTools.begin(), removed.aiTools.end());
    // Compared before the layout is replaced, while the selection still stands as the user left
    // it.
    const bool wasSelected = m_selectedEditingToolFolderID == folderID;
    // The layout is saved before the sermon screen's set is: a stale id there is harmless,
    // while the other way round an interrupted delete would hide a folder that still exists.
    storeEditingToolLayout(layout);
    UuidSet shown = m_preparationEditingFolderIDs;
    shown.erase(folderID);
    setPreparationEditingFolderIDs(shown);
    // The front folder is the heir, so the selection follows the tools of the deleted folder.
    // Another selected folder stays selected.
    if (wasSelected) setSelectedEditingToolFolderID(m_editingToolLayout.folders.front().id);
}

// True means the order changed and was saved. An unknown folder and a step that
// ReorderSupport::move refuses both give false.
bool AppModel::moveEditingFolder(const QUuid& folderID, ReorderDirection direction) {
    const auto index = indexOfFolder(m_editingToolLayout.folders, folderID);
    if (!index) return false;
    EditingToolLayout layout = m_editingToolLayout;
    if (!ReorderSupport::move(layout.folders, *index, offset(direction))) return false;
    storeEditingToolLayout(layout);
    return true;
}

// Without beforeFolderID the folder goes to the end. Unlike moveEditingFolder, a valid request
// that leaves the order as it was returns true, but is not saved.
bool AppModel::reorderEditingFolder(const QUuid& folderID, const std::optional<QUuid>& beforeFolderID) {
    const auto index = indexOfFolder(m_editingToolLayout.folders, folderID);
    if (!index) return false;
    std::optional<std::ptrdiff_t> target;
    if (beforeFolderID) {
        target = indexOfFolder(m_editingToolLayout.folders, *beforeFolderID);
        // Must stop here, since an empty target further down would send the folder to the end.
        if (!target) return false;
    }
    // Both positions were found in the model's layout and hold for this copy, as nothing has been
    // moved in between.
    EditingToolLayout layout = m_editingToolLayout;
    if (ReorderSupport::moveBefore(layout.folders, *index, target)) storeEditingToolLayout(layout);
    return true;
}

// Moves the tool to another folder; the overload with a direction steps it within one. A tool that
// is already last in the destination gives an equal layout, so nothing is saved.
void AppModel::moveLocalEditingTool(LocalEditingTool tool, const QUuid& toFolderID) {
    const auto layout = movedToFolder(m_editingToolLayout, &EditingToolFolder::tools, tool, toFolderID);
    if (layout && *layout != m_editingToolLayout) storeEditingToolLayout(*layout);
}

// The same move on the aiTools lists; the local tools of the folders are untouched.
void AppModel::moveAIEditingTool(AIToolKind tool, const QUuid& toFolderID) {
    const auto layout = movedToFolder(m_editingToolLayout, &EditingToolFolder::aiTools, tool, toFolderID);
    if (layout && *layout != m_editingToolLayout) storeEditingToolLayout(*layout);
}

// False when the folder is unknown, the tool is not in it or it cannot step that way; nothing is
// saved then.
bool AppModel::moveLocalEditingTool(LocalEditingTool tool, const QUuid& inFolderID, ReorderDirection direction) {
    const auto layout = movedInFolder(m_editingToolLayout, &EditingToolFolder::tools, tool, inFolderID, direction);
    if (!layout) return false;
    storeEditingToolLayout(*layout);
    return true;
}

bool AppModel::moveAIEditingTool(AIToolKind tool, const QUuid& inFolderID, ReorderDirection direction) {
    const auto layout = movedInFolder(m_editingToolLayout, &EditingToolFolder::aiTools, tool, inFolderID, direction);
    if (!layout) return false;
    storeEditingToolLayout(*layout);
    return true;
}

// Returns whether the request made sense, not whether the order changed; the save depends on the
// layout alone.
bool AppModel::reorderLocalEditingTool(LocalEditingTool tool, const std::optional<LocalEditingTool>& before,
                                       const QUuid& folderID) {
    const auto r = reorderedInFolder(m_editingToolLayout, &EditingToolFolder::tools, tool, before, folderID);
    if (r.layout) storeEditingToolLayout(*r.layout);
    return r.found;
}

bool AppModel::reorderAIEditingTool(AIToolKind tool, const std::optional<AIToolKind>& before, const QUuid& folderID) {
    const auto r = reorderedInFolder(m_editingToolLayout, &EditingToolFolder::aiTools, tool, before, folderID);
    if (r.layout) storeEditingToolLayout(*r.layout);
    return r.found;
}

// A stored name wins over the catalogue title. The lookup runs on each call, so a rename or a
// restore shows at the next read.
QString AppModel::editingName(LocalEditingTool tool) const { return storedOr(m_editingToolNames, localKey(tool), title(tool)); }
// An AI tool has its raw value as default name, where a local tool has a title.
QString AppModel::editingName(AIToolKind tool) const { return storedOr(m_editingToolNames, aiKey(tool), rawValue(tool)); }
QString AppModel::editingDetail(LocalEditingTool tool) const {
    return storedOr(m_editingToolDetails, localKey(tool), detailText(tool));
}
QString AppModel::editingDetail(AIToolKind tool) const {
    return storedOr(m_editingToolDetails, aiKey(tool), detailText(tool));
}

// A blank text does not remove the entry: it pins the catalogue text under the key.
void AppModel::storeEditingToolTexts(const QString& key, const QString& name, const QString& defaultName,
                                     const QString& detail, const QString& defaultDetail) {
    StringMap names = m_editingToolNames, details = m_editingToolDetails;
    // Blank is judged on the trimmed text, but a text that is not blank is stored untrimmed.
    names[key] = isBlank(name) ? defaultName : name;
    details[key] = isBlank(detail) ? defaultDetail : detail;
    setEditingToolNames(names);
    setEditingToolDetails(details);
    AIPreferencesStore store(*m_services.defaults);
    // Kept in a variable so that both saves run. Testing the names first in the condition below
    // would skip saving the details after a failure. Either failure sets the same status, and the
    // new texts still hold in the model.
    const bool namesWritten = store.saveNames(m_editingToolNames);
    if (!store.saveDetails(m_editingToolDetails) || !namesWritten) setStatus(AIPreferencesStore::saveFailureStatus());
}

// Passes the same defaults that editingName and editingDetail fall back to, so clearing a field
// brings the standard text back.
void AppModel::renameEditingTool(LocalEditingTool tool, const QString& name, const QString& detail) {
    storeEditingToolTexts(localKey(tool), name, title(tool), detail, detailText(tool));
}

void AppModel::renameEditingTool(AIToolKind tool, const QString& name, const QString& detail) {
    storeEditingToolTexts(aiKey(tool), name, rawValue(tool), detail, detailText(tool));
}

// Resets layout, names, details and the folder selection. The AI prompts, options and modes are
// left alone.
void AppModel::restoreStandardEditingTools() {
    // Built once and kept, because the ids in this one layout serve the save, the filter and the
    // selection below.
    const EditingToolLayout layout = EditingToolLayout::standard();
    // As in a delete, the layout is saved before the sermon screen's set is written, so an
    // interrupted restore never hides folders that are still there.
    storeEditingToolLayout(layout);
    // Only ids of the new folders stay shown on the sermon screen: none, as all are new.
    UuidSet shown;
    for (const QUuid& id : m_preparationEditingFolderIDs)
        if (indexOfFolder(layout.folders, id)) shown.insert(id);
    setPreparationEditingFolderIDs(shown);
    // With empty maps, storedOr falls back to the catalogue texts for all tools.
    setEditingToolNames({});
    setEditingToolDetails({});
    setSelectedEditingToolFolderID(layout.folders.front().id);
    AIPreferencesStore store(*m_services.defaults);
    store.saveNames({});
    store.saveDetails({});
    setStatus(QStringLiteral("✅ 수정도구 배치를 처음 상태로 복원했습니다."));
}

// There are three outcomes. A refused draft returns false and leaves the model unchanged; an
// accepted one returns true, whether or not it reached the disk. asUserDefault matters to the
// store alone: the model is updated the same way in both cases.
bool AppModel::saveAIPromptDraft(const AIPromptDraft& draft, bool asUserDefault) {
    const auto saved = AIPreferencesStore(*m_services.defaults).saveDraft(draft, asUserDefault);
    if (!saved) {
        setStatus(QStringLiteral("프롬프트를 입력하거나 기본값을 불러와 주세요."));
        return false;
    }
    // Copies are changed and handed to the setters, so the entries of the other tools carry over.
    AIToolTextMap prompts = m_aiPrompts, options = m_aiOptions;
    AIToolModeMap modes = m_aiProposalModes;
    prompts[draft.tool] = draft.prompt;
    options[draft.tool] = draft.option;
    modes[draft.tool] = draft.mode;
    setAiPrompts(prompts);
    setAiOptions(options);
    setAiProposalModes(modes);
    // A write that missed the disk still holds for this run; the status says it will not last.
    setStatus(saved.written ? rawValue(draft.tool) + QStringLiteral(" 프롬프트를 저장했습니다.")
                            : AIPreferencesStore::saveFailureStatus());
    return true;
}

}  // namespace qm
