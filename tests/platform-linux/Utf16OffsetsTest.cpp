#include "platform/linux/Utf16Offsets.h"
#include <gtest/gtest.h>

using namespace qm;

namespace {
// "가😀나" + U+1F64F: two BMP syllables around a pair, and a pair at the very end.
const QString kOffsetsText = QString::fromUtf8("가😀나🙏");

struct Row {
    int codePoints;
    std::optional<int> utf16;
};
}  // namespace

TEST(Utf16Offsets, CodePointsToUtf16) {
    const Row rows[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 6}, {5, std::nullopt}, {-1, std::nullopt}};
    for (const Row& row : rows)
        EXPECT_EQ(utf16FromCodePoints(kOffsetsText, row.codePoints), row.utf16) << "code point offset " << row.codePoints;
}

TEST(Utf16Offsets, Utf16ToCodePointsRejectsSplitPairs) {
    const std::pair<int, std::optional<int>> rows[] = {
        {0, 0}, {1, 1}, {2, std::nullopt}, {3, 2}, {4, 3}, {5, std::nullopt}, {6, 4}, {7, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [utf16, cp] : rows) EXPECT_EQ(codePointsFromUtf16(kOffsetsText, utf16), cp) << "UTF-16 offset " << utf16;
}

TEST(Utf16Offsets, LoneSurrogatesCountAsOneCodePoint) {
    // A high surrogate without its partner, then an ordinary letter.
    const QString broken = QString(QChar(0xD83D)) + "a";
    EXPECT_EQ(codePointCount(broken), 2);
    EXPECT_EQ(utf16FromCodePoints(broken, 1), 1);
    EXPECT_EQ(codePointsFromUtf16(broken, 1), 1);
    EXPECT_EQ(codePointCount(kOffsetsText), 4);
    EXPECT_EQ(codePointCount(QString()), 0);
}

TEST(TextOffsetMap, WorksOutTheApplicationsUnitFromItsCount) {
    // kOffsetsText has 4 code points in 6 UTF-16 units.
    const auto codePoints = TextOffsetMap::forText(kOffsetsText, 4);
    ASSERT_TRUE(codePoints);
    EXPECT_EQ(codePoints->unit(), TextOffsetMap::Unit::CodePoints);
    EXPECT_EQ(codePoints->toUtf16(2), 3);
    EXPECT_EQ(codePoints->fromUtf16(3), 2);
    EXPECT_EQ(codePoints->fromUtf16(2), std::nullopt);

    const auto utf16 = TextOffsetMap::forText(kOffsetsText, 6);
    ASSERT_TRUE(utf16);
    EXPECT_EQ(utf16->unit(), TextOffsetMap::Unit::Utf16);
    EXPECT_EQ(utf16->toUtf16(3), 3);
    EXPECT_EQ(utf16->fromUtf16(3), 3);
    EXPECT_EQ(utf16->fromUtf16(2), std::nullopt);  // still never splits a pair
    EXPECT_EQ(utf16->toUtf16(7), std::nullopt);

    // A count that fits neither length: the text changed between the two reads.
    EXPECT_FALSE(TextOffsetMap::forText(kOffsetsText, 5));
    // Only BMP characters: both units agree.
    const auto plain = TextOffsetMap::forText(QString::fromUtf8("가나다"), 3);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->toUtf16(3), 3);
}
