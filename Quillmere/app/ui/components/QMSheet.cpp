#include "app/ui/components/QMSheet.h"

#include <QDialog>
#include <algorithm>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace qm::QMDesign {

namespace {

// Keeps its sheet centred on the window: the window is placed by the window manager a moment
// after it is shown, so a sheet opened with it would otherwise stay where the window was
// thought to be.
class SheetPlacement : public QObject {
public:
    SheetPlacement(QDialog* sheet, QWidget* window) : QObject(sheet), m_sheet(sheet), m_window(window) {
        window->installEventFilter(this);
        sheet->installEventFilter(this);
    }

    void place() {
        if (!m_sheet || !m_window) return;
        QRect frame(QPoint(0, 0), m_sheet->frameGeometry().size());
        frame.moveCenter(m_window->frameGeometry().center());
        const QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect room = screen->availableGeometry();
            frame.moveRight(std::min(frame.right(), room.right()));
            frame.moveBottom(std::min(frame.bottom(), room.bottom()));
            frame.moveLeft(std::max(frame.left(), room.left()));
            frame.moveTop(std::max(frame.top(), room.top()));
        }
        if (frame.topLeft() != m_sheet->frameGeometry().topLeft()) m_sheet->move(frame.topLeft());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool window = watched == m_window.data();
        const QEvent::Type type = event->type();
        if ((window && (type == QEvent::Move || type == QEvent::Resize) && m_sheet && m_sheet->isVisible()) ||
            (!window && (type == QEvent::Show || type == QEvent::Resize)))
            place();
        return false;
    }

private:
    QPointer<QDialog> m_sheet;
    QPointer<QWidget> m_window;
};

}  // namespace

void presentSheet(QDialog* sheet) {
    QWidget* window = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    sheet->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    if (window) (new SheetPlacement(sheet, window))->place();
    sheet->open();
}

}  // namespace qm::QMDesign
