#pragma once
// A synthetic Corwell collection in the real file format. The sermon texts are licensed
// and cannot be shipped; tests, benchmarks and data packs use this instead. The text is
// visibly placeholder Korean, but the structure is real: 150 sermons in 7 volumes of
// 2,680 pages, and the features the code must handle:
//   - Roman-numeral section lines: ASCII ("II"), number forms ("Ⅻ", "ⅳ") with spaces and
//     tabs around them, and one malformed line ("IIII", sermon 99);
//   - sentences followed by a Bible reference in parentheses: ".(요 3:16)";
//   - pages with CR LF line ends (sermons n ≡ 3 mod 8);
//   - a readingText for sermons n ≡ 6 mod 12 (pages joined by one line feed), a blank one
//     (spaces and line breaks) for n ≡ 0 mod 12;
//   - a sentence that runs across the first page break, for n ≡ 1 mod 6 and n ≡ 6 mod 12;
//     in a readingText the two pages are joined by a space there, so the sentence is whole;
//   - no "englishTitle" key for n ≡ 3 mod 10, "englishTitle": null for n ≡ 7 mod 10;
//     no "scripture" for n ≡ 0 mod 15, null for n ≡ 5 mod 15;
//   - one page missing inside the page range of sermons n ≡ 4 mod 9;
//   - a controlled vocabulary with known document frequencies (sermons that contain it):
//       "절약"   3 sermons: 11, 57, 123
//       "청지기" 4 sermons: 20, 40, 60, 80
//       "낭비"   10 sermons: 5, 20, 35, …, 140
//       "은혜"   every sermon (on its first page)
//     No other generated text contains these words.
// The same options always give the same bytes.
#include "foundation/Json.h"
#include <QByteArray>
#include <cstdint>

namespace qm::synthetic {

struct CorwellCollectionOptions {
    uint64_t seed = 0x5EED'C0DE'2025ULL;
    // Placeholder characters written per page (at least one sentence is always written).
    int pageLength = 2000;
    // 0: every page of a sermon's range (less the gaps); otherwise at most this many.
    int maxPagesPerSermon = 0;
};

// Page counts of the seven volumes (they sum to 2,680).
inline constexpr int64_t kCorwellVolumePages[7] = {384, 382, 386, 380, 384, 382, 382};

json::JsonValue corwellCollection(const CorwellCollectionOptions& options = {});
// Compact UTF-8 JSON of corwellCollection(options).
QByteArray corwellCollectionBytes(const CorwellCollectionOptions& options = {});

}  // namespace qm::synthetic
