#pragma once
// The quick pickers under the sermon materials' fields. What the Bible, hymn and
// responsive-reading pickers share: the frame with its title, range captions and marking a
// grid's selection; the hymn and responsive-reading pickers are one view that ends in the grid
// of numbered titles, each with its own grids above it.
#include "app/ui/sermon/AdaptiveGrid.h"
#include "app/ui/sermon/QuickChoiceButton.h"
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace qm {

class AppModel;
class SermonQuickPick;

// Previews the tapped number (the screen times it from the tap); when empty, the picker
// asks the model directly.
using QuickNumberPreview = std::function<void(int64_t number)>;

namespace QuickPickerParts {

struct Frame {
    QVBoxLayout* grids = nullptr;   // add the picker's rows and grids here
    QHBoxLayout* header = nullptr;  // the title row, ending in a stretch
};
// A divider, then the grid symbol and the title.
Frame pickerFrame(QWidget* self, const QString& title, int spacing = 9);
// "1번 ~ 20번"
QString span(int64_t start, int64_t end, const char* unit);

// Selection of every button of a grid by its "number" property.
template <class Selected> void markGrid(AdaptiveGrid* grid, Selected selected) {
    for (QWidget* w : grid->items())
        if (auto* b = qobject_cast<QuickChoiceButton*>(w)) b->setSelected(selected(b->property("number").toLongLong()));
}

}  // namespace QuickPickerParts

struct QuickNumberOption {
    int64_t number = 0;
    QString title;
};

// The hymn's or responsive reading's options as the picker lists them.
template <class Listed> std::vector<QuickNumberOption> quickNumberOptions(const std::vector<Listed>& listed) {
    std::vector<QuickNumberOption> options;
    options.reserve(listed.size());
    for (const Listed& o : listed) options.push_back({o.number, o.title});
    return options;
}

// A picker that ends in a grid of numbered titles ("[12장] : 제목"); the grids above it, which
// the material's own refresh fills, narrow what it lists. A number tap fills the field and
// previews it.
class QuickNumberPickerView : public QWidget {
    Q_OBJECT
public:
    struct Numbers {
        QString name;          // "찬송가"
        QString unit;          // "장"
        QString previewWords;  // the end of a number's tooltip: "가사와 사진 미리보기"
        QString identifier;    // a number button's object name, before the number
        bool valueWhenUnselected = false;
        std::function<std::vector<QuickNumberOption>()> options;
        std::function<bool(int64_t number)> isSelected;
        std::function<void(int64_t number)> select;  // a tap when there is no preview
    };
    using GridsRefresh = std::function<void(QuickNumberPickerView& picker)>;

    // `grids` come under the title in this order, the numbers' grid below them.
    QuickNumberPickerView(const QString& title, const std::vector<AdaptiveGrid*>& grids, GridsRefresh refreshGrids,
                          Numbers numbers, QuickNumberPreview preview, QWidget* parent = nullptr);
    void refresh();

    AdaptiveGrid* grid(size_t index) const { return m_grids.at(index); }
    // Refills grid `index` through `fill` only when `key` differs from the one it was last filled for.
    template <class Fill> void refillGrid(size_t index, const QString& key, Fill fill) {
        if (key == m_filledFor.at(index)) return;
        m_filledFor[index] = key;
        m_grids[index]->clear();
        fill();
    }

private:
    void refreshNumbers();

    std::vector<AdaptiveGrid*> m_grids;
    std::vector<QString> m_filledFor;
    GridsRefresh m_refreshGrids;
    Numbers m_numbers;
    QuickNumberPreview m_preview;
    AdaptiveGrid* m_numberGrid;
    QString m_numberKey;
};

// The button grids under the hymn field: a category and a topic narrow the listed numbers.
QuickNumberPickerView* makeHymnQuickPicker(AppModel& model, std::shared_ptr<SermonQuickPick> pick, QuickNumberPreview preview,
                                           QWidget* parent = nullptr);
// The button grid under the responsive-reading field: a range narrows the listed numbers.
QuickNumberPickerView* makeResponsiveReadingQuickPicker(AppModel& model, std::shared_ptr<SermonQuickPick> pick,
                                                        QuickNumberPreview preview, QWidget* parent = nullptr);

}  // namespace qm
