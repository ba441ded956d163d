#pragma once
// The outcome of a content or meaning search on the Corwell card: the search's notice, the
// heading with the count, and one result card per result, kept by the result's id; or the
// line that nothing was found.
#include <QWidget>
#include <functional>
#include <map>

class QLabel;
class QVBoxLayout;

namespace qm {

class AppModel;
class CorwellSearchResultCard;

class CorwellContentSearchResults : public QWidget {
    Q_OBJECT
public:
    CorwellContentSearchResults(AppModel& model, std::function<void()> openPreview, QWidget* parent = nullptr);
    void refresh();
    QString headingText() const;

private:
    AppModel& m_model;
    std::function<void()> m_openPreview;
    QLabel* m_notice;
    QLabel* m_heading;
    QWidget* m_cardsHolder;
    QVBoxLayout* m_cards;
    QLabel* m_none;
    std::map<QString, CorwellSearchResultCard*> m_cardByID;
    QStringList m_order;
};

}  // namespace qm
