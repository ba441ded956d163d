#pragma once
// A request that the sermon reader select and reveal one range of a sermon's full text.
// Every request carries a fresh id, also for the same range: the reader acts once per id.
#include "foundation/Text.h"
#include <QUuid>
#include <limits>

namespace qm {

struct CorwellReadingFocus {
    // The location of a range that names no place.
    static constexpr qsizetype notFound = std::numeric_limits<qsizetype>::max();

    QUuid id;
    text::Utf16Range range;  // UTF-16 code units of the sermon's fullText

    static CorwellReadingFocus fresh(text::Utf16Range range) { return {QUuid::createUuid(), range}; }
    bool operator==(const CorwellReadingFocus&) const = default;
};

}  // namespace qm
