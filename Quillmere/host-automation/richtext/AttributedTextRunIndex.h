#pragma once
// A lookup over the runs of one AttributedText, built once, for many reads at scattered
// offsets: each read is a binary search instead of a scan from the start. The text must
// outlive the index and stay unchanged while it is used.
#include "host-automation/richtext/AttributedText.h"

#include <vector>

namespace qm {

class AttributedTextRunIndex {
public:
    explicit AttributedTextRunIndex(const AttributedText& text);

    // Like AttributedText::attributesAt (no attributes outside the text).
    const TextAttributes& attributesAt(qsizetype index) const;
    // Appends the text's substring at range, with its attributes, to out.
    void appendSubstring(TextRange range, AttributedText& out) const;

private:
    size_t runAt(qsizetype index) const;

    const AttributedText& m_text;
    std::vector<AttributedText::Run> m_runs;
};

}  // namespace qm
