#pragma once
// JPEG type and pixel size read from the header alone, without decoding the image: the
// first frame header (SOF) gives the size. Used to check hymn score images from a data pack.
#include <QByteArray>
#include <cstdint>
#include <optional>

namespace qm {

struct JpegImageSize {
    int64_t width = 0;
    int64_t height = 0;
    bool operator==(const JpegImageSize&) const = default;
};

// The size of a JPEG stream (it must begin FF D8 FF); none when the bytes are not a JPEG or
// its segments end, break off or reach the scan before a frame header.
std::optional<JpegImageSize> jpegImageSize(const QByteArray& bytes);

}  // namespace qm
