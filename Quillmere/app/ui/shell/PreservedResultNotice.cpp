/*
 * Shows a tinted strip with a symbol, two lines of text and two buttons. The review button only
 * emits a signal and leaves the rest to the receiver, while the copy button calls the hook from
 * the context directly. The model's busy and pending-text signals both lead to one update that
 * decides whether copying is enabled.
 */
#include "app/ui/shell/PreservedResultNotice.h"

#include "host-automation/HostName.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include <QLabel>
#include "app/ui/components/QMLabel.h"
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

// Whether a copy hook exists is noted once here; a hook set later in the context would not enable
// the button.
PreservedResultNotice::PreservedResultNotice(const WindowContext& context, QWidget* parent)
    : QWidget(parent), m_model(*context.model), m_canCopy(bool(context.actions.copyPendingAIResult)) {
    setObjectName(QStringLiteral("scrivel.preservedResult"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(QMDesign::symbolLabel(QStringLiteral("doc.text.magnifyingglass"), 20, QMDesign::accent(palette()), this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(new QMLabel(QStringLiteral("AI 결과를 확인해 주세요"), QMDesign::TextStyle::callout,
                                 QMLabel::Tone::primary, this, QFont::DemiBold));
    texts->addWidget(new QMLabel(QStringLiteral("원문과 결과를 비교하고 %1에 표시하거나 복사할 수 있습니다.").arg(hostName()),
                                 QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this));
    row->addLayout(texts);
    row->addStretch(1);
    m_review = new QPushButton(QStringLiteral("AI 결과 보기"), this);
    QMDesign::identify(m_review, QStringLiteral("scrivel.preservedResult.review"), QStringLiteral("AI 결과 보기"));
    m_review->setDefault(false);
    m_review->setAutoDefault(false);
    // The prominent look: filled with the accent colour.
    QPalette pal = m_review->palette();
    // Changes this button's own copy of the palette, so the copy button beside it keeps the
    // ordinary look.
    pal.setColor(QPalette::Button, QMDesign::accent(palette()));
    pal.setColor(QPalette::ButtonText, palette().color(QPalette::HighlightedText));
    m_review->setPalette(pal);
    row->addWidget(m_review);
    m_copy = new QPushButton(QStringLiteral("복사"), this);
    QMDesign::identify(m_copy, QStringLiteral("scrivel.preservedResult.copy"), QStringLiteral("AI 결과 복사"));
    m_copy->setAutoDefault(false);
    row->addWidget(m_copy);

    connect(m_review, &QPushButton::clicked, this, &PreservedResultNotice::reviewRequested);
    // Copied into the lambda, because the context is only a reference and may not outlast the
    // constructor.
    auto copy = context.actions.copyPendingAIResult;
    connect(m_copy, &QPushButton::clicked, this, [copy] {
        if (copy) copy();
    });
    connect(&m_model, &AppModel::isBusyChanged, this, &PreservedResultNotice::updateCopy);
    connect(&m_model, &AppModel::pendingAITextChanged, this, &PreservedResultNotice::updateCopy);
    // Sets the starting state, since the signals tell of later changes only.
    updateCopy();
}

void PreservedResultNotice::updateCopy() {
    // All three conditions must hold. With a hook and a waiting text, the button is still disabled
    // during work and comes back when the busy state ends.
    m_copy->setEnabled(m_canCopy && !m_model.isBusy() && !m_model.pendingAIText().isEmpty());
}

void PreservedResultNotice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Painted beneath the child widgets, at 7 % of the accent colour, so the background behind
    // still shows through.
    p.fillRect(rect(), QMDesign::withAlpha(QMDesign::accent(palette()), 0.07));
}

}  // namespace qm
