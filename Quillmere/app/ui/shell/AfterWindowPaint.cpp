#include "app/ui/shell/AfterWindowPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace qm {

namespace {

// An application-wide filter only until the first paint it waits for: the paint of a child
// reaches no filter on the window itself.
class AfterWindowPaintWatcher : public QObject {
public:
    AfterWindowPaintWatcher(QWidget* widget, std::function<void()> work)
        : QObject(widget), m_widget(widget), m_work(std::move(work)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_painted || event->type() != QEvent::Paint || !watched->isWidgetType() || !m_widget) return false;
        if (static_cast<QWidget*>(watched)->window() != m_widget->window()) return false;
        m_painted = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // A zero timer runs once the paint pass, flush included, has returned to the event loop;
        // the work takes one more turn of it, so that what the paint queued (other windows'
        // paints, the window manager's activation) is handled first.
        QTimer::singleShot(0, this, [this] {
            QTimer::singleShot(0, this, [this] {
                auto work = std::move(m_work);
                deleteLater();
                if (work) work();
            });
        });
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    std::function<void()> m_work;
    bool m_painted = false;
};

}  // namespace

QObject* runAfterNextWindowPaint(QWidget* widget, std::function<void()> work) {
    return new AfterWindowPaintWatcher(widget, std::move(work));
}

}  // namespace qm
