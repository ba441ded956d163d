/*
 * Scrolls a shared area until the line with a requested text offset is at the top of the viewport,
 * and turns user scrolling back into text offsets. An update stores the block, rebuilds the
 * document if its look changed, takes over the request and then looks for the enclosing scroll
 * area. Once attached, the coordinator listens to the area's shared state and tries the scroll; a
 * try that comes too early leaves the request pending for the next geometry signal. After success
 * the same signals correct the position silently, until a user scroll drops the request.
 */
#include "doctrine-ui/SelectableTextBlock/DoctrineSelectableTextCoordinator.h"

#include "doctrine-ui/ParagraphLayout/DoctrineParagraphLayout.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineReadinessTextView.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineSharedScrollRestoreState.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineTextKitLayout.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <cmath>

namespace doctrine {
namespace {

bool selectableWithinHalfPoint(QPointF a, QPointF b) {
    return std::abs(a.x() - b.x()) <= 0.5 && std::abs(a.y() - b.y()) <= 0.5;
}

QAbstractScrollArea* selectableEnclosingScrollArea(QWidget* view) {
    // The search starts at the parent because the text view is a scroll area itself and must not
    // find its own viewport.
    for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget()) {
        // A widget inside a scroll area sits in its viewport; the area is the viewport's parent.
        auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        if (area && area->viewport() == w) return area;
    }
    return nullptr;
}

// The document view: what the scroll area scrolls.
QWidget* selectableDocumentOf(QAbstractScrollArea* area) {
    if (auto* scroll = qobject_cast<QScrollArea*>(area)) return scroll->widget();
    // Other kinds of area have no widget() to ask, so the viewport's first direct child widget is
    // taken, or null if it has none.
    return area->viewport()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

DoctrineSelectableTextCoordinator::DoctrineSelectableTextCoordinator(DoctrineSelectableTextBlock parent, QObject* owner)
    : QObject(owner), m_parent(std::move(parent)) {}

DoctrineSelectableTextCoordinator::~DoctrineSelectableTextCoordinator() { stopObserving(); }

DoctrineSharedScrollRestoreState* DoctrineSelectableTextCoordinator::shared() const {
    // The state is created on first use and found again later, so all blocks in one area get the
    // same object.
    return m_area ? DoctrineSharedScrollRestoreState::of(m_area) : nullptr;
}

void DoctrineSelectableTextCoordinator::update(DoctrineReadinessTextView* textView, DoctrineSelectableTextBlock block) {
    // The first update has nothing observed and counts as unchanged. Later a new content
    // generation is enough, even with equal IDs. Forgetting the last applied generation then lets
    // a request with that same number run again on the new content.
    const bool identityChanged =
        m_observedEditionID &&
        (!(*m_observedEditionID == block.editionID) || !m_observedUnitID || !(*m_observedUnitID == block.unitID) ||
         !m_observedBlockID || !(*m_observedBlockID == block.blockID) || !m_observedContentGeneration ||
         *m_observedContentGeneration != block.contentGeneration);
    m_observedEditionID = block.editionID;
    m_observedUnitID = block.unitID;
    m_observedBlockID = block.blockID;
    m_observedContentGeneration = block.contentGeneration;
    m_parent = std::move(block);
    m_textView = textView;
    if (identityChanged) {
        m_pendingRequest.reset();
        m_appliedExactRequest.reset();
        m_lastAppliedRequestGeneration.reset();
        m_applyingRequestGeneration.reset();
        m_programmaticViewportOrigin.reset();
    }
    if (textView) rebuildText(*textView);
    if (m_parent.scrollRequest) {
        // The applied record survives only if the same generation comes again. With 7 applied,
        // another 7 is a silent correction, while 8 starts afresh with its callbacks.
        if (!m_appliedExactRequest || m_appliedExactRequest->generation != m_parent.scrollRequest->generation)
            m_appliedExactRequest.reset();
        m_pendingRequest = m_parent.scrollRequest;
    } else {
        // Only the pending copy goes. An applied request stays, so its line is still held in place
        // after the caller has withdrawn the request.
        m_pendingRequest.reset();
    }
    attachAndApplyWhenReady();
}

void DoctrineSelectableTextCoordinator::rebuildText(DoctrineReadinessTextView& view) {
    Shown next{m_parent.text, m_parent.size, m_parent.semibold, m_parent.highlight};
    if (m_shown && *m_shown == next) return;  // an equal text keeps its layout and selection
    // Read before setPlainText, which resets the cursor and with it the selection.
    const QTextCursor old = view.textCursor();
    const int anchor = old.anchor(), position = old.position();
    const bool hadSelection = old.hasSelection();

    const QFont font = DoctrineTextStyle::systemFont(m_parent.size, m_parent.semibold ? QFont::DemiBold : QFont::Normal);
    QTextDocument* doc = view.document();
    doc->setDefaultFont(font);
    doc->setPlainText(m_parent.text);
    // The order matters: setPlainText discards earlier formats, so indents and bold markers come
    // after it, and the highlight is merged over them last.
    DoctrineParagraphLayout::apply(*doc, font, QTextBlockFormat());
    const qsizetype length = m_parent.text.size();
    // The length is compared with what is left after the location, which avoids a sum that could
    // overflow. In a text of 10, location 8 allows a length of at most 2. A range that does not
    // fit is dropped whole and the text is shown without a mark.
    if (const auto& h = m_parent.highlight; h && h->location >= 0 && h->length > 0 && h->location <= length &&
                                            h->length <= length - h->location) {
        QTextCursor mark(doc);
        mark.setPosition(int(h->location));
        mark.setPosition(int(h->location + h->length), QTextCursor::KeepAnchor);
        mark.mergeCharFormat(DoctrineTextStyle::hitFormat(m_parent.size));
    }
    m_shown = std::move(next);

    // The selection comes back by offset, not by content, and only if both ends still fit into the
    // new text.
    if (hadSelection && anchor <= length && position <= length) {
        QTextCursor keep(doc);
        keep.setPosition(anchor);
        keep.setPosition(position, QTextCursor::KeepAnchor);
        view.setTextCursor(keep);
    }
}

void DoctrineSelectableTextCoordinator::attachAndApplyWhenReady() {
    if (!m_textView) return;
    if (QAbstractScrollArea* area = selectableEnclosingScrollArea(m_textView)) {
        observe(area);
        observeGeometry(m_textView->parentWidget());
        applyPendingScrollIfPossible();
        return;
    }
    // A view may be updated before it is placed in a page. One look is queued for the next turn of
    // the event loop, and calls made meanwhile do not queue more. If that look fails too, the
    // view's readiness callback leads here again.
    if (m_retryScheduled) return;
    m_retryScheduled = true;
    QPointer<DoctrineSelectableTextCoordinator> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->m_retryScheduled = false;
        if (!self->m_textView) return;
        if (QAbstractScrollArea* area = selectableEnclosingScrollArea(self->m_textView)) {
            self->observe(area);
            self->observeGeometry(self->m_textView->parentWidget());
            self->applyPendingScrollIfPossible();
        }
    });
}

void DoctrineSelectableTextCoordinator::observe(QAbstractScrollArea* area) {
    // Each update comes through here, so without this return every signal would be connected again
    // and handled several times.
    if (area == m_area && !m_scrollObservers.empty()) return;
    for (const auto& c : m_scrollObservers) disconnect(c);
    m_scrollObservers.clear();
    // Must be set before shared() is called, which looks the state up through m_area.
    m_area = area;
    DoctrineSharedScrollRestoreState* state = shared();
    // The signal comes for restores and layout clamps too; the flag limits reports to the user's
    // own scrolling.
    m_scrollObservers.push_back(connect(state, &DoctrineSharedScrollRestoreState::boundsChanged, this, [this] {
        if (m_userScrollActive) reportVisiblePosition();
    }));
    m_scrollObservers.push_back(connect(state, &DoctrineSharedScrollRestoreState::willStartLiveScroll, this,
                                        [this] { beginUserScroll(); }));
    m_scrollObservers.push_back(connect(state, &DoctrineSharedScrollRestoreState::didLiveScroll, this,
                                        [this] { handleLiveUserScroll(); }));
    m_scrollObservers.push_back(connect(state, &DoctrineSharedScrollRestoreState::didEndLiveScroll, this, [this] {
        if (!m_userScrollActive) return;
        reportVisiblePosition();
        m_userScrollActive = false;
    }));
    // The viewport's size and the document's height are geometry too: a window resize or an
    // image above that finished loading moves the target without moving this block's parent.
    m_scrollObservers.push_back(connect(state, &DoctrineSharedScrollRestoreState::geometryChanged, this,
                                        [this] { applyPendingScrollIfPossible(); }));
}

void DoctrineSelectableTextCoordinator::observeGeometry(QWidget* container) {
    if (container == m_geometryContainer && container) return;
    if (m_geometryContainer) m_geometryContainer->removeEventFilter(this);
    m_geometryContainer = container;
    if (!container) return;
    container->installEventFilter(this);
}

bool DoctrineSelectableTextCoordinator::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    // A sibling that grows can shift the text view inside its parent, so the parent's resizes,
    // moves and layout requests each lead to a new try.
    if (watched == m_geometryContainer.data() && (t == QEvent::Resize || t == QEvent::Move || t == QEvent::LayoutRequest))
        applyPendingScrollIfPossible();
    // The event is only observed; returning true would keep it from the container.
    return false;
}

void DoctrineSelectableTextCoordinator::applyPendingScrollIfPossible() {
    // A pending request goes before the applied one, which is used only when nothing is pending.
    const std::optional<DoctrineReaderScrollRequest> request = m_pendingRequest ? m_pendingRequest : m_appliedExactRequest;
    if (!request) return;
    const int64_t generation = request->generation;
    // Laying out and moving the bars can raise geometry signals that lead back here, so a nested
    // call for the same generation ends at once.
    if (m_applyingRequestGeneration == generation) return;
    if (!request->rawTextBlockID || !(*request->rawTextBlockID == m_parent.blockID) || !request->originalUTF16Offset)
        return;
    // A width of 0 or 1 means that layout has not reached the view yet, and line positions would
    // be meaningless.
    if (!m_textView || m_textView->width() <= 1) return;
    if (!m_area || m_userScrollActive) return;
    QWidget* viewport = m_area->viewport();
    if (viewport->width() <= 1 || viewport->height() <= 1) return;
    QWidget* document = selectableDocumentOf(m_area);
    if (!document || !document->isAncestorOf(m_textView) || m_parent.text.isEmpty()) return;

    // Three cases for generation 7: never applied, it is a first run with callbacks; applied and
    // still held, it is a silent correction; applied but no longer held, for instance after a user
    // scroll, it is left alone.
    bool first = true;
    if (m_appliedExactRequest && m_appliedExactRequest->generation == generation &&
        m_lastAppliedRequestGeneration == generation)
        first = false;
    else if (m_lastAppliedRequestGeneration == generation)
        return;  // applied once and given up since

    m_applyingRequestGeneration = generation;
    struct ClearApplying {
        std::optional<int64_t>& g;
        ~ClearApplying() { g.reset(); }
    } clearApplying{m_applyingRequestGeneration};

    DoctrineTextKitLayout::prepare(*m_textView, m_textView->width());
    const std::optional<QRectF> line = DoctrineTextKitLayout::lineRect(*m_textView, *request->originalUTF16Offset);
    if (!line) return;
    // The line's place in the view plus the view's place in the document: a line at 40 in a view
    // at 600 gives 640.
    const QPointF topLeft = QPointF(m_textView->mapTo(document, QPoint(0, 0))) + line->topLeft();
    const QRectF target(topLeft, line->size());
    QScrollBar* vbar = m_area->verticalScrollBar();
    QScrollBar* hbar = m_area->horizontalScrollBar();
    const QPointF current(hbar->value(), vbar->value());
    // The horizontal value is kept and the vertical one is the line's top limited to the bar's
    // range. With a viewport 300 high and a target at 640, a maximum of 500 still shows 500 to 800
    // and goes ahead. A maximum of 200 ends at 500, misses the line and waits.
    const QPointF wanted(std::clamp<double>(current.x(), hbar->minimum(), hbar->maximum()),
                         std::clamp<double>(std::round(target.top()), vbar->minimum(), vbar->maximum()));
    const QSizeF clip = viewport->size();
    if (!QRectF(wanted, clip).intersects(target)) return;  // cannot scroll that far yet: stays pending
    // A correction with nothing to move stops here. A first run goes on even then, so that the
    // reader still gets its callbacks.
    if (!first && selectableWithinHalfPoint(current, wanted)) return;
    if (first && m_parent.onScrollWillApply) m_parent.onScrollWillApply(generation);

    m_programmaticViewportOrigin = wanted;
    QPointer<DoctrineSelectableTextCoordinator> self(this);
    // Value changes inside this call are not taken for user scrolling. Set directly, the bars
    // could make the shared state announce a live scroll, and the blocks would drop their
    // requests.
    DoctrineSharedScrollRestoreState::scrollProgrammatically(m_area, [&] {
        hbar->setValue(int(wanted.x()));
        vbar->setValue(int(wanted.y()));
    });
    if (!self || !m_area) return;
    const QPointF actual(hbar->value(), vbar->value());
    if (QRectF(actual, clip).intersects(target)) {
        m_programmaticViewportOrigin = actual;
        // Shared with the other blocks, so that they too recognise this position as a restore and
        // not as a user scroll.
        if (auto* state = shared()) state->exactViewportOrigin = actual;
        if (first) {
            m_lastAppliedRequestGeneration = generation;
            m_appliedExactRequest = request;
            if (m_parent.onScrollApplied) m_parent.onScrollApplied(generation);
        }
    } else {
        // The generation is not recorded as applied, so a first run that fails stays pending and
        // is tried again on the next signal.
        m_programmaticViewportOrigin.reset();
        if (first && m_parent.onScrollAttemptFailed) m_parent.onScrollAttemptFailed(generation);
    }
}

void DoctrineSelectableTextCoordinator::reportVisiblePosition() {
    if (!m_textView || !m_area) return;
    QScrollBar* vbar = m_area->verticalScrollBar();
    QScrollBar* hbar = m_area->horizontalScrollBar();
    const QPointF origin(hbar->value(), vbar->value());
    // Nothing is reported while the viewport stands where the restore put it. Once it has moved
    // further than half a point the origin is forgotten, and passing the same place later is
    // reported.
    if (m_programmaticViewportOrigin) {
        if (selectableWithinHalfPoint(origin, *m_programmaticViewportOrigin)) return;
        m_programmaticViewportOrigin.reset();
    }
    QWidget* document = selectableDocumentOf(m_area);
    if (!document || !document->isAncestorOf(m_textView)) return;
    // How far the viewport's top lies below the view's top. For a view at 600 with height 200, a
    // scroll value of 650 gives 50 and is reported; 550 gives -50 and 800 gives 200, and both are
    // left to other blocks.
    const double visibleTop = origin.y() - m_textView->mapTo(document, QPoint(0, 0)).y();
    if (!(0 <= visibleTop && m_textView->height() > visibleTop)) return;
    const QPointF probe(1, std::max(visibleTop, 0.0) + 0.5);
    const std::optional<int64_t> offset = DoctrineTextKitLayout::utf16Offset(*m_textView, probe);
    if (!offset || !m_parent.onVisiblePosition) return;
    m_parent.onVisiblePosition(DoctrineVisibleTextPosition{m_parent.editionID, m_parent.unitID, m_parent.blockID, *offset,
                                                           m_parent.contentGeneration});
}

void DoctrineSelectableTextCoordinator::beginUserScroll() {
    m_userScrollActive = true;
    if (auto* state = shared()) state->exactViewportOrigin.reset();
    // The request is copied and cleared before the callback, so a new request set from inside the
    // callback is not wiped. The last applied generation is kept, so an update that brings the
    // same applied request again does not pull the viewport back.
    const std::optional<DoctrineReaderScrollRequest> held = m_pendingRequest ? m_pendingRequest : m_appliedExactRequest;
    m_pendingRequest.reset();
    m_appliedExactRequest.reset();
    m_programmaticViewportOrigin.reset();
    // Every block holds the request; only the block it names gives it up, so the reader hears once.
    if (held && held->rawTextBlockID && *held->rawTextBlockID == m_parent.blockID && m_parent.onScrollInterrupted)
        m_parent.onScrollInterrupted(held->generation);
}

void DoctrineSelectableTextCoordinator::handleLiveUserScroll() {
    if (m_userScrollActive) {
        reportVisiblePosition();
        return;
    }
    DoctrineSharedScrollRestoreState* state = shared();
    if (state && state->exactViewportOrigin && selectableWithinHalfPoint(*state->exactViewportOrigin, state->origin()))
        return;  // the scroll area settling on a restore
    // This move came without a start or end signal, so it is treated as a whole user scroll in one
    // step. A flag left set would hold back later restores.
    beginUserScroll();
    reportVisiblePosition();
    m_userScrollActive = false;
}

// May run twice, from the view's destructor and from this class's own; the second run finds
// nothing left to disconnect.
void DoctrineSelectableTextCoordinator::stopObserving() {
    for (const auto& c : m_scrollObservers) disconnect(c);
    m_scrollObservers.clear();
    if (m_geometryContainer) m_geometryContainer->removeEventFilter(this);
    m_geometryContainer = nullptr;
    m_area = nullptr;
    m_pendingRequest.reset();
    m_appliedExactRequest.reset();
    if (m_textView) m_textView->readinessChanged = nullptr;
}

}  // namespace doctrine
