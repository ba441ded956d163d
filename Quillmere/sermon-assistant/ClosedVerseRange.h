#pragma once
#include <cstdint>

namespace qm {

// A closed range of verse numbers chosen in the Bible quick picker.
struct ClosedVerseRange {
    int64_t lower = 0;
    int64_t upper = 0;
    bool operator==(const ClosedVerseRange&) const = default;
};

}  // namespace qm
