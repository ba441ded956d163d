#pragma once
// The notice above the status bar while an AI result waits for review: review it in the
// comparison sheet or copy it.
#include "app/ui/shell/WindowContext.h"
#include <QWidget>

class QPushButton;

namespace qm {

class PreservedResultNotice : public QWidget {
    Q_OBJECT
public:
    PreservedResultNotice(const WindowContext& context, QWidget* parent = nullptr);
    QPushButton* reviewButton() const { return m_review; }
    QPushButton* copyButton() const { return m_copy; }

signals:
    void reviewRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateCopy();
    AppModel& m_model;
    bool m_canCopy;
    QPushButton* m_review;
    QPushButton* m_copy;
};

}  // namespace qm
