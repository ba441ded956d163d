#include "app/ui/sermon/SermonPreviewSlot.h"

#include "app/AppModel.h"
#include "app/ui/shell/GUIPerformanceRenderProbe.h"
#include "app/ui/sermon/SermonCardParts.h"
#include "app/ui/sermon/SermonHymnPreviewCard.h"
#include "app/ui/sermon/SermonTextPreviewCard.h"
#include <QVBoxLayout>

namespace qm {

namespace {
// Long enough for the new preview's layout and scrolling to settle before it is looked for.
constexpr int kPreviewProbeDelayMilliseconds = 260;
}  // namespace

SermonPreviewSlot::SermonPreviewSlot(AppModel& model, const SermonScreenActions& actions, Report report, QWidget* parent)
    : QWidget(parent), m_model(model), m_actions(actions), m_report(std::move(report)), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    hide();
}

void SermonPreviewSlot::refresh() {
    const auto kind = m_model.sermonMaterialKind();
    const auto previewKind = m_model.sermonPreviewKind();
    const QString& text = m_model.sermonPreviewText();
    enum { none,
           textCard,
           hymnCard } which = none;
    if (kind == SermonMaterialKind::hymn && previewKind == SermonMaterialKind::hymn && !text.isEmpty()) which = hymnCard;
    else if (kind != SermonMaterialKind::corwell && !text.isEmpty() && previewKind && *previewKind == kind) which = textCard;
    // The text card shows the display form (a Hebrew passage laid out right to left).
    const QString shown = which == textCard ? m_model.sermonPreviewDisplayText() : text;
    QString key = QString::number(which) + QLatin1Char('|') + m_model.sermonPreviewScrollRequest().toString() +
                  QString::number(m_model.isBusy()) + QString::number(m_model.sermonPreviewAllowsExport()) +
                  QString::number(m_model.sermonPreviewBibleContentQualityNotices().size()) + shown +
                  QString::number(int(m_model.bibleTranslation())) + QString::number(int(m_model.hebrewPreviewAlignment())) +
                  (m_model.hymnImagePreview() ? m_model.hymnImagePreview()->path : QString());
    if (key == m_key) return;
    m_key = key;
    // The discarded card's probe must not report on its own.
    if (m_probe) m_probe->update(std::nullopt, 0, std::nullopt, std::nullopt, {});
    m_watchedID.reset();
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
        m_card = nullptr;
    }
    setVisible(which != none);
    if (which == none) return;
    if (which == hymnCard)
        m_card = new SermonHymnPreviewCard(m_model, m_actions);
    else
        m_card = new SermonTextPreviewCard(m_model, m_actions);
    m_card->setObjectName(QStringLiteral("sermon-preview-card"));
    std::optional<QString> imageIdentity;
    if (previewKind == SermonMaterialKind::hymn && m_model.hymnImagePreview())
        imageIdentity = SermonCardParts::hymnImageIdentity(m_model.hymnImagePreview()->path);
    attachProbe(m_card, shown, imageIdentity);
    m_layout->addWidget(m_card);
    // Shown now rather than at the layout's next pass, so the screen can measure it at once.
    m_card->show();
}

// Behind the shown card: reports once per new preview render id when the preview's text
// (and a hymn's score image) is on screen. A card rebuilt for an id already reported
// watches nothing.
void SermonPreviewSlot::attachProbe(QWidget* card, const QString& shownText, const std::optional<QString>& imageIdentity) {
    m_probe = new GUIPerformanceRenderProbe(card);
    m_probe->setObjectName(QStringLiteral("sermon.previewProbe"));
    const QUuid request = m_model.sermonPreviewScrollRequest();
    std::optional<QUuid> renderID;
    if (!request.isNull() && request != m_reportedID) renderID = request;
    m_watchedID = renderID;
    m_probe->update(renderID, kPreviewProbeDelayMilliseconds, shownText, imageIdentity, [this](const QUuid& id, bool counted) {
        m_reportedID = id;
        m_watchedID.reset();
        if (m_report) m_report(id, counted);
    });
}

void SermonPreviewSlot::cancelPendingMeasurement() {
    if (!m_watchedID) return;
    const QUuid id = *m_watchedID;
    m_watchedID.reset();
    m_reportedID = id;
    if (m_probe) m_probe->update(std::nullopt, 0, std::nullopt, std::nullopt, {});
    if (m_actions.timing.finish) m_actions.timing.finish(id, GUIPerformanceOutcome::cancelled);
}

}  // namespace qm
