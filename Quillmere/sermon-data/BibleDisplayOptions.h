#pragma once
// Display options of Bible passages and sermon text, persisted by their raw values.
#include "RawValueEnum.h"
#include <array>
#include <cstdint>

namespace qm {

// References name the book by its full name or by its abbreviation.
enum class BibleReferenceDisplayStyle { full,
                                        compact };
// Passage body as verse paragraphs or as running text.
enum class BibleBodyLayout { paragraphs,
                             continuous };
// How running text marks a verse number; each raw value is the example for verse 16.
enum class BibleContinuousVerseNumberStyle { verseSuffix,
                                             period,
                                             numberOnly };
// Sermon text follows the document's line spacing or the user's percentage.
enum class SermonLineSpacingMode { document,
                                   custom };
enum class HebrewPreviewAlignment { left,
                                    right };
enum class HebrewVerseNumberPosition { left,
                                       right };

template <> struct EnumCases<BibleReferenceDisplayStyle> {
    static constexpr std::array all{BibleReferenceDisplayStyle::full, BibleReferenceDisplayStyle::compact};
};
template <> struct EnumCases<BibleBodyLayout> {
    static constexpr std::array all{BibleBodyLayout::paragraphs, BibleBodyLayout::continuous};
};
template <> struct EnumCases<BibleContinuousVerseNumberStyle> {
    static constexpr std::array all{BibleContinuousVerseNumberStyle::verseSuffix,
                                    BibleContinuousVerseNumberStyle::period,
                                    BibleContinuousVerseNumberStyle::numberOnly};
};
template <> struct EnumCases<SermonLineSpacingMode> {
    static constexpr std::array all{SermonLineSpacingMode::document, SermonLineSpacingMode::custom};
};
template <> struct EnumCases<HebrewPreviewAlignment> {
    static constexpr std::array all{HebrewPreviewAlignment::left, HebrewPreviewAlignment::right};
};
template <> struct EnumCases<HebrewVerseNumberPosition> {
    static constexpr std::array all{HebrewVerseNumberPosition::left, HebrewVerseNumberPosition::right};
};

QString rawValue(BibleReferenceDisplayStyle v);
QString rawValue(BibleBodyLayout v);
QString rawValue(BibleContinuousVerseNumberStyle v);
QString rawValue(SermonLineSpacingMode v);
QString rawValue(HebrewPreviewAlignment v);
QString rawValue(HebrewVerseNumberPosition v);

// "16절", "16." or "16".
QString marker(BibleContinuousVerseNumberStyle style, int64_t verse);

}  // namespace qm
