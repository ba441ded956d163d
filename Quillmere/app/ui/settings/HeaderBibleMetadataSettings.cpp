/*
 * Lets the user set font and size for the two captions of the header verse and shows the result in
 * a preview line. row() makes one caption's controls, which write straight to the user defaults.
 * The resulting valueChanged signal leads to reload(), which reads all the display settings again
 * and updates the pickers, spin boxes and preview together. The button that unifies the fonts
 * takes the same path: it writes defaults and leaves the controls to reload(). The translation
 * name in the preview comes from AppModel, so its change signal is followed too.
 */
#include "app/ui/settings/HeaderBibleMetadataSettings.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/settings/DeferredFontFamilyPicker.h"
#include "app/ui/shell/header/HeaderFont.h"
#include "church-calendar/HeaderBibleDisplaySettings.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace qm {

HeaderBibleMetadataSettings::HeaderBibleMetadataSettings(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // row() hands the new controls back through its last two arguments. Both calls must come
    // before reload(), which uses all four pointers.
    column->addWidget(row(QStringLiteral("성경 주소"), HeaderBibleKeys::referenceFontName, HeaderBibleKeys::referenceTextSize, 12,
                          QStringLiteral("referenceFont"), m_referenceFont, m_referenceSize));
    column->addWidget(row(QStringLiteral("역본 이름"), HeaderBibleKeys::translationFontName, HeaderBibleKeys::translationTextSize, 11,
                          QStringLiteral("translationFont"), m_translationFont, m_translationSize));

    auto* unify = new QHBoxLayout;
    unify->setSpacing(10);
    auto* button = new QPushButton(QStringLiteral("폰트 통일"), this);
    button->setObjectName(QStringLiteral("scrivel.header.unifyFonts"));
    button->setAccessibleName(QStringLiteral("폰트 통일"));
    button->setAutoDefault(false);
    // Copies the verse's font name to both captions and leaves their sizes alone. When no verse
    // font is stored the name is empty, so both captions go back to the system font.
    connect(button, &QPushButton::clicked, this, [this] {
        UserDefaults& d = m_model.defaults();
        const QString body = d.stringValue(QLatin1String(HeaderBibleKeys::fontName)).value_or(QString());
        d.set(QLatin1String(HeaderBibleKeys::referenceFontName), PlistValue(body));
        d.set(QLatin1String(HeaderBibleKeys::translationFontName), PlistValue(body));
    });
    unify->addWidget(button);
    auto* note = new QMLabel(QStringLiteral("본문 글꼴로 주소·역본을 맞춥니다. 크기는 각각 유지합니다."), QMDesign::TextStyle::caption,
                             QMLabel::Tone::secondary, this);
    note->setWordWrap(true);
    unify->addWidget(note, 1);
    column->addLayout(unify);

    auto* preview = new QHBoxLayout;
    preview->setSpacing(6);
    preview->addWidget(new QMLabel(QStringLiteral("오늘의 말씀"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this, QFont::DemiBold),
                       0, Qt::AlignBaseline);
    m_previewReference = new QMLabel(QStringLiteral("마태복음 18:21"), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    m_previewTranslation = new QMLabel(rawValue(model.headerBibleTranslation()), QMDesign::TextStyle::caption, QMLabel::Tone::secondary, this);
    preview->addWidget(m_previewReference, 0, Qt::AlignBaseline);
    preview->addWidget(m_previewTranslation, 0, Qt::AlignBaseline);
    preview->addStretch(1);
    column->addLayout(preview);

    // This is a prefix test, so a change to one header setting refreshes the whole block, and a
    // new key needs this prefix to be noticed here.
    connect(&model.defaults(), &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key.startsWith(QLatin1String("headerBible"))) reload();
    });
    connect(&model, &AppModel::headerBibleTranslationChanged, this, [this] { reload(); });
    reload();
}

// Makes one caption's label, font picker and size box, and sets picker and size to the new
// widgets. The handlers capture the key pointers and not their text, so fontKey and sizeKey must
// point to strings that outlive this widget, such as constants.
QWidget* HeaderBibleMetadataSettings::row(const QString& title, const char* fontKey, const char* sizeKey, double fallback,
                                          const QString& identifier, DeferredFontFamilyPicker*& picker, QSpinBox*& size) {
    auto* w = new QWidget(this);
    auto* r = new QHBoxLayout(w);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(10);
    auto* label = new QMLabel(title, QMDesign::TextStyle::caption, QMLabel::Tone::primary, w, QFont::DemiBold);
    label->setFixedWidth(75);
    r->addWidget(label);
    UserDefaults& d = m_model.defaults();
    picker = new DeferredFontFamilyPicker(d.stringValue(QLatin1String(fontKey)).value_or(QString()), title + QStringLiteral(" 글꼴"),
                                          QStringLiteral("scrivel.header.") + identifier, true,
                                          &HeaderBibleFontPreference::availableFamilies, w);
    picker->setFixedSize(230, 24);
    connect(picker, &DeferredFontFamilyPicker::familyChosen, this,
            [this, fontKey](const QString& name) { m_model.defaults().set(QLatin1String(fontKey), PlistValue(name)); });
    r->addWidget(picker);
    size = new QSpinBox(w);
    size->setRange(10, 24);
    size->setSingleStep(1);
    size->setSuffix(QStringLiteral(" pt"));
    size->setAccessibleName(title + QStringLiteral(" 글자 크기"));
    size->setFixedWidth(110);
    // Done before the handler below is connected, so showing the stored size, or the fallback when
    // there is none, writes nothing to the defaults.
    size->setValue(int(HeaderBibleDisplay::captionSize(d.realValue(QLatin1String(sizeKey)).value_or(fallback), fallback)));
    connect(size, &QSpinBox::valueChanged, this, [this, sizeKey](int value) {
        // Skips the write when the stored size already equals the new value. NAN stands in for a
        // missing size, and since NaN is unequal to every number, a NaN result here leads to a
        // write, even when the chosen value is the fallback that was on display.
        const double stored = HeaderBibleDisplay::captionSize(m_model.defaults().realValue(QLatin1String(sizeKey)).value_or(NAN), NAN);
        if (stored != value) m_model.defaults().set(QLatin1String(sizeKey), double(value));
    });
    r->addWidget(size);
    r->addStretch(1);
    return w;
}

void HeaderBibleMetadataSettings::reload() {
    const HeaderBibleDisplay::Settings s = HeaderBibleDisplay::read(m_model.defaults());
    m_referenceFont->setSelection(s.referenceFontName);
    m_translationFont->setSelection(s.translationFontName);
    // The boxes hold whole numbers, and int() cuts the fraction off: a size of 12.5 is shown as
    // 12. Without the blockers the change to 12 would reach the handler in row() and replace the
    // stored 12.5.
    const QSignalBlocker b1(m_referenceSize), b2(m_translationSize);
    m_referenceSize->setValue(int(s.referenceSize));
    m_translationSize->setValue(int(s.translationSize));
    // The preview takes the sizes as read, fraction included, so at 12.5 it is drawn slightly
    // larger than the 12 in the box suggests.
    m_previewReference->setFont(HeaderFont::make(s.referenceFontName, s.referenceSize));
    m_previewTranslation->setFont(HeaderFont::make(s.translationFontName, s.translationSize));
    m_previewTranslation->setText(rawValue(m_model.headerBibleTranslation()));
}

}  // namespace qm
