// The exactly-once rule: remembered text is found again only at its remembered range
// and nowhere else in the document.
#include "host-automation/DocumentSafety.h"
#include <gtest/gtest.h>

namespace qm {
namespace {

using text::Utf16Range;

// The answer is either the preferred range itself or nullopt for a refusal; no row expects a
// corrected range.
struct Row {
    const char* name;
    QString expected;
    std::optional<Utf16Range> preferred;
    QString document;
    std::optional<Utf16Range> answer;
};

TEST(DocumentSafety, VerifiedRangeConfirmsOrRefuses) {
    // 가나다 with every syllable decomposed into its jamo (two units each).
    const QString jamo = QStringLiteral("\u1100\u1161\u1102\u1161\u1103\u1161");
    // The same syllable as one UTF-16 unit and as two. In the decomposed document it lies at {2,
    // 2}, in the precomposed one at {1, 1}, so ranges count units of the document and not of the
    // expected text.
    const QString na = QStringLiteral("나");
    const QString naJamo = QStringLiteral("\u1102\u1161");
    // Occurrences may overlap: "aa" is found in "aaa" at 0 and at 1, so it is not unique. In "xab"
    // the range {1, 2} ends at 3, exactly the length, while {2, 2} would end at 4. The emoji takes
    // units 1 and 2, which puts "b" at 3. The canonical twin row holds the syllable in both forms,
    // and a search by plain units would miss the second.
    const Row rows[] = {
        {"second occurrence starts inside", "aa", Utf16Range{0, 2}, "aaa", std::nullopt},
        {"single occurrence", "ab", Utf16Range{2, 2}, "xxab", Utf16Range{2, 2}},
        {"wrong place", "ab", Utf16Range{1, 2}, "xxab", std::nullopt},
        {"first occurrence elsewhere", "ab", Utf16Range{3, 2}, "abxab", std::nullopt},
        {"later occurrence elsewhere", "ab", Utf16Range{0, 2}, "abxab", std::nullopt},
        {"empty expected text", "", Utf16Range{0, 0}, "abc", std::nullopt},
        {"no preferred range", "ab", std::nullopt, "ab", std::nullopt},
        {"range ends at the document end", "ab", Utf16Range{1, 2}, "xab", Utf16Range{1, 2}},
        {"range ends one beyond the document", "ab", Utf16Range{2, 2}, "xab", std::nullopt},
        {"location beyond the document", "ab", Utf16Range{4, 0}, "xab", std::nullopt},
        {"negative location", "ab", Utf16Range{-1, 2}, "ab", std::nullopt},
        {"negative length", "ab", Utf16Range{0, -2}, "ab", std::nullopt},
        {"not-found location", "ab", Utf16Range{DocumentSafety::kNotFound, 0}, "ab", std::nullopt},
        {"whole document", "말씀", Utf16Range{0, 2}, "말씀", Utf16Range{0, 2}},
        {"emoji counted in UTF-16", "b", Utf16Range{3, 1}, "a😀b", Utf16Range{3, 1}},
        {"precomposed text in a decomposed document", na, Utf16Range{2, 2}, jamo, Utf16Range{2, 2}},
        {"decomposed text in a precomposed document", naJamo, Utf16Range{1, 1}, "가나다", Utf16Range{1, 1}},
        {"decomposed range cut in the middle", na, Utf16Range{2, 1}, jamo, std::nullopt},
        {"canonical twin occurs again", na, Utf16Range{0, 1}, QStringLiteral("나") + naJamo, std::nullopt},
        {"text at the range differs", "ab", Utf16Range{0, 2}, "ac ab", std::nullopt},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the trace names the row that
    // failed.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DocumentSafety::verifiedRange(row.expected, row.preferred, row.document), row.answer);
    }
}

}  // namespace
}  // namespace qm
