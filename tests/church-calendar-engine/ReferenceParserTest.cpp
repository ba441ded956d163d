/*
 * Pins down the grammar of Bible references and the table of book names behind it. Rows of
 * notations go through two helpers: one compares the alternatives, ranges and notices produced,
 * the other the exact error thrown. Ranges are compared as short text made by the describe helper.
 * Later tests cover Unicode spelling of names, digits that do not convert, and parsing from
 * several threads at once.
 */
#include "church-calendar-engine/CCBibleBooks.h"
#include "church-calendar-engine/CCReferenceParser.h"

#include <gtest/gtest.h>

#include "CalendarTestSupport.h"

#include <atomic>
#include <thread>
#include <vector>

using cc_test::describe;

namespace {

// The two notices are compared character for character with what the parser attaches, so rewording
// one there means changing it here.
const QString kParentheses = q(u8"괄호 안 선택 구간은 기본 읽기에서 제외했습니다.");
const QString kPartial = q(u8"부분절(a/b/c) 표기는 원문에 보존하고 해당 절 전체를 표시합니다.");

// What one alternative should become: its own trimmed text, then its ranges as book id, name as
// written, start and end. "1:1-1:8+" is a range in which a partial verse was marked, and "23-23"
// without verses is a whole chapter.
struct Alt {
    const char8_t* notation;
    QStringList ranges;
    QStringList notices;
};

// One input may give several alternatives, in the order in which they are written.
struct GoodRow {
    const char8_t* input;
    std::vector<Alt> alternatives;
};

// An exception is caught here so that it is reported against the input named by the trace, and the
// loop over the rows can continue. The count is asserted before any element is indexed; a mismatch
// leaves this function but not the calling test.
void expectParses(const GoodRow& row) {
    SCOPED_TRACE(q(row.input).toStdString());
    QList<CCReadingAlternative> got;
    try {
        got = CCReferenceParser::parse(q(row.input));
    } catch (const CCReferenceError& e) {
        FAIL() << "unexpected error: " << e.what();
    }
    ASSERT_EQ(got.size(), qsizetype(row.alternatives.size()));
    for (size_t i = 0; i < row.alternatives.size(); ++i) {
        EXPECT_EQ(got[qsizetype(i)].originalNotation, q(row.alternatives[i].notation));
        EXPECT_EQ(describe(got[qsizetype(i)].ranges), row.alternatives[i].ranges);
        EXPECT_EQ(got[qsizetype(i)].notices, row.alternatives[i].notices);
    }
}

// The payload depends on the kind: invalidNotation carries the whole input, untrimmed, while
// unknownBook carries just the name that was not found.
struct BadRow {
    const char8_t* input;
    CCReferenceError::Case kind;
    const char8_t* payload;
};

void expectFails(const BadRow& row) {
    SCOPED_TRACE(q(row.input).toStdString());
    try {
        const auto got = CCReferenceParser::parse(q(row.input));
        ADD_FAILURE() << "parsed into " << got.size() << " alternative(s)";
    } catch (const CCReferenceError& e) {
        // The expected error is built by the matching factory and compared as a whole, so the
        // right kind with the wrong payload still fails.
        EXPECT_EQ(e, row.kind == CCReferenceError::Case::invalidNotation
                         ? CCReferenceError::invalidNotation(q(row.payload))
                         : CCReferenceError::unknownBook(q(row.payload)));
    }
}

constexpr auto kInvalid = CCReferenceError::Case::invalidNotation;
constexpr auto kUnknown = CCReferenceError::Case::unknownBook;

}  // namespace

// The meaning of a bare number depends on what came before. In "시편 1, 3" the first part is chapter
// 1, so the 3 is read as verse 3 of it and gives 1:3-1:3, while "시편 1-3" opens with the range and
// gives chapters 1 to 3. A part such as "119:" sets the chapter without producing a range of its
// own, so "119:, 1-8" yields one range, 119:1-119:8.
TEST(ReferenceParser, ReadsVersesChaptersAndPartsInOrder) {
    const GoodRow rows[] = {
        {u8"창세기 1:1-5", {{u8"창세기 1:1-5", {q(u8"Gen 창세기 1:1-1:5")}, {}}}},
        {u8"창세기 1:1-5, 7", {{u8"창세기 1:1-5, 7", {q(u8"Gen 창세기 1:1-1:5"), q(u8"Gen 창세기 1:7-1:7")}, {}}}},
        {u8"창세기 1:20-2:5", {{u8"창세기 1:20-2:5", {q(u8"Gen 창세기 1:20-2:5")}, {}}}},
        {u8"시편 23", {{u8"시편 23", {q(u8"Ps 시편 23-23")}, {}}}},
        {u8"시편 1-3", {{u8"시편 1-3", {q(u8"Ps 시편 1-3")}, {}}}},
        {u8"시편 1, 3", {{u8"시편 1, 3", {q(u8"Ps 시편 1-1"), q(u8"Ps 시편 1:3-1:3")}, {}}}},
        {u8"시편 119:, 1-8", {{u8"시편 119:, 1-8", {q(u8"Ps 시편 119:1-119:8")}, {}}}},
        // After a chapter is known a bare range is verses of it; "N:" switches the chapter.
        {u8"시편 23, 2:4, 5-6, 7:, 1", {{u8"시편 23, 2:4, 5-6, 7:, 1", {q(u8"Ps 시편 23-23"), q(u8"Ps 시편 2:4-2:4"), q(u8"Ps 시편 2:5-2:6"), q(u8"Ps 시편 7:1-7:1")}, {}}}},
        // Empty parts are skipped.
        {u8"창세기 1:1,,5,", {{u8"창세기 1:1,,5,", {q(u8"Gen 창세기 1:1-1:1"), q(u8"Gen 창세기 1:5-1:5")}, {}}}},
        // Leading zeros are ordinary digits.
        {u8"창세기 01:007", {{u8"창세기 01:007", {q(u8"Gen 창세기 1:7-1:7")}, {}}}},
        {u8"요한일서 1:1", {{u8"요한일서 1:1", {q(u8"1John 요한일서 1:1-1:1")}, {}}}},
        {u8"요한계시록 22:20-21", {{u8"요한계시록 22:20-21", {q(u8"Rev 요한계시록 22:20-22:21")}, {}}}},
        // The largest 64-bit number still converts.
        {u8"창세기 1:9223372036854775807",
         {{u8"창세기 1:9223372036854775807", {q(u8"Gen 창세기 1:9223372036854775807-1:9223372036854775807")}, {}}}},
    };
    for (const auto& row : rows) expectParses(row);
}

// Hyphen, en dash and tilde give the same ranges, and the notation keeps whichever was typed. The
// em dash and the full-width hyphen are refused further down.
TEST(ReferenceParser, ThreeDashesAreAccepted) {
    const GoodRow rows[] = {
        {u8"창세기 1:1-5", {{u8"창세기 1:1-5", {q(u8"Gen 창세기 1:1-1:5")}, {}}}},
        {u8"창세기 1:1\u20135", {{u8"창세기 1:1\u20135", {q(u8"Gen 창세기 1:1-1:5")}, {}}}},
        {u8"창세기 1:1~5", {{u8"창세기 1:1~5", {q(u8"Gen 창세기 1:1-1:5")}, {}}}},
        {u8"시편 1~3", {{u8"시편 1~3", {q(u8"Ps 시편 1-3")}, {}}}},
    };
    for (const auto& row : rows) expectParses(row);
}

// A letter on either end marks the whole range: 2a-7 becomes 9:2-9:7+. In "1:1b-8a, 10c, 12" three
// letters lead to a single notice, and verse 12 stays unmarked. The order of notices is fixed, not
// taken from the text: in "9:2a-7 (8-10)" the letter comes first, yet the parentheses notice is
// listed first.
TEST(ReferenceParser, PartialVersesAndParenthesesAddTheirNoticesOnceInOrder) {
    const GoodRow rows[] = {
        {u8"마가복음 1:1-8a", {{u8"마가복음 1:1-8a", {q(u8"Mark 마가복음 1:1-1:8+")}, {kPartial}}}},
        {u8"마가복음 1:1b-8a, 10c, 12", {{u8"마가복음 1:1b-8a, 10c, 12", {q(u8"Mark 마가복음 1:1-1:8+"), q(u8"Mark 마가복음 1:10-1:10+"), q(u8"Mark 마가복음 1:12-1:12")}, {kPartial}}}},
        {u8"이사야 9:1-7 (8-10)", {{u8"이사야 9:1-7 (8-10)", {q(u8"Isa 이사야 9:1-9:7")}, {kParentheses}}}},
        {u8"이사야 9:2a-7 (8-10)", {{u8"이사야 9:2a-7 (8-10)", {q(u8"Isa 이사야 9:2-9:7+")}, {kParentheses, kPartial}}}},
        // A parenthesised group that stands alone between commas leaves an empty part.
        {u8"시편 23:1-3, (4-5), 6", {{u8"시편 23:1-3, (4-5), 6", {q(u8"Ps 시편 23:1-23:3"), q(u8"Ps 시편 23:6-23:6")}, {kParentheses}}}},
    };
    for (const auto& row : rows) expectParses(row);
}

// White space around an alternative is trimmed but kept inside it, so the double space and the
// line break stay in the notation. A tab, a line break or an ideographic space serves as well as
// an ordinary one.
TEST(ReferenceParser, AlternativesSpacesAndLineBreaks) {
    const GoodRow rows[] = {
        {u8"마태복음 5:1-12 혹은 마태복음 5:1-10",
         {{u8"마태복음 5:1-12", {q(u8"Matt 마태복음 5:1-5:12")}, {}},
          {u8"마태복음 5:1-10", {q(u8"Matt 마태복음 5:1-5:10")}, {}}}},
        // Each alternative names its own book.
        {u8"시편 23 혹은 요한복음 10:11-18",
         {{u8"시편 23", {q(u8"Ps 시편 23-23")}, {}}, {u8"요한복음 10:11-18", {q(u8"John 요한복음 10:11-10:18")}, {}}}},
        {u8"  창세기  1:1  ", {{u8"창세기  1:1", {q(u8"Gen 창세기 1:1-1:1")}, {}}}},
        {u8"창세기\n1:1", {{u8"창세기\n1:1", {q(u8"Gen 창세기 1:1-1:1")}, {}}}},
        {u8"\t창세기\u30001:1\n", {{u8"창세기\u30001:1", {q(u8"Gen 창세기 1:1-1:1")}, {}}}},
    };
    for (const auto& row : rows) expectParses(row);
}

TEST(ReferenceParser, BookNamesMatchUnderCanonicalEquivalenceAndKeepTheirSpelling) {
    const QString decomposed = q(u8"창세기").normalized(QString::NormalizationForm_D);
    // Guards the premise: if the decomposed form equalled the usual one, the rest would prove
    // nothing about equivalence.
    ASSERT_NE(decomposed, q(u8"창세기"));
    const auto alts = CCReferenceParser::parse(decomposed + QStringLiteral(" 1:1"));
    ASSERT_EQ(alts.size(), 1);
    ASSERT_EQ(alts[0].ranges.size(), 1);
    EXPECT_EQ(alts[0].ranges[0].bookID, QStringLiteral("Gen"));
    // QString equality compares code units, so this would fail if the parser stored the table's
    // spelling in place of the one it was given.
    EXPECT_EQ(alts[0].ranges[0].bookName, decomposed);
}

// Reversed ranges and zeros are refused although their form is right. The book is settled before
// the numbers: in "요한 1서 1:1" the name ends at 요한, and that unknown book is reported, not the odd
// text after it. "창세기1:1" has no space before a digit, so no book can be split off and the
// notation as a whole is invalid.
TEST(ReferenceParser, RejectsWhatTheGrammarDoesNotAllow) {
    const BadRow rows[] = {
        {u8"", kInvalid, u8""},
        {u8"   ", kInvalid, u8"   "},
        {u8"창세기", kInvalid, u8"창세기"},
        {u8"창세기1:1", kInvalid, u8"창세기1:1"},
        {u8"창세기 2:1-1:5", kInvalid, u8"창세기 2:1-1:5"},
        {u8"창세기 1:5-3", kInvalid, u8"창세기 1:5-3"},
        {u8"시편 3-1", kInvalid, u8"시편 3-1"},
        {u8"시편 119:", kInvalid, u8"시편 119:"},
        {u8"창세기 0:1", kInvalid, u8"창세기 0:1"},
        {u8"창세기 1:0", kInvalid, u8"창세기 1:0"},
        {u8"시편 0", kInvalid, u8"시편 0"},
        {u8"창세기 1:1 - 5", kInvalid, u8"창세기 1:1 - 5"},
        {u8"창세기 1:1\u20145", kInvalid, u8"창세기 1:1\u20145"},  // em dash
        {u8"창세기 1:1\uFF0D5", kInvalid, u8"창세기 1:1\uFF0D5"},  // full-width hyphen
        {u8"창세기 1:1A", kInvalid, u8"창세기 1:1A"},
        {u8"마가복음 1:1d", kInvalid, u8"마가복음 1:1d"},
        {u8"창세기 1:1; 2", kInvalid, u8"창세기 1:1; 2"},
        {u8"창세기 1 :1", kInvalid, u8"창세기 1 :1"},
        {u8"창세기 1\n:1", kInvalid, u8"창세기 1\n:1"},
        {u8"이사야 9:1-7 (8", kInvalid, u8"이사야 9:1-7 (8"},
        {u8"이사야 9:1-7 ((8))", kInvalid, u8"이사야 9:1-7 ((8))"},
        {u8"이사야 9:1-7 8)", kInvalid, u8"이사야 9:1-7 8)"},
        {u8"이사야 9:1-7 )8(", kInvalid, u8"이사야 9:1-7 )8("},
        {u8"시편 (23)", kInvalid, u8"시편 (23)"},  // nothing but a parenthesised group
        {u8"시편 1:, 2:", kInvalid, u8"시편 1:, 2:"},
        // An error names the whole notation, also when a later alternative fails.
        {u8"마태복음 5:1-12 혹은 5:1-10", kInvalid, u8"마태복음 5:1-12 혹은 5:1-10"},
        {u8"마태복음 5:1-12 혹은 ", kInvalid, u8"마태복음 5:1-12 혹은 "},
        {u8"요한1서 1:1", kUnknown, u8"요한1서"},
        {u8"요한 1:1", kUnknown, u8"요한"},
        // The book is the shortest text before white space and a digit.
        {u8"마태복음 5:1 혹은 창  세기 1:1", kUnknown, u8"창  세기"},
        {u8"  요한 1서 1:1", kUnknown, u8"요한"},
    };
    for (const auto& row : rows) expectFails(row);
}

// A number that does not convert must never leave a range that silently differs from the text.
TEST(ReferenceParser, NumbersThatDoNotConvertFailInEveryPosition) {
    // Two kinds of number are tried: digits outside ASCII, and values too large for a signed
    // 64-bit integer. 9223372036854775808 is one more than the largest verse accepted earlier. The
    // rows move the bad number through start chapter, start verse, end chapter, end verse, whole
    // chapters and chapter prefix, since a fallback in any one position would yield a wrong range.
    const BadRow rows[] = {
        {u8"창세기 \uFF11:1", kInvalid, u8"창세기 \uFF11:1"},          // full-width start chapter
        {u8"창세기 1:\uFF11", kInvalid, u8"창세기 1:\uFF11"},          // start verse
        {u8"창세기 1:1-\uFF12:5", kInvalid, u8"창세기 1:1-\uFF12:5"},  // end chapter
        {u8"창세기 1:1-\uFF15", kInvalid, u8"창세기 1:1-\uFF15"},      // end verse
        {u8"시편 \uFF12\uFF13", kInvalid, u8"시편 \uFF12\uFF13"},      // whole chapter
        {u8"시편 1-\uFF13", kInvalid, u8"시편 1-\uFF13"},              // last whole chapter
        {u8"시편 \uFF11:, 1-8", kInvalid, u8"시편 \uFF11:, 1-8"},      // chapter prefix
        {u8"창세기 1:\u0661", kInvalid, u8"창세기 1:\u0661"},          // Arabic-Indic digit
        {u8"창세기 1:1-\u0665", kInvalid, u8"창세기 1:1-\u0665"},
        {u8"창세기 9223372036854775808:1", kInvalid, u8"창세기 9223372036854775808:1"},
        {u8"창세기 1:9223372036854775808", kInvalid, u8"창세기 1:9223372036854775808"},
        {u8"창세기 1:1-9223372036854775808:5", kInvalid, u8"창세기 1:1-9223372036854775808:5"},
        {u8"창세기 1:1-9223372036854775808", kInvalid, u8"창세기 1:1-9223372036854775808"},
        {u8"시편 1-99999999999999999999", kInvalid, u8"시편 1-99999999999999999999"},
        {u8"시편 99999999999999999999:, 1", kInvalid, u8"시편 99999999999999999999:, 1"},
    };
    for (const auto& row : rows) expectFails(row);
}

// Eight threads each parse a good and a bad notation 200 times, 3200 calls in all, to expose
// shared state in the parser or its tables.
TEST(ReferenceParser, GivesTheSameAnswersOnSeveralThreads) {
    const QString notation = q(u8"이사야 9:2a-7 (8-10) 혹은 시편 1, 3");
    const auto expected = CCReferenceParser::parse(notation);
    std::vector<std::thread> threads;
    // Threads add to an atomic counter and the result is asserted once at the end, after they have
    // all stopped.
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                if (CCReferenceParser::parse(notation) != expected) ++mismatches;
                try {
                    CCReferenceParser::parse(q(u8"요한1서 1:1"));
                    // Reached if the bad notation parsed without an error, which counts as a
                    // mismatch too.
                    ++mismatches;
                } catch (const CCReferenceError& e) {
                    if (e != CCReferenceError::unknownBook(q(u8"요한1서"))) ++mismatches;
                }
            }
        });
    // Joining has to come before the counter is read and before the captured locals go out of
    // scope; destroying a thread that is still joinable would end the program.
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// The size is checked in full and the contents by sample, from both ends of the canon and from the
// numbered books, where ids such as 1Sam and 3John are easily mixed up.
TEST(BibleBooks, HoldsTheSixtySixBooksOfTheTable) {
    const auto& table = CCBibleBooks::koreanToOSIS();
    EXPECT_EQ(table.size(), 66);
    const struct {
        const char8_t* korean;
        const char* osis;
    } rows[] = {
        {u8"창세기", "Gen"},
        {u8"룻기", "Ruth"},
        {u8"사무엘상", "1Sam"},
        {u8"열왕기하", "2Kgs"},
        {u8"역대상", "1Chr"},
        {u8"시편", "Ps"},
        {u8"아가", "Song"},
        {u8"예레미야애가", "Lam"},
        {u8"오바댜", "Obad"},
        {u8"말라기", "Mal"},
        {u8"사도행전", "Acts"},
        {u8"데살로니가전서", "1Thess"},
        {u8"빌레몬서", "Phlm"},
        {u8"야고보서", "Jas"},
        {u8"요한삼서", "3John"},
        {u8"요한계시록", "Rev"},
    };
    // value() returns an empty string for a missing key, so a lost entry shows as a plain
    // difference.
    for (const auto& row : rows) EXPECT_EQ(table.value(q(row.korean)), QString::fromLatin1(row.osis));
    // Lookup wants the full Korean name: an Arabic numeral, an abbreviation, the English name, a
    // trailing space or an inner space must each find nothing.
    for (const char8_t* notBook : {u8"요한1서", u8"창", u8"Genesis", u8"시편 ", u8"요한 계시록"})
        EXPECT_FALSE(CCBibleBooks::osisID(q(notBook))) << q(notBook).toStdString();
}
