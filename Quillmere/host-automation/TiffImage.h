#pragma once
// A minimal baseline TIFF: uncompressed 8-bit RGB or RGBA in one strip, with a resolution
// that declares the picture's size in points. Written here because Qt's TIFF support is a
// separate plugin, and read back here for the few header fields the paste needs.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>

namespace qm::tiff {

struct Rational {
    uint32_t numerator = 0;
    uint32_t denominator = 1;
    double value() const { return denominator ? double(numerator) / denominator : 0; }
};

struct Info {
    uint32_t width = 0;
    uint32_t height = 0;
    std::optional<Rational> xResolution;
    std::optional<Rational> yResolution;
    uint16_t resolutionUnit = 2;  // 1 none, 2 inch, 3 centimetre
};

bool looksLikeTiff(const QByteArray& bytes);
// The first image's header fields; nullopt when the bytes are not a readable TIFF header.
std::optional<Info> readInfo(const QByteArray& bytes);

// Pixels per inch for which `pixels` span `points` (72 points to the inch), as an exact
// fraction where it fits; nullopt when either is not positive and finite.
std::optional<Rational> resolutionFor(double pixels, double points);

// The image's pixels as they are, declared at the given resolution in pixels per inch.
// Empty when the image is null or too large for one strip.
QByteArray write(const QImage& image, Rational resolution);

}  // namespace qm::tiff
