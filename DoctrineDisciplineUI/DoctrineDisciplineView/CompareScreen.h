#pragma once
// The "개정 비교" tab: two editions, a change filter, and one comparison result at a time
// with both sides and the evidence for the pairing. The state lives in the model.
#include "DoctrineDisciplineCore/ComparisonChange.h"
#include "DoctrineDisciplineCore/StableDoctrineIdentifier.h"
#include "DoctrineDisciplineUI/DoctrineDisciplineView/DoctrineViewSupport.h"

#include <QWidget>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace doctrine {

struct DoctrineComparisonResult;
struct ContentUnit;

class CompareScreen : public QWidget {
    Q_OBJECT
public:
    explicit CompareScreen(DoctrineSharedModel model, QWidget* parent = nullptr);

    static QString changeLabel(ComparisonChange change);
    // "i / n · " and the labels of the result's kinds in code-point order.
    static QString heading(int64_t shownIndex, size_t count, const ComparisonChangeSet& changes);

    QComboBox* fromPicker() const { return m_from; }
    QComboBox* toPicker() const { return m_to; }
    QComboBox* filterPicker() const { return m_filter; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QWidget* resultArea() const { return m_result; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startLoad();
    void fillEditionPickers();
    void refreshPickers();
    void rebuildResult();
    QWidget* comparisonSide(const std::vector<ContentUnit>& units, const std::optional<EditionID>& edition);

    DoctrineSharedModel m_model;
    QComboBox* m_from = nullptr;
    QComboBox* m_to = nullptr;
    QComboBox* m_filter = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QWidget* m_progress = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_result = nullptr;
    bool m_evidenceOpen = false;
    std::optional<EditionID> m_seenFrom, m_seenTo;
    std::optional<ComparisonChange> m_seenFilter;
};

}  // namespace doctrine
