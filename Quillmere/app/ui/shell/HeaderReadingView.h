#pragma once
// The plain header's reading slot: the day's verse with its caption, or the state of its
// preparation with a retry when it failed. Redrawn from the model on every change.
#include "app/ui/shell/WindowContext.h"
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace qm {

class HeaderReadingView : public QWidget {
    Q_OBJECT
public:
    HeaderReadingView(const WindowContext& context, QWidget* parent = nullptr);
    void refresh();

private:
    AppModel& m_model;
    std::function<void()> m_retry;
    QWidget* m_content = nullptr;
    QHBoxLayout* m_row;
};

}  // namespace qm
