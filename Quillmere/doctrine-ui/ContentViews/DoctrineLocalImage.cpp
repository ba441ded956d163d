/*
 * Reads an image's bytes in a coroutine and shows one of three stacked pages: waiting, picture or
 * failure. The constructor and setImage() both go through start(), which cancels the earlier read,
 * resets the state and launches load(). load() hands its result to finish(), and showState()
 * brings the widgets in line with m_image, m_picture and m_loading. Because a read can outlast the
 * view, load() checks a shared alive flag and its token before it touches the view.
 */
#include "doctrine-ui/ContentViews/DoctrineLocalImage.h"

#include "doctrine-core/DoctrineDataSource.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace doctrine {

const QString DoctrineLocalImage::loadingTitle = QStringLiteral("이미지를 불러오는 중");
const QString DoctrineLocalImage::failureTitle = QStringLiteral("이 이미지 자료를 열 수 없습니다.");

namespace {

QLabel* localImageLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(parent);
    // Captions and alternative texts are shown literally; without this QLabel could take them for
    // rich text.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setAccessibleName(text);
    return l;
}

// A small framed picture with a mountain and a sun: the "photo" symbol, drawn.
QPixmap localImagePhotoSymbol(const QColor& colour) {
    QPixmap pm(18, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.4));
    p.drawRoundedRect(QRectF(1, 1, 16, 12), 2, 2);
    p.drawPolyline(QPolygonF{{3, 11}, {7, 6}, {10, 9}, {12, 7}, {15, 11}});
    p.drawEllipse(QPointF(12.5, 4.5), 1.3, 1.3);
    return pm;
}

}  // namespace

std::optional<QImage> DoctrineLocalImage::decode(const std::optional<QByteArray>& bytes) {
    if (!bytes || bytes->isEmpty()) return std::nullopt;
    QBuffer buffer;
    // The data must be set before open(), since QBuffer ignores setData() while it is open.
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);  // refuses images beyond Qt's allocation limit
    QImage image;
    if (!reader.read(&image) || image.isNull()) return std::nullopt;
    return image;
}

DoctrineLocalImage::DoctrineLocalImage(ImageContent image, std::shared_ptr<DoctrineDataSource> dataSource, QWidget* parent)
    : QWidget(parent), m_image(std::move(image)), m_source(std::move(dataSource)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);

    m_loadingView = new QWidget(m_stack);
    auto* loadingLayout = new QHBoxLayout(m_loadingView);
    loadingLayout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(m_loadingView);
    // An empty range turns the bar into a busy indicator.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(80);
    spinner->setAccessibleName(loadingTitle);
    loadingLayout->addWidget(spinner);
    loadingLayout->addWidget(localImageLabel(loadingTitle, m_loadingView));
    loadingLayout->addStretch(1);

    m_pictureView = new QLabel(m_stack);
    m_pictureView->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_failureView = new QWidget(m_stack);
    auto* failureLayout = new QVBoxLayout(m_failureView);
    failureLayout->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    auto* symbol = new QLabel(m_failureView);
    symbol->setPixmap(localImagePhotoSymbol(palette().color(QPalette::PlaceholderText)));
    symbol->setAccessibleName(QStringLiteral("사진"));
    titleRow->addWidget(symbol);
    QLabel* failure = localImageLabel(failureTitle, m_failureView);
    failure->setForegroundRole(QPalette::PlaceholderText);
    titleRow->addWidget(failure, 1);
    failureLayout->addLayout(titleRow);
    m_failureText = localImageLabel(QString(), m_failureView);
    failureLayout->addWidget(m_failureText);

    m_stack->addWidget(m_loadingView);
    m_stack->addWidget(m_pictureView);
    m_stack->addWidget(m_failureView);
    layout->addWidget(m_stack);
    m_caption = localImageLabel(QString(), this);
    m_caption->setFont(DoctrineTextStyle::systemFont(11));
    layout->addWidget(m_caption);
    // Comes last because showState() uses the pages and labels created above.
    start();
}

// A suspended load() holds its own reference to the flag, so it can still read it after the view
// is gone.
DoctrineLocalImage::~DoctrineLocalImage() {
    *m_alive = false;
    m_cancellation.cancel();
}

void DoctrineLocalImage::setImage(ImageContent image) {
    if (image == m_image) return;
    m_image = std::move(image);
    start();
}

void DoctrineLocalImage::start() {
    m_cancellation.cancel();
    // The earlier load() keeps the cancelled token; the new one needs its own or its result would
    // be dropped.
    m_cancellation = qm::CancellationToken();
    m_picture.reset();
    m_loading = true;
    // Shown before the read starts, because load() may finish without waiting, for instance with
    // no data source, and its result must come last.
    showState();
    // Runs until its first wait; the view keeps no handle, the token and the alive flag end it.
    (void)load(this, m_alive, m_source, m_image, m_cancellation);
}

// The arguments are taken by value so that they live in the coroutine frame across the wait; only
// the view is a raw pointer, used after the checks.
qm::Task<void> DoctrineLocalImage::load(DoctrineLocalImage* view, std::shared_ptr<bool> alive,
                                        std::shared_ptr<DoctrineDataSource> source, ImageContent image,
                                        qm::CancellationToken cancellation) {
    std::optional<QByteArray> bytes;
    bool failed = !source;
    if (source) {
        try {
            auto reading = source->assetData(image);
            bytes = co_await std::move(reading);
        } catch (...) {
            // An exception, whether from the call or the wait, ends in the failure page like bytes
            // that do not decode.
            failed = true;
        }
    }
    // A replaced read must not overwrite the newer one's picture or loading state.
    if (!*alive || cancellation.isCancelled()) co_return;
    view->finish(failed ? std::nullopt : decode(bytes));
}

void DoctrineLocalImage::finish(std::optional<QImage> picture) {
    m_picture = std::move(picture);
    m_loading = false;
    showState();
}

void DoctrineLocalImage::showState() {
    m_failureText->setText(m_image.alternativeText);
    m_failureText->setAccessibleName(m_image.alternativeText);
    m_failureText->setVisible(!m_image.alternativeText.isEmpty());
    m_caption->setText(m_image.caption.value_or(QString()));
    m_caption->setAccessibleName(m_image.caption.value_or(QString()));
    m_caption->setVisible(m_image.caption.has_value());
    if (m_picture) {
        m_pictureView->setAccessibleName(m_image.alternativeText);
        m_stack->setCurrentWidget(m_pictureView);
    } else {
        m_stack->setCurrentWidget(m_loading ? m_loadingView : m_failureView);
    }
    // A stacked widget takes its size hint from the largest page; Ignored removes the height of
    // the hidden ones, so a tall picture does not stretch the failure page.
    for (QWidget* page : {m_loadingView, static_cast<QWidget*>(m_pictureView), m_failureView})
        page->setSizePolicy(QSizePolicy::Preferred, page == m_stack->currentWidget() ? QSizePolicy::Preferred
                                                                                     : QSizePolicy::Ignored);
    if (m_picture) scalePicture();
    updateGeometry();
}

void DoctrineLocalImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scalePicture();
}

void DoctrineLocalImage::scalePicture() {
    if (!m_picture || m_picture->isNull()) return;
    // The picture is not enlarged: one 1200 wide in a 400 wide view is drawn 400 wide, one 300
    // wide stays 300. The lower bound of 1 covers a view without a width.
    const int w = std::max(1, std::min(width(), m_picture->width()));
    // Scaled from the stored picture each time, so repeated resizing does not add up blur.
    m_pictureView->setPixmap(QPixmap::fromImage(m_picture->scaledToWidth(w, Qt::SmoothTransformation)));
}

}  // namespace doctrine
