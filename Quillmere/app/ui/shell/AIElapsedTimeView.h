#pragma once
// The elapsed time of the running or last AI request ("12s"). Absent until the first
// request of the process; counts every second while a request runs, in the accent
// colour; afterwards keeps the last duration in the secondary colour.
#include <QLabel>
#include <QTimer>

namespace qm {

class AIRequestActivity;
class Clock;

class AIElapsedTimeView : public QLabel {
    Q_OBJECT
public:
    AIElapsedTimeView(AIRequestActivity& activity, const Clock& clock, QWidget* parent = nullptr);
    void refresh();
    bool isTicking() const { return m_ticker.isActive(); }
    qint64 shownSeconds() const { return m_seconds; }

protected:
    void changeEvent(QEvent* event) override;

private:
    AIRequestActivity& m_activity;
    const Clock& m_clock;
    QTimer m_ticker;
    qint64 m_seconds = -1;
    bool m_applying = false;
};

}  // namespace qm
