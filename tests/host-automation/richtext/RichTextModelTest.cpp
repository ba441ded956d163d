/*
 * Checks the styled text itself: where its paragraphs end, and how its runs of equal attributes
 * behave while it is edited. Neighbouring runs with equal attributes are merged after a change, so
 * the expected run counts show whether an edit left needless splits. Ranges are given as a
 * location and a length.
 */
#include "host-automation/richtext/AttributedText.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

std::vector<std::pair<qsizetype, qsizetype>> pairs(const std::vector<TextRange>& rs) {
    std::vector<std::pair<qsizetype, qsizetype>> out;
    for (const auto& r : rs) out.emplace_back(r.location, r.length);
    return out;
}

TEST(RichTextModel, ParagraphRangesEndWhereTheMacTextSystemEndsThem) {
    using P = std::vector<std::pair<qsizetype, qsizetype>>;
    struct Row {
        QString text;
        P ranges;
    };
    // A final break closes its paragraph without opening an empty one: "a\n" is the single range
    // {0, 2}. In "a\rb\n\n" the second line feed is a paragraph of its own.
    const Row rows[] = {
        {QString(), {}},
        {QStringLiteral("a"), {{0, 1}}},
        {QStringLiteral("a\n"), {{0, 2}}},
        {QStringLiteral("a\nb"), {{0, 2}, {2, 1}}},
        {QStringLiteral("a\r\nb"), {{0, 3}, {3, 1}}},
        {QStringLiteral("a\rb\n\n"), {{0, 2}, {2, 2}, {4, 1}}},
        {QStringLiteral("a\u2029b"), {{0, 2}, {2, 1}}},
        {QStringLiteral("a\u2028b\u0085c"), {{0, 5}}},  // line separators stay inside
        {QStringLiteral("\n"), {{0, 1}}},
    };
    for (const Row& r : rows) EXPECT_EQ(pairs(paragraphRanges(r.text)), r.ranges) << r.text.toStdString();
    // The LF of a CR LF belongs to the CR's paragraph; a range spanning paragraphs covers both.
    EXPECT_EQ(paragraphRange(QStringLiteral("a\r\nb"), {2, 0}), (TextRange{0, 3}));
    // {1, 3} ends at 4, inside "cd\n", so both paragraphs are covered, 3 + 3 = 6.
    EXPECT_EQ(paragraphRange(QStringLiteral("ab\ncd\nef"), {1, 3}), (TextRange{0, 6}));
    EXPECT_EQ(paragraphRange(QStringLiteral("ab\ncd"), {5, 0}), (TextRange{3, 2}));
}

TEST(RichTextModel, RunsStayCoalescedThroughEdits) {
    TextAttributes bold;
    bold.font = TextFont{QStringLiteral("F"), 12, true};
    AttributedText t(QStringLiteral("abcdef"));
    t.setAttributes({1, 2}, bold);
    ASSERT_EQ(t.runs().size(), 3u);
    TextRange eff;
    EXPECT_EQ(t.attributesAt(2, &eff).font->bold, true);
    EXPECT_EQ(eff, (TextRange{1, 2}));
    // Setting attributes replaces the old ones, so the three runs become equal and merge into one.
    t.setAttributes({1, 2}, TextAttributes{});
    EXPECT_EQ(t.runs().size(), 1u);

    t.setAttributes({2, 2}, bold);
    // The kept "c" and the inserted "XYZ" are both bold and become one run from 2 to 6.
    t.replace({3, 2}, AttributedText(QStringLiteral("XYZ"), bold));  // "abcXYZf"
    EXPECT_EQ(t.string(), QStringLiteral("abcXYZf"));
    ASSERT_EQ(t.runs().size(), 3u);
    EXPECT_EQ(t.runs()[1].range, (TextRange{2, 4}));
    AttributedText sub = t.substring({1, 3});
    EXPECT_EQ(sub.string(), QStringLiteral("bcX"));
    EXPECT_EQ(sub.runs().size(), 2u);
    t.replace({0, 7}, QString());
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.runs().empty());
}

TEST(RichTextModel, StretchesJoinRunsEqualInTheComparedAttributeOnly) {
    TextAttributes a;
    a.font = TextFont{QStringLiteral("F"), 12};
    TextAttributes b = a;
    b.foregroundColor = TextColor{1, 2, 3};
    AttributedText t(QStringLiteral("abc"), a);
    t.setAttributes({1, 1}, b);
    // The middle character differs in colour alone, which this comparison does not look at.
    auto byFont = t.stretches({0, 3}, [](const TextAttributes& x, const TextAttributes& y) { return x.font == y.font; });
    EXPECT_EQ(byFont.size(), 1u);
    // The range asks for 1 to 6 of a text of 3 units and is cut to its end.
    auto cut = t.stretches({1, 5}, [](const TextAttributes& x, const TextAttributes& y) { return x == y; });
    EXPECT_EQ(pairs(cut), (std::vector<std::pair<qsizetype, qsizetype>>{{1, 1}, {2, 1}}));
}

}  // namespace
}  // namespace qm
