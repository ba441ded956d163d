#pragma once
// An image block: "이미지를 불러오는 중" while its bytes are read from the data source, then the
// picture (scaled to fit, its alternative text as accessible name) or "이 이미지 자료를 열 수
// 없습니다." with the alternative text; the caption below. A new image or the view's end
// cancels the read: a cancelled read changes nothing.
#include "doctrine-core/ImageContent.h"
#include "foundation/Async.h"

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;

namespace doctrine {

class DoctrineDataSource;

class DoctrineLocalImage : public QWidget {
    Q_OBJECT
public:
    static const QString loadingTitle;  // "이미지를 불러오는 중"
    static const QString failureTitle;  // "이 이미지 자료를 열 수 없습니다."

    DoctrineLocalImage(ImageContent image, std::shared_ptr<DoctrineDataSource> dataSource, QWidget* parent = nullptr);
    ~DoctrineLocalImage() override;

    void setImage(ImageContent image);
    const ImageContent& image() const { return m_image; }
    bool isLoading() const { return m_loading; }
    const std::optional<QImage>& picture() const { return m_picture; }
    // The first image of the bytes, decoded within the reader's allocation limit; nothing when
    // there are no bytes or they do not decode.
    static std::optional<QImage> decode(const std::optional<QByteArray>& bytes);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void start();
    void finish(std::optional<QImage> picture);
    void showState();
    void scalePicture();
    static qm::Task<void> load(DoctrineLocalImage* view, std::shared_ptr<bool> alive,
                               std::shared_ptr<DoctrineDataSource> source, ImageContent image,
                               qm::CancellationToken cancellation);

    ImageContent m_image;
    std::shared_ptr<DoctrineDataSource> m_source;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    qm::CancellationToken m_cancellation;
    std::optional<QImage> m_picture;
    bool m_loading = true;

    QStackedWidget* m_stack;
    QWidget* m_loadingView;
    QLabel* m_pictureView;
    QWidget* m_failureView;
    QLabel* m_failureText;
    QLabel* m_caption;
};

}  // namespace doctrine
