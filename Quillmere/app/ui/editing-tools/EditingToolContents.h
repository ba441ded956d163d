#pragma once
// The contents area of an editing-tools screen: heading, search field, the usage store's
// warning strip, then either an empty state or the tools of the selected section in two
// grids, the local tools under "문서 도구" and the AI tools under "AI 도움" (with the proposal
// bar and the connection strip above them). Everything shown is worked out from the
// workspace's state whenever it changes; cards are kept by tool across rebuilds. The area is
// the container drop target and scrolls at its edges during a drag; the screen that hosts it
// owns the workspace and watches the drag boundary.
#include <QHash>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace qm {

class AIConnectionNotice;
class AIProposalActionBar;
class Clock;
class EditingDragAutoScroll;
class EditingToolCardFrame;
class EditingToolGridLayout;
class AppModel;
class EditingToolsWorkspace;
class QMEmptyState;
class QMSearchField;
class QMSectionHeading;

class EditingToolContents : public QWidget {
    Q_OBJECT
public:
    // pointer: the pointer in global coordinates (QCursor::pos() in the program).
    EditingToolContents(AppModel& model, EditingToolsWorkspace& workspace, const Clock& clock,
                        std::function<QPoint()> pointer, QWidget* parent = nullptr);
    ~EditingToolContents() override;

    EditingToolsWorkspace& workspace() const { return m_workspace; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* listContent() const { return m_content; }
    EditingDragAutoScroll* autoScroll() const { return m_autoScroll; }
    QMSectionHeading* heading() const { return m_heading; }
    QMSearchField* searchField() const { return m_search; }
    QWidget* usageWarning() const { return m_usageWarning; }
    QLabel* usageWarningLabel() const { return m_usageWarningText; }
    QPushButton* usageResetButton() const { return m_usageReset; }
    // The empty state shown, or null while there are tools.
    QMEmptyState* emptyState() const { return m_empty; }
    QLabel* localHeading() const { return m_localHeading; }
    QWidget* localGrid() const { return m_localGrid; }
    QWidget* aiSection() const { return m_aiSection; }
    AIProposalActionBar* proposalActions() const { return m_actions; }
    AIConnectionNotice* connectionNotice() const { return m_notice; }
    QWidget* aiGrid() const { return m_aiGrid; }
    EditingToolGridLayout* localGridLayout() const { return m_localLayout; }
    EditingToolGridLayout* aiGridLayout() const { return m_aiLayout; }
    // The cards shown, local grid then AI grid, each in order.
    QList<EditingToolCardFrame*> cards() const;

signals:
    // "사용 기록 초기화" was pressed: the workspace's showUsageResetConfirmation is now set and
    // the screen opens its confirmation.
    void usageResetRequested();

private:
    void refresh();
    void showEmptyState(bool shown);
    void revealOpenCard();

    AppModel& m_model;
    EditingToolsWorkspace& m_workspace;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_column;
    EditingDragAutoScroll* m_autoScroll;
    QMSectionHeading* m_heading;
    QMSearchField* m_search;
    QWidget* m_usageWarning;
    QLabel* m_usageWarningText;
    QPushButton* m_usageReset;
    QWidget* m_emptyHolder;
    QMEmptyState* m_empty = nullptr;
    QString m_emptyKey;
    QLabel* m_localHeading;
    QWidget* m_localGrid;
    EditingToolGridLayout* m_localLayout;
    QWidget* m_aiSection;
    AIProposalActionBar* m_actions;
    QWidget* m_divider;
    AIConnectionNotice* m_notice;
    QWidget* m_aiGrid;
    EditingToolGridLayout* m_aiLayout;
    QHash<QString, EditingToolCardFrame*> m_cards;  // by tool, folder and folder name
    bool m_revealPending = false;
};

}  // namespace qm
