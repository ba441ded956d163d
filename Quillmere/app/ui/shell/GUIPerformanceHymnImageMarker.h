#pragma once
// Laid over the hymn score image: remembers whether the image area has really been drawn
// on screen for the current request, so a render probe can wait for the image itself.
#include "app/ui/shell/GUIPerformanceOverlay.h"
#include <QString>
#include <QUuid>
#include <optional>

namespace qm {

class GUIPerformanceHymnImageMarker : public GUIPerformanceOverlay {
    Q_OBJECT
public:
    // The parent is the widget that shows the image; the marker covers it.
    explicit GUIPerformanceHymnImageMarker(QWidget* image);

    using QWidget::update;
    // A new identifier or identity forgets the earlier drawing.
    void update(const QUuid& renderID, const QString& imageIdentity);

    const std::optional<QUuid>& renderID() const { return m_renderID; }
    const std::optional<QString>& imageIdentity() const { return m_imageIdentity; }
    bool hasDrawn() const { return m_hasDrawn; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QUuid> m_renderID;
    std::optional<QString> m_imageIdentity;
    bool m_hasDrawn = false;
};

}  // namespace qm
