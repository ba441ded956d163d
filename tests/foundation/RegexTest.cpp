/*
 * Checks a regular expression wrapper that works on QString and reports matches as UTF-16 ranges.
 * A pattern is compiled by the constructor, which throws when it is malformed, and the resulting
 * object then serves searching, whole matching and replacing. Matches hold positions and not text,
 * so the subject has to be passed again to read a captured group. The last test does all this from
 * several threads at once.
 */
#include "foundation/Regex.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <thread>
#include "TestSupport.h"

using namespace qm::text;

namespace {

// Drops the groups so that a table row can be compared by position alone.
std::vector<Utf16Range> rangesOf(const std::vector<RegexMatch>& ms) {
    std::vector<Utf16Range> out;
    for (const auto& m : ms) out.push_back(m.range);
    return out;
}
}  // namespace

TEST(Regex, InvalidPatternThrows) {
    EXPECT_THROW(Regex("(abc"), std::invalid_argument);
    EXPECT_THROW(Regex("[z-a]"), std::invalid_argument);
}

TEST(Regex, AllMatchesIncludingEmptyOnes) {
    struct Row {
        const char8_t* pattern;
        const char8_t* subject;
        std::vector<Utf16Range> ranges;
    };
    // Empty matches count, even directly after a longer one. For a* on "baaac": empty at 0 before
    // b, three units at 1, empty at 4 before c, and empty at 5, the end.
    const Row rows[] = {
        {u8"a*", u8"baaac", {{0, 0}, {1, 3}, {4, 0}, {5, 0}}},
        {u8"", u8"ab", {{0, 0}, {1, 0}, {2, 0}}},
        {u8"\\b", u8"ab cd", {{0, 0}, {2, 0}, {3, 0}, {5, 0}}},
        {u8"(?=가)", u8"가가", {{0, 0}, {1, 0}}},
        {u8"\\d+", u8"😀12 3", {{2, 2}, {5, 1}}},  // UTF-16 offsets
        {u8"x", u8"", {}},
        {u8".", u8"😀", {{0, 2}}},  // one code point, two units
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(q(r.pattern).toStdString());
        EXPECT_EQ(rangesOf(Regex(q(r.pattern)).allMatches(q(r.subject))), r.ranges);
    }
}

TEST(Regex, GroupsAndFirstMatch) {
    const Regex re("(\\d+)-(x)?");
    const QString s = "a 12- 34-x";
    const auto m = re.firstMatch(s);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->range, (Utf16Range{2, 3}));
    // Group 0 is the whole match, so two groups in the pattern make three entries. A group that
    // took no part keeps its place as nullopt.
    ASSERT_EQ(m->groups.size(), 3u);
    EXPECT_EQ(m->captured(s, 1), "12");
    EXPECT_FALSE(m->groups[2].has_value());
    EXPECT_EQ(m->captured(s, 2), QString());
    // A group number beyond the pattern gives an empty string, just as an unmatched group does.
    EXPECT_EQ(m->captured(s, 7), QString());
    // Searching from 5 skips the first match at 2 to 4 and finds "34-x" at 6. From 9 only "x" is
    // left, and 99 lies past the end; both give no match and no error.
    const auto second = re.firstMatch(s, 5);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->captured(s), "34-x");
    EXPECT_FALSE(re.firstMatch(s, 9));
    EXPECT_FALSE(re.firstMatch(s, 99));
    // Lookbehind sees the text before the start offset.
    EXPECT_EQ(QM_VALUE(Regex("(?<=a)b").firstMatch("ab", 1)).range, (Utf16Range{1, 1}));
}

TEST(Regex, FlagsAndWholeMatch) {
    EXPECT_TRUE(Regex("abc", Regex::CaseInsensitive).matchesWhole("ABC"));
    EXPECT_FALSE(Regex("abc").matchesWhole("ABC"));
    // A match of just the first two units is not enough: the pattern has to consume the whole
    // subject.
    EXPECT_FALSE(Regex("ab").matchesWhole("abc"));
    EXPECT_EQ(Regex("^b", Regex::Multiline).allMatches("a\nb").size(), 1u);
    EXPECT_TRUE(Regex("^b").allMatches("a\nb").empty());
    EXPECT_TRUE(Regex("a.b", Regex::DotAll).matchesWhole("a\nb"));
    EXPECT_FALSE(Regex("a.b").matchesWhole("a\nb"));
    // With Comments, the blanks in the pattern and the text after # are ignored, leaving just ab.
    EXPECT_TRUE(Regex("a b # comment", Regex::Comments).matchesWhole("ab"));
    EXPECT_TRUE(Regex("\\p{Hangul}+").matchesWhole(q(u8"성경")));
}

TEST(Regex, ReplaceAll) {
    const Regex re("(\\w+)@(\\w+)");
    EXPECT_EQ(re.replaceAll("me@host, you@there", "$2 at $1"), "host at me, there at you");
    EXPECT_EQ(re.replaceAll("none", "$1"), "none");
    EXPECT_EQ(Regex("x").replaceAll("axb", "\\$1"), "a$1b");
    EXPECT_EQ(Regex("(?<y>\\d{4})").replaceAll("2025", "${y}!"), "2025!");
    // The pattern has two groups, so $9 names none and is an error, not an empty insertion.
    EXPECT_THROW(re.replaceAll("a@b", "$9"), std::invalid_argument);
    // The matches are empty at 0, the blank at 1, empty at 2 before b, and empty at 3. The blank
    // and the empty match after it give the double dash.
    EXPECT_EQ(Regex(" *").replaceAll("a b", "-"), "-a--b-");
    // Locations refer to the original subject, not to the text built so far: the digits sit at 1
    // and 3.
    EXPECT_EQ(Regex("\\d").replaceEach(q(u8"가1나2"), [](const RegexMatch& m) { return QString::number(m.range.location); }),
              q(u8"가1나3"));
}

TEST(Regex, SharedAcrossThreads) {
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // A new Regex is built on every pass, so construction from the same pattern runs
            // concurrently too, not just matching.
            for (int i = 0; i < 200; ++i) {
                const Regex re("(\\d+)장\\s*(\\d+)절");
                const auto ms = re.allMatches(q(u8"창세기 1장 1절, 요한복음 3장 16절"));
                if (ms.size() == 2 && ms[1].captured(q(u8"창세기 1장 1절, 요한복음 3장 16절"), 2) == "16") ++ok;
            }
        });
    for (auto& t : threads) t.join();
    // Four threads with 200 passes each make 800. The threads are joined first, so the count is
    // final.
    EXPECT_EQ(ok.load(), 800);
    EXPECT_EQ(Regex("a", Regex::CaseInsensitive).pattern(), "a");
}
