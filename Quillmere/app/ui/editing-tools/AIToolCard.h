#pragma once
// The card of one AI tool in one folder: its header opens or closes the tool's options (one
// card open at a time) and never runs; the run row starts the AI run, with one button per
// proposal mode for tools that offer them, else one "실행"; the star and the menu as on the
// local card, with the prompt editor among the entries.
#include "app/ui/editing-tools/EditingToolCardParts.h"
#include "editing-engine/AIToolKind.h"

class QPushButton;
class QToolButton;
class QLabel;
class QMenu;
class VantorActivityIndicator;

namespace qm {

class AIOptionControl;
class AppModel;

class AIToolCard : public EditingToolCardFrame {
    Q_OBJECT
public:
    AIToolCard(AppModel& model, EditingToolsWorkspace& workspace, AIToolKind tool, const QUuid& folderID,
               const QString& folderName, QWidget* parent = nullptr);

    EditingToolCardHeader* optionsButton() const { return m_header; }
    EditingToolFavoriteStar* star() const { return m_star; }
    QToolButton* menuButton() const { return m_menuButton; }
    // "전체 수정 제안" and "괄호로 수정사항 제안", or the one "실행".
    QList<QPushButton*> runButtons() const { return m_runButtons; }
    VantorActivityIndicator* busyIndicator() const { return m_spinner; }
    AIOptionControl* optionControl() const { return m_options; }  // none while closed
    bool isOpen() const;
    QMenu* buildMenu();

private:
    void refreshTexts();
    void refreshBusy();
    void refreshOpen();

    AppModel& m_model;
    AIToolKind m_tool;
    QUuid m_folderID;
    EditingToolCardHeader* m_header;
    QLabel* m_chevron;
    EditingToolFavoriteStar* m_star;
    QToolButton* m_menuButton;
    QList<QPushButton*> m_runButtons;
    VantorActivityIndicator* m_spinner = nullptr;
    QWidget* m_optionsArea = nullptr;
    AIOptionControl* m_options = nullptr;
};

}  // namespace qm
