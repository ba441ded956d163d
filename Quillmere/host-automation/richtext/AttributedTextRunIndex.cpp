/*
 * Looks up which run of a text covers a given offset by binary search over the run list taken at
 * construction, then uses that position to read attributes or to copy a range piece by piece.
 */
#include "host-automation/richtext/AttributedTextRunIndex.h"

#include <algorithm>

namespace qm {

AttributedTextRunIndex::AttributedTextRunIndex(const AttributedText& text) : m_text(text), m_runs(text.runs()) {}

size_t AttributedTextRunIndex::runAt(qsizetype index) const {
    // Finds the first run starting after index, so the run before it is the one wanted. With runs
    // starting at 0, 5 and 9, index 5 stops at the third and yields 1.
    auto it = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                               [](qsizetype i, const AttributedText::Run& r) { return i < r.range.location; });
    return it == m_runs.begin() ? 0 : size_t(it - m_runs.begin() - 1);
}

const TextAttributes& AttributedTextRunIndex::attributesAt(qsizetype index) const {
    static const TextAttributes none;
    if (index < 0 || index >= m_text.length() || m_runs.empty()) return none;
    return *m_runs[runAt(index)].attributes;
}

void AttributedTextRunIndex::appendSubstring(TextRange range, AttributedText& out) const {
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, m_text.length());
    // A negative length counts as zero, and start as the lower bound keeps end from falling before
    // it.
    const qsizetype end = std::clamp<qsizetype>(range.location + std::max<qsizetype>(range.length, 0), start,
                                                m_text.length());
    if (start == end) return;
    for (size_t i = runAt(start); i < m_runs.size() && m_runs[i].range.location < end; ++i) {
        const qsizetype s = std::max(m_runs[i].range.location, start);
        const qsizetype t = std::min(m_runs[i].range.end(), end);
        if (s < t) out.appendText(m_text.string().mid(s, t - s), *m_runs[i].attributes);
    }
}

}  // namespace qm
