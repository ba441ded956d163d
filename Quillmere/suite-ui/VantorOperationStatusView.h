#pragma once
// The status line of one operation: a spinner while it runs or is being cancelled, the
// headline over its detail (when there is one), and "작업 취소" when the status allows a
// cancel request and an action was given. It shows whatever status it is given.
#include "suite-ui/VantorOperationStatus.h"
#include <QWidget>
#include <functional>

class QPushButton;

class VantorOperationStatusView : public QWidget {
    Q_OBJECT
public:
    VantorOperationStatusView(VantorOperationStatus status, std::function<void()> requestCancel = {},
                              QWidget* parent = nullptr);
    const VantorOperationStatus& status() const { return m_status; }
    QPushButton* cancelButton() const { return m_cancel; }  // null when not shown

private:
    VantorOperationStatus m_status;
    std::function<void()> m_requestCancel;
    QPushButton* m_cancel = nullptr;
};
