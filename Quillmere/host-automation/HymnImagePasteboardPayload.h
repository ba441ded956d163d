#pragma once
// A hymn score picture as a pasteboard item: a TIFF rendition that keeps every pixel of
// the source but declares a display size in points, so the host places the score at a
// fixed width, followed by the source picture under its own type.
#include "platform/Pasteboard.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <exception>
#include <optional>

namespace qm {

class HymnImagePasteboardPayload {
public:
    static constexpr double kDisplayWidth = 420;           // points, for insertion and copy
    static constexpr qint64 kMaximumFileBytes = 64 << 20;  // a score picture is a few MB

    class PayloadError : public std::exception {
    public:
        enum class Kind { unreadableImage,
                          invalidDimensions,
                          unsupportedImageType,
                          representationFailed };
        explicit PayloadError(Kind kind);
        Kind kind() const { return m_kind; }
        QString message() const;
        const char* what() const noexcept override { return m_what.constData(); }
        bool operator==(const PayloadError& o) const { return m_kind == o.m_kind; }

    private:
        Kind m_kind;
        QByteArray m_what;
    };

    // Reads the file (files::FileError when it cannot be read) and makes the TIFF at the
    // display width; PayloadError when the picture does not qualify.
    HymnImagePasteboardPayload(const QString& path, double displayWidth);

    // Width and height in pixels from the picture's header; nullopt when not an image.
    static std::optional<QSizeF> pixelDimensions(const QByteArray& bytes);
    // The pasteboard type of the picture's format; nullopt when it has none.
    static std::optional<QString> typeIdentifier(const QByteArray& bytes);

    // The TIFF rendition first, then the source picture.
    PasteboardItem makePasteboardItem() const;

    const QByteArray& sourceData() const { return m_sourceData; }
    const QString& sourceType() const { return m_sourceType; }
    QSizeF pixelSize() const { return m_pixelSize; }
    QSizeF displaySize() const { return m_displaySize; }
    const QByteArray& tiffData() const { return m_tiffData; }

private:
    QByteArray m_sourceData;
    QString m_sourceType;
    QSizeF m_pixelSize;
    QSizeF m_displaySize;
    QByteArray m_tiffData;
};

}  // namespace qm
