#pragma once
// A chapter (장), section (절), article (조) or numbered-item heading found in one part's
// text. Ranges are UTF-16 units of the part's body, ready for the text view.
#include "foundation/Text.h"

#include <QString>
#include <vector>

namespace qm {

struct ScrivelDoctrineHeading {
    QString title;
    int level = 0;                 // 1 chapter, 2 section, 3 article or numbered item
    text::Utf16Range range;        // of title in the body
    bool isNumberedGroup = false;  // a numbered item that heads a group of its own

    // Unique within one part.
    qsizetype id() const { return range.location; }
    bool operator==(const ScrivelDoctrineHeading&) const = default;

    // Every heading of a part's body, in text order.
    static std::vector<ScrivelDoctrineHeading> parse(const QString& body);
    // The headings of `level` under `parent` (up to the next heading at the parent's level
    // or above); every heading of that level when there is no parent.
    static std::vector<ScrivelDoctrineHeading> children(const ScrivelDoctrineHeading* parent, int level,
                                                        const std::vector<ScrivelDoctrineHeading>& headings);
    // Longest numbered item (in user-perceived characters) that still counts as a heading.
    static constexpr qsizetype maximumNumberedItemLength = 180;
};

}  // namespace qm
