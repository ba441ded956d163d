#pragma once
// The searchable form of one stored text, with a map back to it. Walking grapheme by
// grapheme: a cluster made only of whitespace and line breaks (category Z, U+0009-U+000D,
// U+0085) starts or extends a run that becomes one space mapped to the whole run; any other
// cluster is replaced by its locale-independent full lowercase form, every unit of which
// maps to the cluster. Nothing is trimmed.
#include "doctrine-core/TextOffsetRange.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace doctrine::detail {

class NormalizedText {
public:
    // Without the map only text() is filled: a search first looks for a hit in the text
    // and builds the map only for texts that have one.
    enum class Map { with,
                     without };
    explicit NormalizedText(QStringView input, Map map = Map::with);

    const QString& text() const { return m_text; }
    // Per unit of text(): where its source cluster (or whitespace run) starts in the input, and its length.
    const std::vector<int32_t>& inputOffsets() const { return m_offsets; }
    const std::vector<int32_t>& inputLengths() const { return m_lengths; }

    // The input range covered by `length` units of text() from `location`; none when the
    // units are not all inside text() or length is below 1.
    std::optional<TextOffsetRange> originalRange(qsizetype location, qsizetype length) const;

private:
    QString m_text;
    std::vector<int32_t> m_offsets;
    std::vector<int32_t> m_lengths;
};

// Finds a needle in a normalised text under canonical equivalence: a hit starts and ends
// on grapheme cluster boundaries of the text, and compares cluster by cluster in NFC.
class CanonicalFinder {
public:
    explicit CanonicalFinder(const QString& haystack);
    ~CanonicalFinder();
    // needleKey: clusterwiseNfc of the needle. Returns {location, length} in the haystack.
    std::optional<std::pair<qsizetype, qsizetype>> find(const QString& needleKey, qsizetype from) const;

private:
    struct Keyed;
    const QString& m_haystack;
    std::unique_ptr<Keyed> m_keyed;  // only when the haystack is not in NFC
};

}  // namespace doctrine::detail
