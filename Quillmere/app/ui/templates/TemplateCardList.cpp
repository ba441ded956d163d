/*
 * Shows a long list of rows with a small number of cards. New rows, a resize and a scroll all end
 * in layoutCards(), which derives the wanted rows from the scroll value, puts other cards in a
 * pool and then takes cards from it, or creates them, for rows without one. m_live holds one card
 * per template ID. m_generation rises with each setRows(), and comparing it with m_boundGeneration
 * tells whether a card must be bound again or merely moved.
 */
#include "app/ui/templates/TemplateCardList.h"

#include "app/ui/components/QMDesign.h"
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace qm {

TemplateCardList::TemplateCardList(TemplateCardActions actions, QWidget* parent)
    : QAbstractScrollArea(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("templates.list"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the card width from changing when the rows begin to
    // overflow.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(false);
    // Every card has one height: a name, four lines of preview and the folder line.
    using QMDesign::TextStyle;
    const int name = QFontMetrics(QMDesign::font(TextStyle::headline, QFont::DemiBold)).lineSpacing();
    const int preview = QFontMetrics(QMDesign::font(TextStyle::caption)).lineSpacing() * 4;
    const int folder = QFontMetrics(QMDesign::font(TextStyle::caption2)).lineSpacing();
    // The text column counts at least as high as the 42-point icon. With line heights of 16, 14
    // and 12 it is 16 + 6 + 56 + 6 + 12 = 96, which gives a card of 18 + 96 + 18 + 4 = 136.
    m_cardHeight = 18 + std::max(42, name + 6 + preview + 6 + folder) + 18 + 4;
    verticalScrollBar()->setSingleStep(40);
}

void TemplateCardList::setRows(TemplateLibraryResults rows, std::function<bool(const QUuid&)> isFavorite, bool busy) {
    m_rows = std::move(rows);
    m_isFavorite = std::move(isFavorite);
    m_busy = busy;
    // Rows and counter must be new before updateScrollRange(): a shorter list can clamp the scroll
    // value, and that already runs layoutCards() through scrollContentsBy().
    ++m_generation;
    updateScrollRange();
    layoutCards();
}

TemplateCard* TemplateCardList::cardFor(const QUuid& templateID) const { return m_live.value(templateID); }

TemplateCard* TemplateCardList::reveal(const QUuid& templateID) {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].savedTemplate->id != templateID) continue;
        const int top = int(i) * rowPitch();
        QScrollBar* bar = verticalScrollBar();
        // Scrolls by the least distance and not at all for a card in full view. With cards 140
        // high, a pitch of 152, a view of 400 and the bar at 0, row 3 spans 456 to 596, so the bar
        // goes to 196.
        if (top < bar->value())
            bar->setValue(top);
        else if (top + m_cardHeight > bar->value() + viewport()->height())
            bar->setValue(top + m_cardHeight - viewport()->height());
        // An unchanged scroll value triggers no layout, so it is run here to make sure the card
        // exists before the lookup.
        layoutCards();
        return cardFor(templateID);
    }
    return nullptr;
}

void TemplateCardList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutCards();
}

// The distances are not needed, since layoutCards() places each card from the absolute scroll
// value.
void TemplateCardList::scrollContentsBy(int, int) { layoutCards(); }

void TemplateCardList::updateScrollRange() {
    // There is no gap below the last row, hence one spacing less; an empty list is set apart so
    // that it does not come out negative.
    const int content = m_rows.empty() ? 0 : int(m_rows.size()) * rowPitch() - kSpacing;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

// A returned card may still show its former template, so the caller has to bind, place and show
// it. The viewport owns the cards; none is deleted on release, and a new one is made only when the
// pool is empty.
TemplateCard* TemplateCardList::takeCard() {
    if (!m_pool.empty()) {
        TemplateCard* card = m_pool.back();
        m_pool.pop_back();
        return card;
    }
    TemplateCardActions actions = m_actions;
    // Keyboard focus moving onto a card scrolls it into view (and brings its neighbours).
    actions.focused = [this, inner = m_actions.focused](const QUuid& id) {
        reveal(id);
        if (inner) inner(id);
    };
    return new TemplateCard(std::move(actions), viewport());
}

void TemplateCardList::layoutCards() {
    const int pitch = rowPitch();
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    // The count is signed so that an empty list gives last = −1 and the loops over the rows do not
    // run.
    const qsizetype n = qsizetype(m_rows.size());
    // One row more on each side, so that Tab and the arrow of a scroll find a card there.
    const qsizetype first = std::max<qsizetype>(0, top / pitch - 1);
    // With a pitch of 152, a view of 400 and the bar at 456, first is 3 − 1 = 2 and last is 5 + 1
    // = 6.
    const qsizetype last = std::min<qsizetype>(n - 1, (top + height) / pitch + 1);

    QWidget* focus = QApplication::focusWidget();
    QHash<QUuid, qsizetype> wanted;
    for (qsizetype i = first; i <= last; ++i) wanted.insert(m_rows[size_t(i)].savedTemplate->id, i);
    // A card with focus stays bound to its template while that template is listed.
    for (auto it = m_live.begin(); it != m_live.end(); ++it)
        if (focus && it.value()->isAncestorOf(focus) && !wanted.contains(it.key()))
            for (qsizetype i = 0; i < n; ++i)
                if (m_rows[size_t(i)].savedTemplate->id == it.key()) {
                    // Hiding this card would take the focus away from its button. It keeps its
                    // true row index, so it is placed outside the visible part.
                    wanted.insert(it.key(), i);
                    break;
                }

    // Release comes before handing out, so cards that scrolled off can serve the rows that
    // scrolled in during the same pass.
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->hide();
        // Without an entry the lookup below yields 0, which no longer matches once setRows() has
        // run, so a pooled card is bound on its next use.
        m_boundGeneration.remove(it.value());
        m_pool.push_back(it.value());
        it = m_live.erase(it);
    }
    const int width = viewport()->width();
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const TemplateLibraryResult& row = m_rows[size_t(it.value())];
        TemplateCard* card = m_live.value(it.key());
        if (!card) {
            card = takeCard();
            m_live.insert(it.key(), card);
        }
        const QUuid id = row.savedTemplate->id;
        if (m_boundGeneration.value(card) != m_generation) {
            card->bind(*row.savedTemplate, row.folderID, row.folderName, m_isFavorite && m_isFavorite(id), m_busy);
            m_boundGeneration.insert(card, m_generation);
        }
        card->setGeometry(0, int(it.value()) * pitch - top, width, m_cardHeight);
        card->show();
    }
    // Tab goes down the list in its order.
    QWidget* previous = nullptr;
    // Cards are reused in no fixed order, so the chain is rebuilt on each layout: paste, star and
    // menu of one card, then paste of the next.
    for (qsizetype i = first; i <= last; ++i) {
        TemplateCard* card = m_live.value(m_rows[size_t(i)].savedTemplate->id);
        if (!card) continue;
        if (previous) QWidget::setTabOrder(previous, card->pasteButton());
        QWidget::setTabOrder(card->pasteButton(), card->favoriteButton());
        QWidget::setTabOrder(card->favoriteButton(), card->menuButton());
        previous = card->menuButton();
    }
}

}  // namespace qm
