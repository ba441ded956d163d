/*
 * Builds the title and subtitle at once and keeps the two builder functions uncalled, so creating
 * a card costs little. ensureBuilt() later runs them and appends what they return to the same
 * column, below the header. The card holds the builders, so whatever they capture by reference
 * must still be valid when ensureBuilt() is called.
 */
#include "app/ui/settings/DeferredSettingsCard.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include <QVBoxLayout>

namespace qm {

DeferredSettingsCard::DeferredSettingsCard(const QString& title, const QString& subtitle, Builder accessory,
                                           Builder details, QWidget* parent)
    : QMSettingsCard(parent), m_title(title), m_accessory(std::move(accessory)), m_details(std::move(details)) {
    setAccessibleName(title);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(18, 17, 18, 17);
    m_column->setSpacing(13);
    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    auto* titleLabel = new QMLabel(title, QMDesign::TextStyle::body, QMLabel::Tone::primary, this, QFont::Bold);
    titleLabel->setFont(QMDesign::systemFont(24, QFont::Bold));
    titleLabel->setObjectName(QStringLiteral("settings.card.title"));
    titleLabel->setAccessibleName(title);
    titleLabel->setAccessibleDescription(QStringLiteral("제목"));
    header->addWidget(titleLabel);
    m_subtitle = new QMLabel(subtitle, QMDesign::TextStyle::callout, QMLabel::Tone::secondary, this);
    m_subtitle->setObjectName(QStringLiteral("settings.card.subtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setAccessibleName(subtitle);
    header->addWidget(m_subtitle);
    m_column->addLayout(header);
}

QString DeferredSettingsCard::subtitle() const { return m_subtitle->text(); }

void DeferredSettingsCard::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    // The accessible name was set explicitly in the constructor and does not follow the text;
    // without this, assistive tools would go on reading the old subtitle.
    m_subtitle->setAccessibleName(subtitle);
}

void DeferredSettingsCard::ensureBuilt() {
    if (m_built) return;
    // Set before the builders run, so that a builder which leads back here returns at once instead
    // of adding its widgets twice.
    m_built = true;
    if (m_accessory)
        if (QWidget* w = m_accessory(this)) m_column->addWidget(w);
    if (m_details)
        if (QWidget* w = m_details(this)) m_column->addWidget(w);
}

}  // namespace qm
