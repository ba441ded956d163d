#pragma once
// Where the preview card sits: it builds the card the model's preview calls for, replaces
// it when what it shows changes, and puts a render probe behind each new card that reports
// once per preview render id.
#include "app/ui/sermon/SermonScreenActions.h"
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace qm {

class AppModel;
class GUIPerformanceRenderProbe;

class SermonPreviewSlot : public QWidget {
    Q_OBJECT
public:
    // The probe's report: the render id and whether it was drawn in front.
    using Report = std::function<void(const QUuid& renderID, bool counted)>;
    SermonPreviewSlot(AppModel& model, const SermonScreenActions& actions, Report report, QWidget* parent = nullptr);
    void refresh();
    QWidget* card() const { return m_card; }
    // The shown card is out of sight before its probe reported: its measurement ends as
    // cancelled and the probe watches nothing more.
    void cancelPendingMeasurement();

private:
    void attachProbe(QWidget* card, const QString& shownText, const std::optional<QString>& imageIdentity);

    AppModel& m_model;
    const SermonScreenActions m_actions;
    Report m_report;
    QVBoxLayout* m_layout;
    QWidget* m_card = nullptr;
    QString m_key;
    QPointer<GUIPerformanceRenderProbe> m_probe;
    std::optional<QUuid> m_watchedID;
    std::optional<QUuid> m_reportedID;
};

}  // namespace qm
