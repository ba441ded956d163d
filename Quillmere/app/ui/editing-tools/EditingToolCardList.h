#pragma once
// The editing section's tool cards until the full screen with its sidebar, search and grid
// is built: a column of folder buttons and the chosen folder's local and AI cards in one
// scrolled list. It carries the workspace's drag wiring (the list as the container drop
// target, edge auto-scroll, the boundary watch) and keeps its cards across rebuilds.
#include <QHash>
#include <functional>
#include <QWidget>
#include <memory>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace qm {

class AppModel;
class Clock;
class EditingDragAutoScroll;
class EditingDragBoundary;
class EditingToolCardFrame;
class EditingToolsWorkspace;
class LibraryUsageStore;

class EditingToolCardList : public QWidget {
    Q_OBJECT
public:
    EditingToolCardList(AppModel& model, LibraryUsageStore& usage, const Clock& clock,
                        std::function<QPoint()> pointer, QWidget* parent = nullptr);
    // Over a workspace the caller owns and selects sections in (a screen with a sidebar):
    // no folder column of its own; every section lists its tools.
    EditingToolCardList(EditingToolsWorkspace& workspace, const Clock& clock, std::function<QPoint()> pointer,
                        QWidget* parent = nullptr);
    ~EditingToolCardList() override;

    EditingToolsWorkspace& workspace() const { return *m_shown; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* listContent() const { return m_content; }
    EditingDragAutoScroll* autoScroll() const { return m_autoScroll; }
    EditingDragBoundary* boundary() const { return m_boundary; }
    // The cards shown, in order.
    QList<EditingToolCardFrame*> cards() const;

private:
    void build(const Clock& clock, std::function<QPoint()> pointer);
    void rebuildFolders();
    void rebuildCards();
    void revealOpenCard();

    std::unique_ptr<EditingToolsWorkspace> m_workspace;   // when it owns one
    EditingToolsWorkspace* m_shown = nullptr;
    QVBoxLayout* m_folderColumn;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_cardColumn;
    EditingDragAutoScroll* m_autoScroll;
    EditingDragBoundary* m_boundary;
    QHash<QString, EditingToolCardFrame*> m_cards;   // by tool id and folder
    QList<QAbstractButton*> m_folderButtons;
    bool m_revealPending = false;
};

}  // namespace qm
