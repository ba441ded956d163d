// The workspace's side of drag and drop: which drags may start, the id list each reorders,
// which targets take part, the order shown meanwhile, and the one layout command a drop makes.
#include "editing-tools/EditingToolsWorkspace.h"

#include "editing-tools/EditingToolsModel.h"

#include <QHash>
#include <algorithm>

namespace qm {

namespace {

// Ids are not parsed back into tools. Each tool's id is rebuilt with the given factory and
// compared, so the id format stays known to EditingDragItem alone. No match gives an empty
// optional.
template <typename Tool>
std::optional<Tool> toolWithID(const std::vector<Tool>& tools, const QUuid& folderID, const QString& id,
                               EditingDragItem (*item)(Tool, const QUuid&)) {
    for (Tool tool : tools)
        if (item(tool, folderID).id() == id) return tool;
    return std::nullopt;
}

}  // namespace

// Builds the ids in layout order, for folders or for one kind of tool within one folder. It serves
// both the start of a drag and the check in commitDrag, so the same layout must yield the same
// list both times. An unknown folder gives an empty list.
QStringList EditingToolsWorkspace::ordering(const EditingDragItem& item) const {
    QStringList ids;
    if (item.kind == EditingDragItem::Kind::folder) {
        for (const auto& f : m_model.editingToolLayout().folders) ids << EditingDragItem::folderID(f.id);
        return ids;
    }
    const EditingToolFolder* f = folder(item.folderUUID);
    if (!f) return ids;
    if (item.kind == EditingDragItem::Kind::local)
        for (LocalEditingTool tool : f->tools) ids << EditingDragItem::local(tool, f->id).id();
    else
        for (AIToolKind tool : f->aiTools) ids << EditingDragItem::ai(tool, f->id).id();
    return ids;
}

// An empty provider means no drag starts. Tools can be dragged only while a folder section is
// selected and no search is active; a search text of spaces alone counts as none.
EditingDragProvider EditingToolsWorkspace::beginToolDrag(const EditingDragItem& item) {
    if (m_model.isBusy() || !searchText.trimmed().isEmpty() || !m_selectedSection.isFolder()) return {};
    return m_dragSession.begin(item, ordering(item));
}

EditingDragProvider EditingToolsWorkspace::beginFolderDrag(const QUuid& folderID) {
    if (m_model.isBusy()) return {};
    const auto item = EditingDragItem::folder(folderID);
    return m_dragSession.begin(item, ordering(item));
}

// The delegates call this before they dereference the session's source, so the source test has to
// stay part of it.
bool EditingToolsWorkspace::acceptsDrags() const { return !m_model.isBusy() && m_dragSession.source(); }

EditingReorderDropDelegate EditingToolsWorkspace::dropDelegate(const EditingDragItem& target) {
    EditingReorderDropDelegate d;
    d.session = &m_dragSession;
    d.target = target;
    // A card takes part in drags of its own list; a folder row in folder and tool drags.
    d.enabled = [this, target] {
        return acceptsDrags() && (m_dragSession.source()->sharesOrdering(target) ||
                                  target.kind == EditingDragItem::Kind::folder);
    };
    d.commit = [this] { return commitDrag(); };
    return d;
}

// For the area around the items rather than one item, hence no target is set. It takes part only
// when the kind of drag matches: a folder drag needs forFolders true, a tool drag needs it false.
EditingReorderDropDelegate EditingToolsWorkspace::containerDropDelegate(bool forFolders) {
    EditingReorderDropDelegate d;
    d.session = &m_dragSession;
    d.preservesPreview = true;
    d.enabled = [this, forFolders] {
        return acceptsDrags() && (m_dragSession.source()->kind == EditingDragItem::Kind::folder) == forFolders;
    };
    d.commit = [this] { return commitDrag(); };
    return d;
}

// Without a destination folder the drop reorders the source within its own list; with one, it
// moves a tool into that folder. Everything is checked again here because the layout may have
// changed since the drag began, and false means the drop was not carried out.
bool EditingToolsWorkspace::commitDrag() {
    if (m_model.isBusy()) return false;
    const auto& source = m_dragSession.source();
    const auto& plan = m_dragSession.plan();
    if (!source || !plan) return false;
    if (ordering(*source) != plan->originalIDs) return false;  // the list changed under the drag

    const auto& destination = m_dragSession.destinationFolder();
    if (!destination) {
        // Dropping an item back in its old place succeeds without sending the model a command.
        if (plan->previewIDs() == plan->originalIDs) return true;
        switch (source->kind) {
        case EditingDragItem::Kind::folder: {
            // An empty value is passed on only when the plan names no following item. A named id
            // that can't be found fails instead, so that it is never mistaken for that case. The
            // two tool cases below follow the same rule.
            std::optional<QUuid> before;
            if (plan->beforeID) {
                for (const auto& f : m_model.editingToolLayout().folders)
                    if (EditingDragItem::folderID(f.id) == *plan->beforeID) {
                        before = f.id;
                        break;
                    }
                if (!before) return false;
            }
            return m_model.reorderEditingFolder(source->folderUUID, before);
        }
        case EditingDragItem::Kind::local: {
            const EditingToolFolder* f = folder(source->folderUUID);
            if (!f) return false;
            std::optional<LocalEditingTool> before;
            if (plan->beforeID) {
                before = toolWithID<LocalEditingTool>(f->tools, f->id, *plan->beforeID, &EditingDragItem::local);
                if (!before) return false;
            }
            return m_model.reorderLocalEditingTool(source->localTool, before, f->id);
        }
        case EditingDragItem::Kind::ai: {
            const EditingToolFolder* f = folder(source->folderUUID);
            if (!f) return false;
            std::optional<AIToolKind> before;
            if (plan->beforeID) {
                before = toolWithID<AIToolKind>(f->aiTools, f->id, *plan->beforeID, &EditingDragItem::ai);
                if (!before) return false;
            }
            return m_model.reorderAIEditingTool(source->aiTool, before, f->id);
        }
        }
        return false;
    }

    if (!folder(*destination)) return false;
    switch (source->kind) {
    case EditingDragItem::Kind::folder: return false;  // folders never go into folders
    case EditingDragItem::Kind::local: m_model.moveLocalEditingTool(source->localTool, *destination); return true;
    case EditingDragItem::Kind::ai: m_model.moveAIEditingTool(source->aiTool, *destination); return true;
    }
    return false;
}

// Rebuilds the folder list in the order of the preview ids: folders A, B, C with preview ids C, A,
// B come out as C, A, B. Without a folder drag and a plan, the layout's own order is returned.
std::vector<EditingToolFolder> EditingToolsWorkspace::previewFolders() const {
    const auto& folders = m_model.editingToolLayout().folders;
    const auto& source = m_dragSession.source();
    const auto& plan = m_dragSession.plan();
    if (!source || source->kind != EditingDragItem::Kind::folder || !plan) return folders;
    std::vector<EditingToolFolder> preview;
    for (const QString& id : plan->previewIDs())
        for (const auto& f : folders)
            if (EditingDragItem::folderID(f.id) == id) {
                preview.push_back(f);
                break;
            }
    return preview;
}

// Reorders only the dragged tool's folder and leaves other folders' results in their slots. Take
// results x, a1, a2, y, a3 with preview order a3, a1, a2: places holds 1, 2, 4, the sorted tools
// go back into those slots, and the outcome is x, a3, a1, y, a2.
std::vector<EditingLibraryResult> EditingToolsWorkspace::previewResults(const std::vector<EditingLibraryResult>& results) const {
    const auto& source = m_dragSession.source();
    const auto& plan = m_dragSession.plan();
    if (!source || !plan || source->kind == EditingDragItem::Kind::folder) return results;

    const QUuid draggedFolder = source->folderUUID;
    const QStringList previewIDs = plan->previewIDs();
    QHash<QString, qsizetype> position;
    for (qsizetype i = 0; i < previewIDs.size(); ++i) position.insert(previewIDs[i], i);
    // An id missing from the preview ranks one past the last listed one: with three ids, listed
    // results get 0 to 2 and others 3.
    const auto rank = [&](const EditingLibraryResult& r) { return position.value(r.id(), previewIDs.size()); };

    std::vector<size_t> places;
    std::vector<EditingLibraryResult> ofFolder;
    for (size_t i = 0; i < results.size(); ++i)
        if (results[i].folderID == draggedFolder) {
            places.push_back(i);
            ofFolder.push_back(results[i]);
        }
    // Unlisted results (the folder's other kind of tool) keep their order after the listed ones.
    std::stable_sort(ofFolder.begin(), ofFolder.end(),
                     [&](const EditingLibraryResult& a, const EditingLibraryResult& b) { return rank(a) < rank(b); });
    std::vector<EditingLibraryResult> out = results;
    for (size_t i = 0; i < places.size(); ++i) out[places[i]] = ofFolder[i];
    return out;
}

EditingDragAppearance EditingToolsWorkspace::dragAppearance(const EditingDragItem& item) const {
    const auto& destination = m_dragSession.destinationFolder();
    // With no drag running the source is empty and compares unequal to the item, so the first flag
    // is false. The second is true only for the folder row that is the current destination.
    return {m_dragSession.source() == item,
            item.kind == EditingDragItem::Kind::folder && destination && *destination == item.folderUUID};
}

}  // namespace qm
