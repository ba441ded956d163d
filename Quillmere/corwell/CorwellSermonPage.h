#pragma once
// One printed page of a sermon; identified by its page number within the volume.
#include <QString>
#include <cstdint>

namespace qm {

struct CorwellSermonPage {
    int64_t page = 0;
    QString text;
    bool operator==(const CorwellSermonPage&) const = default;
};

}  // namespace qm
