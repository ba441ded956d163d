/*
 * Builds the two renditions of a score picture in the constructor, which either completes every
 * check or throws, so an existing payload is ready for makePasteboardItem. The path runs from the
 * capped file read through the header's dimensions and type to the full decode, the TIFF writing
 * and a check of the result. Both static helpers recognise TIFF with the tiff functions first and
 * leave other formats to QImageReader.
 */
#include "host-automation/HymnImagePasteboardPayload.h"

#include "foundation/Files.h"
#include "host-automation/TiffImage.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cmath>

namespace qm {
namespace {

using Kind = HymnImagePasteboardPayload::PayloadError::Kind;

// Picture formats the pasteboard has a type for.
std::optional<QString> typeForFormat(const QByteArray& format) {
    // The format names are those QImageReader reports. Others give nullopt, which the constructor
    // turns into unsupportedImageType.
    if (format == "jpeg" || format == "jpg") return pasteboard_types::jpeg;
    if (format == "png") return pasteboard_types::png;
    if (format == "gif") return QStringLiteral("com.compuserve.gif");
    if (format == "bmp") return QStringLiteral("com.microsoft.bmp");
    return std::nullopt;
}

bool positiveFinite(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

// message() reads m_kind, so m_kind has to stay declared before m_what: members are initialised in
// declaration order.
HymnImagePasteboardPayload::PayloadError::PayloadError(Kind kind) : m_kind(kind), m_what(message().toUtf8()) {}

QString HymnImagePasteboardPayload::PayloadError::message() const {
    switch (m_kind) {
    case Kind::unreadableImage: return QStringLiteral("찬송가 악보 이미지를 읽을 수 없습니다.");
    case Kind::invalidDimensions: return QStringLiteral("찬송가 악보 이미지의 크기 정보가 올바르지 않습니다.");
    case Kind::unsupportedImageType: return QStringLiteral("찬송가 악보 이미지 형식을 확인할 수 없습니다.");
    case Kind::representationFailed: return QStringLiteral("찬송가 악보 이미지의 붙여넣기 형식을 준비하지 못했습니다.");
    }
    return {};
}

std::optional<QSizeF> HymnImagePasteboardPayload::pixelDimensions(const QByteArray& bytes) {
    if (tiff::looksLikeTiff(bytes)) {
        const auto info = tiff::readInfo(bytes);
        // Bytes that look like TIFF but cannot be parsed end here and are not tried with
        // QImageReader.
        if (!info) return std::nullopt;
        return QSizeF(info->width, info->height);
    }
    // The reader only points to the buffer, so the buffer is declared first and outlives it.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (!reader.canRead()) return std::nullopt;
    const QSize size = reader.size();
    // Some formats give no size without decoding, and QImageReader then returns an invalid one.
    if (!size.isValid()) return std::nullopt;
    return QSizeF(size);
}

std::optional<QString> HymnImagePasteboardPayload::typeIdentifier(const QByteArray& bytes) {
    if (tiff::looksLikeTiff(bytes)) return pasteboard_types::tiff;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (!reader.canRead()) return std::nullopt;
    return typeForFormat(reader.format());
}

HymnImagePasteboardPayload::HymnImagePasteboardPayload(const QString& path, double displayWidth)
    : m_sourceData(files::readCapped(path, kMaximumFileBytes)) {
    // The header is read before the full decode below, so an unsuitable file is turned away early.
    const auto pixels = pixelDimensions(m_sourceData);
    if (!pixels) throw PayloadError(Kind::unreadableImage);
    // Zero, infinite or NaN values would spoil the division for the display height.
    if (!positiveFinite(displayWidth) || !positiveFinite(pixels->width()) || !positiveFinite(pixels->height()))
        throw PayloadError(Kind::invalidDimensions);
    // A TIFF source would put both renditions under one type.
    const auto type = typeIdentifier(m_sourceData);
    if (!type || *type == pasteboard_types::tiff) throw PayloadError(Kind::unsupportedImageType);
    const QImage image = QImage::fromData(m_sourceData);
    if (image.isNull()) throw PayloadError(Kind::unreadableImage);

    // Keeps the aspect ratio: 1680 by 2400 pixels at width 420 gives height 600.
    const double displayHeight = displayWidth * pixels->height() / pixels->width();
    const auto resolution = tiff::resolutionFor(pixels->width(), displayWidth);
    if (!resolution) throw PayloadError(Kind::representationFailed);
    QByteArray rendition = tiff::write(image, *resolution);
    if (rendition.isEmpty()) throw PayloadError(Kind::representationFailed);
    // The rendition must not have been resampled.
    if (pixelDimensions(rendition) != pixels) throw PayloadError(Kind::representationFailed);

    // The remaining members are filled only after the last check.
    m_sourceType = *type;
    m_pixelSize = *pixels;
    m_displaySize = QSizeF(displayWidth, displayHeight);
    m_tiffData = std::move(rendition);
}

PasteboardItem HymnImagePasteboardPayload::makePasteboardItem() const {
    // The constructor leaves both filled; they can be empty in a payload whose content was moved
    // away.
    if (m_tiffData.isEmpty() || m_sourceType.isEmpty()) throw PayloadError(Kind::representationFailed);
    PasteboardItem item;
    item[pasteboard_types::tiff] = m_tiffData;
    item[m_sourceType] = m_sourceData;
    return item;
}

}  // namespace qm
