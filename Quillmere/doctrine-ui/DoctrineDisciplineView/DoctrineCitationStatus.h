#pragma once
// The citation strip under the notice: progress while the host is asked, the last outcome,
// and the acknowledgement after a write that was sent but not confirmed. Empty at rest.
#include <QWidget>

class QLabel;
class QPushButton;

namespace doctrine {

class DoctrineCitationFlow;

class DoctrineCitationStatus : public QWidget {
    Q_OBJECT
public:
    explicit DoctrineCitationStatus(DoctrineCitationFlow& flow, QWidget* parent = nullptr);

    QPushButton* acknowledgeButton() const { return m_acknowledge; }

private:
    void refresh();

    DoctrineCitationFlow& m_flow;
    QWidget* m_progress = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_acknowledge = nullptr;
};

}  // namespace doctrine
