/*
 * Walks the visible widgets depth first to list those that Tab stops at, and moves the focus along
 * that list. collect and collectLayout call each other: a widget hands over its layout, and the
 * widgets found there are collected in turn. The list is built anew for each move, so it matches
 * what is shown at that moment.
 */
#include "app/ui/components/QMReadingOrder.h"

#include <QLayout>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QWidget>

namespace qm::QMDesign {

namespace {

bool isStop(const QWidget* w) {
    return w->isVisible() && w->isEnabled() && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

void collect(QWidget* w, QList<QWidget*>& out);

void collectLayout(QLayout* layout, QList<QWidget*>& out, QSet<QWidget*>& placed) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) {
            // Noted before the visit, so the pass over the children in collect does not list it a
            // second time.
            placed.insert(w);
            if (!w->isWindow()) collect(w, out);
        } else if (QLayout* inner = item->layout()) {
            collectLayout(inner, out, placed);
        }
    }
}

void collect(QWidget* w, QList<QWidget*>& out) {
    // Ends the walk for the whole subtree, not just for this widget.
    if (!w->isVisible()) return;
    if (isStop(w)) out << w;
    QSet<QWidget*> placed;
    if (QLayout* layout = w->layout()) collectLayout(layout, out, placed);
    // A splitter places its panes by their index, not by a layout.
    if (auto* splitter = qobject_cast<QSplitter*>(w))
        for (int i = 0; i < splitter->count(); ++i)
            if (QWidget* pane = splitter->widget(i)) {
                placed.insert(pane);
                collect(pane, out);
            }
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (child && !child->isWindow() && !placed.contains(child)) collect(child, out);
    }
}

}  // namespace

QList<QWidget*> readingOrder(QWidget* window) {
    QList<QWidget*> out;
    if (window) collect(window, out);
    return out;
}

bool moveFocusInReadingOrder(QWidget* window, bool next) {
    const QList<QWidget*> stops = readingOrder(window);
    // Also the way out for a null window, which gives an empty list, before window is used below.
    if (stops.isEmpty()) return false;
    // The focus may sit inside a stop (a view's editor): the stop that holds it counts.
    QWidget* focus = window->focusWidget();
    qsizetype at = -1;
    for (QWidget* w = focus; w && w != window && at < 0; w = w->parentWidget()) at = stops.indexOf(w);
    const qsizetype count = stops.size();
    // Adding count - 1 steps back without going negative: with 5 stops, back from 0 is (0 + 4) % 5
    // = 4. When no stop holds the focus, next starts at the first and previous at the last.
    const qsizetype target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    QWidget* to = stops.at(target);
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Brought into view in every scrolling container around it.
    for (QWidget* w = to->parentWidget(); w && w != window; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) scroll->ensureWidgetVisible(to);
    return true;
}

}  // namespace qm::QMDesign
