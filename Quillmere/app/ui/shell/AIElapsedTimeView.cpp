/*
 * Shows how long an AI request has taken, counted from the activity and the clock. The activity's
 * change signal, a one-second timer and palette changes all lead to refresh(), which works out
 * text, colour, visibility and the timer's state anew.
 */
#include "app/ui/shell/AIElapsedTimeView.h"

#include "ai/AIRequestActivity.h"
#include "app/ui/components/QMDesign.h"
#include "platform/Clock.h"
#include <QEvent>

namespace qm {

AIElapsedTimeView::AIElapsedTimeView(AIRequestActivity& activity, const Clock& clock, QWidget* parent)
    : QLabel(parent), m_activity(activity), m_clock(clock) {
    QMDesign::identify(this, QStringLiteral("scrivel.status.aiElapsed"), QStringLiteral("AI 작업 경과 시간"));
    setTextFormat(Qt::PlainText);
    QFont f = QMDesign::font(QMDesign::TextStyle::caption);
    f.setStyleHint(QFont::Monospace);  // digits of one width, so the label does not jitter
    f.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace"), f.family()});
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &AIElapsedTimeView::refresh);
    connect(&m_activity, &AIRequestActivity::changed, this, &AIElapsedTimeView::refresh);
    refresh();
}

void AIElapsedTimeView::changeEvent(QEvent* event) {
    // Setting the palette in refresh() raises this same event; without the flag the two would call
    // each other endlessly.
    if (event->type() == QEvent::PaletteChange && !m_applying) refresh();
    QLabel::changeEvent(event);
}

void AIElapsedTimeView::refresh() {
    if (!m_activity.startedAt()) {
        m_ticker.stop();
        // -1 marks that no time is shown, since 0 is a real duration.
        m_seconds = -1;
        setVisible(false);  // takes no room
        return;
    }
    const bool running = m_activity.isRunning();
    // Started only when idle, because starting an active timer begins its interval again and
    // frequent changes would delay the tick.
    if (running && !m_ticker.isActive()) m_ticker.start();
    if (!running) m_ticker.stop();
    m_seconds = m_activity.elapsedSeconds(m_clock.uptime());
    setText(QString::number(m_seconds) + QLatin1Char('s'));
    setAccessibleDescription(QString::number(m_seconds) + QStringLiteral("초"));
    setToolTip(running ? QStringLiteral("AI 작업 중") : QStringLiteral("마지막 AI 작업 시간"));
    // The parent's palette is the base, since this label's own already carries the colour set last
    // time.
    const QPalette base = parentWidget() ? parentWidget()->palette() : palette();
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, running ? QMDesign::accent(base) : QMDesign::secondary(base));
    m_applying = true;
    setPalette(pal);
    m_applying = false;
    if (parentWidget()) setVisible(true);  // never turn into a window of its own
}

}  // namespace qm
