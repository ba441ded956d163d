#pragma once
// A notice on a verse without text; some notices block export to the host.
#include <QString>
#include <cstdint>

namespace qm {

enum class BibleContentQualityState { confirmedOmission, missingMaterial, checking };

struct BibleContentQualityNotice {
    BibleContentQualityState state = BibleContentQualityState::checking;
    QString translation;
    QString book;
    int64_t chapter = 0;
    int64_t verse = 0;
    bool blocksExport = false;
    bool operator==(const BibleContentQualityNotice&) const = default;
};

}  // namespace qm
