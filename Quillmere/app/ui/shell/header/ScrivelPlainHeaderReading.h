#pragma once
// The plain band's reading slot: the day's verse from the model, with its retry.
#include "app/ui/shell/WindowContext.h"
#include <QWidget>

class QVBoxLayout;

namespace qm {

class ScrivelTopReadingCompactView;

class ScrivelPlainHeaderReading : public QWidget {
    Q_OBJECT
public:
    explicit ScrivelPlainHeaderReading(const WindowContext& context, QWidget* parent = nullptr);
    ScrivelTopReadingCompactView* view() const { return m_view; }

private:
    void redraw();
    AppModel& m_model;
    std::function<void()> m_retry;
    QVBoxLayout* m_slot;
    ScrivelTopReadingCompactView* m_view = nullptr;
};

}  // namespace qm
