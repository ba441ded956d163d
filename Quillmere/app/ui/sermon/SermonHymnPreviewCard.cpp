/*
 * Builds the hymn preview once, from the model as it stands when the card is constructed: a title
 * row, then the lyrics box and, with a data pack, the score box beside it. Both boxes get the same
 * busy and ready flags, so their buttons agree. The buttons hand over to the callbacks in the
 * card's own copy of the actions, and a click handler calls its callback untested because the
 * button is enabled only when that callback exists. The card has no refresh, so a changed model
 * needs a new card.
 */
#include "app/ui/sermon/SermonHymnPreviewCard.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/shell/GUIPerformanceHymnImageMarker.h"
#include "app/ui/sermon/SermonCardParts.h"
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

namespace {

// The lyrics and the score are this tall, whatever the window: the whole score stays readable.
constexpr int kHymnBoxHeight = 340;

// The score on a white rounded card, scaled to fit with its proportions kept, at the
// screen's own resolution.
class ScoreImage : public QWidget {
public:
    // Takes the decoded score by value and moves it in. The width follows the layout, while the
    // Fixed vertical policy holds the height at the hint, kHymnBoxHeight.
    explicit ScoreImage(QImage image) : m_image(std::move(image)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(QStringLiteral("찬송가 사진"));
    }
    QSize sizeHint() const override { return {200, kHymnBoxHeight}; }
    QSize minimumSizeHint() const override { return {80, kHymnBoxHeight}; }

protected:
    // Paints the white card first, then the score centred on it. The scaled copy is kept between
    // paints, since smooth scaling of a large score on each repaint would be slow.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        // A 12-pixel margin on each side: a widget 400 wide and 340 high leaves 376 by 316. A
        // widget too small for the margins stops here with just the white card, before any scaling
        // to an empty size.
        const QRect room = rect().adjusted(12, 12, -12, -12);
        if (room.isEmpty()) return;
        const qreal ratio = devicePixelRatioF();
        // Rescales when the room or the screen's pixel ratio has changed. At ratio 2 a room of 376
        // by 316 asks for 752 by 632 device pixels, so the notes stay sharp.
        if (m_scaled.isNull() || m_scaledFor != room.size() * ratio) {
            m_scaledFor = room.size() * ratio;
            m_scaled = m_image.scaled(m_scaledFor, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            // Has to follow the scaling: it marks the new pixels as device pixels, so that
            // deviceIndependentSize() below gives the size in widget coordinates. Without it a
            // ratio 2 score would be drawn twice too large.
            m_scaled.setDevicePixelRatio(ratio);
        }
        const QSizeF shown = m_scaled.deviceIndependentSize();
        // Centres what the kept proportions leave over. At ratio 1 a 1000 by 2000 score in a room
        // of 376 by 316 becomes 158 by 316 and starts at x = 12 + (376 - 158) / 2 = 121.
        painter.drawImage(QPointF(room.x() + (room.width() - shown.width()) / 2, room.y() + (room.height() - shown.height()) / 2),
                          m_scaled);
    }

private:
    // The full-size score is kept so that each rescale starts from it; scaling the scaled copy
    // again would lose detail with every resize.
    QImage m_image;
    QImage m_scaled;
    // The box that was asked for, not the size of m_scaled, which is usually smaller in one
    // direction. Comparing with m_scaled's own size would rescale on nearly every paint.
    QSize m_scaledFor;
};

}  // namespace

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
    // A missing readiness callback counts as not ready, which leaves the insert buttons disabled.
    const bool ready = m_actions.isSermonMaterialReady && m_actions.isSermonMaterialReady(SermonMaterialKind::hymn);
    auto* content = new QHBoxLayout;
    content->setSpacing(12);
    content->addWidget(makeLyrics(busy, ready), 1);
    if (m_model.hasVantorPack()) content->addWidget(makePhoto(busy, ready), 1);
    v->addLayout(content);
}

QWidget* SermonHymnPreviewCard::makeLyrics(bool busy, bool ready) {
    auto* lyrics = new QMGroupBox(QString());
    lyrics->label()->hide();
    auto* copy = SermonCardParts::iconButton(QStringLiteral("가사 복사"), QStringLiteral("doc.on.doc"), false,
                                             QStringLiteral("sermon.preview.copyLyrics"));
    // This condition also guards the click handler, which calls the callback without testing it: a
    // disabled button emits no clicked signal, and m_actions is const, so the callback cannot go
    // away later.
    copy->setEnabled(!busy && m_actions.copySermonPreview);
    connect(copy, &QPushButton::clicked, this, [this] { m_actions.copySermonPreview(); });
    auto* v = lyrics->contentLayout();
    v->setSpacing(10);
    v->addLayout(SermonCardParts::boxTitleRow(palette(), QStringLiteral("text.alignleft"), QStringLiteral("가사"), copy));
    auto* text = SermonCardParts::previewText();
    text->setObjectName(QStringLiteral("sermon.preview.text"));
    text->setReadOnly(true);
    text->setPlainText(m_model.sermonPreviewText());
    text->setAccessibleName(QStringLiteral("찬송가 가사"));
    text->setFixedHeight(kHymnBoxHeight);
    text->setFont(QMDesign::font(TextStyle::body));
    text->setStyleSheet(QStringLiteral("QPlainTextEdit{border:1px solid rgba(0,0,0,40);border-radius:6px;padding:5px;}"));
    v->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addWidget(new QMLabel(QStringLiteral("찬송가 가사"), TextStyle::caption, QMLabel::Tone::secondary));
    row->addStretch(1);
    auto* insert = SermonCardParts::iconButton(QStringLiteral("가사 입력"), QStringLiteral("text.cursor"), true,
                                               QStringLiteral("sermon.preview.insertLyrics"));
    insert->setEnabled(!busy && ready && m_actions.insertSermonMaterial);
    connect(insert, &QPushButton::clicked, this, [this] { m_actions.insertSermonMaterial(SermonMaterialKind::hymn); });
    row->addWidget(insert);
    v->addLayout(row);
    return lyrics;
}

QWidget* SermonHymnPreviewCard::makePhoto(bool busy, bool ready) {
    const auto& image = m_model.hymnImagePreview();
    auto* photo = new QMGroupBox(QString());
    photo->label()->hide();
    auto* copyImage = SermonCardParts::iconButton(QStringLiteral("사진 복사"), QStringLiteral("doc.on.doc"), false,
                                                  QStringLiteral("sermon.preview.copyImage"));
    copyImage->setEnabled(!busy && image.has_value() && m_actions.copyHymnImagePreview);
    connect(copyImage, &QPushButton::clicked, this, [this] { m_actions.copyHymnImagePreview(); });
    auto* v = photo->contentLayout();
    v->setSpacing(10);
    v->addLayout(SermonCardParts::boxTitleRow(palette(), QStringLiteral("photo.on.rectangle"), QStringLiteral("사진"), copyImage));
    QImage img;
    if (image) {
        QImageReader reader(image->path);
        // Applies the orientation stored in the picture's metadata, so a page photographed
        // sideways comes out upright.
        reader.setAutoTransform(true);
        img = reader.read();
    }
    QWidget* area = nullptr;
    // A null image covers each failure alike: no image in the model, a file that cannot be opened,
    // or one that cannot be decoded. All end in the placeholder. A non-null one also proves that
    // image has a value, which the marker relies on.
    if (!img.isNull()) {
        area = new ScoreImage(std::move(img));
        auto* marker = new GUIPerformanceHymnImageMarker(area);
        marker->setObjectName(QStringLiteral("sermon.preview.imageMarker"));
        marker->update(m_model.sermonPreviewScrollRequest(), SermonCardParts::hymnImageIdentity(image->path));
    } else {
        area = new QWidget;
        area->setAccessibleName(QStringLiteral("찬송가 사진"));
        area->setObjectName(QStringLiteral("sermon.preview.image"));
        area->setAttribute(Qt::WA_StyledBackground);
        // The dots of the object name are escaped, or the style sheet would read them as class
        // selectors. Selecting by name keeps the grey background off the icon and the label
        // inside.
        area->setStyleSheet(QStringLiteral("QWidget#sermon\\.preview\\.image{background:rgba(0,0,0,20);border-radius:8px;}"));
        auto* missing = new QVBoxLayout(area);
        missing->setSpacing(10);
        missing->addStretch(1);
        missing->addWidget(symbolLabel(QStringLiteral("photo.badge.exclamationmark"), 34, secondary(palette())), 0,
                           Qt::AlignHCenter);
        auto* text = new QMLabel(QStringLiteral("사진을 불러올 수 없습니다."), TextStyle::callout, QMLabel::Tone::secondary);
        missing->addWidget(text, 0, Qt::AlignHCenter);
        missing->addStretch(1);
    }
    area->setObjectName(QStringLiteral("sermon.preview.image"));
    area->setFixedHeight(kHymnBoxHeight);
    v->addWidget(area);
    auto* row = new QHBoxLayout;
    row->addWidget(new QMLabel(QStringLiteral("찬송가 사진"), TextStyle::caption, QMLabel::Tone::secondary));
    row->addStretch(1);
    auto* insertImage = SermonCardParts::iconButton(QStringLiteral("사진 입력"), QStringLiteral("photo.badge.arrow.down"),
                                                    true, QStringLiteral("sermon.preview.insertImage"));
    insertImage->setEnabled(!busy && ready && m_actions.insertHymnImage);
    connect(insertImage, &QPushButton::clicked, this, [this] { m_actions.insertHymnImage(); });
    row->addWidget(insertImage);
    v->addLayout(row);
    return photo;
}

}  // namespace qm
