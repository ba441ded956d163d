/*
 * Sets the preview fonts for Hebrew and Greek, and the verse number position and alignment for
 * Hebrew, with a sample text for each language. The controls call setters on AppModel and change
 * no sample themselves. The model's change signals lead to reload(), which brings pickers,
 * segments and samples in line with the model in one pass. fontSetting() builds the same block for
 * both languages and hands its picker and sample label back to the constructor, which must have
 * filled all the members before its closing reload().
 */
#include "app/ui/settings/OriginalTextPreviewSettings.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMSampleLabel.h"
#include "app/ui/components/QMSegmentedPicker.h"
#include "app/ui/settings/DeferredFontFamilyPicker.h"
#include "app/ui/settings/SettingsExamples.h"
#include "sermon-data/HebrewBiblePreviewLayout.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {
// The text carries its verse number "1. " because reload() passes it through
// HebrewBiblePreviewLayout::text together with the chosen number position. The Greek sample has no
// number and is shown as it stands.
const QString originalHebrewSample = QStringLiteral("1. בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם וְאֵת הָאָרֶץ");
const QString originalGreekSample = QStringLiteral("Ἐν ἀρχῇ ἦν ὁ λόγος");
}  // namespace

OriginalTextPreviewSettings::OriginalTextPreviewSettings(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(fontSetting(QStringLiteral("히브리어 미리보기 글꼴 (BHS)"), BibleTranslation::hebrew, m_hebrewPicker, m_hebrewSample));
    column->addWidget(new QMLabel(QStringLiteral("창세기 1장 1절"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this));

    // Adds a titled row to the column and stores the new picker in the member passed in. Rows
    // appear in the order of the calls, so moving a call moves its row on screen.
    const auto segmented = [this, column](const QString& title, QMSegmentedPicker*& picker) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new QMLabel(title, QMDesign::TextStyle::callout, QMLabel::Tone::primary, this));
        picker = new QMSegmentedPicker(title, this);
        row->addWidget(picker);
        row->addStretch(1);
        column->addLayout(row);
    };
    segmented(QStringLiteral("히브리어 미리보기 절 번호 위치"), m_positions);
    m_positions->setObjectName(QStringLiteral("scrivel.settings.hebrewNumberPosition"));
    // The segment id is the enum value itself. The chosen handler casts it back and reload()
    // passes the same number to setCurrent(), so ids and enum values must stay equal.
    for (HebrewVerseNumberPosition p : EnumCases<HebrewVerseNumberPosition>::all) m_positions->addSegment(rawValue(p), int(p));
    segmented(QStringLiteral("히브리어 미리보기 정렬"), m_alignments);
    m_alignments->setObjectName(QStringLiteral("scrivel.settings.hebrewAlignment"));
    for (HebrewPreviewAlignment a : EnumCases<HebrewPreviewAlignment>::all) m_alignments->addSegment(rawValue(a), int(a));
    connect(m_positions, &QMSegmentedPicker::chosen, this,
            [this](int id) { m_model.setHebrewPreviewVerseNumberPosition(HebrewVerseNumberPosition(id)); });
    connect(m_alignments, &QMSegmentedPicker::chosen, this,
            [this](int id) { m_model.setHebrewPreviewAlignment(HebrewPreviewAlignment(id)); });
    auto* note = new QMLabel(QStringLiteral("정렬과 절 번호 위치를 바꿔도 히브리어 본문은 오른쪽에서 왼쪽으로 읽습니다."),
                             QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addWidget(fontSetting(QStringLiteral("헬라어 미리보기 글꼴 (GNT·LXX)"), BibleTranslation::greek, m_greekPicker, m_greekSample));

    // Each of the four signals runs the full reload(), so a change made elsewhere in the program
    // shows up here as well.
    connect(&model, &AppModel::hebrewBiblePreviewFontNameChanged, this, &OriginalTextPreviewSettings::reload);
    connect(&model, &AppModel::greekBiblePreviewFontNameChanged, this, &OriginalTextPreviewSettings::reload);
    connect(&model, &AppModel::hebrewPreviewVerseNumberPositionChanged, this, &OriginalTextPreviewSettings::reload);
    connect(&model, &AppModel::hebrewPreviewAlignmentChanged, this, &OriginalTextPreviewSettings::reload);
    reload();
}

// Builds a title, font picker and sample for one language. Any translation other than hebrew is
// treated as Greek, both when reading the font name and when storing it. The sample stays empty
// until reload() gives it text and font.
QWidget* OriginalTextPreviewSettings::fontSetting(const QString& title, BibleTranslation translation,
                                                  DeferredFontFamilyPicker*& picker, QLabel*& sample) {
    const bool hebrew = translation == BibleTranslation::hebrew;
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    auto* header = new QHBoxLayout;
    header->addWidget(new QMLabel(title, QMDesign::TextStyle::subheadline, QMLabel::Tone::primary, box, QFont::DemiBold));
    header->addStretch(1);
    // Asks the model at each call and keeps no copy of the name. The picker's family function
    // below uses it too, so the list is made for the font chosen at the time it is built, not for
    // the one set when this block was created.
    const auto selection = [this, hebrew] {
        return hebrew ? m_model.hebrewBiblePreviewFontName() : m_model.greekBiblePreviewFontName();
    };
    // The family function reaches the model through this widget. That holds because the picker
    // sits in box, a child of this widget, and so is destroyed along with it.
    picker = new DeferredFontFamilyPicker(
        selection(), title, QStringLiteral("scrivel.settings.originalFont.") + rawValue(translation), true,
        [selection] { return SettingsExamples::sourceTextFamilies(selection(), HeaderBibleFontPreference::availableFamilies()); }, box);
    picker->setFixedSize(210, 24);
    connect(picker, &DeferredFontFamilyPicker::familyChosen, this, [this, hebrew](const QString& name) {
        if (hebrew) m_model.setHebrewBiblePreviewFontName(name);
        else m_model.setGreekBiblePreviewFontName(name);
    });
    header->addWidget(picker);
    column->addLayout(header);
    sample = new QMSampleLabel(QString(), 9, 9, 7, box);
    sample->setObjectName(QStringLiteral("scrivel.settings.originalSample.") + rawValue(translation));
    sample->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sample->setWordWrap(true);
    sample->setAccessibleName(title);
    column->addWidget(sample);
    return box;
}

void OriginalTextPreviewSettings::reload() {
    m_hebrewPicker->setSelection(m_model.hebrewBiblePreviewFontName());
    m_greekPicker->setSelection(m_model.greekBiblePreviewFontName());
    m_positions->setCurrent(int(m_model.hebrewPreviewVerseNumberPosition()));
    m_alignments->setCurrent(int(m_model.hebrewPreviewAlignment()));
    // Hebrew always runs right to left; only "오른쪽 정렬" puts it at the trailing edge.
    m_hebrewSample->setText(HebrewBiblePreviewLayout::text(originalHebrewSample, {}, m_model.hebrewPreviewVerseNumberPosition()));
    m_hebrewSample->setFont(m_model.biblePreviewFont(BibleTranslation::hebrew));
    // Set whatever the alignment is, so that a left-aligned sample still reads from right to left.
    m_hebrewSample->setLayoutDirection(Qt::RightToLeft);
    const bool right = m_model.hebrewPreviewAlignment() == HebrewPreviewAlignment::right;
    // In a right-to-left widget Qt swaps AlignLeft and AlignRight unless AlignAbsolute is given.
    // Without that flag, choosing right would put the sample at the left edge and the other
    // choices would put it at the right.
    m_hebrewSample->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    m_greekSample->setText(originalGreekSample);
    m_greekSample->setFont(m_model.biblePreviewFont(BibleTranslation::greek));
    m_greekSample->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace qm
