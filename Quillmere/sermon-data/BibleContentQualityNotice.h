#pragma once
// Verses without text: their state and the notice a rendered passage carries. A notice
// that blocks export keeps the passage out of the host document.
#include <QString>
#include <cstdint>

namespace qm {

enum class BibleContentQualityState { confirmedOmission,
                                      missingMaterial,
                                      checking };

QString rawValue(BibleContentQualityState state);
// "확인된 생략", "자료 누락", "확인 중": the notice's first words and the placeholder text.
QString label(BibleContentQualityState state);

struct BibleContentQualityNotice {
    BibleContentQualityState state = BibleContentQualityState::checking;
    QString translation;  // the translation's Korean title
    QString book;         // full name
    int64_t chapter = 0;
    int64_t verse = 0;
    bool blocksExport = false;

    // translation|book|chapter|verse|state|true-or-false
    QString id() const;
    // "창세기 1장 1절"
    QString location() const;
    // "확인된 생략: 개역개정 · 창세기 1장 1절"
    QString message() const;
    bool operator==(const BibleContentQualityNotice&) const = default;
};

}  // namespace qm
