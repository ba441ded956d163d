#pragma once
// Recognises a sermon number typed into the search field: "12", "12편", "제 12 번", "설교 제12편".
#include <QString>
#include <cstdint>
#include <optional>

namespace qm {

struct CorwellSermonNumberQuery {
    CorwellSermonNumberQuery() = delete;
    // The number (ASCII digits only, 0 included; the range is the caller's check) or none.
    static std::optional<int64_t> parse(const QString& text);
};

}  // namespace qm
