/*
 * Lays out the caption's labels once, in the constructor, leaving out a reference or translation
 * that is absent or empty. Fonts and the top margin come from reload(), which runs at the end of
 * construction and again whenever a header setting changes. It then announces the new measurements
 * with metricsChanged.
 */
#include "app/ui/shell/header/HeaderBibleMetadataText.h"

#include "app/ui/components/QMLabel.h"
#include "app/ui/shell/header/HeaderFont.h"
#include "church-calendar/HeaderBibleDisplaySettings.h"
#include "platform/UserDefaults.h"
#include <QHBoxLayout>
#include <cmath>

namespace qm {

HeaderBibleMetadataText::HeaderBibleMetadataText(const QString& title, const std::optional<QString>& reference,
                                                 const std::optional<QString>& translationName, UserDefaults& defaults,
                                                 QWidget* parent)
    : QWidget(parent), m_defaults(defaults) {
    setObjectName(QStringLiteral("scrivel.header.metadata"));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(4);
    // The stretch in front takes up the spare width and pushes the labels to the right.
    row->addStretch(1);
    m_title = new QMLabel(title, QMDesign::TextStyle::caption, QMLabel::Tone::primary, this, QFont::DemiBold);
    // Labels of different font sizes share one text line through their baselines.
    row->addWidget(m_title, 0, Qt::AlignBaseline);
    // Only the parts that are shown are collected, so a missing one leaves no double space in the
    // spoken name.
    QStringList spoken{title};
    if (reference && !reference->isEmpty()) {
        m_reference = new QMLabel(*reference, QMDesign::TextStyle::caption, QMLabel::Tone::primary, this);
        row->addWidget(m_reference, 0, Qt::AlignBaseline);
        spoken << *reference;
    }
    if (translationName && !translationName->isEmpty()) {
        m_translation = new QMLabel(*translationName, QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
        row->addWidget(m_translation, 0, Qt::AlignBaseline);
        spoken << *translationName;
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(spoken.join(QLatin1Char(' ')));
    connect(&defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        // The shared prefix stands for the whole group of settings, so a key outside the caption's
        // own may also cause a reload.
        if (key.startsWith(QLatin1String("headerBible"))) reload();
    });
    reload();
}

void HeaderBibleMetadataText::setTitle(const QString& title) { m_title->setText(title); }

// Rounded like the margin in reload(), so both agree: 4.5 gives 5.
int HeaderBibleMetadataText::topSpacing() const { return int(std::lround(HeaderBibleDisplay::read(m_defaults).metadataSpacing)); }

void HeaderBibleMetadataText::reload() {
    const HeaderBibleDisplay::Settings s = HeaderBibleDisplay::read(m_defaults);
    // The title has no font setting here and keeps its caption style.
    if (m_reference) m_reference->setFont(HeaderFont::make(s.referenceFontName, s.referenceSize));
    if (m_translation) m_translation->setFont(HeaderFont::make(s.translationFontName, s.translationSize));
    layout()->setContentsMargins(0, int(std::lround(s.metadataSpacing)), 0, 0);
    updateGeometry();
    emit metricsChanged();
}

}  // namespace qm
