/*
 * Lays out the controls for how Bible text is arranged, with a preview under them. The layout
 * picker is made by a separate static function, so it can stand elsewhere in the window, and it
 * shares nothing with the settings widget but the model. User input is written straight to the
 * model; the model's change signals then lead back to reload, which sets visibility, control
 * values and preview from the model alone. No copy of a setting is kept here.
 */
#include "app/ui/settings/BibleBodyLayoutSettings.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMSampleLabel.h"
#include "app/ui/components/QMSegmentedPicker.h"
#include "app/ui/settings/SettingsExamples.h"
#include "app/ui/settings/SettingsNumberEditor.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

// Returns a picker tied to the model in both directions: a chosen segment is written to the model,
// and a model change moves the segment. Segment ids are the enum's integer values, so an id casts
// straight back to a layout. The picker is the context of both connections, so they end with it,
// while the model must live at least as long.
QMSegmentedPicker* BibleBodyLayoutSettings::makeLayoutPicker(AppModel& model, QWidget* parent) {
    auto* picker = new QMSegmentedPicker(QStringLiteral("성경 본문 배치"), parent);
    picker->setObjectName(QStringLiteral("scrivel.settings.bibleBodyLayout"));
    picker->addSegment(QStringLiteral("절별 목록 (기본)"), int(BibleBodyLayout::paragraphs));
    picker->addSegment(QStringLiteral("줄글"), int(BibleBodyLayout::continuous));
    picker->setFixedWidth(250);
    picker->setCurrent(int(model.bibleBodyLayout()));
    QObject::connect(picker, &QMSegmentedPicker::chosen, picker, [&model](int id) { model.setBibleBodyLayout(BibleBodyLayout(id)); });
    QObject::connect(&model, &AppModel::bibleBodyLayoutChanged, picker, [&model, picker] { picker->setCurrent(int(model.bibleBodyLayout())); });
    return picker;
}

// Creates all the controls first, connects them next and calls reload last, because reload touches
// each of them and supplies their first values.
BibleBodyLayoutSettings::BibleBodyLayoutSettings(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(11);
    m_showsNumbers = new QCheckBox(QStringLiteral("줄글에 절 번호 표시"), this);
    m_showsNumbers->setObjectName(QStringLiteral("scrivel.settings.bibleContinuousNumbers"));
    m_showsNumbers->setAccessibleName(m_showsNumbers->text());
    column->addWidget(m_showsNumbers);

    m_numberRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_numberRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    auto* styleColumn = new QVBoxLayout;
    styleColumn->setSpacing(6);
    styleColumn->addWidget(new QMLabel(QStringLiteral("절 번호 모양"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, m_numberRow, QFont::DemiBold));
    m_style = new QMSegmentedPicker(QStringLiteral("줄글 절 번호 모양"), m_numberRow);
    // The enum value serves as the segment id, which lets the chosen handler cast the id back and
    // reload select by the same number.
    for (BibleContinuousVerseNumberStyle s : EnumCases<BibleContinuousVerseNumberStyle>::all) m_style->addSegment(rawValue(s), int(s));
    m_style->setFixedWidth(220);
    styleColumn->addWidget(m_style);
    row->addLayout(styleColumn);
    auto* sizeColumn = new QVBoxLayout;
    sizeColumn->setSpacing(6);
    sizeColumn->addWidget(new QMLabel(QStringLiteral("절 번호 크기"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, m_numberRow, QFont::DemiBold));
    // This size editor leaves the sermon style's message alone.
    m_size = new SettingsNumberEditor(
        model, {[this] { return m_model.bibleContinuousVerseNumberFontSize(); }, [this](double v) { m_model.setBibleContinuousVerseNumberFontSize(v); }},
        4, 72, QStringLiteral("pt"), false, QStringLiteral("절 번호 크기"), m_numberRow);
    sizeColumn->addWidget(m_size);
    row->addLayout(sizeColumn);
    auto* note = new QMLabel(QStringLiteral("본문 글자 크기와 별도로 적용됩니다."), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, m_numberRow);
    note->setWordWrap(true);
    // The stretch of 1 gives the note the width left over by the two columns, and the bottom
    // alignment puts it level with the controls rather than with their captions.
    row->addWidget(note, 1, Qt::AlignBottom);
    column->addWidget(m_numberRow);

    auto* previewRow = new QHBoxLayout;
    previewRow->setSpacing(10);
    auto* previewLabel = new QMLabel(QStringLiteral("미리보기"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this, QFont::DemiBold);
    previewLabel->setContentsMargins(0, 7, 0, 0);
    previewRow->addWidget(previewLabel, 0, Qt::AlignTop);
    m_preview = new QMSampleLabel(QString(), 11, 8, 8, this);
    m_preview->setObjectName(QStringLiteral("scrivel.settings.bibleBodyPreview"));
    m_preview->setAccessibleName(QStringLiteral("미리보기"));
    m_preview->setWordWrap(true);
    m_preview->setFont(QMDesign::font(QMDesign::TextStyle::callout));
    previewRow->addWidget(m_preview, 1);
    column->addLayout(previewRow);

    // QCheckBox::toggled also fires when code changes the box, not just on a click, which is why
    // reload has to block it.
    connect(m_showsNumbers, &QCheckBox::toggled, this, [this](bool on) { m_model.setBibleContinuousTextShowsVerseNumbers(on); });
    connect(m_style, &QMSegmentedPicker::chosen, this,
            [this](int id) { m_model.setBibleContinuousVerseNumberStyle(BibleContinuousVerseNumberStyle(id)); });
    // The braced list needs all its member pointers to have one type, so a signal with a different
    // signature can't be added here and needs its own connect.
    for (auto signal : {&AppModel::bibleBodyLayoutChanged, &AppModel::bibleContinuousTextShowsVerseNumbersChanged,
                        &AppModel::bibleContinuousVerseNumberStyleChanged, &AppModel::bibleContinuousVerseNumberFontSizeChanged})
        connect(&model, signal, this, &BibleBodyLayoutSettings::reload);
    reload();
}

// Brings the whole widget in line with the model and may be called at any time. With the list
// layout, the check box and the number row are both hidden; with running text and numbers off,
// just the check box shows; with running text and numbers on, both show. Hiding changes no stored
// value, so the earlier choices return when the layout is switched back.
void BibleBodyLayoutSettings::reload() {
    const bool continuous = m_model.bibleBodyLayout() == BibleBodyLayout::continuous;
    const bool numbers = m_model.bibleContinuousTextShowsVerseNumbers();
    m_showsNumbers->setVisible(continuous);
    m_numberRow->setVisible(continuous && numbers);
    {
        // Without the blocker, setChecked would emit toggled on a changed value and write it back
        // to the model in the middle of the refresh. The inner scope lifts the block as soon as
        // the box is set.
        const QSignalBlocker block(m_showsNumbers);
        m_showsNumbers->setChecked(numbers);
    }
    m_style->setCurrent(int(m_model.bibleContinuousVerseNumberStyle()));
    m_size->refresh();
    // The preview text depends on the layout, the presence of numbers and their style. The number
    // size isn't part of it.
    m_preview->setText(SettingsExamples::bibleBodyPreview(m_model.bibleBodyLayout(), numbers, m_model.bibleContinuousVerseNumberStyle()));
}

}  // namespace qm
