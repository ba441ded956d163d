#pragma once
// The whole collection file as decoded, sermons in file order.
#include "corwell/CorwellSermon.h"
#include "corwell/CorwellSourceVolume.h"
#include <QByteArray>
#include <QString>
#include <vector>

namespace qm {

struct CorwellSermonLibrary {
    int64_t schemaVersion = 0;
    QString title;
    int64_t sermonCount = 0;
    int64_t pageCount = 0;
    std::vector<CorwellSourceVolume> sourceVolumes;
    std::vector<CorwellSermon> sermons;
    bool operator==(const CorwellSermonLibrary&) const = default;

    // Strict decoding of the collection file (UTF-8 JSON); every sermon's fullText is
    // derived. Throws json::JsonDecodeError with the key path of the first fault.
    static CorwellSermonLibrary decode(const QByteArray& utf8);
};

}  // namespace qm
