#pragma once
// The editing-tools screen's left column, 216 points wide: "도구 폴더" with the new-folder
// button, "둘러보기" (all tools, favourites, recent, each with its count), one row per folder
// in the drag preview's order (name, tool count, menu; a drag source and drop target), and
// "새 폴더" at the bottom. Selecting a row sets the workspace's section.
#include "app/ui/components/QMSidebarRows.h"
#include "editing-engine/EditingToolFolder.h"
#include "editing-tools/EditingLibrarySection.h"
#include <QHash>
#include <QWidget>
#include <functional>

namespace qm {

class AppModel;
class Clock;
class EditingDragAutoScroll;
class EditingToolFolderRow;
class EditingToolsWorkspace;

struct EditingToolFolderSidebarActions {
    std::function<void()> newFolder;
    std::function<void(const EditingToolFolder&)> renameFolder;
};

class EditingToolFolderSidebar : public QWidget {
    Q_OBJECT
public:
    EditingToolFolderSidebar(AppModel& model, EditingToolsWorkspace& workspace, EditingToolFolderSidebarActions actions,
                             const Clock& clock, std::function<QPoint()> pointer, QWidget* parent = nullptr);

    QToolButton* headerNewFolderButton() const { return m_headerNewFolder; }
    QPushButton* footerNewFolderButton() const { return m_footerNewFolder; }
    QPushButton* sectionButton(EditingLibrarySection::Kind kind) const { return m_sections.value(int(kind)); }
    QLabel* sectionBadge(EditingLibrarySection::Kind kind) const { return m_badges.value(int(kind)); }
    EditingToolFolderRow* folderRow(const QUuid& id) const { return m_rows.value(id); }
    // The rows in the order shown.
    QList<EditingToolFolderRow*> folderRows() const;
    QWidget* listContent() const { return m_list; }
    EditingDragAutoScroll* autoScroll() const { return m_autoScroll; }

    void refresh();
    void focusFolderMenu(const QUuid& id);

private:
    void populateMenu(QMenu* menu, const EditingToolFolder& folder);

    AppModel& m_model;
    EditingToolsWorkspace& m_workspace;
    EditingToolFolderSidebarActions m_actions;
    QToolButton* m_headerNewFolder;
    QPushButton* m_footerNewFolder;
    QHash<int, QMSidebarSelectButton*> m_sections;
    QHash<int, QLabel*> m_badges;
    QWidget* m_list;
    QVBoxLayout* m_folderColumn;
    QHash<QUuid, EditingToolFolderRow*> m_rows;
    EditingDragAutoScroll* m_autoScroll;
    bool m_refreshing = false;
};

// One folder of the sidebar: its name and icon (a click selects it), its tool count and its
// menu. A press and move on the row starts a folder drag.
class EditingToolFolderRow : public QMSidebarFolderRow {
    Q_OBJECT
public:
    EditingToolFolderRow(EditingToolsWorkspace& workspace, std::function<void(QMenu*, const EditingToolFolder&)> populate,
                         QWidget* parent);
    void bind(const EditingToolFolder& folder, bool selected);
    const EditingToolFolder& folder() const { return m_folder; }
    // Starts the drag a press and move would (without the pointer).
    bool startDrag();
    void applyAppearance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    EditingToolsWorkspace& m_workspace;
    EditingToolFolder m_folder;
    QPoint m_pressPosition;
    bool m_pressed = false;
};

}  // namespace qm
