#pragma once
// One per scroll area viewport (a child object of the viewport, so it lives exactly as long):
// the origin a restore last left exactly on its target, and the scroll area's scrolling as the
// blocks need to hear about it. Qt reports no live scrolling, so it is read from the input:
// a user scroll begins with a slider press, a wheel turn or a scroll key (any slider action)
// and ends when the slider is released or after a short idle. The origin is the pair of
// scroll-bar values; y grows downwards. Main thread only.
#include <QObject>
#include <QPointF>
#include <functional>
#include <optional>

class QAbstractScrollArea;
class QTimer;

namespace doctrine {

class DoctrineSharedScrollRestoreState : public QObject {
    Q_OBJECT
public:
    // The state of the scroll area that shows this viewport, made on first use.
    static DoctrineSharedScrollRestoreState* of(QAbstractScrollArea* area);
    // Scrolls without being taken for the user (a view-target scroll of the reader, say).
    static void scrollProgrammatically(QAbstractScrollArea* area, const std::function<void()>& scroll);

    std::optional<QPointF> exactViewportOrigin;

    QAbstractScrollArea* area() const { return m_area; }
    QPointF origin() const;
    bool isUserScrolling() const { return m_live; }
    // How long after the last scroll step without a held slider the user scroll ends.
    static constexpr int idleEndMilliseconds = 180;

Q_SIGNALS:
    void boundsChanged();
    void willStartLiveScroll();
    // A move outside a user scroll that neither a restore nor a range change made.
    void didLiveScroll();
    void didEndLiveScroll();
    // The viewport or the scrolled widget changed size: targets may have moved.
    void geometryChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DoctrineSharedScrollRestoreState(QAbstractScrollArea* area);
    void userInput();
    void valueMoved();
    void endLiveScroll();

    QAbstractScrollArea* m_area;
    QTimer* m_idle;
    bool m_live = false;
    int m_programmatic = 0;
    bool m_rangeChanging = false;
    QWidget* m_watchedDocument = nullptr;
    void watchDocument();
};

}  // namespace doctrine
