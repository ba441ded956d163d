// Headings of one part's text: the four kinds, titles with captions, numbered groups,
// line ends and ranges; the children of a heading.
#include "doctrine/ScrivelDoctrineHeading.h"

#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace qm;

namespace {


// Locations and lengths count UTF-16 units in the whole body. Level 1 is a chapter, 2 a section,
// and 3 an article or a numbered item.
struct HeadingExpected {
    const char16_t* title;
    int level;
    qsizetype location;
    qsizetype length;
    bool group;
};

struct Row {
    const char* name;
    const char16_t* body;
    std::vector<HeadingExpected> headings;
};

// GoogleTest finds this through the namespace of Row and prints the row's name on failure instead
// of the struct's raw bytes.
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class HeadingParse : public testing::TestWithParam<Row> {};

TEST_P(HeadingParse, FindsExactlyTheseHeadings) {
    const Row& row = GetParam();
    const auto found = ScrivelDoctrineHeading::parse(q(row.body));
    // Stops here on a wrong count, since the loop below indexes both lists. A row with no headings
    // is checked by this line alone.
    ASSERT_EQ(found.size(), row.headings.size());
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].title, q(row.headings[i].title));
        EXPECT_EQ(found[i].level, row.headings[i].level);
        EXPECT_EQ(found[i].range.location, row.headings[i].location);
        EXPECT_EQ(found[i].range.length, row.headings[i].length);
        EXPECT_EQ(found[i].isNumberedGroup, row.headings[i].group);
        // The id is the heading's start, so it changes when text before the heading is edited.
        EXPECT_EQ(found[i].id(), row.headings[i].location);
    }
}

// Leading blanks are outside the range: after two spaces the chapter starts at 2 and is 6 units
// long. A caption counts only if its own kind of bracket closes it. A numbered item is a group
// when two line feeds or the start of the text come before it, and either two line feeds or the
// end of the text follow or its title ends in 특별법 or 임시조치법. One line feed at the very start is not
// enough, so an item at position 1 is no group.
INSTANTIATE_TEST_SUITE_P(
    Rows, HeadingParse,
    testing::Values(
        Row{"ChapterAfterTwoSpaces", u"  제3장 교회", {{u"제3장 교회", 1, 2, 6, false}}},
        Row{"ChapterAfterIdeographicSpaceAndTab", u"\u3000\t제3장 교회\t ", {{u"제3장 교회", 1, 2, 6, false}}},
        Row{"SectionAloneOnItsLine", u"글\n제12절", {{u"제12절", 2, 2, 4, false}}},
        Row{"SpacesInsideTheNumber", u"제 3 장  총칙", {{u"제 3 장  총칙", 1, 0, 9, false}}},
        Row{"ChapterFollowedByUiIsNoHeading", u"제3장의 규정", {}},
        Row{"ChapterWithoutSpaceIsNoHeading", u"제3장교회", {}},
        Row{"NonAsciiDigitsCount", u"제٣장 교회", {{u"제٣장 교회", 1, 0, 6, false}}},
        Row{"ArticleWithDivisionAndCaption", u"【목적】 제1조(목적) 이 법은", {{u"【목적】 제1조(목적)", 3, 0, 12, false}}},
        Row{"ArticleUiWithSpaceBeforeCaption", u"제5조의2 (정의) 이 법에서", {{u"제5조의2 (정의)", 3, 0, 10, false}}},
        Row{"UnclosedCaptionGivesTheBareMatch", u"제5조(정의 이 법에서", {{u"제5조", 3, 0, 3, false}}},
        Row{"NestedCaptionClosesAtDepthZero", u"제7조(위원(회)의 구성) 내용", {{u"제7조(위원(회)의 구성)", 3, 0, 14, false}}},
        Row{"FullWidthCaption", u"제2조（목적） 내용", {{u"제2조（목적）", 3, 0, 7, false}}},
        Row{"AsciiBracketDoesNotCloseFullWidth", u"제2조（목적) 내용", {{u"제2조", 3, 0, 3, false}}},
        Row{"FullWidthBracketsAreNotCountedInAsciiCaption", u"제2조(목（적) 내용", {{u"제2조(목（적)", 3, 0, 8, false}}},
        Row{"NumberedItemBetweenBlankLines", u"앞\n\n1. 총칙\n\n뒤", {{u"1. 총칙", 3, 3, 5, true}}},
        Row{"NumberedItemAtStartAndEnd", u"1. 총칙", {{u"1. 총칙", 3, 0, 5, true}}},
        Row{"NumberedItemFollowedByText", u"앞\n\n1. 총칙\n본문", {{u"1. 총칙", 3, 3, 5, false}}},
        Row{"FollowedByTextButEndsWithSpecialLaw", u"앞\n\n3. 교회 재산 특별법\n본문", {{u"3. 교회 재산 특별법", 3, 3, 12, true}}},
        Row{"FollowedByTextButEndsWithInterimLaw", u"\n\n3. 처우 임시조치법\n본문", {{u"3. 처우 임시조치법", 3, 2, 11, true}}},
        Row{"PrecededByTextIsNeverAGroup", u"앞\n3. 교회 재산 특별법\n\n뒤", {{u"3. 교회 재산 특별법", 3, 2, 12, false}}},
        Row{"LineAtPositionOneHasNoBlankBefore", u"\n1. 총칙\n\n", {{u"1. 총칙", 3, 1, 5, false}}},
        Row{"ParenthesisItemIsNumberedToo", u"1) 항목", {{u"1) 항목", 3, 0, 5, true}}},
        Row{"NumberWithoutSpaceIsNoItem", u"1.5 미터\n2.항목", {}},
        Row{"NumberAloneIsNoItem", u"3.", {}},
        // A blank line made of CR LF pairs is not two line feeds in a row.
        Row{"CrlfBlankLineIsNoGroupBlank", u"앞\r\n\r\n1. 총칙\r\n\r\n뒤", {{u"1. 총칙", 3, 5, 5, false}}},
        Row{"CrlfIsOneTerminator", u"글\r\n제1장 총칙\r\n제2절 목적", {{u"제1장 총칙", 1, 3, 6, false}, {u"제2절 목적", 2, 11, 6, false}}},
        Row{"LoneCrEndsALine", u"글\r제1장 총칙", {{u"제1장 총칙", 1, 2, 6, false}}},
        Row{"LineAndParagraphSeparatorsEndLines", u"글\u2028제1장 총칙\u2029제2장 목적", {{u"제1장 총칙", 1, 2, 6, false}, {u"제2장 목적", 1, 9, 6, false}}},
        // Vertical tab and form feed do not end a line.
        Row{"VerticalTabDoesNotEndALine", u"글\u000B제1장 총칙", {}},
        Row{"OrderChapterBeforeArticle", u"제1장 총칙\n제1조(목적)\n제1절 통칙", {{u"제1장 총칙", 1, 0, 6, false}, {u"제1조(목적)", 3, 7, 7, false}, {u"제1절 통칙", 2, 15, 6, false}}}));

TEST(HeadingParse, NumberedItemOf180CharactersIsAHeadingAnd181IsNot) {
    // "1. " + filler: 180 and 181 user-perceived characters; 각 is one character of one unit,
    // and a decomposed 각 (three jamo) is one character too.
    const QString decomposed = QString::fromUtf16(u"\u1100\u1161\u11A8");
    // Three characters, filled up to 179 by the loop; up to here characters and units are equal in
    // number.
    QString at180 = QStringLiteral("1. ");
    while (at180.size() < 3 + 176) at180 += QString::fromUtf16(u"각");
    // The 180th character takes three units, so the text has 179 + 3 = 182 units. A limit counted
    // in units would already reject it.
    at180 += decomposed;
    ASSERT_EQ(at180.size(), 182);
    const auto yes = ScrivelDoctrineHeading::parse(at180);
    ASSERT_EQ(yes.size(), 1u);
    EXPECT_EQ(yes[0].range.length, 182);
    // One more syllable makes 181 characters, and the line is then no heading at all rather than a
    // shortened one.
    EXPECT_TRUE(ScrivelDoctrineHeading::parse(at180 + QString::fromUtf16(u"각")).empty());
}

TEST(HeadingChildren, FollowTheParentsSpan) {
    // Ten headings, indexed 0 to 9 below: the chapters are 0 and 6, the sections 2, 4 and 8, and
    // the articles the rest. Each chapter has one article before its first section.
    const QString body = q(u"제1장 가\n제1조(a)\n제1절 나\n제2조(b)\n제2절 다\n제3조(c)\n제2장 라\n제4조(d)\n제1절 마\n제5조(e)");
    const auto h = ScrivelDoctrineHeading::parse(body);
    ASSERT_EQ(h.size(), 10u);
    const auto titles = [](const std::vector<ScrivelDoctrineHeading>& v) {
        QStringList out;
        for (const auto& x : v) out << x.title;
        return out;
    };
    // A null parent stands for the whole part, so the search is not cut off at any heading.
    EXPECT_EQ(titles(ScrivelDoctrineHeading::children(nullptr, 1, h)), (QStringList{q(u"제1장 가"), q(u"제2장 라")}));
    // The span of the first chapter ends at index 6, which keeps out the section at index 8.
    EXPECT_EQ(titles(ScrivelDoctrineHeading::children(&h[0], 2, h)), (QStringList{q(u"제1절 나"), q(u"제2절 다")}));
    // A chapter's level-3 children include those before and inside its sections.
    EXPECT_EQ(titles(ScrivelDoctrineHeading::children(&h[0], 3, h)),
              (QStringList{q(u"제1조(a)"), q(u"제2조(b)"), q(u"제3조(c)")}));
    // A section ends at the next section or chapter.
    EXPECT_EQ(titles(ScrivelDoctrineHeading::children(&h[2], 3, h)), (QStringList{q(u"제2조(b)")}));
    // The last chapter's children run to the end of the part.
    EXPECT_EQ(titles(ScrivelDoctrineHeading::children(&h[6], 3, h)), (QStringList{q(u"제4조(d)"), q(u"제5조(e)")}));
    // No later section or chapter follows, so this section also runs to the end.
    EXPECT_EQ(titles(ScrivelDoctrineHeading::children(&h[8], 3, h)), (QStringList{q(u"제5조(e)")}));
    // An article has no articles under it, although others come later in the list.
    EXPECT_TRUE(ScrivelDoctrineHeading::children(&h[1], 3, h).empty());
}

}  // namespace
