#pragma once
// Makes a widget a drop target of the workspace: a card, a folder row, or a list's empty
// area (the container around them). The target takes a drag only when its delegate takes
// part, the drag was started by this program and carries the private type; otherwise the
// event is ignored and Qt hands it on to the next drop target among the widget's parents,
// which is how the container gets the gaps between cards and the cards that take no part.
// Entering calls the delegate's enter(), a drop commits; moving and leaving call nothing.
#include "editing-tools/EditingReorderDropDelegate.h"
#include <QObject>
#include <functional>

class QDropEvent;
class QWidget;

namespace qm {

class EditingNativeDropTarget : public QObject {
    Q_OBJECT
public:
    // The delegate is asked for on every event, so it always reflects the screen's state.
    using DelegateSource = std::function<EditingReorderDropDelegate()>;
    EditingNativeDropTarget(QWidget* target, DelegateSource delegate);

    // Whether a drag was started inside this program. QDropEvent::source() is set exactly
    // then; tests replace it, since a synthetic event has no drag behind it.
    std::function<bool(const QDropEvent*)> isOwnDrag;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_target;
    DelegateSource m_delegate;
};

}  // namespace qm
