#pragma once
// The citation preview: where the host would put the citation, the exact text, the last
// outcome, and close / copy / apply. Only the flow opens it; closing it (Esc, "닫기") ends the
// citation, and while a commit runs it cannot be closed.
#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QProgressBar;
class QScrollArea;
class QWidget;

namespace doctrine {

class DoctrineCitationFlow;

class DoctrineCitationSheet : public QDialog {
    Q_OBJECT
public:
    // The pointer keeps the flow's owner alive for the tasks the buttons start.
    DoctrineCitationSheet(std::shared_ptr<DoctrineCitationFlow> flow, QWidget* parent = nullptr);

    void reject() override;
    // Closes without ending the citation (the flow already ended it).
    void closeForFlow();
    bool isClosing() const { return m_closing; }

    QPushButton* closeButton() const { return m_close; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* applyButton() const { return m_apply; }

private:
    void refresh();

    std::shared_ptr<DoctrineCitationFlow> m_flow;
    bool m_closing = false;
    QWidget* m_details = nullptr;
    QLabel* m_targetHeading = nullptr;
    QLabel* m_documentName = nullptr;
    QLabel* m_targetDescription = nullptr;
    QLabel* m_replacedCaption = nullptr;
    QScrollArea* m_replacedScroll = nullptr;
    QLabel* m_replacedText = nullptr;
    QLabel* m_pendingTarget = nullptr;
    QLabel* m_citationText = nullptr;
    QLabel* m_message = nullptr;
    QProgressBar* m_spinner = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_apply = nullptr;
};

}  // namespace doctrine
