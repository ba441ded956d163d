/*
 * Checks Unicode text helpers: splitting into graphemes and sentences, normalising, searching,
 * case mapping and trimming. Offsets and lengths are UTF-16 units throughout, while matches have
 * to cover whole graphemes. There are two families of search: the canonical one treats composed
 * and decomposed spellings as equal and can ignore case, and the standard one also ignores accents
 * and character width. Much of the input is Korean, both as ready syllables and as separate jamo,
 * because the two look alike but differ in length.
 */
#include "foundation/Text.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TestSupport.h"

using namespace qm::text;

namespace {
// Two UTF-16 units where the composed syllable has one, so a returned range shows which spelling
// was matched. The next constant has three units.
const QString kGaDecomposed = q(u8"\u1100\u1161");         // 가 as jamo
const QString kGakDecomposed = q(u8"\u1100\u1161\u11A8");  // 각 as jamo
}  // namespace

TEST(Text, GraphemeCounts) {
    struct Row {
        QString s;
        qsizetype count;
    };
    // The count follows what a reader sees, not code points: a decomposed syllable, an emoji
    // family joined by ZWJ and CR LF are each one. Regional indicators pair up from the left, so
    // three of them make one flag and one left over.
    const Row rows[] = {
        {"", 0},
        {"abc", 3},
        {q(u8"가나다"), 3},
        {kGaDecomposed, 1},
        {kGakDecomposed, 1},
        {kGaDecomposed + kGakDecomposed + q(u8"다"), 3},
        {nfd(q(u8"한국어 성경")), 6},
        {q(u8"\u1100\u1100\u1161"), 1},         // choseong cluster
        {q(u8"👨‍👩‍👧‍👦"), 1},  // ZWJ family
        {q(u8"👍🏽"), 1},                   // skin tone
        {q(u8"🇰🇷🇺🇸"), 2},                       // two flags
        {q(u8"🇰🇷🇺"), 2},                        // odd regional indicator
        {q(u8"e\u0301\u0323x"), 2},
        {"\r\n", 1},
        {q(u8"😀a"), 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.s.toStdString());
        EXPECT_EQ(graphemeCount(r.s), r.count);
        EXPECT_EQ(qsizetype(graphemeRanges(r.s).size()), r.count);
        // Joining the pieces must give back the input, so splitting neither drops nor normalises
        // anything.
        EXPECT_EQ(graphemes(r.s).join(QString()), r.s);
    }
}

TEST(Text, GraphemeRangesAndBoundaries) {
    const QString s = q(u8"a") + kGakDecomposed + q(u8"🇰🇷b");
    // One unit for a, three for the jamo, four for the flag (two surrogate pairs) and one for b,
    // nine in all.
    const std::vector<Utf16Range> expected{{0, 1}, {1, 3}, {4, 4}, {8, 1}};
    EXPECT_EQ(graphemeRanges(s), expected);
    // Offset 2 lies inside the syllable that covers 1 to 4, so it moves back to 1 or forward to 4.
    // An offset already on a boundary stays, as with 4 below.
    EXPECT_EQ(graphemeBoundaryAtOrBefore(s, 2), 1);
    EXPECT_EQ(graphemeBoundaryAtOrAfter(s, 2), 4);
    EXPECT_EQ(graphemeBoundaryAtOrBefore(s, 4), 4);
    EXPECT_EQ(graphemeBoundaryAtOrAfter(s, 6), 8);
    // Offsets outside the text are clamped to its start or its end.
    EXPECT_EQ(graphemeBoundaryAtOrBefore(s, -3), 0);
    EXPECT_EQ(graphemeBoundaryAtOrAfter(s, 100), s.size());
}

TEST(Text, SentenceRanges) {
    const QString s = q(u8"첫 문장입니다. 둘째 문장! 셋째?");
    const auto r = sentenceRanges(s);
    ASSERT_EQ(r.size(), 3u);
    // The blank after a sentence belongs to that sentence, so consecutive ranges leave no gap
    // between them.
    EXPECT_EQ(s.mid(r[0].location, r[0].length), q(u8"첫 문장입니다. "));
    EXPECT_EQ(s.mid(r[1].location, r[1].length), q(u8"둘째 문장! "));
    EXPECT_EQ(s.mid(r[2].location, r[2].length), q(u8"셋째?"));
    EXPECT_TRUE(sentenceRanges("").empty());
}

TEST(Text, Normalisation) {
    EXPECT_EQ(nfc(kGaDecomposed), q(u8"가"));
    EXPECT_EQ(nfd(q(u8"가")), kGaDecomposed);
    EXPECT_EQ(nfc(q(u8"e\u0301")), q(u8"é"));
    // Only the compatibility form replaces the ligature, the circled digit and the wide letter.
    // The next line shows that nfc leaves the ligature alone.
    EXPECT_EQ(nfkc(q(u8"ﬁ①Ａ")), "fi1A");
    EXPECT_EQ(nfc(q(u8"ﬁ")), q(u8"ﬁ"));
    EXPECT_TRUE(isNfc(q(u8"가é")));
    EXPECT_FALSE(isNfc(kGaDecomposed));
    EXPECT_TRUE(canonicallyEqual(kGakDecomposed, q(u8"각")));
    EXPECT_TRUE(canonicallyEqual(q(u8"\u1E0B\u0323"), q(u8"\u1E0D\u0307")));  // reordered marks
    EXPECT_FALSE(canonicallyEqual(kGaDecomposed, q(u8"각")));
    EXPECT_FALSE(canonicallyEqual(q(u8"ﬁ"), "fi"));  // compatibility only
}

TEST(Text, CanonicalFind) {
    struct Row {
        QString haystack, needle;
        std::vector<Utf16Range> found;
    };
    // The found length is that of the haystack's spelling, not the needle's: a two-unit needle
    // matches one composed unit as {0, 1}. In the emoji row the family takes eight units and the
    // blank one, so the single man starts at 9.
    const Row rows[] = {
        {q(u8"가나가"), kGaDecomposed, {{0, 1}, {2, 1}}},
        {kGaDecomposed + q(u8"나가"), q(u8"가"), {{0, 2}, {3, 1}}},
        {q(u8"각") + kGakDecomposed, q(u8"가"), {}},  // never part of a syllable
        {kGakDecomposed + q(u8"가"), kGaDecomposed, {{3, 1}}},
        {q(u8"cafe\u0301 café"), q(u8"café"), {{0, 5}, {6, 4}}},
        {q(u8"cafe\u0301"), "cafe", {}},  // e is inside é
        {q(u8"aaa"), "aa", {{0, 2}}},     // non-overlapping
        {q(u8"👨‍👩‍👧 👨"), q(u8"👨"), {{9, 2}}},
        {"abc", "", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE((r.haystack + " / " + r.needle).toStdString());
        EXPECT_EQ(canonicalFindAll(r.haystack, r.needle), r.found);
        const auto first = canonicalFind(r.haystack, r.needle);
        EXPECT_EQ(first.has_value(), !r.found.empty());
        if (first) {
            EXPECT_EQ(*first, r.found.front());
        }
    }
    const QString h = kGaDecomposed + q(u8"나가");
    // The start offset falls inside the first syllable, which therefore no longer counts. The next
    // match begins after two jamo and one syllable, at 3.
    EXPECT_EQ(canonicalFind(h, q(u8"가"), 1), (Utf16Range{3, 1}));
    EXPECT_EQ(canonicalFind(h, q(u8"가"), 4), std::nullopt);
}

TEST(Text, CanonicalFindIgnoringCase) {
    struct Row {
        QString haystack, needle;
        std::vector<Utf16Range> found;
    };
    // Folding can change the length, so ranges are mapped back to the original: ß folds to ss, and
    // a seven-letter needle covers six units. A match that would end halfway through ß is refused,
    // since no range could express it.
    const Row rows[] = {
        {"ABC abc aBc", "abc", {{0, 3}, {4, 3}, {8, 3}}},
        {"abc", "ABC", {{0, 3}}},
        {q(u8"STRASSE straße"), q(u8"strasse"), {{0, 7}, {8, 6}}},  // full folding: ß is ss
        {q(u8"straße"), q(u8"stras"), {}},                          // but half of ß is no match
        {q(u8"straße"), q(u8"STRAẞE"), {{0, 6}}},
        {q(u8"ΣΑΣ σας"), q(u8"σας"), {{0, 3}, {4, 3}}},  // final sigma folds to σ
        {q(u8"CAFÉ café"), q(u8"café"), {{0, 4}, {5, 5}}},
        {q(u8"café"), "cafe", {}},   // accents still count
        {q(u8"ＡＢＣ"), "abc", {}},  // and widths
        {q(u8"ＡＢＣ"), q(u8"ａｂｃ"), {{0, 3}}},
        {q(u8"İstanbul"), "istanbul", {}},    // İ folds to i + dot above
        {q(u8"각 가"), q(u8"가"), {{2, 1}}},  // whole syllables only
        {q(u8"교회의 의결"), kGaDecomposed, {}},
        {q(u8"의의의"), q(u8"의의"), {{0, 2}}},  // non-overlapping
        {"abc", "", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE((r.haystack + " / " + r.needle).toStdString());
        EXPECT_EQ(canonicalFindAll(r.haystack, r.needle, CanonicalMatching::caseInsensitive), r.found);
        // A prepared text can be searched with many needles and must agree with the one-off call
        // above.
        const CanonicalSearchText prepared(r.haystack, CanonicalMatching::caseInsensitive);
        EXPECT_EQ(prepared.findAll(r.needle), r.found);
        EXPECT_EQ(prepared.find(r.needle).has_value(), !r.found.empty());
    }
    // The exact mode of a prepared text is the plain canonical search.
    const CanonicalSearchText exact(q(u8"Abc abc"), CanonicalMatching::exact);
    EXPECT_EQ(exact.findAll("abc"), (std::vector<Utf16Range>{{4, 3}}));
    // The only exact match starts at 4, before the given offset.
    EXPECT_EQ(exact.find("abc", 5), std::nullopt);
    EXPECT_TRUE(CanonicalSearchText().findAll("a").empty());
}

TEST(Text, CaseMapping) {
    // Folding serves comparison, so it gives σ at the end of a word too, whereas toLowerFull()
    // below follows spelling and gives ς there.
    EXPECT_EQ(foldCase(q(u8"Straße ΣΑΣ")), q(u8"strasse σασ"));
    EXPECT_EQ(toUpperFull(q(u8"straße ﬁ")), q(u8"STRASSE FI"));
    EXPECT_EQ(toLowerFull(q(u8"ΣΑΣ")), q(u8"σας"));  // final sigma
    // Turkish pairs i with dotted İ and dotless ı with I, so the result depends on the language
    // passed in.
    EXPECT_EQ(toUpperFull("i", "tr"), q(u8"İ"));
    EXPECT_EQ(toLowerFull("I", "tr"), q(u8"ı"));
    EXPECT_EQ(toUpperFull(q(u8"가a")), q(u8"가A"));
}

TEST(Text, WhitespaceAndTrimming) {
    for (char32_t c : {U' ', U'\t', U'\n', U'\r', U'\u000B', U'\u000C', U'\u0085', U'\u00A0', U'\u2028', U'\u2029',
                       U'\u3000', U'\u2003', U'\u202F'}) {
        EXPECT_TRUE(isUnicodeWhitespace(c)) << uint32_t(c);
        EXPECT_TRUE(isWhitespaceOrNewline(c)) << uint32_t(c);
    }
    // These are invisible or look blank, yet they do not count as whitespace, so trimming leaves
    // them in place.
    for (char32_t c : {U'a', U'\u200B', U'\uFEFF', U'\u3164', U'\0'}) {
        EXPECT_FALSE(isUnicodeWhitespace(c)) << uint32_t(c);
        EXPECT_FALSE(isWhitespaceOrNewline(c)) << uint32_t(c);
    }
    EXPECT_EQ(trimmedUnicode(q(u8"\u3000\u00A0 가 나\u2029\n")), q(u8"가 나"));
    // The blank survives because trimming stops at the zero-width space in front of it.
    EXPECT_EQ(trimmedUnicode(q(u8"\u200B x")), q(u8"\u200B x"));
    EXPECT_EQ(trimmedUnicode(q(u8" \u3000 ")), "");
    EXPECT_EQ(trimmedUnicode(q(u8" 😀 ")), q(u8"😀"));
}

TEST(Text, StandardContains) {
    struct Row {
        QString haystack, needle;
        bool contains;
    };
    // Case, accents and width are ignored, but a Korean syllable still matches only as a whole, so
    // 가 is not found in 각. An empty needle is never contained, unlike in QString::contains().
    const Row rows[] = {
        {q(u8"가나"), q(u8"가"), true},
        {q(u8"각"), q(u8"가"), false},
        {kGakDecomposed, q(u8"가"), false},
        {kGakDecomposed, kGaDecomposed, false},
        {q(u8"가"), q(u8"각"), false},
        {q(u8"설교 준비"), kGaDecomposed.left(0) + q(u8"준비"), true},
        {nfd(q(u8"설교 준비")), q(u8"준비"), true},
        {q(u8"설교 준비"), nfd(q(u8"준비")), true},
        {q(u8"가\u0301나"), q(u8"가나"), true},
        {q(u8"AI 맞춤법 검사"), q(u8"i 맞춤"), true},
        {q(u8"AI 맞춤법"), q(u8"맞춤법 검사"), false},
        {q(u8"한국"), q(u8"ㄱ"), false},
        {q(u8"Éclair"), "e", true},
        {"eclair", q(u8"É"), true},
        {q(u8"cafe\u0301"), "cafe", true},
        {q(u8"CAFÉ"), q(u8"café"), true},
        {q(u8"naïve"), "NAIVE", true},
        {q(u8"Straße"), "STRASSE", true},
        {"Bible", "BIBLE", true},
        {"Bible", "bibles", false},
        {q(u8"맞춤법 검사"), q(u8"검 사"), false},
        {"abc", "", false},
        {"", "a", false},
        {q(u8"ＡＩ 윤문"), "ai", true},
        {"AI tools", q(u8"ａｉ"), true},
        {q(u8"버전２"), "2", true},
        {q(u8"ＡＩ"), q(u8"ａｂ"), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE((r.haystack + " / " + r.needle).toStdString());
        EXPECT_EQ(standardContains(r.haystack, r.needle), r.contains);
    }
    // The range takes in the combining accent after E, hence two units for a one-letter needle.
    EXPECT_EQ(standardRangeOf(q(u8"xE\u0301clair"), "e"), (Utf16Range{1, 2}));
    // Here two needle letters match one unit, the ß at index 4.
    EXPECT_EQ(standardRangeOf(q(u8"Straße"), "SS"), (Utf16Range{4, 1}));
    EXPECT_EQ(standardRangeOf(q(u8"가나가"), q(u8"가"), 1), (Utf16Range{2, 1}));
    EXPECT_EQ(standardRangeOf(q(u8"Tool tOOL"), "TOOL", 1), (Utf16Range{5, 4}));
}

TEST(Text, CodePoints) {
    EXPECT_EQ(codePoints(q(u8"a가😀")), (std::vector<char32_t>{U'a', U'가', U'😀'}));
    // A surrogate without its partner comes through with its own value, neither dropped nor
    // replaced.
    EXPECT_EQ(codePoints(QString(QChar(0xD800))), (std::vector<char32_t>{0xD800}));
}
