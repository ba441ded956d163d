#include "JpegImageHeader.h"

namespace qm {

std::optional<JpegImageSize> jpegImageSize(const QByteArray& bytes) {
    const auto* d = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 3 || d[0] != 0xFF || d[1] != 0xD8 || d[2] != 0xFF) return std::nullopt;
    qsizetype at = 2;
    while (at < n) {
        if (d[at] != 0xFF) return std::nullopt;  // segments follow each other directly
        while (at < n && d[at] == 0xFF) ++at;    // fill bytes
        if (at >= n) return std::nullopt;
        const uint8_t marker = d[at++];
        // Markers without a length: TEM, restart markers, a repeated start of image.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        // End of image or start of scan before any frame header: no size to be had.
        if (marker == 0xD9 || marker == 0xDA || marker == 0x00) return std::nullopt;
        if (n - at < 2) return std::nullopt;
        const qsizetype length = (qsizetype(d[at]) << 8) | d[at + 1];
        if (length < 2 || n - at < length) return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Length (2), sample precision (1), number of lines (2), samples per line (2).
            if (length < 7) return std::nullopt;
            const int64_t height = (int64_t(d[at + 3]) << 8) | d[at + 4];
            const int64_t width = (int64_t(d[at + 5]) << 8) | d[at + 6];
            return JpegImageSize{width, height};
        }
        at += length;
    }
    return std::nullopt;
}

}  // namespace qm
