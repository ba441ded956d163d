#pragma once
// The template list: one card per row, 12 points apart, in a scroll view. Cards exist only for
// the rows in and next to the visible part and are handed to other rows as the list scrolls
// (a card that holds keyboard focus stays), so a library of any size scrolls smoothly.
#include "app/ui/templates/TemplateCard.h"
#include "app/ui/templates/TemplateLibraryLists.h"
#include <QAbstractScrollArea>
#include <QHash>
#include <functional>
#include <vector>

namespace qm {

class TemplateCardList : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TemplateCardList(TemplateCardActions actions, QWidget* parent = nullptr);

    // The rows to show; cards already shown are bound again (favourite and busy state).
    void setRows(TemplateLibraryResults rows, std::function<bool(const QUuid&)> isFavorite, bool busy);
    size_t rowCount() const { return m_rows.size(); }
    // The card showing the template, when it is near the visible part.
    TemplateCard* cardFor(const QUuid& templateID) const;
    // Scrolls until the template's card is visible; the card, or none for an unlisted template.
    TemplateCard* reveal(const QUuid& templateID);
    int liveCardCount() const { return int(m_live.size()); }
    int rowPitch() const { return m_cardHeight + kSpacing; }
    static constexpr int kSpacing = 12;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollRange();
    void layoutCards();
    TemplateCard* takeCard();

    TemplateCardActions m_actions;
    TemplateLibraryResults m_rows;
    std::function<bool(const QUuid&)> m_isFavorite;
    bool m_busy = false;
    int m_cardHeight = 140;
    QHash<QUuid, TemplateCard*> m_live;               // by the template shown
    QHash<TemplateCard*, quint64> m_boundGeneration;  // the rows a card was last bound from
    quint64 m_generation = 0;
    std::vector<TemplateCard*> m_pool;  // hidden, ready for another row
};

}  // namespace qm
