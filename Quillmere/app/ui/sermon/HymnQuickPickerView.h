#pragma once
// The button grids under the hymn field: a category and a topic narrow the listed numbers,
// and a number tap fills the field and previews it.
#include "app/ui/sermon/QuickPickerParts.h"
#include <QWidget>
#include <memory>

namespace qm {

class AdaptiveGrid;
class AppModel;
class SermonQuickPick;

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
