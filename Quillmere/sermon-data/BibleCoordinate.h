#pragma once
// A verse position: the key of the merged-range maps and of the quality states.
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>

namespace qm {

struct BibleCoordinate {
    QString book;  // the book's full name as the translation file writes it
    int64_t chapter = 0;
    int64_t verse = 0;
    bool operator==(const BibleCoordinate&) const = default;
};

struct BibleCoordinateHash {
    size_t operator()(const BibleCoordinate& c) const {
        return qHash(c.book) ^ (std::hash<int64_t>()(c.chapter) * 0x9E3779B97F4A7C15ull) ^
               (std::hash<int64_t>()(c.verse) * 0xC2B2AE3D27D4EB4Full);
    }
};

}  // namespace qm
