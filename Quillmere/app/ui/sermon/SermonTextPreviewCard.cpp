/*
 * Builds a card around one read-only passage and keeps the passage box as tall as its text or the
 * room allows. The constructor reads the model once for text, font, direction, notices and copy
 * permission; nothing here listens for later model changes. Height is worked out separately:
 * setRoom(), a resize and a show all end in fitText(), which measures the text with
 * wholeTextHeight() and fixes the box's height.
 */
#include "app/ui/sermon/SermonTextPreviewCard.h"

#include "host-automation/HostName.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/sermon/SermonCardParts.h"
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextLayout>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace qm {

using namespace QMDesign;

SermonTextPreviewCard::SermonTextPreviewCard(AppModel& model, const SermonScreenActions& actions)
    : QMGroupBox(QString()), m_model(model), m_actions(actions) {
    label()->hide();
    auto* v = contentLayout();
    v->setSpacing(10);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(symbolLabel(QStringLiteral("doc.text.magnifyingglass"), 16, palette().color(QPalette::WindowText)));
    auto* t = new QMLabel(QStringLiteral("미리보기"), TextStyle::headline);
    t->setFont(QMDesign::font(TextStyle::headline, QFont::DemiBold));
    title->addWidget(t);
    const bool bible = m_model.sermonPreviewKind() == SermonMaterialKind::bible;
    if (bible) title->addWidget(SermonCardParts::badge(rawValue(m_model.bibleTranslation())));
    title->addStretch(1);
    title->addWidget(SermonCardParts::closeButton(palette(), m_actions.dismissSermonPreview));
    v->addLayout(title);

    auto* text = m_text = SermonCardParts::previewText();
    text->setObjectName(QStringLiteral("sermon.preview.text"));
    text->setReadOnly(true);
    text->setPlainText(m_model.sermonPreviewDisplayText());
    // The box shows the display text, while the accessible name and the line count below use the
    // model's other preview text.
    text->setAccessibleName(m_model.sermonPreviewText());
    text->setFont(QMDesign::font(TextStyle::body));
    const bool hebrew = bible && m_model.bibleTranslation() == BibleTranslation::hebrew;
    if (bible) {
        // The chosen Hebrew or Greek family, when the system has it (the model falls back to
        // the body font otherwise); Hebrew points are drawn a little larger.
        const QFont preview = m_model.biblePreviewFont(m_model.bibleTranslation());
        // Families equal to the system's general font mean the model fell back, so the body font
        // set above stays. Otherwise only the families are taken over, and the size still comes
        // from the body style.
        if (preview.families() != QFontDatabase::systemFont(QFontDatabase::GeneralFont).families()) {
            QFont font = QMDesign::font(TextStyle::body);
            font.setFamilies(preview.families());
            if (hebrew) font.setPointSize(font.pointSize() + 4);
            text->setFont(font);
        }
    }
    // The text option turns the passage itself around; the widget's layout direction turns the box
    // around it, scroll bar included.
    if (hebrew && m_model.hebrewPreviewAlignment() == HebrewPreviewAlignment::right) {
        QTextOption option = text->document()->defaultTextOption();
        option.setAlignment(Qt::AlignRight);
        option.setTextDirection(Qt::RightToLeft);
        text->document()->setDefaultTextOption(option);
        text->setLayoutDirection(Qt::RightToLeft);
    }
    text->setStyleSheet(QStringLiteral("QPlainTextEdit{border:1px solid rgba(0,0,0,40);border-radius:6px;padding:10px;}"));
    // A first height by its lines; fitText() gives the exact one once the box has its width.
    const int lines = int(m_model.sermonPreviewText().count(QLatin1Char('\n'))) + 1;
    // Counts line breaks only, not wrapping: 5 breaks at a line spacing of 20 give 6 * 20 + 30 =
    // 150 pixels.
    text->setFixedHeight(lines * QFontMetrics(text->font()).lineSpacing() + 30);
    v->addWidget(text);

    if (!m_model.sermonPreviewBibleContentQualityNotices().empty()) v->addWidget(makeNotices());

    const bool allows = m_model.sermonPreviewAllowsExport();
    auto* actionsRow = new QHBoxLayout;
    actionsRow->addWidget(new QMLabel(allows ? QStringLiteral("내용을 확인한 뒤 복사할 수 있습니다.")
                                             : QStringLiteral("본문 상태를 확인하고 있습니다."),
                                      TextStyle::caption, QMLabel::Tone::secondary));
    actionsRow->addStretch(1);
    auto* copy = SermonCardParts::iconButton(QStringLiteral("복사"), QStringLiteral("doc.on.doc"), false,
                                             QStringLiteral("sermon.preview.copy"));
    // The click handler calls the action without testing it, so the button must stay disabled when
    // no action was given.
    copy->setEnabled(!m_model.isBusy() && allows && m_actions.copySermonPreview);
    connect(copy, &QPushButton::clicked, this, [this] { m_actions.copySermonPreview(); });
    actionsRow->addWidget(copy);
    v->addLayout(actionsRow);
}

// A height of zero or less means no limit: fitText() then shows the passage whole.
void SermonTextPreviewCard::setRoom(int height) {
    if (height == m_room) return;
    m_room = height;
    fitText();
}

void SermonTextPreviewCard::resizeEvent(QResizeEvent* event) {
    QMGroupBox::resizeEvent(event);
    fitText();
}

void SermonTextPreviewCard::showEvent(QShowEvent* event) {
    QMGroupBox::showEvent(event);
    fitText();
}

// The passage's height at the box's width without a scroll bar, laid out as the box lays it
// out (each line with its leading), with the document's margin above and below, and the one
// pixel more the box wants before it counts its last line as shown; and the box's frame and
// padding.
int SermonTextPreviewCard::wholeTextHeight() const {
    const QScrollBar* bar = m_text->verticalScrollBar();
    const qreal margin = m_text->document()->documentMargin();
    // A visible scroll bar narrows the viewport. Its width is added back so that the result does
    // not depend on whether the bar is showing at the moment.
    const qreal width = m_text->viewport()->width() + (bar->isVisible() ? bar->width() : 0) - 2 * margin;
    if (width <= 0) return 0;
    // Reusing the box's own option keeps the right-to-left setting from the constructor in the
    // measurement.
    const QTextOption option = m_text->document()->defaultTextOption();
    qreal height = 2 * margin + 1;
    // A blank line is an empty paragraph, and its layout still yields one line, so it adds its
    // height too.
    for (const QString& paragraph : m_text->toPlainText().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, m_text->document()->defaultFont());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            // The width must be set before the height is read and before the next line is created,
            // since it decides where this line breaks.
            line.setLineWidth(width);
            height += line.height();
        }
        layout.endLayout();
    }
    return int(std::ceil(height)) + m_text->height() - m_text->viewport()->height();
}

// Whole while the card fits in its room; otherwise as tall as the room leaves beside the
// card's other rows (three lines at least), the rest reached by scrolling the box.
void SermonTextPreviewCard::fitText() {
    // A hidden card may not have its final width yet; showEvent() calls again once it is shown.
    if (!m_text || !isVisible()) return;
    const int whole = wholeTextHeight();
    if (whole <= 0) return;
    // The box's height is fixed, so taking it off the card's size hint leaves the other rows with
    // their spacing and margins.
    const int others = sizeHint().height() - m_text->height();
    // The minimum is capped at the whole height because std::clamp needs its lower bound not to
    // exceed the upper. A one-line passage of 45 pixels keeps 45 even if three lines would take
    // 85.
    const int least = std::min(whole, 3 * QFontMetrics(m_text->font()).lineSpacing() + m_text->height() - m_text->viewport()->height());
    // With a room of 500, other rows of 180 and a whole height of 600, the box gets 320 and
    // scrolls. With a room of 900 the 720 left over is cut to 600 and no bar is needed.
    const int height = m_room > 0 ? std::clamp(m_room - others, least, whole) : whole;
    m_text->setVerticalScrollBarPolicy(height >= whole ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // A new box height can resize the card and lead back here through resizeEvent(); an unchanged
    // height ends that round.
    if (m_text->height() != height) m_text->setFixedHeight(height);
}

// Called only when there are notices. The frame has no parent until the caller adds it to the
// card's layout.
QWidget* SermonTextPreviewCard::makeNotices() {
    const bool allows = m_model.sermonPreviewAllowsExport();
    auto* noticeBox = new QFrame;
    noticeBox->setObjectName(QStringLiteral("sermon.preview.notices"));
    // The dots of the object name are escaped because a plain dot has its own meaning in a style
    // sheet selector. Selecting by name keeps the background off the labels inside.
    noticeBox->setStyleSheet(QStringLiteral("QFrame#sermon\\.preview\\.notices{background:rgba(255,149,0,23);border-radius:8px;}"));
    auto* nv = new QVBoxLayout(noticeBox);
    nv->setContentsMargins(10, 10, 10, 10);
    nv->setSpacing(6);
    // Collects the messages so that the frame's accessible name can read all notices and the
    // closing line as one text.
    QStringList all;
    for (const auto& n : m_model.sermonPreviewBibleContentQualityNotices()) {
        auto* l = new QLabel(n.message());
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setFont(QMDesign::font(TextStyle::caption, QFont::DemiBold));
        // Missing material is red and a running check orange; any other state is grey.
        const char* colour = n.state == BibleContentQualityState::missingMaterial ? "#d70015"
                             : n.state == BibleContentQualityState::checking      ? "#c35a00"
                                                                                  : "#6e6e73";
        l->setStyleSheet(QStringLiteral("color:%1;").arg(QLatin1String(colour)));
        nv->addWidget(l);
        all << n.message();
    }
    const QString tail = allows ? QStringLiteral("본문 품질 정보입니다. 표시된 위치와 상태를 확인해 주세요.")
                                : QStringLiteral("상태 확인이 끝날 때까지 앱의 복사 버튼과 %1 문서 입력을 사용할 수 없습니다.").arg(hostName());
    auto* tl = new QMLabel(tail, TextStyle::caption, QMLabel::Tone::secondary);
    tl->setWordWrap(true);
    nv->addWidget(tl);
    noticeBox->setAccessibleName((all << tail).join(QLatin1Char(' ')));
    return noticeBox;
}

}  // namespace qm
