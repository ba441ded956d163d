#include "doctrine-ui/SelectableTextBlock/DoctrineSharedScrollRestoreState.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace doctrine {
namespace {
const char* const sharedScrollStateName = "doctrineSharedScrollRestoreState";
}

DoctrineSharedScrollRestoreState* DoctrineSharedScrollRestoreState::of(QAbstractScrollArea* area) {
    if (!area) return nullptr;
    QWidget* viewport = area->viewport();
    auto* state = viewport->findChild<DoctrineSharedScrollRestoreState*>(QLatin1String(sharedScrollStateName),
                                                                         Qt::FindDirectChildrenOnly);
    if (state && state->m_area == area) return state;
    return new DoctrineSharedScrollRestoreState(area);
}

void DoctrineSharedScrollRestoreState::scrollProgrammatically(QAbstractScrollArea* area,
                                                              const std::function<void()>& scroll) {
    DoctrineSharedScrollRestoreState* state = of(area);
    if (!state) return;
    ++state->m_programmatic;
    scroll();
    --state->m_programmatic;
}

DoctrineSharedScrollRestoreState::DoctrineSharedScrollRestoreState(QAbstractScrollArea* area)
    : QObject(area->viewport()), m_area(area), m_idle(new QTimer(this)) {
    setObjectName(QLatin1String(sharedScrollStateName));
    m_idle->setSingleShot(true);
    m_idle->setInterval(idleEndMilliseconds);
    connect(m_idle, &QTimer::timeout, this, [this] {
        if (m_area->verticalScrollBar()->isSliderDown() || m_area->horizontalScrollBar()->isSliderDown()) return;
        endLiveScroll();
    });
    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this](int) { userInput(); });
        connect(bar, &QAbstractSlider::sliderPressed, this, [this] { userInput(); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this] { endLiveScroll(); });
        connect(bar, &QAbstractSlider::valueChanged, this, [this](int) { valueMoved(); });
        // setRange emits rangeChanged and then clamps the value: that move is layout, not the user.
        connect(bar, &QAbstractSlider::rangeChanged, this, [this](int, int) {
            if (m_rangeChanging) return;
            m_rangeChanging = true;
            QTimer::singleShot(0, this, [this] { m_rangeChanging = false; });
        });
    }
    area->viewport()->installEventFilter(this);
    watchDocument();
}

void DoctrineSharedScrollRestoreState::watchDocument() {
    auto* scroll = qobject_cast<QScrollArea*>(m_area);
    QWidget* document = scroll ? scroll->widget() : nullptr;
    if (document == m_watchedDocument) return;
    if (m_watchedDocument) m_watchedDocument->removeEventFilter(this);
    m_watchedDocument = document;
    if (document) {
        document->installEventFilter(this);
        connect(document, &QObject::destroyed, this, [this, document] {
            if (m_watchedDocument == document) m_watchedDocument = nullptr;
        });
    }
}

QPointF DoctrineSharedScrollRestoreState::origin() const {
    return QPointF(m_area->horizontalScrollBar()->value(), m_area->verticalScrollBar()->value());
}

bool DoctrineSharedScrollRestoreState::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The viewport is the parent: asking the area for it would call into an area whose own
    // destruction is under way when the viewport's last events arrive.
    if (watched == parent()) {
        // A wheel turn at the end of the range moves nothing, but the user is still scrolling.
        if (type == QEvent::Wheel) userInput();
        else if (type == QEvent::Resize) Q_EMIT geometryChanged();
        else if (type == QEvent::ChildAdded || type == QEvent::ChildRemoved) watchDocument();
    } else if (watched == m_watchedDocument && type == QEvent::Resize) {
        Q_EMIT geometryChanged();
    }
    return QObject::eventFilter(watched, event);
}

void DoctrineSharedScrollRestoreState::userInput() {
    if (!m_live) {
        m_live = true;
        Q_EMIT willStartLiveScroll();
    }
    m_idle->start();
}

void DoctrineSharedScrollRestoreState::valueMoved() {
    Q_EMIT boundsChanged();  // while the user scrolls, the blocks report from this
    if (m_live) return;
    // Moves made by a block's restore or by the reader itself, and clamps after a range change,
    // are not the user's; anything else is a scroll that came without notice.
    if (m_programmatic > 0 || m_rangeChanging) return;
    Q_EMIT didLiveScroll();
}

void DoctrineSharedScrollRestoreState::endLiveScroll() {
    if (!m_live) return;
    m_idle->stop();
    Q_EMIT didEndLiveScroll();
    m_live = false;
}

}  // namespace doctrine
