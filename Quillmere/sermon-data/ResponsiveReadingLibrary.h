#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace qm {

struct ResponsiveReading {
    struct Line {
        QString kind;  // "leader", "congregation" or any other reader
        QString text;
    };
    int64_t number = 0;  // 1 to 137 once indexed
    QString title;
    std::vector<Line> lines;
};

struct ResponsiveReadingLibrary {
    int64_t version = 0;
    std::vector<ResponsiveReading> readings;
};

// A reading as the picker lists it.
struct ResponsiveReadingOption {
    int64_t number = 0;
    QString title;
    bool operator==(const ResponsiveReadingOption&) const = default;
};

// Strict decoding; throws json::JsonDecodeError.
ResponsiveReadingLibrary decodeResponsiveReadingLibrary(const QByteArray& utf8);

}  // namespace qm
