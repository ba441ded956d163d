/*
 * Builds a popup whose controls write their settings as soon as they change, while the verse text
 * stays a draft in m_draft. The draft leaves only through the applied signal; storing it and
 * closing the popup are up to the receiver. Changes of the stored values come back through signals
 * of UserDefaults and AppModel, which refresh the controls and restyle the draft, wherever the
 * change was made. Each opening uses a new object: construct it, then call popUpBelow() to place
 * and show it.
 */
#include "app/ui/shell/header/HeaderBibleInlineEditor.h"

#include "app/AppModel.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/settings/DeferredFontFamilyPicker.h"
#include "app/ui/settings/HeaderBibleMetadataSettings.h"
#include "app/ui/settings/HeaderBibleSpacingSettings.h"
#include "app/ui/shell/SectionPlaceholder.h"
#include "app/ui/shell/header/HeaderFont.h"
#include "church-calendar/HeaderBibleDisplaySettings.h"
#include "foundation/Text.h"
#include "settings/HeaderBibleTextSizePreference.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextBlock>
#include <QVBoxLayout>

namespace qm {

// The anchor is the parent and owns the editor, though Qt::Popup makes it a window of its own.
HeaderBibleInlineEditor::HeaderBibleInlineEditor(const QString& original, const QString& draft, AppModel& model, QWidget* anchor)
    : QFrame(anchor, Qt::Popup), m_original(original), m_model(model) {
    // Closing in whatever way destroys the editor, so a pointer held outside must be one that Qt
    // clears.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("scrivel.header.inlineEditor"));
    setAccessibleName(QStringLiteral("말씀 편집과 글꼴 설정"));
    setFrameShape(QFrame::StyledPanel);
    // popUpBelow() computes with width() and height() before the window is shown, which needs a
    // size fixed here.
    setFixedSize(500, 560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    column->addWidget(new QMLabel(QStringLiteral("말씀 편집과 글꼴 설정"), QMDesign::TextStyle::headline, QMLabel::Tone::primary, this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body takes the width of the viewport, so long labels wrap and only vertical scrolling is
    // needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 8, 0);
    stack->setSpacing(12);
    auto* hint = new QMLabel(QStringLiteral("줄을 나누고 싶은 곳에서 Return을 누르세요."), QMDesign::TextStyle::callout,
                             QMLabel::Tone::secondary, body);
    hint->setWordWrap(true);
    stack->addWidget(hint);

    // A rich-text box that takes plain text only, so the stored line spacing can be shown.
    m_draft = new QTextEdit(body);
    m_draft->setAcceptRichText(false);
    m_draft->setObjectName(QStringLiteral("scrivel.header.lineBreakEditor"));
    m_draft->setAccessibleName(QStringLiteral("말씀 줄바꿈"));
    m_draft->setPlainText(draft);
    m_draft->setFixedHeight(100);
    // Tab moves on to the next control instead of putting a tab character into the verse.
    m_draft->setTabChangesFocus(true);
    stack->addWidget(m_draft);
    // Connected after the first text is set: updateApply() uses m_apply, which is created further
    // down.
    connect(m_draft, &QTextEdit::textChanged, this, &HeaderBibleInlineEditor::updateApply);

    stack->addWidget(makeDivider(body));

    auto* translationRow = new QHBoxLayout;
    translationRow->setSpacing(10);
    auto* translationLabel = new QMLabel(QStringLiteral("성경 역본"), QMDesign::TextStyle::caption, QMLabel::Tone::primary, body, QFont::DemiBold);
    translationLabel->setFixedWidth(75);
    translationRow->addWidget(translationLabel);
    m_translation = new QComboBox(body);
    m_translation->setObjectName(QStringLiteral("scrivel.header.translation"));
    m_translation->setAccessibleName(QStringLiteral("성경 역본"));
    // The enum value travels as item data, so selecting does not depend on the order or wording of
    // the entries.
    for (BibleTranslation t : model.offeredHeaderBibleTranslations()) m_translation->addItem(rawValue(t), int(t));
    // findData() gives -1 when the current translation is not offered, and the box then shows no
    // selection.
    m_translation->setCurrentIndex(m_translation->findData(int(model.headerBibleTranslation())));
    // activated comes only from a choice by the user. Setting the index in code, as the model's
    // signal does below, therefore does not select the translation again.
    connect(m_translation, &QComboBox::activated, this, [this](int index) {
        m_model.selectHeaderBibleTranslation(BibleTranslation(m_translation->itemData(index).toInt()));
    });
    translationRow->addWidget(m_translation, 1);
    stack->addLayout(translationRow);

    auto* fontRow = new QHBoxLayout;
    fontRow->setSpacing(10);
    auto* fontLabel = new QMLabel(QStringLiteral("본문 글꼴"), QMDesign::TextStyle::caption, QMLabel::Tone::primary, body, QFont::DemiBold);
    fontLabel->setFixedWidth(75);
    fontRow->addWidget(fontLabel);
    UserDefaults& defaults = model.defaults();
    // The list of families is handed over as a function, not as a result computed here.
    m_font = new DeferredFontFamilyPicker(defaults.stringValue(QLatin1String(HeaderBibleKeys::fontName)).value_or(QString()),
                                          QStringLiteral("말씀 본문 글꼴"), QStringLiteral("scrivel.header.inlineFont"), true,
                                          &HeaderBibleFontPreference::availableFamilies, body);
    m_font->setFixedSize(230, 24);
    connect(m_font, &DeferredFontFamilyPicker::familyChosen, this,
            [this](const QString& name) { m_model.defaults().set(QLatin1String(HeaderBibleKeys::fontName), PlistValue(name)); });
    fontRow->addWidget(m_font);
    m_size = new QSpinBox(body);
    m_size->setRange(13, 24);
    m_size->setSuffix(QStringLiteral(" pt"));
    m_size->setAccessibleName(QStringLiteral("말씀 본문 글자 크기"));
    m_size->setFixedWidth(110);
    // The conversion drops a fraction, so 15.5 shows as 15, and the range limits the value to 13
    // to 24. As the connection follows, filling the box saves nothing.
    m_size->setValue(int(model.headerBibleTextSize()));
    connect(m_size, &QSpinBox::valueChanged, this, [this](int value) {
        // The model gets the value that save() returns, not the number from the box directly.
        m_model.setHeaderBibleTextSize(HeaderBibleTextSizePreference::save(value, m_model.defaults()));
    });
    fontRow->addWidget(m_size);
    fontRow->addStretch(1);
    stack->addLayout(fontRow);

    stack->addWidget(new HeaderBibleMetadataSettings(model, body));
    stack->addWidget(new HeaderBibleSpacingSettings(defaults, body));
    auto* note = new QMLabel(QStringLiteral("글꼴·크기·간격과 편집한 줄바꿈은 저장되며, 같은 성경구절이 다시 나오면 그대로 표시됩니다."),
                             QMDesign::TextStyle::caption, QMLabel::Tone::secondary, body);
    note->setWordWrap(true);
    stack->addWidget(note);
    stack->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    m_restore = new QPushButton(QStringLiteral("원문으로 복원"), this);
    m_restore->setAutoDefault(false);
    // Only the draft goes back to the original; the stored text stays until the draft is applied.
    connect(m_restore, &QPushButton::clicked, this, [this] { m_draft->setPlainText(m_original); });
    buttons->addWidget(m_restore);
    buttons->addStretch(1);
    m_close = new QPushButton(QStringLiteral("닫기"), this);
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(m_close);
    m_apply = new QPushButton(QStringLiteral("본문 적용"), this);
    m_apply->setObjectName(QStringLiteral("scrivel.header.applyLineBreaks"));
    m_apply->setDefault(true);
    // The draft is sent as typed. Trimming serves only the test in updateApply().
    connect(m_apply, &QPushButton::clicked, this, [this] { emit applied(m_draft->toPlainText()); });
    buttons->addWidget(m_apply);
    column->addLayout(buttons);

    // The editor follows the stored font, size and spacing while it is open.
    connect(&defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(HeaderBibleKeys::fontName)) m_font->setSelection(m_model.defaults().stringValue(key).value_or(QString()));
        if (key == QLatin1String(HeaderBibleKeys::fontName) || key == QLatin1String(HeaderBibleKeys::lineSpacing)) styleDraft();
    });
    connect(&model, &AppModel::headerBibleTextSizeChanged, this, [this] {
        // Without the blocker, setting the box would count as a user's change and save the size
        // again.
        const QSignalBlocker block(m_size);
        m_size->setValue(int(m_model.headerBibleTextSize()));
        styleDraft();
    });
    connect(&model, &AppModel::headerBibleTranslationChanged, this, [this] {
        m_translation->setCurrentIndex(m_translation->findData(int(m_model.headerBibleTranslation())));
    });
    // Both calls need the finished controls, so they stand at the end: one styles m_draft, the
    // other sets the first state of m_apply.
    styleDraft();
    updateApply();
}

void HeaderBibleInlineEditor::styleDraft() {
    const UserDefaults& d = m_model.defaults();
    m_draft->setFont(HeaderFont::make(d.stringValue(QLatin1String(HeaderBibleKeys::fontName)).value_or(QString()),
                                      HeaderBibleDisplay::bodySize(m_model.headerBibleTextSize())));
    // The fallback of 3 and the same conversion are used by the header verse, so the draft shows
    // its line distance.
    const double spacing = HeaderBibleDisplay::lineSpacing(d.realValue(QLatin1String(HeaderBibleKeys::lineSpacing)).value_or(3));
    QTextCursor all(m_draft->document());
    // The format goes onto the existing blocks. A line added with Return takes over the format of
    // the block it splits.
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(spacing, QTextBlockFormat::LineDistanceHeight);
    const QSignalBlocker block(m_draft);  // styling is not an edit
    all.mergeBlockFormat(format);
}

// A draft of nothing but white space, such as two empty lines, cannot be applied.
void HeaderBibleInlineEditor::updateApply() { m_apply->setEnabled(!text::trimmedUnicode(m_draft->toPlainText()).isEmpty()); }

void HeaderBibleInlineEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void HeaderBibleInlineEditor::popUpBelow(QWidget* anchor) {
    // Right edges line up, with a gap of 4 below the anchor: an anchor 700 wide puts the 500 wide
    // editor 200 from its left edge.
    QPoint at = anchor->mapToGlobal(QPoint(anchor->width() - width(), anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // std::clamp needs an upper bound not below the lower one, so the inner max covers a
        // screen narrower than the editor.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        // With too little room below, the editor goes above the anchor. For a screen bottom at
        // 1079 and an anchor from 700 to 740, 744 + 560 passes the bottom, so the top becomes 700
        // - 560 - 4 = 136. On a short screen it stops at the top edge and may cover the anchor.
        if (at.y() + height() > area.bottom()) at.setY(std::max(area.top(), anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 4));
    }
    move(at);
    show();
    // Typing can start in the draft at once, without a click.
    m_draft->setFocus();
}

}  // namespace qm
