/*
 * Turns Qt's drag events on a widget into calls on a reorder delegate by means of an event filter.
 * For each enter, move or drop it fetches a delegate and asks editingDropAnswer() for a drop
 * action; no answer means the event is refused.
 */
#include "app/ui/editing-tools/EditingNativeDropTarget.h"

#include "editing-tools/EditingDragSession.h"
#include "editing-tools/EditingDropAnswer.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace qm {

EditingNativeDropTarget::EditingNativeDropTarget(QWidget* target, DelegateSource delegate)
    : QObject(target), m_target(target), m_delegate(std::move(delegate)) {
    isOwnDrag = [](const QDropEvent* e) { return e->source() != nullptr; };
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool EditingNativeDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_target) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const EditingReorderDropDelegate delegate = m_delegate();
    const auto answer = editingDropAnswer(delegate.acceptsDrop(), isOwnDrag(drop),
                                          drop->mimeData() && drop->mimeData()->hasFormat(EditingDragSession::typeIdentifier()),
                                          drop->possibleActions());
    if (!answer) {
        // Ignored, the event goes on to the drop target around this one.
        event->ignore();
        // True keeps the event from the widget's own handlers; the ignored flag set above is what
        // still tells Qt that it was not taken.
        return true;
    }
    // Set before accept(), which keeps the action chosen here instead of the one the drag
    // proposed.
    drop->setDropAction(*answer);
    switch (type) {
    case QEvent::DragEnter:
        delegate.enter();
        drop->accept();
        break;
    case QEvent::DragMove:
        drop->accept();
        break;
    default:
        // Even an agreed drop can fail when it is carried out, and the event is then refused.
        if (delegate.performDrop()) drop->accept();
        else drop->ignore();
        break;
    }
    return true;
}

}  // namespace qm
