#pragma once
// One of the printed source volumes. The digest text is kept as read; nothing checks it.
#include <QString>
#include <cstdint>

namespace qm {

struct CorwellSourceVolume {
    int64_t volume = 0;
    int64_t pageCount = 0;
    QString sha256;
    bool operator==(const CorwellSourceVolume&) const = default;
};

}  // namespace qm
