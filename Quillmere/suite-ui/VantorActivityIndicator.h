#pragma once
// The small indeterminate progress indicator (a spinner of twelve spokes); it turns only while
// it is visible. Its accessible name is "진행 중" unless the caller gives another.
#include <QTimer>
#include <QWidget>

class VantorActivityIndicator : public QWidget {
    Q_OBJECT
public:
    explicit VantorActivityIndicator(int size = 14, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QTimer m_timer;
    int m_angle = 0;
    int m_size;
};
