#pragma once
// The button grids under the responsive-reading and hymn fields: a range (or category and
// topic) narrows the listed numbers, and a number tap fills the field and previews it.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

namespace qm {

class AdaptiveGrid;
class AppModel;
class SermonQuickPick;
class QuickChoiceButton;

// Previews the tapped number (the screen times it from the tap); when empty, the picker
// asks the model directly.
using QuickNumberPreview = std::function<void(int64_t number)>;

class ResponsiveReadingQuickPickerView : public QWidget {
    Q_OBJECT
public:
    ResponsiveReadingQuickPickerView(AppModel& model, std::shared_ptr<SermonQuickPick> pick, QuickNumberPreview preview,
                                     QWidget* parent = nullptr);
    void refresh();

private:
    AppModel& m_model;
    std::shared_ptr<SermonQuickPick> m_pick;
    QuickNumberPreview m_preview;
    AdaptiveGrid* m_ranges = nullptr;
    AdaptiveGrid* m_numbers = nullptr;
    QString m_rangeKey, m_numberKey;
};

class HymnQuickPickerView : public QWidget {
    Q_OBJECT
public:
    HymnQuickPickerView(AppModel& model, std::shared_ptr<SermonQuickPick> pick, QuickNumberPreview preview,
                        QWidget* parent = nullptr);
    void refresh();

private:
    AppModel& m_model;
    std::shared_ptr<SermonQuickPick> m_pick;
    QuickNumberPreview m_preview;
    AdaptiveGrid* m_categories = nullptr;
    AdaptiveGrid* m_topics = nullptr;
    AdaptiveGrid* m_numbers = nullptr;
    QString m_categoryKey, m_topicKey, m_numberKey;
};

}  // namespace qm
