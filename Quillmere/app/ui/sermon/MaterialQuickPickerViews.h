#pragma once
// The button grids under the responsive-reading and hymn fields: a range (or category and
// topic) narrows the listed numbers, and a number tap fills the field and previews it.
#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>

namespace qm {

class AdaptiveGrid;
class AppModel;
class SermonQuickPick;
class QuickChoiceButton;

// Starts a measured preview: (measurement kind, render id).
using PreviewMeasurement = std::function<void(const QString&, const QUuid&)>;

class ResponsiveReadingQuickPickerView : public QWidget {
    Q_OBJECT
public:
    ResponsiveReadingQuickPickerView(AppModel& model, std::shared_ptr<SermonQuickPick> pick, PreviewMeasurement measure,
                                     QWidget* parent = nullptr);
    void refresh();

private:
    AppModel& m_model;
    std::shared_ptr<SermonQuickPick> m_pick;
    PreviewMeasurement m_measure;
    AdaptiveGrid* m_ranges = nullptr;
    AdaptiveGrid* m_numbers = nullptr;
    QString m_rangeKey, m_numberKey;
};

class HymnQuickPickerView : public QWidget {
    Q_OBJECT
public:
    HymnQuickPickerView(AppModel& model, std::shared_ptr<SermonQuickPick> pick, PreviewMeasurement measure,
                        QWidget* parent = nullptr);
    void refresh();

private:
    AppModel& m_model;
    std::shared_ptr<SermonQuickPick> m_pick;
    PreviewMeasurement m_measure;
    AdaptiveGrid* m_categories = nullptr;
    AdaptiveGrid* m_topics = nullptr;
    AdaptiveGrid* m_numbers = nullptr;
    QString m_categoryKey, m_topicKey, m_numberKey;
};

}  // namespace qm
