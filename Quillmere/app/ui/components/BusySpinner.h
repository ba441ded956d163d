#pragma once
// A small spinning progress indicator; it turns only while it is visible.
#include <QTimer>
#include <QWidget>

namespace qm {

class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int size, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_size;
    int m_angle = 0;
    QTimer m_timer;
};

}  // namespace qm
