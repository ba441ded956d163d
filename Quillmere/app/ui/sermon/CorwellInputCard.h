#pragma once
// The Corwell card: find a sermon by number, by its words or by meaning, see the selected
// sermon, act on it, and below either the progress or error row, the search results or the
// number grid. The card keeps no state of its own beyond the query it last saw: any change
// of the query cancels the running search and clears the results.
#include "app/ui/sermon/SermonInputCard.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class VantorActivityIndicator;

namespace qm {

class CorwellContentSearchResults;
class CorwellNumberPicker;
class CorwellSermonActions;

class CorwellInputCard : public SermonInputCard {
    Q_OBJECT
public:
    CorwellInputCard(AppModel& model, const SermonScreenActions& actions);
    void refresh() override;

    // Which lower area shows: "progress", "error", "results" or "grid".
    QString lowerArea() const;

private:
    void buildHeader();
    void buildSearchRows();
    void buildNumberBlock();
    void buildLowerArea();
    void queryChanged();
    void retry();

    QString m_seenQuery;
    QToolButton* m_reset = nullptr;
    QLabel* m_summary = nullptr;
    QLineEdit* m_query = nullptr;
    QPushButton* m_number = nullptr;
    QPushButton* m_content = nullptr;
    QPushButton* m_meaning = nullptr;
    QPushButton* m_list = nullptr;
    QWidget* m_numberBlock = nullptr;
    CorwellSermonActions* m_sermonActions = nullptr;
    QLabel* m_titleLine = nullptr;
    QLabel* m_previewHint = nullptr;
    QWidget* m_progressRow = nullptr;
    VantorActivityIndicator* m_spinner = nullptr;
    QLabel* m_progressText = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_errorRow = nullptr;
    QLabel* m_errorText = nullptr;
    CorwellContentSearchResults* m_results = nullptr;
    CorwellNumberPicker* m_picker = nullptr;
};

}  // namespace qm
