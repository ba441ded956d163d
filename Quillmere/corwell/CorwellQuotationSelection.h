#pragma once
// A search result turned back into an exact quotation cut from the stored sermon, or
// nothing when the result no longer fits it. Never guesses: an ambiguous context is refused.
#include "foundation/Text.h"
#include <QString>
#include <cstdint>
#include <optional>

namespace qm {

struct CorwellSearchContext;
struct CorwellSearchResult;
struct CorwellSermon;

struct CorwellQuotationSelection {
    QString text;                                  // as stored, inner white space and line breaks kept
    std::optional<text::Utf16Range> readingRange;  // in the sermon's fullText, when placed with certainty
    std::optional<int64_t> page;                   // when one page can be named
    bool operator==(const CorwellQuotationSelection&) const = default;

    // The result's sentence, widened by the sentence before and after as asked.
    static std::optional<CorwellQuotationSelection> resolve(const CorwellSearchResult& result, const CorwellSermon& sermon,
                                                            bool includeBefore, bool includeAfter);

private:
    static std::optional<text::Utf16Range> selectedRange(const QString& text, const CorwellSearchContext& context,
                                                         std::optional<text::Utf16Range> anchor, bool includeBefore,
                                                         bool includeAfter);
    static std::optional<QString> exactSubstring(const QString& text, text::Utf16Range range);
};

}  // namespace qm
