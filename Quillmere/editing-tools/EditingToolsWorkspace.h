#pragma once
// The state of one editing-tools screen without its widgets: the sidebar selection, search,
// sheet and focus state, the common card height, the tool lists the grid shows, and the
// drag functions that start drags and turn drops into layout commands of the model. The
// screen (full, or restricted to one preparation folder) owns one for its lifetime.
#include "ai-values/AIProposalMode.h"
#include "editing-engine/EditingToolFolder.h"
#include "editing-engine/ReorderDirection.h"
#include "editing-tools/EditingDragAppearance.h"
#include "editing-tools/EditingDragSession.h"
#include "editing-tools/EditingLibraryResult.h"
#include "editing-tools/EditingLibrarySection.h"
#include "editing-tools/EditingReorderDropDelegate.h"
#include "editing-tools/ToolRenameTarget.h"
#include <QObject>
#include <optional>
#include <vector>

namespace qm {

class EditingToolsModel;
class LibraryUsageStore;

class EditingToolsWorkspace : public QObject {
    Q_OBJECT
public:
    static constexpr double minimumCardHeight = 120;

    EditingToolsWorkspace(EditingToolsModel& model, LibraryUsageStore& usage, const Clock& clock,
                          EditingDragSession::PointerSource pointer,
                          std::optional<QUuid> preparationFolderID = std::nullopt, QObject* parent = nullptr);

    EditingToolsModel& model() const { return m_model; }
    LibraryUsageStore& usage() const { return m_usage; }
    EditingDragSession& dragSession() { return m_dragSession; }
    const EditingDragSession& dragSession() const { return m_dragSession; }
    const std::optional<QUuid>& preparationFolderID() const { return m_preparationFolderID; }

    // The common height of every tool card: only grows while one section is shown, and goes
    // back to the minimum when the section or the expanded AI card changes.
    double uniformCardHeight() const { return m_uniformCardHeight; }
    void reportCardHeight(double naturalHeight);
    const EditingLibrarySection& selectedSection() const { return m_selectedSection; }
    void setSelectedSection(const EditingLibrarySection& section);
    const std::optional<AIToolKind>& expandedAIOptionTool() const { return m_expandedAIOptionTool; }
    void setExpandedAIOptionTool(const std::optional<AIToolKind>& tool);

    // Every tool of the layout: per folder in layout order, its local then its AI tools.
    std::vector<EditingLibraryResult> allToolResults() const;
    // The usage store's recent tools, newest first; ids naming no current tool are skipped.
    std::vector<EditingLibraryResult> recentToolResults() const;

    // Drag and drop.
    QStringList ordering(const EditingDragItem& item) const;
    EditingDragProvider beginToolDrag(const EditingDragItem& item);
    EditingDragProvider beginFolderDrag(const QUuid& folderID);
    EditingReorderDropDelegate dropDelegate(const EditingDragItem& target);
    EditingReorderDropDelegate containerDropDelegate(bool forFolders);
    bool commitDrag();
    std::vector<EditingToolFolder> previewFolders() const;
    std::vector<EditingLibraryResult> previewResults(const std::vector<EditingLibraryResult>& results) const;
    EditingDragAppearance dragAppearance(const EditingDragItem& item) const;

    // What the tool cards do. Runs start a task on the model and never wait for it; none
    // starts while a drag is under way or just ended (the click that ends a drag).
    void runLocalTool(LocalEditingTool tool);
    void runAITool(AIToolKind tool, std::optional<AIProposalMode> mode);
    // "local:" / "ai:" + raw value in the tool favourites.
    bool isFavorite(const QString& toolID) const;
    void toggleFavorite(const QString& toolID);
    // One place up or down inside the folder, answered for the saved layout (never the drag
    // preview). A move while busy is ignored; after a move the focus fields name the tool on
    // the next turn of the event loop.
    bool canMoveLocalTool(LocalEditingTool tool, const QUuid& folderID, ReorderDirection direction) const;
    void moveLocalTool(LocalEditingTool tool, const QUuid& folderID, ReorderDirection direction);
    bool canMoveAITool(AIToolKind tool, const QUuid& folderID, ReorderDirection direction) const;
    void moveAITool(AIToolKind tool, const QUuid& folderID, ReorderDirection direction);
    // The layout's folders other than this one, in layout order.
    std::vector<EditingToolFolder> otherFolders(const QUuid& folderID) const;
    // Opens the rename sheet with the shown name and description.
    void beginRename(const ToolRenameTarget& target);
    void configureAITool(AIToolKind tool);
    // Asks the user before unreadable usage records are thrown away (the screen's alert).
    void requestUsageReset();
    // Opens the tool's options, closing any other card's; closes them when open.
    void toggleAIOptions(AIToolKind tool);
    // The tool's option: the chosen one, else its default.
    QString aiOption(AIToolKind tool) const;
    // Sets the option and saves every tool's option; a failed save says so on the status line
    // (the option still holds for this run).
    void setAIOption(AIToolKind tool, const QString& option);

    // The grid's search text. A change ends a running drag and is signalled.
    void setSearchText(const QString& text);

    // The sidebar and the selection rules of the screen.
    // What showing the screen does: the restricted screen opens on its folder, the full one on
    // the favourites; then the usage is pruned.
    void appear();
    // Drops favourite and recent tools that name no tool of the layout, and template entries
    // that name no template (left alone while the library awaits recovery); then repairs the
    // selection.
    void pruneUsage();
    // A folder selection whose folder is gone falls back to all tools.
    void repairStaleSelection();
    // Answered for the saved layout (never the drag preview); unknown ids cannot move.
    bool canMoveEditingFolder(const QUuid& folderID, ReorderDirection direction) const;
    // Ignored while busy; after a move the focus fields name the folder on the next turn.
    void moveEditingFolder(const QUuid& folderID, ReorderDirection direction);
    // Favourite tool ids that name a tool of the layout.
    size_t favoriteToolCount() const;

    // Plain screen state, read and written by the screen's controls and sheets.
    bool reduceMotion = false;  // no reorder animations
    QString searchText;         // set through setSearchText, so that the screen hears of it
    bool showNewFolder = false;
    QString newFolderName;
    std::optional<EditingToolFolder> renameFolder;  // its rename prompt is open while set
    QString renameFolderName;
    std::optional<ToolRenameTarget> renameTool;  // its rename sheet is open while set
    QString renameToolName;
    QString renameToolDetail;
    std::optional<AIToolKind> configuredAITool;  // its prompt sheet is open while set
    bool showUsageResetConfirmation = false;
    // The row or card that keeps focus after it moved.
    std::optional<QUuid> keyboardFolderID;
    std::optional<LocalEditingTool> keyboardLocalTool;
    std::optional<AIToolKind> keyboardAITool;
    std::optional<QUuid> accessibilityFolderID;
    std::optional<LocalEditingTool> accessibilityLocalTool;
    std::optional<AIToolKind> accessibilityAITool;

signals:
    void searchTextChanged();
    void uniformCardHeightChanged();
    void selectedSectionChanged();
    void expandedAIOptionToolChanged();
    // A tool moved one place: the card named by the focus fields takes keyboard focus.
    void focusRequested();
    // A folder moved one place: its row's menu button takes keyboard focus.
    void folderFocusRequested();
    // Renaming or prompt editing was asked for (the sheets that open are the screen's).
    void renameRequested();
    void promptEditorRequested();
    void usageResetRequested();

private:
    void setUniformCardHeight(double height);
    const EditingToolFolder* folder(const QUuid& id) const;
    bool acceptsDrags() const;

    EditingToolsModel& m_model;
    LibraryUsageStore& m_usage;
    std::optional<QUuid> m_preparationFolderID;
    EditingDragSession m_dragSession;
    double m_uniformCardHeight = minimumCardHeight;
    EditingLibrarySection m_selectedSection = EditingLibrarySection::favorites();
    std::optional<AIToolKind> m_expandedAIOptionTool;
};

}  // namespace qm
