/*
 * Builds the controls for the default sermon text style and keeps them in step with the model.
 * Each control writes one model property, and the model's six change signals all lead to reload,
 * which reads the values back and updates the sample, the spacing note and the message. The font
 * picker comes from a static function and can live outside the card, so it follows the model
 * through its own connection. The constructor runs reload last, because reload uses the controls
 * without null checks.
 */
#include "app/ui/settings/SermonStyleSettings.h"

#include "host-automation/HostName.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMSampleLabel.h"
#include "app/ui/components/QMSegmentedPicker.h"
#include "app/ui/settings/DeferredFontFamilyPicker.h"
#include "app/ui/settings/SettingsExamples.h"
#include "app/ui/settings/SettingsNumberEditor.h"
#include "platform/FontCatalog.h"
#include <QFontDatabase>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Pairs each catalogue font's family name, the value that is stored, with its display name, the
// text that is shown. Without a catalogue the list is empty, which leaves the picker disabled.
std::vector<HeaderBibleFontPreference::Family> sermonStyleCatalogFamilies(const AppModel& model) {
    std::vector<HeaderBibleFontPreference::Family> out;
    if (const auto& catalog = model.services().fontCatalog)
        for (const ScrivelFontOption& o : catalog->options()) out.push_back({o.familyName, o.displayName});
    return out;
}
}  // namespace

// The picker keeps functions that hold the model by reference, so the model must outlive it.
DeferredFontFamilyPicker* SermonStyleSettings::makeFontPicker(AppModel& model, QWidget* parent) {
    auto* picker = new DeferredFontFamilyPicker(
        model.sermonDefaultFontName(), QStringLiteral("기본 서식 글꼴"),
        QStringLiteral("scrivel.settings.sermon.font"), false,
        [&model] { return sermonStyleCatalogFamilies(model); }, parent);
    picker->setFixedSize(210, 24);
    // Shown by its display name even before the list is opened.
    const auto families = sermonStyleCatalogFamilies(model);
    // Only a stored name that matches a catalogue family is relabelled; a name the catalogue lacks
    // keeps the text the picker gave it.
    for (const auto& f : families)
        if (f.name == model.sermonDefaultFontName()) picker->setItemText(picker->currentIndex(), f.label);
    picker->setEnabled(!families.empty());
    // The picker is the context of both connections, so they end with it. The first sends the
    // user's choice to the model; the second moves the selection when the name changes elsewhere,
    // for example through a restore.
    QObject::connect(picker, &DeferredFontFamilyPicker::familyChosen, picker, [&model](const QString& name) {
        model.setSermonDefaultFontName(name);
    });
    QObject::connect(&model, &AppModel::sermonDefaultFontNameChanged, picker,
                     [&model, picker] { picker->setSelection(model.sermonDefaultFontName()); });
    return picker;
}

SermonStyleSettings::SermonStyleSettings(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(13);
    // A missing catalogue counts as zero fonts. The status text is set once from this count, and
    // reload does not touch it.
    const size_t fontCount = model.services().fontCatalog ? model.services().fontCatalog->options().size() : 0;
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    statusRow->addWidget(QMDesign::symbolLabel(QStringLiteral("textformat"), 12, QMDesign::secondary(palette()), this), 0, Qt::AlignTop);
    m_status = new QMLabel(SettingsExamples::scrivelFontStatusText(fontCount), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    m_status->setObjectName(QStringLiteral("scrivel.settings.sermon.fontStatus"));
    m_status->setWordWrap(true);
    statusRow->addWidget(m_status, 1);
    column->addLayout(statusRow);

    // Ties a number editor to one model property through a read and a write function. Both capture
    // this, which holds because the editor is a child of the card. The limits are given at each
    // call: 8 to 72 pt for the size, 2 to 36 pt for the gap and 50 to 500% for the line spacing.
    const auto editor = [this](std::function<double()> read, std::function<void(double)> write, double lo, double hi,
                               const QString& unit, const QString& name) {
        return new SettingsNumberEditor(m_model, {std::move(read), std::move(write)}, lo, hi, unit, true, name, this);
    };
    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(16);
    auto* sizeGroup = new QHBoxLayout;
    sizeGroup->setSpacing(12);
    sizeGroup->addWidget(new QMLabel(QStringLiteral("글자 크기"), QMDesign::TextStyle::callout, QMLabel::Tone::primary, this, QFont::DemiBold));
    m_size = editor([this] { return m_model.sermonDefaultFontSize(); }, [this](double v) { m_model.setSermonDefaultFontSize(v); }, 8, 72,
                    QStringLiteral("pt"), QStringLiteral("글자 크기"));
    sizeGroup->addWidget(m_size);
    sizeRow->addLayout(sizeGroup);
    m_sample = new QMSampleLabel(QStringLiteral("가나다라마바사  ABC  123"), 12, 8, 8, this);
    m_sample->setObjectName(QStringLiteral("scrivel.settings.sermon.sample"));
    m_sample->setAccessibleName(QStringLiteral("기본 서식 미리보기"));
    m_sample->setWordWrap(false);
    m_sample->setMinimumWidth(0);
    sizeRow->addWidget(m_sample, 1);
    column->addLayout(sizeRow);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setForegroundRole(QPalette::Mid);
    column->addWidget(line);

    auto* gapColumn = new QVBoxLayout;
    gapColumn->setSpacing(6);
    gapColumn->addWidget(new QMLabel(QStringLiteral("번호–본문 간격"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this, QFont::DemiBold));
    m_gap = editor([this] { return m_model.sermonDefaultNumberTextGap(); }, [this](double v) { m_model.setSermonDefaultNumberTextGap(v); }, 2,
                   36, QStringLiteral("pt"), QStringLiteral("번호–본문 간격"));
    auto* gapRow = new QHBoxLayout;
    gapRow->addWidget(m_gap);
    gapRow->addStretch(1);
    gapColumn->addLayout(gapRow);
    column->addLayout(gapColumn);

    auto* spacingColumn = new QVBoxLayout;
    spacingColumn->setSpacing(7);
    spacingColumn->addWidget(new QMLabel(QStringLiteral("줄간격"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this, QFont::DemiBold));
    auto* spacingRow = new QHBoxLayout;
    spacingRow->setSpacing(10);
    m_mode = new QMSegmentedPicker(QStringLiteral("줄간격 방식"), this);
    m_mode->setObjectName(QStringLiteral("scrivel.settings.sermon.lineSpacingMode"));
    // The segment id is the enum value itself, so the chosen handler can cast it back and reload
    // can select the segment by the same number.
    for (SermonLineSpacingMode m : EnumCases<SermonLineSpacingMode>::all) m_mode->addSegment(rawValue(m), int(m));
    m_mode->setFixedWidth(270);
    spacingRow->addWidget(m_mode);
    m_percent = editor([this] { return m_model.sermonDefaultLineSpacingPercent(); },
                       [this](double v) { m_model.setSermonDefaultLineSpacingPercent(v); }, 50, 500, QStringLiteral("%"),
                       QStringLiteral("줄간격 비율"));
    // The widget owns the effect. reload casts it back to this type without a check, so an effect
    // of another type must not take its place.
    m_percent->setGraphicsEffect(new QGraphicsOpacityEffect(m_percent));
    spacingRow->addWidget(m_percent);
    spacingRow->addStretch(1);
    spacingColumn->addLayout(spacingRow);
    m_modeNote = new QMLabel(QString(), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    m_modeNote->setWordWrap(true);
    spacingColumn->addWidget(m_modeNote);
    column->addLayout(spacingColumn);
    // Clearing the message after a mode change removes the outcome of an earlier action, and
    // reload then shows the typing hint again.
    connect(m_mode, &QMSegmentedPicker::chosen, this, [this](int id) {
        m_model.setSermonDefaultLineSpacingMode(SermonLineSpacingMode(id));
        m_model.setSermonDefaultStyleMessage(std::nullopt);
    });

    auto* actions = new QHBoxLayout;
    actions->setSpacing(9);
    m_message = new QMLabel(QString(), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    m_message->setObjectName(QStringLiteral("scrivel.settings.sermon.message"));
    m_message->setWordWrap(true);
    actions->addWidget(m_message, 1);
    // With auto-default off, pressing Enter in a number field does not trigger one of these
    // buttons when the card sits in a dialog.
    const auto button = [this, actions](const char* symbol, const QString& text) {
        auto* b = new QPushButton(QMDesign::symbol(QString::fromLatin1(symbol), QMDesign::accent(palette())), text, this);
        b->setAccessibleName(text);
        b->setAutoDefault(false);
        actions->addWidget(b);
        return b;
    };
    m_save = button("square.and.arrow.down", QStringLiteral("현재 설정 저장"));
    m_restore = button("arrow.uturn.backward", QStringLiteral("저장값 복원"));
    m_reset = button("arrow.counterclockwise", QStringLiteral("간격 초기화"));
    column->addLayout(actions);
    // The three handlers touch no control themselves. What they change in the model comes back
    // through the signals connected below.
    connect(m_save, &QPushButton::clicked, this, [this] { m_model.sermonSettings().saveCurrentSermonDefaultStyle(); });
    connect(m_restore, &QPushButton::clicked, this, [this] { m_model.sermonSettings().restoreSavedSermonDefaultStyle(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { m_model.sermonSettings().resetSermonDefaultSpacing(); });

    // The braced list compiles only while all six signals have the same signature; one with
    // different arguments needs its own connect call.
    for (auto signal : {&AppModel::sermonDefaultFontNameChanged, &AppModel::sermonDefaultFontSizeChanged,
                        &AppModel::sermonDefaultNumberTextGapChanged, &AppModel::sermonDefaultLineSpacingModeChanged,
                        &AppModel::sermonDefaultLineSpacingPercentChanged, &AppModel::sermonDefaultStyleMessageChanged})
        connect(&model, signal, this, &SermonStyleSettings::reload);
    reload();
}

// Defined here and not in the header, where QMLabel is only declared: turning its pointer into a
// QLabel pointer needs the full class.
QLabel* SermonStyleSettings::message() const { return m_message; }

// Runs in full for any one of the signals, so a restore that changes three values can run it three
// times. Each pass depends only on the model's present state, so the repeats do no harm.
void SermonStyleSettings::reload() {
    m_size->refresh();
    m_gap->refresh();
    m_percent->refresh();
    QFont sample;
    // A configured font brings its own family and size. Without one the sample falls back to the
    // system's general font, with the stored size held to the editor's range: 100 is shown at 72
    // pt and 5 at 8 pt.
    if (const auto font = m_model.configuredScrivelSermonFont()) {
        sample = FontCatalog::font(font->family, font->pointSize);
    } else {
        sample = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        FontCatalog::setPointSize(sample, SettingsExamples::clampedToRange(m_model.sermonDefaultFontSize(), 8, 72));
    }
    m_sample->setFont(sample);
    // This one flag decides whether the percentage can be edited, how strongly it is drawn and
    // which note is shown, so the three cannot disagree.
    const bool custom = m_model.sermonDefaultLineSpacingMode() == SermonLineSpacingMode::custom;
    m_mode->setCurrent(int(m_model.sermonDefaultLineSpacingMode()));
    // Document mode: dimmed and disabled, the value kept.
    m_percent->setEnabled(custom);
    static_cast<QGraphicsOpacityEffect*>(m_percent->graphicsEffect())->setOpacity(custom ? 1.0 : 0.45);
    m_modeNote->setText(custom ? QStringLiteral("%1의 글자 기준 줄간격을 50~500% 사이에서 직접 정합니다.").arg(hostName())
                               : QStringLiteral("%1 문서에 설정된 줄간격을 그대로 따릅니다.").arg(hostName()));
    // Any message from the model is shown in the positive tone. With none, the line holds a hint
    // in the secondary tone and does not go blank.
    if (const auto& message = m_model.sermonDefaultStyleMessage()) {
        m_message->setText(*message);
        m_message->setTone(QMLabel::Tone::positive);
    } else {
        m_message->setText(QStringLiteral("숫자 칸을 눌러 직접 입력할 수도 있습니다."));
        m_message->setTone(QMLabel::Tone::secondary);
    }
    // Taken from the label after both branches, so a screen reader gets the text that is on
    // screen.
    m_message->setAccessibleName(m_message->text());
}

}  // namespace qm
