#include "app/ui/shell/GUIPerformanceHymnImageMarker.h"

namespace qm {

GUIPerformanceHymnImageMarker::GUIPerformanceHymnImageMarker(QWidget* image) : GUIPerformanceOverlay(image) {}

void GUIPerformanceHymnImageMarker::update(const QUuid& renderID, const QString& imageIdentity) {
    if (m_renderID == renderID && m_imageIdentity == imageIdentity) return;
    m_renderID = renderID;
    m_imageIdentity = imageIdentity;
    m_hasDrawn = false;
    QWidget::update();
}

void GUIPerformanceHymnImageMarker::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Drawn into a window that is on screen in front: the image under us was drawn too.
    if (windowIsForeground(window()) && window() != this && m_renderID && m_imageIdentity &&
        !visibleRectInWindow(this).isEmpty())
        m_hasDrawn = true;
}

}  // namespace qm
