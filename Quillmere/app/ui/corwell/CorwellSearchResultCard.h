#pragma once
// One result of a content or meaning search: title, the matched sentence with its
// neighbours, the two widening checkboxes, the exact quotation with its citation (folded
// away at first) and the passage, copy and insert buttons. The checkboxes are the card's
// only state: they reset when the result's value changes under the same id, and the
// model's quotation changes only through the three buttons.
#include "corwell/CorwellSearchResult.h"
#include <QFrame>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace qm {

class AppModel;

class CorwellSearchResultCard : public QFrame {
    Q_OBJECT
public:
    CorwellSearchResultCard(AppModel& model, CorwellSearchResult result, std::function<void()> openPreview,
                            QWidget* parent = nullptr);
    const CorwellSearchResult& result() const { return m_result; }
    // A result listed again under the same id; a different value turns both checkboxes off.
    void setResult(const CorwellSearchResult& result);
    void refresh();
    // The quotation and citation as the preview shows them ("" when it cannot be made).
    QString outputText() const { return m_outputText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void showPassage();
    void copyQuotation();
    void insertQuotation();

    AppModel& m_model;
    CorwellSearchResult m_result;
    std::function<void()> m_openPreview;
    QString m_outputText;
    QLabel* m_title = nullptr;
    QLabel* m_before = nullptr;
    QLabel* m_match = nullptr;
    QLabel* m_after = nullptr;
    QCheckBox* m_includeBefore = nullptr;
    QCheckBox* m_includeAfter = nullptr;
    QToolButton* m_disclosure = nullptr;
    QLabel* m_output = nullptr;
    QLabel* m_citation = nullptr;
    QPushButton* m_locate = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_insert = nullptr;
};

}  // namespace qm
