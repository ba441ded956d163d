/*
 * Rebuilds a quotation from a search result by finding its sentence again in the stored sermon and
 * cutting the text there. The sermon's identity is checked first. A result with a page but no
 * reading range is then searched for on that page and carried over to the full text if possible.
 * One with a reading range is checked against the full text and widened inside its surrounding
 * text. Sentence, neighbours and position have to agree exactly, and a mismatch or a second equal
 * match gives no quotation.
 */
#include "corwell/CorwellQuotationSelection.h"
#include "corwell/CorwellSearchResult.h"
#include "corwell/CorwellSentenceContext.h"
#include "corwell/CorwellSermon.h"
#include "corwell/CorwellText.h"

namespace qm {

namespace {

using text::Utf16Range;

// Compares the length with what is left after the location, since adding the two could overflow.
// In a text of 10 units, location 8 allows length 2 but not 3.
bool inside(const QString& text, Utf16Range r) {
    return r.location >= 0 && r.length > 0 && r.location <= text.size() && r.length <= text.size() - r.location;
}

// Two absent values are equal, but an absent one never equals a present one. Canonical equality
// accepts composed and decomposed spellings alike, whereas the quoted text further down is
// compared exactly.
bool sameOptional(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (!a || !b) return !a && !b;
    return text::canonicallyEqual(*a, *b);
}

bool belongsTo(const CorwellSearchResult& r, const CorwellSermon& s) {
    return r.sermonNumber == s.number && r.volume == s.volume && text::canonicallyEqual(r.koreanTitle, s.koreanTitle) &&
           sameOptional(r.englishTitle, s.englishTitle) && sameOptional(r.scripture, s.scripture);
}

// The only page whose text holds the quotation.
std::optional<int64_t> onlyPageContaining(const CorwellSermon& s, const QString& quotation) {
    std::optional<int64_t> found;
    for (const auto& p : s.pages) {
        if (!p.text.contains(quotation)) continue;
        if (found) return std::nullopt;
        found = p.page;
    }
    return found;
}

}  // namespace

// Finds the one sentence whose text and context both match, then widens it. With an anchor, only
// the sentence at exactly that range is considered, so an identical one elsewhere does not make it
// ambiguous.
std::optional<Utf16Range> CorwellQuotationSelection::selectedRange(const QString& text, const CorwellSearchContext& context,
                                                                   std::optional<Utf16Range> anchor, bool includeBefore,
                                                                   bool includeAfter) {
    if (anchor) {
        // The scalar boundary tests refuse a range that would cut a surrogate pair in half.
        if (!inside(text, *anchor) || !corwell::isScalarBoundary(text, anchor->location) ||
            !corwell::isScalarBoundary(text, anchor->end()) ||
            text.mid(anchor->location, anchor->length) != context.match)
            return std::nullopt;
    }
    const auto sentences = CorwellSentenceContext::sentences(text);
    std::optional<size_t> chosen;
    for (size_t k = 0; k < sentences.size(); ++k) {
        if (anchor && sentences[k].range != *anchor) continue;
        if (sentences[k].text != context.match || CorwellSentenceContext::context(text, sentences, k) != context) continue;
        if (chosen) return std::nullopt;  // the same sentence with the same neighbours twice
        chosen = k;
    }
    if (!chosen) return std::nullopt;
    const size_t k = *chosen;
    // A neighbour asked for beyond either end of the text is left out without failing.
    const size_t first = includeBefore && k > 0 ? k - 1 : k;
    const size_t last = includeAfter && k + 1 < sentences.size() ? k + 1 : k;
    const qsizetype start = sentences[first].range.location;
    // One continuous span, so the white space between sentences is kept. With sentences at 0–10,
    // 11–20 and 21–30, the middle one plus the one before gives location 0, length 20.
    return Utf16Range{start, sentences[last].range.end() - start};
}

std::optional<QString> CorwellQuotationSelection::exactSubstring(const QString& text, Utf16Range r) {
    if (!inside(text, r) || !corwell::isScalarBoundary(text, r.location) || !corwell::isScalarBoundary(text, r.end()))
        return std::nullopt;
    return text.mid(r.location, r.length);
}

std::optional<CorwellQuotationSelection> CorwellQuotationSelection::resolve(const CorwellSearchResult& result,
                                                                            const CorwellSermon& sermon,
                                                                            bool includeBefore, bool includeAfter) {
    if (!belongsTo(result, sermon)) return std::nullopt;
    if (!result.context || result.context->match.isEmpty()) return std::nullopt;
    const CorwellSearchContext& context = *result.context;
    const QString& fullText = sermon.fullText;

    if (result.page) {
        // A page the sermon no longer has ends the attempt, even if a reading range is present.
        const CorwellSermonPage* page = sermon.page(result.page);
        if (!page) return std::nullopt;
        if (!result.readingRange) {
            // Found on its page; placed in the full text only where that is certain.
            const auto selected = selectedRange(page->text, context, std::nullopt, includeBefore, includeAfter);
            if (!selected) return std::nullopt;
            const QString quotation = page->text.mid(selected->location, selected->length);
            const qsizetype q = selected->location;
            qsizetype start = -1;
            // If the whole page occurs once in the full text, offsets simply add: page at 1200,
            // selection at 40, start 1240.
            if (const qsizetype at = corwell::exactSingleOccurrence(fullText, page->text); at >= 0) {
                start = at + q;
            } else {
                // Otherwise the surrounding text serves as the link, provided it is unique in both
                // places. Found at 5000 in the full text and at 30 on the page, it puts a
                // selection at page offset 42 at 5012.
                const qsizetype inFull = corwell::exactSingleOccurrence(fullText, context.surroundingText);
                const qsizetype inPage = corwell::exactSingleOccurrence(page->text, context.surroundingText);
                if (inFull >= 0 && inPage >= 0 && inPage <= q) start = inFull + (q - inPage);
            }
            // The quotation is still certain on its page, so it is returned without a reading
            // range.
            if (start < 0) return CorwellQuotationSelection{quotation, std::nullopt, result.page};
            const Utf16Range range{start, quotation.size()};
            const auto cut = exactSubstring(fullText, range);
            // The computed place must hold the same characters. A widened selection can reach past
            // the surrounding text, where page and full text may differ.
            if (!cut || *cut != quotation) return std::nullopt;
            return CorwellQuotationSelection{quotation, range, result.page};
        }
    } else if (!result.readingRange) {
        return std::nullopt;
    }

    // Placed through its reading range.
    const Utf16Range reading = *result.readingRange;
    if (result.snippet != context.match || !inside(fullText, reading) ||
        fullText.mid(reading.location, reading.length) != context.match)
        return std::nullopt;
    const QString& surrounding = context.surroundingText;
    const auto sentences = CorwellSentenceContext::sentences(surrounding);
    std::optional<size_t> chosen;
    for (size_t k = 0; k < sentences.size(); ++k) {
        if (sentences[k].text != context.match || CorwellSentenceContext::context(surrounding, sentences, k) != context)
            continue;
        // The same sentence with the same context twice leaves the offset x undecided.
        if (chosen) return std::nullopt;
        chosen = k;
    }
    if (!chosen) return std::nullopt;
    const qsizetype x = sentences[*chosen].range.location;
    // The surrounding text would have to begin before the full text does.
    if (reading.location < x) return std::nullopt;
    const auto selected = selectedRange(surrounding, context, sentences[*chosen].range, includeBefore, includeAfter);
    if (!selected) return std::nullopt;
    // Where the surrounding text begins in the full text: a reading location of 5012 with the
    // sentence at offset 12 gives 5000. A selection at offset 0 then lands at 5000.
    const qsizetype origin = reading.location - x;
    // The whole surrounding text must stand at that origin, because widening takes neighbours from
    // it and not from the full text.
    if (surrounding.isEmpty() || origin + surrounding.size() > fullText.size() ||
        fullText.mid(origin, surrounding.size()) != surrounding)
        return std::nullopt;
    const Utf16Range range{origin + selected->location, selected->length};
    const QString quotation = fullText.mid(range.location, range.length);
    // An unwidened quotation keeps the result's page. A widened one may cross a page break, so its
    // page is looked up again and stays empty unless exactly one page holds it.
    const std::optional<int64_t> page = range == reading ? result.page : onlyPageContaining(sermon, quotation);
    return CorwellQuotationSelection{quotation, range, page};
}

}  // namespace qm
