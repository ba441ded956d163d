/*
 * Offers two sliders for the spacing of the header verse, each bound to one user default.
 * spacingRow() builds a row and ties it in both directions: moving the slider writes the key, and
 * a change of that key, from here or elsewhere, runs the row's show function, which updates slider
 * and label. The rows share no state and react to their own key alone.
 */
#include "app/ui/settings/HeaderBibleSpacingSettings.h"

#include "app/ui/components/QMLabel.h"
#include "app/ui/settings/SettingsExamples.h"
#include "church-calendar/HeaderBibleDisplaySettings.h"
#include "platform/UserDefaults.h"
#include <QHBoxLayout>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace qm {

HeaderBibleSpacingSettings::HeaderBibleSpacingSettings(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), m_defaults(defaults) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The column layout must exist by now, because spacingRow() fetches it through layout(). The
    // numbers are the value used when nothing is stored and the slider's maximum.
    m_lineSpacing = spacingRow(QStringLiteral("말씀 줄간격"), HeaderBibleKeys::lineSpacing, 3, 12, QStringLiteral("lineSpacing"));
    m_metadataSpacing =
        spacingRow(QStringLiteral("성경 주소와 간격"), HeaderBibleKeys::metadataSpacing, 4, 16, QStringLiteral("metadataSpacing"));
}

QSlider* HeaderBibleSpacingSettings::spacingRow(const QString& title, const char* key, double fallback, int maximum,
                                                const QString& identifier) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* label = new QMLabel(title, QMDesign::TextStyle::caption, QMLabel::Tone::primary, this, QFont::DemiBold);
    label->setFixedWidth(112);
    row->addWidget(label);
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(0, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setAccessibleName(title);
    slider->setObjectName(QStringLiteral("scrivel.header.") + identifier);
    row->addWidget(slider, 1);
    auto* value = new QMLabel(QString(), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    value->setFixedWidth(40);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value);
    // The cast holds because the constructor installs a QVBoxLayout; another kind of layout there
    // would make it invalid.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);

    // Read back through the clamp (not rounded for the label: 2.7 reads "2 pt").
    const auto show = [this, slider, value, key, fallback, maximum] {
        const double stored = m_defaults.realValue(QLatin1String(key)).value_or(fallback);
        const double shown = SettingsExamples::clampedSpacing(stored, fallback, maximum);
        // A stored 2.7 puts the slider at 3 by rounding. Without the blocker the slider's handler
        // would then write 3 over the 2.7.
        const QSignalBlocker block(slider);
        slider->setValue(int(std::lround(shown)));
        value->setText(QString::number(int64_t(shown)) + QStringLiteral(" pt"));
    };
    connect(slider, &QSlider::valueChanged, this, [this, key](int v) { m_defaults.set(QLatin1String(key), double(v)); });
    // The connection keeps its own copy of show, so the function goes on working after
    // spacingRow() has returned.
    connect(&m_defaults, &UserDefaults::valueChanged, this, [show, key](const QString& changed) {
        if (changed == QLatin1String(key)) show();
    });
    show();
    return slider;
}

}  // namespace qm
