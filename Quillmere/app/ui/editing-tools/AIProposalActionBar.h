#pragma once
// The bar over the AI cards that confirms the last whole-text or bracket proposal and undoes
// or redoes the last applied one. It starts the model's commands and waits for none of them;
// every outcome reaches the user on the status line.
#include <QWidget>

class QPushButton;

namespace qm {

class AppModel;

class AIProposalActionBar : public QWidget {
    Q_OBJECT
public:
    explicit AIProposalActionBar(AppModel& model, QWidget* parent = nullptr);
    QPushButton* applyWholeButton() const { return m_whole; }
    QPushButton* applyInlineButton() const { return m_inline; }
    // "AI 제안 되돌리기" or "AI 제안 다시 적용"; hidden without a history mode.
    QPushButton* historyButton() const { return m_history; }

private:
    void refresh();
    AppModel& m_model;
    QPushButton* m_whole;
    QPushButton* m_inline;
    QPushButton* m_history;
};

}  // namespace qm
