#pragma once
// A read-only text view that says when its geometry may have settled: a size or position change
// of more than half a point, a new parent, being shown and each layout pass. Signals within one
// turn of the event loop lead to one call of readinessChanged.
#include <QSizeF>
#include <QTextEdit>
#include <functional>

namespace doctrine {

class DoctrineReadinessTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit DoctrineReadinessTextView(QWidget* parent = nullptr);

    std::function<void()> readinessChanged;
    bool readinessNotificationScheduled() const { return m_scheduled; }

    // More than half a point in either dimension.
    static bool movedBeyondHalfPoint(QPointF before, QPointF after);
    static bool resizedBeyondHalfPoint(QSizeF before, QSizeF after);
    // Feeds a frame change through the same rule as a real resize or move (the widget system
    // rounds to whole pixels, so fractional steps come only from here).
    void frameWillChange(QRectF before, QRectF after);

    void scheduleReadinessChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool m_scheduled = false;
};

}  // namespace doctrine
