/*
 * Offers the form of a Bible reference title and the option to put the translation name before it,
 * with a sample of the result. The picker and the settings widget don't know each other: each
 * writes to the model and listens to it, so a style chosen in the picker reaches the sample
 * through the model's signal.
 */
#include "app/ui/settings/BibleReferenceSettings.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMSampleLabel.h"
#include "app/ui/settings/SettingsExamples.h"
#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>

namespace qm {

BibleReferenceStylePicker::BibleReferenceStylePicker(AppModel& model, QWidget* parent) : QComboBox(parent), m_model(model) {
    setObjectName(QStringLiteral("scrivel.settings.bibleReferenceStyle"));
    setAccessibleName(QStringLiteral("성경구절 제목 형식"));
    setFixedWidth(150);
    // The enum value is stored as item data, so later lookups go by value and don't depend on an
    // item's position in the list.
    for (BibleReferenceDisplayStyle s : EnumCases<BibleReferenceDisplayStyle>::all) addItem(rawValue(s), int(s));
    // This local name hides QWidget::show inside the constructor: calling it selects the model's
    // style and doesn't show the widget. The blocker keeps listeners of the combo box from taking
    // a model update for a new choice. A style missing from the list would give index -1, which
    // clears the selection.
    const auto show = [this] {
        const QSignalBlocker block(this);
        setCurrentIndex(findData(int(m_model.bibleReferenceDisplayStyle())));
    };
    show();
    // QComboBox::activated fires on a user's choice and not on setCurrentIndex, so updates coming
    // from the model don't loop back into it.
    connect(this, &QComboBox::activated, this,
            [this](int index) { m_model.setBibleReferenceDisplayStyle(BibleReferenceDisplayStyle(itemData(index).toInt())); });
    connect(&model, &AppModel::bibleReferenceDisplayStyleChanged, this, show);
}

BibleReferenceSettings::BibleReferenceSettings(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_translation = new QCheckBox(QStringLiteral("앞에 성경 역본 이름 표시"), this);
    m_translation->setObjectName(QStringLiteral("scrivel.settings.bibleReferenceTranslation"));
    m_translation->setAccessibleName(m_translation->text());
    row->addWidget(m_translation);
    row->addStretch(1);
    row->addWidget(new QMLabel(QStringLiteral("표시 예시"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this, QFont::DemiBold));
    m_example = new QMSampleLabel(QString(), 9, 5, 7, this);
    m_example->setObjectName(QStringLiteral("scrivel.settings.bibleReferenceExample"));
    m_example->setAccessibleName(QStringLiteral("표시 예시"));
    m_example->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_example->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QFont mono = QMDesign::monospacedFont(QMDesign::TextStyle::callout);
    m_example->setFont(mono);
    row->addWidget(m_example);
    connect(m_translation, &QCheckBox::toggled, this, [this](bool on) { m_model.setBibleReferenceIncludesTranslation(on); });
    // The sample is made from three model values, and each has its own signal here. The
    // translation in the sample is the header's, so changing that elsewhere also refreshes this
    // text.
    connect(&model, &AppModel::bibleReferenceIncludesTranslationChanged, this, &BibleReferenceSettings::reload);
    connect(&model, &AppModel::bibleReferenceDisplayStyleChanged, this, &BibleReferenceSettings::reload);
    connect(&model, &AppModel::headerBibleTranslationChanged, this, &BibleReferenceSettings::reload);
    reload();
}

// The blocker lasts to the end of the function but covers the check box alone; without it,
// setChecked could send toggled and write to the model during the refresh.
void BibleReferenceSettings::reload() {
    const QSignalBlocker block(m_translation);
    m_translation->setChecked(m_model.bibleReferenceIncludesTranslation());
    m_example->setText(SettingsExamples::bibleReferenceExample(rawValue(m_model.headerBibleTranslation()),
                                                               m_model.bibleReferenceDisplayStyle(),
                                                               m_model.bibleReferenceIncludesTranslation()));
}

}  // namespace qm
