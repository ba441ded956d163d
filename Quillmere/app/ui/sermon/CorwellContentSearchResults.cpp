/*
 * Shows the outcome of a search as one column that the constructor builds once. refresh() then
 * reads the model again and decides which parts are visible. Between calls it keeps the cards by
 * result id and the ids in listed order, so a later refresh updates existing cards in place and
 * lays them out again only when the order has changed.
 */
#include "app/ui/sermon/CorwellContentSearchResults.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/corwell/CorwellSearchResultCard.h"
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

CorwellContentSearchResults::CorwellContentSearchResults(AppModel& model, std::function<void()> openPreview,
                                                         QWidget* parent)
    : QWidget(parent), m_model(model), m_openPreview(std::move(openPreview)) {
    setObjectName(QStringLiteral("corwell.searchResults"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    m_notice = new QMLabel(QString(), TextStyle::caption, QMLabel::Tone::secondary);
    m_notice->setObjectName(QStringLiteral("corwell.search.notice"));
    m_notice->setWordWrap(true);
    m_heading = new QMLabel(QString(), TextStyle::caption, QMLabel::Tone::secondary, nullptr, QFont::DemiBold);
    m_heading->setObjectName(QStringLiteral("corwell.search.heading"));
    m_cardsHolder = new QWidget;
    m_cards = new QVBoxLayout(m_cardsHolder);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(12);
    m_none = new QMLabel(QStringLiteral("관련된 대목을 찾지 못했습니다. 다른 표현이나 더 구체적인 내용으로 검색해 주세요."),
                         TextStyle::callout, QMLabel::Tone::secondary);
    m_none->setObjectName(QStringLiteral("corwell.search.none"));
    m_none->setWordWrap(true);
    v->addWidget(m_notice);
    v->addWidget(m_heading);
    v->addWidget(m_cardsHolder);
    v->addWidget(m_none);
    refresh();
}

QString CorwellContentSearchResults::headingText() const { return m_heading->text(); }

void CorwellContentSearchResults::refresh() {
    const auto& notice = m_model.corwellSearchNotice();
    m_notice->setVisible(notice.has_value());
    if (notice && m_notice->text() != *notice) m_notice->setText(*notice);

    const auto& results = m_model.corwellSearchResults();
    const bool any = !results.empty();
    m_heading->setVisible(any);
    m_cardsHolder->setVisible(any);
    // The empty line waits for a completed query. Before a first search, or after an edited query
    // has cleared the results, the list is empty too, but nothing should claim that a search
    // failed.
    m_none->setVisible(!any && m_model.corwellSearchCompletedQuery().has_value());
    if (any) {
        const QString mode = m_model.corwellSearchMode() == CorwellSearchMode::meaning ? QStringLiteral("AI 추천 인용문")
                                                                                       : QStringLiteral("내용 검색");
        m_heading->setText(mode + QStringLiteral(" · ") + QString::number(results.size()) + QStringLiteral("개 대목"));
    }

    // Cards live as long as a result with their id is listed; one of a new id starts afresh.
    QStringList order;
    std::map<QString, CorwellSearchResultCard*> kept;
    for (const CorwellSearchResult& r : results) {
        const QString id = r.id();
        // An id that comes twice keeps its first result and gets one card.
        if (kept.count(id)) continue;
        order << id;
        auto it = m_cardByID.find(id);
        CorwellSearchResultCard* card = nullptr;
        if (it != m_cardByID.end()) {
            card = it->second;
            // Taking a reused card out of the old map leaves there just the cards whose ids are no
            // longer listed.
            m_cardByID.erase(it);
            card->setResult(r);
        } else {
            card = new CorwellSearchResultCard(m_model, r, m_openPreview);
        }
        kept[id] = card;
    }
    for (auto& [id, card] : m_cardByID) {
        // deleteLater() waits for the event loop, so the card is hidden first to vanish at once.
        card->hide();
        card->deleteLater();
    }
    m_cardByID = std::move(kept);
    // If A, B, C becomes C, A, card B was dropped above and the other two are taken out and added
    // again in the new order. An unchanged order leaves the layout alone.
    if (order != m_order) {
        m_order = order;
        for (auto& [id, card] : m_cardByID) m_cards->removeWidget(card);
        for (const QString& id : order) m_cards->addWidget(m_cardByID[id]);
    }
    for (auto& [id, card] : m_cardByID) card->refresh();
}

}  // namespace qm
