#pragma once
// The small indeterminate progress indicator (a spinner of twelve spokes).
#include <QTimer>
#include <QWidget>

class VantorActivityIndicator : public QWidget {
    Q_OBJECT
public:
    explicit VantorActivityIndicator(int size = 14, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QTimer m_timer;
    int m_angle = 0;
    int m_size;
};
