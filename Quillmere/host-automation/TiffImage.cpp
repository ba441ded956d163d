/*
 * Reads a few header fields from a TIFF and writes an RGB or RGBA picture as one. Reading goes
 * through a bounds-checked reader that gives no value past the end of the bytes; that empty result
 * becomes either a failed read or a missing resolution. Writing works out every offset before the
 * first byte goes out, so the offsets and the order of the writes have to change together. A
 * separate calculation turns pixels and points into a resolution fraction of two 32-bit numbers,
 * the form a TIFF stores.
 */
#include "host-automation/TiffImage.h"

#include <QtEndian>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace qm::tiff {
namespace {

enum : uint16_t { kShort = 3,
                  kLong = 4,
                  kRational = 5 };

struct Reader {
    const QByteArray& bytes;
    bool bigEndian;
    std::optional<uint16_t> u16(qsizetype at) const {
        if (at < 0 || at + 2 > bytes.size()) return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        return bigEndian ? qFromBigEndian<uint16_t>(p) : qFromLittleEndian<uint16_t>(p);
    }
    std::optional<uint32_t> u32(qsizetype at) const {
        if (at < 0 || at + 4 > bytes.size()) return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        return bigEndian ? qFromBigEndian<uint32_t>(p) : qFromLittleEndian<uint32_t>(p);
    }
};

// Little-endian on every machine, to match the II mark that write() puts first.
class Writer {
public:
    void u16(uint16_t v) {
        uchar b[2];
        qToLittleEndian(v, b);
        m_out.append(reinterpret_cast<char*>(b), 2);
    }
    void u32(uint32_t v) {
        uchar b[4];
        qToLittleEndian(v, b);
        m_out.append(reinterpret_cast<char*>(b), 4);
    }
    // Writes one 12-byte directory entry. A single SHORT is held in the value field itself, padded
    // to four bytes; for data longer than four bytes, such as a RATIONAL, value is the offset
    // where the caller writes that data.
    void entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == kShort && count == 1) {
            u16(uint16_t(value));
            u16(0);
        } else {
            u32(value);
        }
    }
    QByteArray& bytes() { return m_out; }

private:
    QByteArray m_out;
};

}  // namespace

bool looksLikeTiff(const QByteArray& bytes) {
    // The length is given because the mark contains a zero byte, where a plain C string would end.
    return bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4));
}

std::optional<Info> readInfo(const QByteArray& bytes) {
    if (!looksLikeTiff(bytes)) return std::nullopt;
    const Reader r{bytes, bytes.startsWith("MM")};
    const auto ifd = r.u32(4);
    if (!ifd) return std::nullopt;
    const auto count = r.u16(*ifd);
    if (!count) return std::nullopt;
    Info info;
    bool width = false, height = false;
    for (uint16_t i = 0; i < *count; ++i) {
        // Entries of 12 bytes follow the two-byte count: with the directory at 8, entry 2 starts
        // at 8 + 2 + 24 = 34.
        const qsizetype at = qsizetype(*ifd) + 2 + qsizetype(i) * 12;
        const auto tag = r.u16(at), type = r.u16(at + 2);
        const auto n = r.u32(at + 4);
        // A directory cut short fails the whole read, even when the size was already found.
        if (!tag || !type || !n) return std::nullopt;
        auto scalar = [&]() -> std::optional<uint32_t> {
            if (*n != 1) return std::nullopt;
            // A SHORT fills only the first two bytes of the field. Read as 32 bits in a big-endian
            // file, 5 would come out as 327680.
            if (*type == kShort) return r.u16(at + 8);
            if (*type == kLong) return r.u32(at + 8);
            return std::nullopt;
        };
        auto rational = [&]() -> std::optional<Rational> {
            if (*type != kRational || *n != 1) return std::nullopt;
            const auto offset = r.u32(at + 8);
            if (!offset) return std::nullopt;
            const auto num = r.u32(*offset), den = r.u32(qsizetype(*offset) + 4);
            if (!num || !den) return std::nullopt;
            return Rational{*num, *den};
        };
        switch (*tag) {
        case 256:
            if (auto v = scalar()) {
                info.width = *v;
                width = true;
            }
            break;
        case 257:
            if (auto v = scalar()) {
                info.height = *v;
                height = true;
            }
            break;
        // An unreadable resolution is left unset and does not fail the read, unlike a missing
        // width or height.
        case 282: info.xResolution = rational(); break;
        case 283: info.yResolution = rational(); break;
        case 296:
            if (auto v = scalar()) info.resolutionUnit = uint16_t(*v);
            break;
        default: break;
        }
    }
    if (!width || !height) return std::nullopt;
    return info;
}

std::optional<Rational> resolutionFor(double pixels, double points) {
    if (!std::isfinite(pixels) || !std::isfinite(points) || pixels <= 0 || points <= 0) return std::nullopt;
    // pixels * 72 / points, kept exact for whole and decimal widths where it fits.
    for (uint64_t scale : {1ull, 10ull, 100ull, 1000ull, 10000ull}) {
        // Both sides are scaled until they are whole. 100 pixels over 33.5 points give 7200 /
        // 33.5, then 72000 / 335 at scale 10, which reduces to 14400 / 67.
        const double num = pixels * 72.0 * double(scale), den = points * double(scale);
        if (num > double(std::numeric_limits<uint32_t>::max()) || den > double(std::numeric_limits<uint32_t>::max()))
            break;
        if (num == std::floor(num) && den == std::floor(den)) {
            const uint64_t n = uint64_t(num), d = uint64_t(den), g = std::gcd(n, d);
            return Rational{uint32_t(n / g), uint32_t(d / g)};
        }
    }
    // Not exact at any scale: the nearest fraction over a fixed denominator.
    const double ppi = pixels * 72.0 / points;
    const uint32_t den = 10000;
    if (ppi * den > double(std::numeric_limits<uint32_t>::max())) return std::nullopt;
    return Rational{uint32_t(std::llround(ppi * den)), den};
}

QByteArray write(const QImage& source, Rational resolution) {
    if (source.isNull() || resolution.numerator == 0 || resolution.denominator == 0) return {};
    const bool alpha = source.hasAlphaChannel();
    const QImage image = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const uint32_t samples = alpha ? 4 : 3;
    const uint64_t rowBytes = uint64_t(image.width()) * samples;
    const uint64_t pixelBytes = rowBytes * uint64_t(image.height());
    // The 4096 bytes leave room for the header and directory, so that offsets and sizes stay
    // within 32 bits.
    if (pixelBytes > std::numeric_limits<uint32_t>::max() - 4096) return {};

    // Must equal the number of entry() calls below, as every later offset depends on it. Without
    // alpha: 13 entries make ifdSize 162, bitsAt 170, xResAt 176, yResAt 184 and pixelsAt 192.
    const uint16_t entries = alpha ? 14 : 13;
    const uint32_t ifdSize = 2 + 12u * entries + 4;
    const uint32_t bitsAt = 8 + ifdSize;  // samples × SHORT
    const uint32_t xResAt = bitsAt + samples * 2;
    const uint32_t yResAt = xResAt + 8;
    const uint32_t pixelsAt = yResAt + 8;

    Writer w;
    w.bytes().reserve(qsizetype(pixelsAt + pixelBytes));
    w.bytes().append("II*\0", 4);
    w.u32(8);
    w.u16(entries);
    // TIFF wants the entries in ascending order of tag.
    w.entry(256, kLong, 1, uint32_t(image.width()));
    w.entry(257, kLong, 1, uint32_t(image.height()));
    w.entry(258, kShort, samples, bitsAt);
    w.entry(259, kShort, 1, 1);  // no compression
    w.entry(262, kShort, 1, 2);  // RGB
    w.entry(273, kLong, 1, pixelsAt);
    w.entry(277, kShort, 1, samples);
    w.entry(278, kLong, 1, uint32_t(image.height()));
    w.entry(279, kLong, 1, uint32_t(pixelBytes));
    w.entry(282, kRational, 1, xResAt);
    w.entry(283, kRational, 1, yResAt);
    w.entry(284, kShort, 1, 1);             // chunky
    w.entry(296, kShort, 1, 2);             // inch
    if (alpha) w.entry(338, kShort, 1, 2);  // unassociated alpha
    // No further directory follows. The bit depths and the two resolutions come next, in the order
    // of their offsets above.
    w.u32(0);
    for (uint32_t i = 0; i < samples; ++i) w.u16(8);
    w.u32(resolution.numerator);
    w.u32(resolution.denominator);
    w.u32(resolution.numerator);
    w.u32(resolution.denominator);
    // Copied row by row because QImage pads its scan lines to four bytes: an RGB row 5 pixels wide
    // has 15 bytes of pixels in a 16-byte line.
    for (int y = 0; y < image.height(); ++y)
        w.bytes().append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(rowBytes));
    return w.bytes();
}

}  // namespace qm::tiff
