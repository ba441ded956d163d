/*
 * Checks that jpegImageSize finds the size in a JPEG's first frame header and returns nothing when
 * the header cannot be reached. Each row joins small byte pieces into a file beginning, and one
 * loop compares them all.
 */
#include "sermon-data/JpegImageHeader.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Takes int so that values above 0x7F can be listed without a narrowing error; each is then cast
// to one byte.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list) b += char(v);
    return b;
}

TEST(JpegImageHeader, SizeFromTheFirstFrameHeader) {
    struct Row {
        const char* what;
        QByteArray data;
        std::optional<JpegImageSize> size;
    };
    // Rows also use it in part: mid(1) drops the leading 0xFF that the fill bytes supply, and
    // left(8) cuts it short.
    const QByteArray sof800x600 = bytes({0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x02, 0x58, 0x03, 0x20, 0x01, 0x01, 0x11, 0x00});
    const QByteArray soi = bytes({0xFF, 0xD8});
    const QByteArray app0 = bytes({0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    // Several rejected rows still end in a complete frame header, so a parser that searched ahead
    // past the damage would wrongly return 800 by 600.
    const std::vector<Row> rows{
        {"baseline after JFIF", soi + app0 + sof800x600, JpegImageSize{800, 600}},
        {"progressive", soi + bytes({0xFF, 0xC2, 0x00, 0x0B, 0x08, 0x2E, 0xE0, 0x2E, 0xE0, 0x01, 0x01, 0x11, 0x00}), JpegImageSize{12000, 12000}},
        {"fill bytes before a marker", soi + bytes({0xFF, 0xFF, 0xFF}) + sof800x600.mid(1), JpegImageSize{800, 600}},
        {"a Huffman table is no frame header",
         soi + bytes({0xFF, 0xC4, 0x00, 0x03, 0x00}) + sof800x600, JpegImageSize{800, 600}},
        {"a restart marker without length", soi + bytes({0xFF, 0xD3}) + sof800x600, JpegImageSize{800, 600}},
        {"a PNG", bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), std::nullopt},
        {"only the start of image", soi, std::nullopt},
        {"start of image without the marker prefix of a segment", soi + bytes({0x00}) + sof800x600, std::nullopt},
        {"the scan before any frame header", soi + bytes({0xFF, 0xDA, 0x00, 0x02}) + sof800x600, std::nullopt},
        {"end of image first", soi + bytes({0xFF, 0xD9}), std::nullopt},
        {"a segment longer than the file", soi + bytes({0xFF, 0xE1, 0x40, 0x00, 0x00}), std::nullopt},
        {"a segment length below two", soi + bytes({0xFF, 0xE1, 0x00, 0x01}) + sof800x600, std::nullopt},
        {"a frame header cut short", soi + sof800x600.left(8), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(jpegImageSize(row.data), row.size) << row.what;
}

}  // namespace
}  // namespace qm
