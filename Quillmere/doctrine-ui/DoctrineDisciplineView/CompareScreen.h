#pragma once
// The "개정 비교" tab: two editions, a change filter, and one comparison result at a time
// with both sides and the evidence for the pairing. The state lives in the model.
#include "doctrine-core/ComparisonChange.h"
#include "doctrine-core/CrosswalkEvidence.h"
#include "doctrine-core/StableDoctrineIdentifier.h"
#include "doctrine-ui/DoctrineDisciplineView/DoctrineViewSupport.h"

#include <QWidget>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace doctrine {

struct DoctrineComparisonResult;
struct ContentUnit;
class DoctrineUnitBody;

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
    // One side of the shown result. Its page stays while its units are the same ones, so the
    // user's selection and the side's scroll position survive any other change; the bodies
    // take a new size or a changed text in place.
    struct SidePage {
        QScrollArea* scroll = nullptr;
        QLabel* title = nullptr;
        std::vector<ContentUnitID> unitIDs;
        std::vector<DoctrineUnitBody*> bodies;
        std::vector<QPushButton*> openButtons;
    };
    enum class ResultPage { none,
                            result,
                            empty,
                            loading };

    void startLoad();
    void fillEditionPickers();
    void refreshPickers();
    // Follows the model in place; builds the result area anew only when its kind changes.
    void refreshResult();
    void showPage(ResultPage page, QWidget* area);
    void buildResultPage();
    void refreshSide(SidePage& side, const std::vector<ContentUnit>& units, const std::optional<EditionID>& edition);
    void comparisonSide(SidePage& side, const std::vector<ContentUnit>& units);
    void refreshEvidence(const std::vector<CrosswalkEvidence>& evidence);

    DoctrineSharedModel m_model;
    QComboBox* m_from = nullptr;
    QComboBox* m_to = nullptr;
    QComboBox* m_filter = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QWidget* m_progress = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_result = nullptr;
    ResultPage m_page = ResultPage::none;
    QLabel* m_heading = nullptr;
    QLabel* m_warning = nullptr;
    SidePage m_sides[2];
    QScrollArea* m_evidenceScroll = nullptr;
    std::optional<std::vector<CrosswalkEvidence>> m_shownEvidence;
    bool m_evidenceOpen = false;
    std::optional<EditionID> m_seenFrom, m_seenTo;
    std::optional<ComparisonChange> m_seenFilter;
};

}  // namespace doctrine
