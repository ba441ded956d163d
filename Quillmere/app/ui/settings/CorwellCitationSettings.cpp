/*
 * Shows the options for Corwell sermons: where the section appears, which parts a citation
 * includes and how the title is written, with a sample citation at the bottom. Every control
 * writes its own setting to the model, and every related model signal runs the same reload, which
 * sets all the controls and the sample again. This keeps the widget correct when a setting is
 * changed somewhere else.
 */
#include "app/ui/settings/CorwellCitationSettings.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMSampleLabel.h"
#include "app/ui/components/QMSegmentedPicker.h"
#include "app/ui/settings/SettingsExamples.h"
#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QVBoxLayout>

namespace qm {

CorwellCitationSettings::CorwellCitationSettings(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(9);
    // Adds the box to the column at the moment of the call, so the order of the calls is the order
    // on screen. Moving a call moves its row.
    const auto checkbox = [this, column](const QString& text) {
        auto* c = new QCheckBox(text, this);
        c->setAccessibleName(text);
        column->addWidget(c);
        return c;
    };
    m_separateTab = checkbox(QStringLiteral("코웰 설교를 별도 탭으로 표시"));
    m_separateTab->setObjectName(QStringLiteral("scrivel.settings.corwell.separateTab"));
    auto* note = new QMLabel(QStringLiteral("켜면 교리와 장정 오른쪽에 표시합니다. 끄면 예배 준비 도우미 안에 표시합니다."),
                             QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    note->setWordWrap(true);
    column->addWidget(note);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setForegroundRole(QPalette::Mid);
    column->addWidget(line);
    m_title = checkbox(QStringLiteral("제목 표시"));
    m_language = new QMSegmentedPicker(QStringLiteral("제목 언어"), this);
    // The languages are listed by hand, which fixes their order. A new enum value appears in the
    // picker only once it is added to this list. The integer value is the segment id that the
    // chosen handler casts back.
    for (CorwellTitleLanguage l : {CorwellTitleLanguage::korean, CorwellTitleLanguage::english, CorwellTitleLanguage::both})
        m_language->addSegment(rawValue(l), int(l));
    m_language->setMaximumWidth(300);
    column->addWidget(m_language);
    m_scripture = checkbox(QStringLiteral("성경구절 표시"));
    m_page = checkbox(QStringLiteral("권·쪽수 표시"));
    m_example = new QMSampleLabel(QString(), 8, 8, 7, this);
    m_example->setObjectName(QStringLiteral("scrivel.settings.corwell.example"));
    m_example->setAccessibleName(QStringLiteral("인용 표시 예시"));
    m_example->setWordWrap(true);
    m_example->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QFont mono = QMDesign::monospacedFont(QMDesign::TextStyle::caption);
    m_example->setFont(mono);
    column->addWidget(m_example);

    // The handlers only write to the model. The sample and the enabled state of the language
    // picker follow from the model's signals, not from the click itself.
    connect(m_separateTab, &QCheckBox::toggled, this, [this](bool on) { m_model.setCorwellSeparateTab(on); });
    connect(m_title, &QCheckBox::toggled, this, [this](bool on) { m_model.setCorwellCitationIncludesTitle(on); });
    connect(m_language, &QMSegmentedPicker::chosen, this,
            [this](int id) { m_model.setCorwellCitationTitleLanguage(CorwellTitleLanguage(id)); });
    connect(m_scripture, &QCheckBox::toggled, this, [this](bool on) { m_model.setCorwellCitationIncludesScripture(on); });
    connect(m_page, &QCheckBox::toggled, this, [this](bool on) { m_model.setCorwellCitationIncludesPage(on); });
    // One slot serves all five signals. They must share one member pointer type for the braced
    // list to compile, so a signal that carries an argument would need a separate connect.
    for (auto signal : {&AppModel::corwellSeparateTabChanged, &AppModel::corwellCitationIncludesTitleChanged,
                        &AppModel::corwellCitationTitleLanguageChanged, &AppModel::corwellCitationIncludesScriptureChanged,
                        &AppModel::corwellCitationIncludesPageChanged})
        connect(&model, signal, this, &CorwellCitationSettings::reload);
    reload();
}

// Copies the model's state into the controls. It reads nothing from the widgets, so it gives the
// same result whichever signal called it.
void CorwellCitationSettings::reload() {
    // The four blockers hold until the function returns. Otherwise, when the title setting goes
    // from off to on, setChecked(true) would emit toggled and call the model's setter before the
    // boxes below it were up to date.
    const QSignalBlocker b1(m_separateTab), b2(m_title), b3(m_scripture), b4(m_page);
    m_separateTab->setChecked(m_model.corwellSeparateTab());
    m_title->setChecked(m_model.corwellCitationIncludesTitle());
    m_scripture->setChecked(m_model.corwellCitationIncludesScripture());
    m_page->setChecked(m_model.corwellCitationIncludesPage());
    m_language->setCurrent(int(m_model.corwellCitationTitleLanguage()));
    // Off with the title; the chosen language stays.
    m_language->setEnabled(m_model.corwellCitationIncludesTitle());
    // The sample is built from the model's combined preferences, so it doesn't depend on the order
    // in which the controls above were set.
    m_example->setText(SettingsExamples::corwellCitationExample(m_model.corwellCitationPreferences()));
}

}  // namespace qm
