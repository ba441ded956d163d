#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace qm {

struct Hymn {
    int64_t number = 0;  // 1 to 645 once indexed
    QString title;
    QString lyrics;  // lines separated by line breaks; may be empty
};

struct HymnLibrary {
    int64_t version = 0;
    std::vector<Hymn> hymns;
};

// A hymn as the picker lists it.
struct HymnOption {
    int64_t number = 0;
    QString title;
    bool operator==(const HymnOption&) const = default;
};

// A hymn's score image.
struct HymnImageResource {
    int64_t number = 0;
    QString title;
    QString path;  // the image file
    bool operator==(const HymnImageResource&) const = default;
};

// Strict decoding; throws json::JsonDecodeError.
HymnLibrary decodeHymnLibrary(const QByteArray& utf8);

}  // namespace qm
