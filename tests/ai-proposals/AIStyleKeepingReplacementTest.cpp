/*
 * Checks how replaced text takes over the attributes of the text it stands in for, along with the
 * character splitting and edit scripts offered in the same namespace. The first test runs
 * styledReplacement over a table of old rich text, range, new text and expected rich text. The
 * later tests call characterRanges, shortestEditScript and alignedPairs directly: the removed and
 * inserted flags of a script go into alignedPairs, which gives back the kept characters as index
 * pairs. The tests share no state, so their order does not matter.
 */
#include "ai-proposals/AIStyleKeepingReplacement.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using AIProposalFormatter::styledReplacement;

TextAttributes styleFont(const char* family, double size, bool bold, bool italic) {
    TextAttributes a;
    a.font = TextFont{QString::fromUtf8(family), size, bold, italic};
    return a;
}

struct StylePiece {
    QString text;
    TextAttributes attributes;
};

// Appends the pieces in order. Ranges in the table count UTF-16 units over the joined text, so a
// syllable written as three jamo takes up three of them.
AttributedText styledText(std::initializer_list<StylePiece> pieces) {
    AttributedText t;
    for (const StylePiece& p : pieces) t.appendText(p.text, p.attributes);
    return t;
}

TEST(StyleKeepingReplacement, EdgeCaseTable) {
    TextAttributes bold = styleFont("Noto Serif CJK KR", 12, true, false);
    bold.underlineStyle = 1;
    TextAttributes italic = styleFont("Noto Serif CJK KR", 12, false, true);
    italic.foregroundColor = TextColor{10, 20, 30, 255};
    TextAttributes spaceAttrs = styleFont("Noto Sans CJK KR", 11, false, false);
    spaceAttrs.underlineStyle = 2;
    // The four differ in family and size, so an expected text shows exactly which old character
    // each new one took its attributes from.
    TextAttributes a = styleFont("A", 10, false, false), b = styleFont("B", 11, false, false),
                   c = styleFont("C", 12, false, false), d = styleFont("D", 13, false, false);
    TextAttributes lineBreak = styleFont("LF", 9, false, false);
    TextAttributes linked = styleFont("Link", 12, false, false);
    linked.link = QStringLiteral("https://example.org/");
    // Copied before the reset, so the two differ in the link alone: a new character may borrow the
    // font of a linked neighbour but not its link.
    TextAttributes linkedWithoutLink = linked;
    linkedWithoutLink.link.reset();
    TextAttributes picture = styleFont("Pic", 12, false, false);
    picture.attachment = TextAttachment{QByteArray("png"), QStringLiteral("a.png"), QStringLiteral("public.png")};
    // The same pairing for an attachment. Text typed after the U+FFFC that stands for the picture
    // keeps the font and must not become a second picture.
    TextAttributes pictureWithout = picture;
    pictureWithout.attachment.reset();
    // Canonically equal to the single precomposed syllable in the new text. Its three units and
    // the one of 글 make up that row's range of 4.
    const QString decomposedHan = QString::fromUtf16(u"\u1112\u1161\u11AB");  // 한 as jamo

    struct Row {
        const char* name;
        AttributedText rich;
        // Start and length: {3, 2} covers units 3 and 4, and {1, 0} is a bare insertion point with
        // no character to borrow from.
        TextRange range;
        QString newText;
        AttributedText expected;
    };
    // Where nothing is shared, the expected attributes for new character i are those of old
    // character i * old / new, rounded down. Four old and two new give 0 and 2 (a, c); four old
    // and six new give 0, 0, 1, 2, 2, 3 (a, a, b, c, c, d). In the row with 큰, the first space
    // matches the old one; 큰 and the second space replace nothing, so both take that space's
    // attributes.
    const Row rows[] = {
        {"last character changed keeps bold and takes the old last one's italic",
         styledText({{"하나", bold}, {"님", italic}}),
         {0, 3},
         QStringLiteral("하나은"),
         styledText({{"하나", bold}, {"은", italic}})},
        {"a word inserted where the old gap is empty borrows the character before it",
         styledText({{"주님", bold}, {" ", spaceAttrs}, {"사랑", italic}}),
         {0, 5},
         QStringLiteral("주님 큰 사랑"),
         styledText({{"주님", bold}, {" 큰 ", spaceAttrs}, {"사랑", italic}})},
        {"nothing shared, shorter: spread over the old characters",
         styledText({{"가", a}, {"나", b}, {"다", c}, {"라", d}}),
         {0, 4},
         QStringLiteral("마바"),
         styledText({{"마", a}, {"바", c}})},
        {"nothing shared, longer: first takes the first, last at most the last",
         styledText({{"가", a}, {"나", b}, {"다", c}, {"라", d}}),
         {0, 4},
         QStringLiteral("마바사아자차"),
         styledText({{"마바", a}, {"사", b}, {"아자", c}, {"차", d}})},
        {"CR in the old text, LF in the new: kept with its attributes, written as LF",
         styledText({{"가", a}, {"\r", lineBreak}, {"나", b}}),
         {0, 3},
         QStringLiteral("가\n나"),
         styledText({{"가", a}, {"\n", lineBreak}, {"나", b}})},
        {"CR LF read as one LF",
         styledText({{"가", a}, {"\r\n", lineBreak}, {"나", b}}),
         {0, 4},
         QStringLiteral("가\n다"),
         styledText({{"가", a}, {"\n", lineBreak}, {"다", b}})},
        {"decomposed and precomposed Hangul are the same character",
         styledText({{decomposedHan, bold}, {"글", italic}}),
         {0, 4},
         QStringLiteral("한국"),
         styledText({{"한", bold}, {"국", italic}})},
        {"a new character after a link is not linked",
         styledText({{"주님", linked}}),
         {0, 2},
         QStringLiteral("주님께"),
         styledText({{"주님", linked}, {"께", linkedWithoutLink}})},
        {"a new character after an attachment does not carry it",
         styledText({{"그림", a}, {"\uFFFC", picture}}),
         {0, 3},
         QStringLiteral("그림\uFFFC설명"),
         styledText({{"그림", a}, {"\uFFFC", picture}, {"설명", pictureWithout}})},
        {"an empty range gives no attributes",
         styledText({{"앞", bold}, {"뒤", italic}}),
         {1, 0},
         QStringLiteral("새 말"),
         styledText({{"새 말", {}}})},
        {"the range is cut out of a longer text",
         styledText({{"앞말 ", a}, {"가나", bold}, {" 뒷말", b}}),
         {3, 2},
         QStringLiteral("가다"),
         styledText({{"가다", bold}})},
        {"an empty new text", styledText({{"가나", bold}}), {0, 2}, QString(), AttributedText()},
    };
    for (const Row& r : rows) {
        const AttributedText got = styledReplacement(r.newText, r.range, r.rich);
        // Compared apart from the attributes, so a failure shows the text itself. Line breaks must
        // come from the new text, even where the old one had CR.
        EXPECT_EQ(got.string(), r.newText) << r.name;
        EXPECT_TRUE(got == r.expected) << r.name;
    }
}

TEST(StyleKeepingReplacement, CharacterRangesAreGraphemeClusters) {
    using AIProposalFormatter::CharacterRange;
    // Eight UTF-16 units but four characters. The ranges must join without gaps: 0 + 1 = 1, 1 + 3
    // = 4, 4 + 2 = 6, 6 + 2 = 8.
    const QString s = QString::fromUtf16(u"a\u1112\u1161\u11AB\r\n\U0001F600");
    const std::vector<CharacterRange> expected = {
        {QStringLiteral("a"), {0, 1}},
        {QString::fromUtf16(u"\u1112\u1161\u11AB"), {1, 3}},
        {QStringLiteral("\r\n"), {4, 2}},
        {QString::fromUtf16(u"\U0001F600"), {6, 2}},
    };
    EXPECT_EQ(AIProposalFormatter::characterRanges(s), expected);
    EXPECT_TRUE(AIProposalFormatter::characterRanges(QString()).empty());
}

std::vector<int> scriptKeys(const char* s) {
    std::vector<int> out;
    for (; *s; ++s) out.push_back(*s);
    return out;
}

TEST(StyleKeepingReplacement, EditScriptIsShortestAndKeepsOnlyEqualKeys) {
    struct Row {
        const char* oldKeys;
        const char* newKeys;
        int edits;  // deletions plus insertions of a shortest script
    };
    // With L as the length of the longest common subsequence, a shortest script has old + new - 2L
    // edits. "abcabba" and "cbabac" share "baba", so 7 + 6 - 8 = 5. A changed letter costs two,
    // one deletion and one insertion, as in "abxcd" to "abycd".
    const Row rows[] = {
        {"", "", 0},
        {"abc", "", 3},
        {"", "abc", 3},
        {"abc", "abc", 0},
        {"abcabba", "cbabac", 5},
        {"kitten", "sitting", 5},
        {"abcdef", "azced", 5},
        {"ab", "ba", 2},
        {"aaaa", "aa", 2},
        {"xyz", "abc", 6},
        {"abxcd", "abycd", 2},
    };
    for (const Row& r : rows) {
        const auto a = scriptKeys(r.oldKeys), b = scriptKeys(r.newKeys);
        const auto d = AIProposalFormatter::shortestEditScript(a, b);
        int edits = 0;
        for (bool f : d.removedOld) edits += f;
        for (bool f : d.insertedNew) edits += f;
        EXPECT_EQ(edits, r.edits) << r.oldKeys << " -> " << r.newKeys;
        const auto pairs = AIProposalFormatter::alignedPairs(d);
        // There must be one pair for each old key that was not removed: "aaaa" to "aa" removes two
        // of four and leaves two pairs.
        EXPECT_EQ(int(pairs.size()), int(a.size()) - int(std::count(d.removedOld.begin(), d.removedOld.end(), true)));
        for (size_t i = 0; i < pairs.size(); ++i) {
            // A pair holds the new index first and the old index second, the reverse of the
            // argument order of shortestEditScript.
            EXPECT_EQ(a[size_t(pairs[i].second)], b[size_t(pairs[i].first)]);
            // Strictly rising old indices mean that no old character is kept twice.
            if (i) { EXPECT_LT(pairs[i - 1].second, pairs[i].second); }
        }
    }
}

TEST(StyleKeepingReplacement, TieBreakTakesTheDeletionFirst) {
    // "ab" -> "ba": keep one character. The deletion is taken first, so the old "a" goes and
    // the "b" is kept.
    const auto d = AIProposalFormatter::shortestEditScript(scriptKeys("ab"), scriptKeys("ba"));
    // The old "b" at index 1 pairs with the new "b" at index 0, and the new "a" is inserted after
    // it. Keeping "a" instead would also take two edits, so only the tie-break decides which
    // character keeps its attributes.
    EXPECT_EQ(d.removedOld, (std::vector<bool>{true, false}));
    EXPECT_EQ(d.insertedNew, (std::vector<bool>{false, true}));
}

TEST(StyleKeepingReplacement, WhollyRewrittenLongRangeFinishes) {
    // 20,000 old and 20,000 new characters with nothing in common: every old character is
    // removed, every new one inserted, in memory linear in the lengths.
    std::vector<int> a(20000), b(20000);
    // Old keys run from 0 to 6 and new ones from 100 to 110, so no value occurs on both sides
    // although each side repeats its own.
    for (int i = 0; i < 20000; ++i) a[size_t(i)] = i % 7, b[size_t(i)] = 100 + i % 11;
    const auto d = AIProposalFormatter::shortestEditScript(a, b);
    EXPECT_EQ(std::count(d.removedOld.begin(), d.removedOld.end(), true), 20000);
    EXPECT_EQ(std::count(d.insertedNew.begin(), d.insertedNew.end(), true), 20000);
    EXPECT_TRUE(AIProposalFormatter::alignedPairs(d).empty());
}

}  // namespace
}  // namespace qm
