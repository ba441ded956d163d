#pragma once
// The Corwell collection file ("SermonData/CorwellSermons.json"): 150 sermons from seven
// printed volumes.
#include "corwell/CorwellSermon.h"
#include <QByteArray>
#include <QString>
#include <vector>

namespace qm {

struct CorwellSourceVolume {
    int64_t volume = 0;
    int64_t pageCount = 0;
    QString sha256;   // recorded as read; nothing verifies it
    bool operator==(const CorwellSourceVolume&) const = default;
};

struct CorwellSermonLibrary {
    int64_t schemaVersion = 0;
    QString title;
    int64_t sermonCount = 0;
    int64_t pageCount = 0;
    std::vector<CorwellSourceVolume> sourceVolumes;
    std::vector<CorwellSermon> sermons;   // file order
    bool operator==(const CorwellSermonLibrary&) const = default;
};

// Strict decoding: a missing required key or a wrong type anywhere throws
// json::JsonDecodeError; unknown keys are ignored, null optional keys are absent.
CorwellSermonLibrary decodeCorwellSermonLibrary(const QByteArray& utf8);

}  // namespace qm
