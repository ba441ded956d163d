/*
 * Shows the title, font and text size, and passes the user's choice of font and size to the model.
 * The way back is not automatic: no model signal is connected here, so the owner calls syncStyle()
 * after a change of style and setTitle() when another part is shown.
 */
#include "app/ui/doctrine/ScrivelDoctrineReadingBar.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/settings/DeferredFontFamilyPicker.h"
#include "doctrine/ScrivelOfficialDoctrineReaderModel.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace qm {

ScrivelDoctrineReadingBar::ScrivelDoctrineReadingBar(ScrivelOfficialDoctrineReaderModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 10, 18, 10);
    layout->setSpacing(10);
    m_title = new QMLabel(QString(), QMDesign::TextStyle::title2, QMLabel::Tone::primary, this, QFont::Bold);
    m_title->setObjectName(QStringLiteral("scrivel.doctrine.title"));
    // The title is a plain heading: it cannot be selected with the mouse or keyboard.
    m_title->setTextInteractionFlags(Qt::NoTextInteraction);
    layout->addWidget(m_title);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    controls->addWidget(new QMLabel(QStringLiteral(u"글꼴"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this));
    m_font = new DeferredFontFamilyPicker(m_model.fontName(), QStringLiteral(u"교리와 장정 글꼴"),
                                          QStringLiteral("scrivel.doctrine.font"), true);
    m_font->setParent(this);
    m_font->setFixedSize(180, 24);
    connect(m_font, &DeferredFontFamilyPicker::familyChosen, this, [this](const QString& name) { m_model.setFontName(name); });
    controls->addWidget(m_font);
    controls->addWidget(new QMLabel(QStringLiteral(u"크기"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("scrivel.doctrine.textSize"));
    m_slider->setAccessibleName(QStringLiteral(u"교리와 장정 글자 크기"));
    // The slider counts in whole numbers, so the limits are cast and each step is one point.
    m_slider->setRange(int(ScrivelOfficialDoctrineReaderModel::minimumTextSize),
                       int(ScrivelOfficialDoctrineReaderModel::maximumTextSize));
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setFixedWidth(100);
    // Only the user's moves are stored; showing a stored value writes nothing back.
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) { m_model.setTextSize(v); });
    controls->addWidget(m_slider);
    m_size = new QMLabel(QString(), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    m_size->setObjectName(QStringLiteral("scrivel.doctrine.textSize.value"));
    // Reserves room for a two-digit size, with 2 to spare, so the label keeps its width when the
    // size changes between one and two digits.
    m_size->setMinimumWidth(m_size->fontMetrics().horizontalAdvance(QStringLiteral("32pt")) + 2);
    controls->addWidget(m_size);
    controls->addStretch(1);
    layout->addLayout(controls);
    // Fills in the font, size and label, which have been created empty or at their defaults.
    syncStyle();
}

void ScrivelDoctrineReadingBar::setTitle(const QString& title) {
    m_title->setText(title);
    m_title->setAccessibleName(title);
}

// The label takes its text from the model and not from the slider, which may show a rounded value.
void ScrivelDoctrineReadingBar::syncStyle() {
    m_font->setSelection(m_model.fontName());
    // Without the blocker setValue() would emit valueChanged and store the rounded size in the
    // model. It covers only the slider and lasts to the end of the function.
    const QSignalBlocker quiet(m_slider);
    // Rounds to the nearest step: 17.5 shows as 18, where a bare cast would give 17. The slider
    // itself holds the value within its range.
    m_slider->setValue(int(std::lround(m_model.effectiveTextSize())));
    m_size->setText(m_model.textSizeLabel());
    m_size->setAccessibleName(m_model.textSizeLabel());
}

}  // namespace qm
