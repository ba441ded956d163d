#pragma once
// The Corwell collection in five blocks of thirty: the block buttons and a two-column grid
// of the chosen block's sermons. A tap selects through the model; the whole picker is
// disabled while the model is busy or the collection is not loaded.
#include <QWidget>
#include <vector>

class QGridLayout;

namespace qm {

class AppModel;
class QuickChoiceButton;

class CorwellNumberPicker : public QWidget {
    Q_OBJECT
public:
    explicit CorwellNumberPicker(AppModel& model, QWidget* parent = nullptr);
    void refresh();
    static constexpr int64_t blockStarts[] = {1, 31, 61, 91, 121};

private:
    AppModel& m_model;
    std::vector<QuickChoiceButton*> m_blocks;
    QWidget* m_gridHolder;
    QGridLayout* m_grid;
    std::vector<QuickChoiceButton*> m_sermons;
    QString m_gridKey;
};

}  // namespace qm
