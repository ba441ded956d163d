/*
 * Holds the translation picker and the body of the header verse settings. The verse font goes
 * through the user defaults and the verse size through HeaderBibleTextSizePreference and then
 * AppModel, so the body listens to both sources and refreshes itself in one reload(). The caption
 * and spacing blocks are child widgets that look after their own keys and are not touched by that
 * reload(). The picker keeps no choice of its own: it passes the user's choice to the model and
 * then rebuilds its list from what the model reports.
 */
#include "app/ui/settings/HeaderVerseSettings.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/components/QMSampleLabel.h"
#include "app/ui/settings/DeferredFontFamilyPicker.h"
#include "app/ui/settings/HeaderBibleMetadataSettings.h"
#include "app/ui/settings/HeaderBibleSpacingSettings.h"
#include "app/ui/shell/header/HeaderFont.h"
#include "church-calendar/HeaderBibleDisplaySettings.h"
#include "settings/HeaderBibleTextSizePreference.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace qm {

HeaderVerseTranslationPicker::HeaderVerseTranslationPicker(AppModel& model, QWidget* parent) : QComboBox(parent), m_model(model) {
    setObjectName(QStringLiteral("scrivel.settings.headerTranslation"));
    setAccessibleName(QStringLiteral("성경 번역본"));
    setFixedWidth(240);
    // activated is emitted for a choice by the user and not for changes made in code, so reload()
    // cannot set off another selection.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const int raw = itemData(index).toInt();
        m_model.selectHeaderBibleTranslation(BibleTranslation(raw));
        // Run even if the model sends no change signal, so the box returns to the model's
        // translation if the choice was not taken.
        reload();
    });
    connect(&model, &AppModel::vantorPackSummaryChanged, this, &HeaderVerseTranslationPicker::reload);
    connect(&model, &AppModel::headerBibleTranslationChanged, this, &HeaderVerseTranslationPicker::reload);
    reload();
}

// Rebuilds the list from the translations on offer, each carrying its enum value as item data. The
// blocker hides the index changes caused by clearing and refilling. If the current translation is
// not on offer, findData() gives -1 and the box shows no selection.
void HeaderVerseTranslationPicker::reload() {
    const QSignalBlocker block(this);
    clear();
    for (BibleTranslation t : m_model.offeredHeaderBibleTranslations()) addItem(rawValue(t), int(t));
    setCurrentIndex(findData(int(m_model.headerBibleTranslation())));
}

HeaderVerseSettings::HeaderVerseSettings(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    UserDefaults& defaults = model.defaults();
    const QString fontKey = QLatin1String(HeaderBibleKeys::fontName);

    auto* fontRow = new QHBoxLayout;
    fontRow->setSpacing(12);
    fontRow->addWidget(new QMLabel(QStringLiteral("본문 글꼴"), QMDesign::TextStyle::caption, QMLabel::Tone::primary, this, QFont::DemiBold));
    m_font = new DeferredFontFamilyPicker(defaults.stringValue(fontKey).value_or(QString()), QStringLiteral("상단 말씀 본문 글꼴"),
                                          QStringLiteral("scrivel.header.font"), true, &HeaderBibleFontPreference::availableFamilies, this);
    m_font->setFixedSize(240, 24);
    connect(m_font, &DeferredFontFamilyPicker::familyChosen, this,
            [this, fontKey](const QString& name) { m_model.defaults().set(fontKey, PlistValue(name)); });
    fontRow->addWidget(m_font);
    m_restoreFont = new QPushButton(QStringLiteral("기본 글꼴 복원"), this);
    m_restoreFont->setObjectName(QStringLiteral("scrivel.settings.headerFont.restore"));
    m_restoreFont->setAccessibleName(m_restoreFont->text());
    m_restoreFont->setAutoDefault(false);
    // Stores an empty name, which stands for the system font, instead of removing the key.
    // reload() then finds the name empty and disables this button.
    connect(m_restoreFont, &QPushButton::clicked, this, [this, fontKey] { m_model.defaults().set(fontKey, PlistValue(QString())); });
    fontRow->addWidget(m_restoreFont);
    fontRow->addStretch(1);
    column->addLayout(fontRow);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(12);
    sizeRow->addWidget(new QMLabel(QStringLiteral("상단 말씀 글자 크기"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this, QFont::DemiBold));
    m_size = new QSlider(Qt::Horizontal, this);
    m_size->setObjectName(QStringLiteral("scrivel.settings.headerSize"));
    m_size->setAccessibleName(QStringLiteral("상단 말씀 글자 크기"));
    m_size->setRange(13, 24);
    m_size->setSingleStep(1);
    m_size->setPageStep(1);
    m_size->setMaximumWidth(260);
    sizeRow->addWidget(m_size, 1);
    m_sizeText = new QMLabel(QString(), QMDesign::TextStyle::callout, QMLabel::Tone::primary, this);
    m_sizeText->setFixedWidth(44);
    m_sizeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sizeRow->addWidget(m_sizeText);
    m_restoreSize = new QPushButton(QStringLiteral("기본값 복원"), this);
    m_restoreSize->setObjectName(QStringLiteral("scrivel.settings.headerSize.restore"));
    m_restoreSize->setAccessibleName(m_restoreSize->text());
    m_restoreSize->setAutoDefault(false);
    sizeRow->addWidget(m_restoreSize);
    sizeRow->addStretch(0);
    column->addLayout(sizeRow);
    // The preference clamps and stores; the model shows what was stored.
    const auto saveSize = [this](double size) {
        // The model is given the value that save() returns and not the one asked for, so the
        // display agrees with the stored size.
        m_model.setHeaderBibleTextSize(HeaderBibleTextSizePreference::save(size, m_model.defaults()));
    };
    // Connected after setRange(13, 24), which moves the new slider from 0 to 13 and emits
    // valueChanged; otherwise merely creating this widget would save a size of 13.
    connect(m_size, &QSlider::valueChanged, this, [saveSize](int v) { saveSize(v); });
    connect(m_restoreSize, &QPushButton::clicked, this, [saveSize] { saveSize(HeaderBibleTextSizePreference::defaultSize); });

    column->addWidget(new HeaderBibleMetadataSettings(model, this));
    column->addWidget(new HeaderBibleSpacingSettings(defaults, this));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setForegroundRole(QPalette::Mid);
    column->addWidget(line);
    m_sample = new QMSampleLabel(QStringLiteral("하나님이 세상을 이처럼 사랑하사"), 11, 8, 8, this);
    m_sample->setObjectName(QStringLiteral("scrivel.settings.headerSample"));
    m_sample->setAccessibleName(QStringLiteral("오늘의 말씀 글자 크기 미리보기"));
    m_sample->setWordWrap(true);
    column->addWidget(m_sample);

    // Watches the font key alone, because a new size is announced by the model through
    // headerBibleTextSizeChanged.
    connect(&defaults, &UserDefaults::valueChanged, this, [this, fontKey](const QString& key) {
        if (key == fontKey) reload();
    });
    connect(&model, &AppModel::headerBibleTextSizeChanged, this, &HeaderVerseSettings::reload);
    reload();
}

void HeaderVerseSettings::reload() {
    const QString font = m_model.defaults().stringValue(QLatin1String(HeaderBibleKeys::fontName)).value_or(QString());
    m_font->setSelection(font);
    m_restoreFont->setEnabled(!font.isEmpty());
    const double size = m_model.headerBibleTextSize();
    {
        // Rounding turns a size of 16.6 into slider position 17, while the label below cuts the
        // fraction off and reads "16 pt". The blocker keeps that 17 from being saved as if the
        // user had moved the slider.
        const QSignalBlocker block(m_size);
        m_size->setValue(int(std::lround(std::isfinite(size) ? size : HeaderBibleTextSizePreference::defaultSize)));
    }
    m_sizeText->setText(QString::number(qlonglong(std::isfinite(size) ? size : 15)) + QStringLiteral(" pt"));
    // An exact comparison: a size of any other value, even one that differs by a fraction or is
    // NaN, leaves the restore button enabled.
    m_restoreSize->setEnabled(size != HeaderBibleTextSizePreference::defaultSize);
    // The font has to be set before the height limit, which is worked out from its line spacing.
    // With a spacing of 20 pixels the limit is 20 * 2 + 16 = 56.
    m_sample->setFont(HeaderFont::make(font, HeaderBibleDisplay::bodySize(size)));
    // At most two lines of the sample.
    m_sample->setMaximumHeight(QFontMetrics(m_sample->font()).lineSpacing() * 2 + 16);
}

}  // namespace qm
