/*
 * Shows a font picker and a size slider that mirror two user defaults of the doctrine reader. A
 * control writes its key, the valueChanged signal of UserDefaults leads to reload(), and reload()
 * sets picker, slider and size label from the stored values. A change to either key made elsewhere
 * comes in by the same way, so the stored values decide what is shown.
 */
#include "app/ui/settings/DoctrineReadingSettings.h"

#include "app/ui/components/QMLabel.h"
#include "app/ui/settings/DeferredFontFamilyPicker.h"
#include "doctrine/ScrivelOfficialDoctrineReaderModel.h"
#include "platform/UserDefaults.h"
#include <QHBoxLayout>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace qm {

namespace {
constexpr double doctrineSettingsDefaultSize = 17;
}

DoctrineReadingSettings::DoctrineReadingSettings(UserDefaults& defaults, QWidget* parent) : QWidget(parent), m_defaults(defaults) {
    const QString fontKey = QLatin1String(ScrivelOfficialDoctrineReaderModel::fontNameKey);
    const QString sizeKey = QLatin1String(ScrivelOfficialDoctrineReaderModel::textSizeKey);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new QMLabel(QStringLiteral("본문 글꼴"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this, QFont::DemiBold));
    m_font = new DeferredFontFamilyPicker(defaults.stringValue(fontKey).value_or(QString()), QStringLiteral("교리와 장정 글꼴"),
                                          QStringLiteral("scrivel.settings.doctrine.font"), true,
                                          &HeaderBibleFontPreference::availableFamilies, this);
    m_font->setMinimumHeight(24);
    m_font->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_font, &DeferredFontFamilyPicker::familyChosen, this,
            [this, fontKey](const QString& name) { m_defaults.set(fontKey, PlistValue(name)); });
    column->addWidget(m_font);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new QMLabel(QStringLiteral("글자 크기"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this, QFont::DemiBold));
    m_size = new QSlider(Qt::Horizontal, this);
    m_size->setObjectName(QStringLiteral("scrivel.settings.doctrine.size"));
    m_size->setAccessibleName(QStringLiteral("교리와 장정 글자 크기"));
    m_size->setRange(14, 32);
    m_size->setSingleStep(1);
    m_size->setPageStep(1);
    row->addWidget(m_size, 1);
    m_sizeText = new QMLabel(QString(), QMDesign::TextStyle::caption, QMLabel::Tone::primary, this);
    m_sizeText->setFixedWidth(36);
    m_sizeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_sizeText);
    column->addLayout(row);
    // Connected after setRange(14, 32), which moves a new slider from 0 to 14 and emits
    // valueChanged. Connected any earlier, that signal would store 14 over the user's size.
    connect(m_size, &QSlider::valueChanged, this, [this, sizeKey](int v) { m_defaults.set(sizeKey, double(v)); });
    connect(&defaults, &UserDefaults::valueChanged, this, [this, fontKey, sizeKey](const QString& key) {
        if (key == fontKey || key == sizeKey) reload();
    });
    reload();
}

void DoctrineReadingSettings::reload() {
    m_font->setSelection(m_defaults.stringValue(QLatin1String(ScrivelOfficialDoctrineReaderModel::fontNameKey)).value_or(QString()));
    double size = m_defaults.realValue(QLatin1String(ScrivelOfficialDoctrineReaderModel::textSizeKey)).value_or(doctrineSettingsDefaultSize);
    // std::clamp lets a NaN through and std::lround has no valid result for it, so it is replaced
    // by 17 here. An infinity also becomes 17 rather than 14 or 32.
    if (!std::isfinite(size)) size = doctrineSettingsDefaultSize;
    // The slider takes whole numbers but the stored size need not be one: 17.6 puts the slider at
    // 18, while the label cuts the fraction off and reads "17pt". Without the blocker the handler
    // would write 18 back over the stored 17.6.
    const QSignalBlocker block(m_size);
    m_size->setValue(int(std::lround(std::clamp(size, 14.0, 32.0))));
    // The doctrine size has no space before "pt".
    m_sizeText->setText(QString::number(qlonglong(std::clamp(size, 14.0, 32.0))) + QStringLiteral("pt"));
}

}  // namespace qm
