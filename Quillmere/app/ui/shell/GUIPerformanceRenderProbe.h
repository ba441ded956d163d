#pragma once
// Answers, for the interface timing recorder, whether the content a measurement waits for
// is really on screen: the application active, the probe's window the key window, a
// minimum delay passed, the window drawn, and near the probe a text view showing exactly
// the expected text and/or a hymn image marker drawn for this very request. Checked while
// the probe draws and again on the next turn of the event loop before it is reported.
#include "app/ui/shell/GUIPerformanceOverlay.h"
#include <QPointer>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace qm {

namespace GUIPerformanceRenderContract {
// A delayed check still belongs to the current request.
bool generationMatches(const QUuid& scheduled, const std::optional<QUuid>& pending, const std::optional<QUuid>& active);
}  // namespace GUIPerformanceRenderContract

class GUIPerformanceRenderProbe : public GUIPerformanceOverlay {
    Q_OBJECT
public:
    // (render id, whether the application was active with the probe's window as key window).
    using DisplayPass = std::function<void(const QUuid&, bool)>;

    // The parent is the content to watch; the probe covers it and draws nothing.
    explicit GUIPerformanceRenderProbe(QWidget* watched);

    using QWidget::update;
    // A request's expectations are fixed when its identifier first arrives; none clears.
    void update(const std::optional<QUuid>& renderID, int minimumDelayMilliseconds,
                const std::optional<QString>& expectedText, const std::optional<QString>& expectedImageIdentity,
                DisplayPass onDisplayPass);

    std::optional<QUuid> pendingID() const { return m_pending ? std::optional(m_pending->id) : std::nullopt; }
    const std::optional<QUuid>& scheduledID() const { return m_scheduledID; }
    const std::optional<QUuid>& delayElapsedID() const { return m_delayElapsedID; }
    int minimumDelayMilliseconds() const { return m_minimumDelayMilliseconds; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void parentChanged() override;

private:
    struct PendingRender {
        QUuid id;
        std::optional<QString> expectedText;
        std::optional<QString> expectedImageIdentity;
        std::function<void(const QUuid&)> completion;
    };

    QWidget* probeWindow() const;
    void clear();
    void schedule();
    void delayedCheck(const QUuid& id, QPointer<QWidget> scheduledWindow);
    bool drawingChecksPass(QWidget* window) const;
    void followUp(QPointer<QWidget> window);
    bool targetBodyIsVisible(const PendingRender& request, QWidget* window) const;

    std::optional<PendingRender> m_pending;
    std::optional<QUuid> m_scheduledID;
    std::optional<QUuid> m_delayElapsedID;
    int m_minimumDelayMilliseconds = 0;
};

}  // namespace qm
