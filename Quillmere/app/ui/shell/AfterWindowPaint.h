#pragma once
// Work that can wait until the window is on screen: it runs once the widget's window has
// painted and flushed, so the first frame is not held up by it.
#include <QObject>
#include <functional>

class QWidget;

namespace qm {

// Runs `work` once, from the event loop, after the next paint of any widget in the window of
// `widget` (the whole paint pass, including its flush, has finished by then). The returned
// watcher belongs to `widget`: destroyed with it, or once the work has run.
QObject* runAfterNextWindowPaint(QWidget* widget, std::function<void()> work);

}  // namespace qm
