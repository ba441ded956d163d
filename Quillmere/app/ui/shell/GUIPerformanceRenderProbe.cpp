/*
 * Holds one pending render request and reports it through its completion, either after the
 * expected content was found in a paint or when the window is not in front once the delay ends.
 * update stores the request and schedule starts its delay; delayedCheck then forces a repaint,
 * paintEvent tests the content, and followUp tests it again before reporting. The pending,
 * scheduled and delay-elapsed ids must agree, so callbacks left from a replaced request do
 * nothing.
 */
#include "app/ui/shell/GUIPerformanceRenderProbe.h"

#include "app/ui/shell/GUIPerformanceHymnImageMarker.h"
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace qm {

// An empty pending or active id never matches, so a check that fires after clear() is dropped.
bool GUIPerformanceRenderContract::generationMatches(const QUuid& scheduled, const std::optional<QUuid>& pending,
                                                     const std::optional<QUuid>& active) {
    return pending && *pending == scheduled && active && *active == scheduled;
}

namespace {

// The document's text with its blocks joined by line feeds; unlike toPlainText() it keeps
// no-break spaces, so an exact comparison sees the characters that were set.
QString documentText(const QTextDocument* document) {
    QString text;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (b != document->begin()) text += QLatin1Char('\n');
        text += b.text();
    }
    return text;
}

// No value means the widget is not a text view; an empty string is still a text and can match an
// empty expectation.
std::optional<QString> shownText(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return documentText(plain->document());
    if (auto* rich = qobject_cast<const QTextEdit*>(w)) return documentText(rich->document());
    return std::nullopt;
}

// The level itself, then each child followed by its own descendants, in stacking order.
template <class Visit> bool anyInSubtree(QWidget* level, const Visit& visit) {
    if (visit(level)) return true;
    for (QObject* child : level->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && anyInSubtree(w, visit)) return true;
    return false;
}

}  // namespace

GUIPerformanceRenderProbe::GUIPerformanceRenderProbe(QWidget* watched) : GUIPerformanceOverlay(watched) {}

QWidget* GUIPerformanceRenderProbe::probeWindow() const {
    QWidget* w = window();
    // A hierarchy that was never put on screen is no window yet.
    if (w == this || !w->windowHandle()) return nullptr;
    return w;
}

void GUIPerformanceRenderProbe::clear() {
    m_pending.reset();
    m_scheduledID.reset();
    m_delayElapsedID.reset();
}

void GUIPerformanceRenderProbe::update(const std::optional<QUuid>& renderID, int minimumDelayMilliseconds,
                                       const std::optional<QString>& expectedText,
                                       const std::optional<QString>& expectedImageIdentity, DisplayPass onDisplayPass) {
    if (!renderID) {
        clear();
        return;
    }
    m_minimumDelayMilliseconds = std::max(0, minimumDelayMilliseconds);
    // Repeated calls with the same id keep the stored texts and callback. schedule() returns at
    // once if the timer was already started, so a changed delay then has no effect on it.
    if (m_pending && m_pending->id == *renderID) {
        schedule();
        return;
    }
    m_delayElapsedID.reset();
    // The completion is moved out before it runs and holds a guarded pointer, so it reports false
    // if the probe is gone.
    QPointer<GUIPerformanceRenderProbe> self(this);
    auto completion = [self, onDisplayPass = std::move(onDisplayPass)](const QUuid& id) {
        const bool visible = self && isKeyWindowOfActiveApplication(self->window());
        if (onDisplayPass) onDisplayPass(id, visible);
    };
    m_pending = PendingRender{*renderID, expectedText, expectedImageIdentity, std::move(completion)};
    schedule();
}

void GUIPerformanceRenderProbe::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    schedule();
}

void GUIPerformanceRenderProbe::parentChanged() { schedule(); }

void GUIPerformanceRenderProbe::schedule() {
    QWidget* window = probeWindow();
    // Without a window the request just stays pending; showEvent and parentChanged try again.
    if (!window || !m_pending) return;
    if (m_scheduledID == m_pending->id) return;
    const QUuid id = m_pending->id;
    m_scheduledID = id;
    QPointer<QWidget> weakWindow(window);
    QTimer::singleShot(m_minimumDelayMilliseconds, this, [this, id, weakWindow] { delayedCheck(id, weakWindow); });
}

void GUIPerformanceRenderProbe::delayedCheck(const QUuid& id, QPointer<QWidget> scheduledWindow) {
    QWidget* window = scheduledWindow.data();
    if (!window || probeWindow() != window || !m_pending) return;
    // A newer request or a reset since this check was scheduled makes it stale.
    if (!GUIPerformanceRenderContract::generationMatches(id, m_pending->id, m_scheduledID)) return;
    if (windowIsForeground(window)) {
        // Pending layouts are applied first so that the repaint sees their geometry. The elapsed
        // id must be set before repaint(), which calls paintEvent synchronously and would
        // otherwise fail drawingChecksPass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        m_delayElapsedID = id;
        repaint();  // the drawing pass continues in paintEvent
        return;
    }
    // Moved out and cleared before the call, so that a completion which starts a new request
    // through update() does not have it wiped afterwards.
    PendingRender request = std::move(*m_pending);
    clear();
    request.completion(request.id);
}

bool GUIPerformanceRenderProbe::drawingChecksPass(QWidget* window) const {
    return window && window == probeWindow() && windowIsForeground(window) && !visibleRectInWindow(this).isEmpty() &&
           m_pending && m_scheduledID == m_pending->id && m_delayElapsedID == m_pending->id;
}

void GUIPerformanceRenderProbe::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QWidget* window = probeWindow();
    // drawingChecksPass also proves that m_pending is set, so it must come before the dereference.
    // When a test fails nothing is queued, and the next paint tries again.
    if (!drawingChecksPass(window) || !targetBodyIsVisible(*m_pending, window)) return;
    QPointer<QWidget> weakWindow(window);
    QTimer::singleShot(0, this, [this, weakWindow] { followUp(weakWindow); });
}

void GUIPerformanceRenderProbe::followUp(QPointer<QWidget> window) {
    // Several paints may each queue a follow-up; the first to succeed empties m_pending and the
    // rest stop here.
    if (!window.data() || !drawingChecksPass(window) || !targetBodyIsVisible(*m_pending, window)) return;
    PendingRender request = std::move(*m_pending);
    clear();
    request.completion(request.id);
}

// Searches the parent's subtree, then that of each ancestor in turn, and stops before the content
// widget. Text and image may come from different widgets, but both must be found within the same
// level's subtree; an expectation that was not given counts as found.
bool GUIPerformanceRenderProbe::targetBodyIsVisible(const PendingRender& request, QWidget* window) const {
    QWidget* content = contentWidget(window);
    const QRect contentRect(content->mapTo(window, QPoint(0, 0)), content->size());
    const auto passesViewTest = [&](const QWidget* view) {
        if (!view->isVisible() || view->window() != window || visibleRectInWindow(view).isEmpty()) return false;
        return QRect(view->mapTo(window, QPoint(0, 0)), view->size()).intersects(contentRect);
    };
    for (QWidget* level = parentWidget(); level; level = level->parentWidget()) {
        if (level == content) return false;
        bool textFound = !request.expectedText;
        bool imageFound = !request.expectedImageIdentity;
        anyInSubtree(level, [&](QWidget* candidate) {
            if (!textFound) {
                const auto text = shownText(candidate);
                textFound = text && *text == *request.expectedText && passesViewTest(candidate);
            }
            if (!imageFound) {
                if (auto* marker = qobject_cast<GUIPerformanceHymnImageMarker*>(candidate))
                    imageFound = marker->renderID() == request.id &&
                                 marker->imageIdentity() == request.expectedImageIdentity && marker->hasDrawn() &&
                                 passesViewTest(marker);
            }
            return textFound && imageFound;
        });
        if (textFound && imageFound) return true;
        if (level->isWindow()) break;
    }
    return false;
}

}  // namespace qm
