#pragma once
// The card of one local text tool in one folder: its header runs the tool on the host
// selection, the star marks it a favourite, the menu moves or renames it, and a sample shows
// what it does. The whole card is a drag source and a drop target.
#include "app/ui/editing-tools/EditingToolCardParts.h"
#include "editing-engine/LocalEditingTool.h"

class QToolButton;

namespace qm {

class AppModel;

class LocalToolCard : public EditingToolCardFrame {
    Q_OBJECT
public:
    LocalToolCard(AppModel& model, EditingToolsWorkspace& workspace, LocalEditingTool tool, const QUuid& folderID,
                  const QString& folderName, QWidget* parent = nullptr);

    // The symbol of the tool's category.
    static QString symbolFor(LocalEditingTool tool);

    EditingToolCardHeader* runButton() const { return m_run; }
    EditingToolFavoriteStar* star() const { return m_star; }
    QToolButton* menuButton() const { return m_menuButton; }
    // The menu as it opens now (rebuilt each time from the saved layout).
    QMenu* buildMenu();

private:
    void refreshTexts();

    AppModel& m_model;
    LocalEditingTool m_tool;
    QUuid m_folderID;
    EditingToolCardHeader* m_run;
    EditingToolFavoriteStar* m_star;
    QToolButton* m_menuButton;
};

// The submenu both cards share: "다른 폴더로 이동" with the other folders in layout order,
// calling `move` with the chosen folder.
void addEditingToolFolderMenu(QMenu* menu, EditingToolsWorkspace& workspace, const QUuid& folderID,
                              const std::function<void(const QUuid&)>& move);

}  // namespace qm
