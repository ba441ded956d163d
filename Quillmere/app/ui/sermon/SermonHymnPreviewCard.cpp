#include "app/ui/sermon/SermonHymnPreviewCard.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/shell/GUIPerformanceHymnImageMarker.h"
#include "app/ui/sermon/SermonCardParts.h"
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

SermonHymnPreviewCard::SermonHymnPreviewCard(AppModel& model, const SermonScreenActions& actions)
    : QMGroupBox(QString()), m_model(model), m_actions(actions) {
    label()->hide();
    auto* v = contentLayout();
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(symbolLabel(QStringLiteral("rectangle.split.2x1"), 16, palette().color(QPalette::WindowText)));
    auto* t = new QMLabel(QStringLiteral("찬송가 미리보기"), TextStyle::headline);
    t->setFont(QMDesign::font(TextStyle::headline, QFont::DemiBold));
    title->addWidget(t);
    if (const auto& image = m_model.hymnImagePreview()) {
        title->addWidget(SermonCardParts::badge(QString::number(image->number) + QStringLiteral("장")));
        title->addWidget(new QMLabel(image->title, TextStyle::caption, QMLabel::Tone::secondary));
    }
    title->addStretch(1);
    title->addWidget(SermonCardParts::closeButton(palette(), m_actions.dismissSermonPreview));
    v->addLayout(title);

    const bool busy = m_model.isBusy();
    const bool ready = m_actions.isSermonMaterialReady && m_actions.isSermonMaterialReady(SermonMaterialKind::hymn);
    auto* content = new QHBoxLayout;
    content->setSpacing(12);
    content->addWidget(makeLyrics(busy, ready), 1);
    if (m_model.hasVantorPack()) content->addWidget(makePhoto(busy, ready), 1);
    v->addLayout(content);
}

QWidget* SermonHymnPreviewCard::makeLyrics(bool busy, bool ready) {
    auto* lyrics = new QMGroupBox(QStringLiteral("가사"));
    auto* copy = SermonCardParts::iconButton(QStringLiteral("가사 복사"), QStringLiteral("doc.on.doc"), false,
                                             QStringLiteral("sermon.preview.copyLyrics"));
    copy->setEnabled(!busy && m_actions.copySermonPreview);
    connect(copy, &QPushButton::clicked, this, [this] { m_actions.copySermonPreview(); });
    lyrics->contentLayout()->addWidget(copy, 0, Qt::AlignRight);
    auto* text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("sermon.preview.text"));
    text->setReadOnly(true);
    text->setPlainText(m_model.sermonPreviewText());
    text->setFixedHeight(340);
    text->setFont(QMDesign::font(TextStyle::body));
    lyrics->contentLayout()->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addWidget(new QMLabel(QStringLiteral("찬송가 가사"), TextStyle::caption, QMLabel::Tone::secondary));
    row->addStretch(1);
    auto* insert = SermonCardParts::iconButton(QStringLiteral("가사 입력"), QStringLiteral("text.cursor"), true,
                                               QStringLiteral("sermon.preview.insertLyrics"));
    insert->setEnabled(!busy && ready && m_actions.insertSermonMaterial);
    connect(insert, &QPushButton::clicked, this, [this] { m_actions.insertSermonMaterial(SermonMaterialKind::hymn); });
    row->addWidget(insert);
    lyrics->contentLayout()->addLayout(row);
    return lyrics;
}

QWidget* SermonHymnPreviewCard::makePhoto(bool busy, bool ready) {
    const auto& image = m_model.hymnImagePreview();
    auto* photo = new QMGroupBox(QStringLiteral("사진"));
    auto* copyImage = SermonCardParts::iconButton(QStringLiteral("사진 복사"), QStringLiteral("doc.on.doc"), false,
                                                  QStringLiteral("sermon.preview.copyImage"));
    copyImage->setEnabled(!busy && image.has_value() && m_actions.copyHymnImagePreview);
    connect(copyImage, &QPushButton::clicked, this, [this] { m_actions.copyHymnImagePreview(); });
    photo->contentLayout()->addWidget(copyImage, 0, Qt::AlignRight);
    auto* area = new QLabel;
    area->setObjectName(QStringLiteral("sermon.preview.image"));
    area->setFixedHeight(340);
    area->setAlignment(Qt::AlignCenter);
    QImage img;
    if (image) {
        QImageReader reader(image->path);
        reader.setAutoTransform(true);
        img = reader.read();
    }
    if (!img.isNull()) {
        area->setPixmap(QPixmap::fromImage(img.scaled(400, 316, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        area->setStyleSheet(QStringLiteral("QLabel{background:white;border-radius:8px;padding:12px;}"));
        auto* marker = new GUIPerformanceHymnImageMarker(area);
        marker->setObjectName(QStringLiteral("sermon.preview.imageMarker"));
        marker->update(m_model.sermonPreviewScrollRequest(), SermonCardParts::hymnImageIdentity(image->path));
    } else {
        area->setTextFormat(Qt::PlainText);
        area->setText(QStringLiteral("사진을 불러올 수 없습니다."));
        area->setStyleSheet(QStringLiteral("QLabel{background:rgba(0,0,0,20);border-radius:8px;color:#6e6e73;}"));
    }
    photo->contentLayout()->addWidget(area);
    auto* row = new QHBoxLayout;
    row->addWidget(new QMLabel(QStringLiteral("찬송가 사진"), TextStyle::caption, QMLabel::Tone::secondary));
    row->addStretch(1);
    auto* insertImage = SermonCardParts::iconButton(QStringLiteral("사진 입력"), QStringLiteral("photo.badge.arrow.down"),
                                                    true, QStringLiteral("sermon.preview.insertImage"));
    insertImage->setEnabled(!busy && ready && m_actions.insertHymnImage);
    connect(insertImage, &QPushButton::clicked, this, [this] { m_actions.insertHymnImage(); });
    row->addWidget(insertImage);
    photo->contentLayout()->addLayout(row);
    return photo;
}

}  // namespace qm
