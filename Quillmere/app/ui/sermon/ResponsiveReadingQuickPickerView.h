#pragma once
// The button grid under the responsive-reading field: a range narrows the listed numbers,
// and a number tap fills the field and previews it.
#include "app/ui/sermon/QuickPickerParts.h"
#include <QWidget>
#include <memory>

namespace qm {

class AdaptiveGrid;
class AppModel;
class SermonQuickPick;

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

}  // namespace qm
