#include "app/ui/sermon/SermonTextPreviewCard.h"

#include "host-automation/HostName.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/sermon/SermonCardParts.h"
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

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

    auto* text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("sermon.preview.text"));
    text->setReadOnly(true);
    text->setPlainText(m_model.sermonPreviewDisplayText());
    text->setAccessibleName(m_model.sermonPreviewText());
    text->setFont(QMDesign::font(TextStyle::body));
    const bool hebrew = bible && m_model.bibleTranslation() == BibleTranslation::hebrew;
    if (bible) {
        // The chosen Hebrew or Greek family, when the system has it (the model falls back to
        // the body font otherwise); Hebrew points are drawn a little larger.
        const QFont preview = m_model.biblePreviewFont(m_model.bibleTranslation());
        if (preview.families() != QFontDatabase::systemFont(QFontDatabase::GeneralFont).families()) {
            QFont font = QMDesign::font(TextStyle::body);
            font.setFamilies(preview.families());
            if (hebrew) font.setPointSize(font.pointSize() + 4);
            text->setFont(font);
        }
    }
    if (hebrew && m_model.hebrewPreviewAlignment() == HebrewPreviewAlignment::right) {
        QTextOption option = text->document()->defaultTextOption();
        option.setAlignment(Qt::AlignRight);
        option.setTextDirection(Qt::RightToLeft);
        text->document()->setDefaultTextOption(option);
        text->setLayoutDirection(Qt::RightToLeft);
    }
    text->setStyleSheet(QStringLiteral("QPlainTextEdit{border:1px solid rgba(0,0,0,40);border-radius:6px;padding:10px;}"));
    // Tall enough for the whole passage, up to a screenful.
    const int lines = int(m_model.sermonPreviewText().count(QLatin1Char('\n'))) + 2;
    text->setFixedHeight(std::clamp(lines * QFontMetrics(text->font()).lineSpacing() + 40, 80, 420));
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
    copy->setEnabled(!m_model.isBusy() && allows && m_actions.copySermonPreview);
    connect(copy, &QPushButton::clicked, this, [this] { m_actions.copySermonPreview(); });
    actionsRow->addWidget(copy);
    v->addLayout(actionsRow);
}

QWidget* SermonTextPreviewCard::makeNotices() {
    const bool allows = m_model.sermonPreviewAllowsExport();
    auto* noticeBox = new QFrame;
    noticeBox->setObjectName(QStringLiteral("sermon.preview.notices"));
    noticeBox->setStyleSheet(QStringLiteral("QFrame#sermon\\.preview\\.notices{background:rgba(255,149,0,23);border-radius:8px;}"));
    auto* nv = new QVBoxLayout(noticeBox);
    nv->setContentsMargins(10, 10, 10, 10);
    nv->setSpacing(6);
    QStringList all;
    for (const auto& n : m_model.sermonPreviewBibleContentQualityNotices()) {
        auto* l = new QLabel(n.message());
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setFont(QMDesign::font(TextStyle::caption, QFont::DemiBold));
        const char* colour = n.state == BibleContentQualityState::missingMaterial ? "#d70015"
                             : n.state == BibleContentQualityState::checking   ? "#c35a00"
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
