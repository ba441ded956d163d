// The sermons' printed form: reading headers, rendered bodies, citations, the full text
// and the search normalisation.
#include "corwell/CorwellCitationFormatter.h"
#include "corwell/CorwellReadingFormatter.h"
#include "corwell/CorwellSermon.h"
#include "corwell/CorwellSermonService.h"
#include "foundation/Text.h"
#include <gtest/gtest.h>

using namespace qm;

namespace {

// Checks the text forms of a sermon: reading header, body with chapter headings, derived full
// text, page lookup, citations and the search form. Two builders supply sermons, one with English
// title, scripture and introduction and one without them; both call deriveFullText last, because
// it reads the pages set before it. The table tests run each row through the code and compare the
// exact string, white space included. Tests share no sermon, so each may edit its own.
CorwellSermon prayerSermon() {
    CorwellSermon s;
    s.number = 12;
    s.volume = 2;
    s.startPage = 101;
    s.endPage = 114;
    s.koreanTitle = QStringLiteral("기도의 응답");
    s.englishTitle = QStringLiteral("Prayer Heard, Prayer Answered");
    s.scripture = QStringLiteral("야고보서 5장 16절");
    s.scriptureText = QStringLiteral("서로 기도하라");
    s.introduction = QStringLiteral("기도에 관한 설교입니다.");
    s.pages = {{101, QStringLiteral("첫 쪽.")}, {103, QStringLiteral("셋째 쪽.")}};
    s.deriveFullText();
    return s;
}

// Page 55 is the one page stored here, yet a test cites page 56: the formatter prints the number
// it is given and does not require a stored page.
CorwellSermon thanksSermon() {
    CorwellSermon s;
    s.number = 7;
    s.volume = 1;
    s.startPage = 55;
    s.endPage = 60;
    s.koreanTitle = QStringLiteral("감사의 길");
    s.pages = {{55, QStringLiteral("감사.")}};
    s.deriveFullText();
    return s;
}

// Parts are set apart by an empty line, and an absent part takes its empty line with it. The
// scripture text comes before the bracketed reference, and either can stand alone after 본문. Blank
// values count as absent, so the blank row keeps just the collection line and the Korean title.
TEST(ReadingHeader, LinesOfTheExampleSermonAndItsShorterForms) {
    struct Row {
        const char* name;
        std::function<void(CorwellSermon&)> change;
        const char* header;
    };
    const Row rows[] = {
        {"all four lines", [](CorwellSermon&) {},
         "<코웰설교전집> [설교12]\n\n제목: 기도의 응답(Prayer Heard, Prayer Answered)\n\n본문: 서로 기도하라 [야고보서 5장 16절]"
         "\n\n해설: 기도에 관한 설교입니다."},
        {"no scripture text", [](CorwellSermon& s) { s.scriptureText.reset(); },
         "<코웰설교전집> [설교12]\n\n제목: 기도의 응답(Prayer Heard, Prayer Answered)\n\n본문: [야고보서 5장 16절]"
         "\n\n해설: 기도에 관한 설교입니다."},
        {"neither scripture nor its text", [](CorwellSermon& s) { s.scriptureText.reset(); s.scripture.reset(); },
         "<코웰설교전집> [설교12]\n\n제목: 기도의 응답(Prayer Heard, Prayer Answered)\n\n해설: 기도에 관한 설교입니다."},
        {"scripture text without scripture, trimmed", [](CorwellSermon& s) { s.scripture.reset(); s.scriptureText = " 서로 기도하라\n"; },
         "<코웰설교전집> [설교12]\n\n제목: 기도의 응답(Prayer Heard, Prayer Answered)\n\n본문: 서로 기도하라"
         "\n\n해설: 기도에 관한 설교입니다."},
        {"blank English title, scripture and note",
         [](CorwellSermon& s) { s.englishTitle = "  "; s.scripture = " \n"; s.scriptureText = " "; s.introduction = "\t"; },
         "<코웰설교전집> [설교12]\n\n제목: 기도의 응답"},
        {"titles trimmed", [](CorwellSermon& s) { s.koreanTitle = " 기도의 응답 "; s.englishTitle = " Heard\n"; s.introduction.reset(); },
         "<코웰설교전집> [설교12]\n\n제목: 기도의 응답(Heard)\n\n본문: 서로 기도하라 [야고보서 5장 16절]"},
    };
    for (const auto& row : rows) {
        // Built anew for each row, because change edits the sermon in place and would otherwise
        // affect later rows.
        CorwellSermon s = prayerSermon();
        row.change(s);
        EXPECT_EQ(s.readingHeader(), QString::fromUtf8(row.header)) << row.name;
    }
}

// A line becomes a heading when, apart from surrounding white space, it is nothing but a
// well-formed Roman numeral. IIII, IC and VX are not, and a full stop or another word also rules a
// line out. Lower-case ASCII iv stays, while the single character ⅳ is read as IV. Surrounding
// white space and line endings are carried over unchanged.
TEST(RenderedBody, RomanNumeralLinesBecomeChapterHeadings) {
    struct Row {
        const char16_t* text;
        const char16_t* rendered;
    };
    const Row rows[] = {
        {u"IV", u"<IV장>"},
        {u"  \u216B\t", u"  <XII장>\t"},  // Ⅻ between two spaces and a tab
        {u"\u2173", u"<IV장>"},           // ⅳ
        {u"MCMXC", u"<MCMXC장>"},
        {u"IIII", u"IIII"},
        {u"IC", u"IC"},
        {u"VX", u"VX"},
        {u"iv", u"iv"},
        {u"IV.", u"IV."},
        {u"IV 장", u"IV 장"},
        {u"Part IV", u"Part IV"},
        {u"서론\r\nIV\r\n본문", u"서론\r\n<IV장>\r\n본문"},
        {u"I\nII\nIII\nIIII\nV", u"<I장>\n<II장>\n<III장>\nIIII\n<V장>"},
        {u"\U0001F600\nIX\n끝", u"\U0001F600\n<IX장>\n끝"},  // offsets after a surrogate pair
        {u"본문 첫 줄\n\n  둘째 줄 \r\n", u"본문 첫 줄\n\n  둘째 줄 \r\n"},
        {u"I am here\nIV", u"I am here\n<IV장>"},
        {u"Ⅰ and more\n\tX\t\r\n", u"Ⅰ and more\n\t<X장>\t\r\n"},
        {u"a\u2028IX\u2029b", u"a\u2028<IX장>\u2029b"},  // line and paragraph separators
        {u"a\vX\fb\u0085L", u"a\v<X장>\fb\u0085<L장>"},  // vertical tab, form feed, next line
        {u"IV\r", u"<IV장>\r"},
        {u"x\rV\ry", u"x\r<V장>\ry"},
        {u"", u""},
    };
    for (const auto& row : rows) {
        const QString text = QString::fromUtf16(row.text);
        const QString rendered = CorwellReadingFormatter::renderedBody(text);
        EXPECT_EQ(rendered, QString::fromUtf16(row.rendered)) << text.toStdString();
        // Rendering must be repeatable: <IV장> is no longer a bare numeral, so a second pass finds
        // nothing to replace.
        EXPECT_EQ(CorwellReadingFormatter::renderedBody(rendered), rendered) << "rendered twice: " << text.toStdString();
    }
}

TEST(FullText, ReadingTextWhenNotBlankElsePagesJoinedByAnEmptyLine) {
    CorwellSermon s;
    s.pages = {{1, QStringLiteral("I\n첫 쪽")}, {2, QStringLiteral("둘째 쪽\r\nII")}};
    s.readingText = QStringLiteral(" \n\t ");
    s.deriveFullText();
    EXPECT_EQ(s.fullText, QStringLiteral("<I장>\n첫 쪽\n\n둘째 쪽\r\n<II장>"));
    // The pages are still set, but reading text wins over them. The second call replaces the
    // earlier fullText and does not add to it.
    s.readingText = QStringLiteral("\n III\n읽기 본문 ");
    s.deriveFullText();
    EXPECT_EQ(s.fullText, QStringLiteral("\n <III장>\n읽기 본문 "));  // as stored, untrimmed
}

// With two pages numbered 6, the first in stored order wins. Page 5 lies between stored numbers
// and gives null, not a neighbour; a sermon without pages gives null even when no number is asked
// for.
TEST(SermonPage, FirstPageWithTheNumberOrTheFirstPage) {
    CorwellSermon s;
    s.pages = {{4, QStringLiteral("a")}, {6, QStringLiteral("b")}, {6, QStringLiteral("c")}};
    ASSERT_NE(s.page(std::nullopt), nullptr);
    EXPECT_EQ(s.page(std::nullopt)->text, QStringLiteral("a"));
    ASSERT_NE(s.page(6), nullptr);
    EXPECT_EQ(s.page(6)->text, QStringLiteral("b"));
    EXPECT_EQ(s.page(5), nullptr);
    EXPECT_EQ(CorwellSermon().page(std::nullopt), nullptr);
}

// One choice of options with its two outcomes: page 103 asked for, or no page given. With page
// false both strings are the same.
struct CitationRow {
    bool title;
    CorwellTitleLanguage language;
    bool scripture;
    bool page;
    const char* withPage103;
    const char* withNoPage;
};

// Title and scripture share the angle brackets: the scripture follows a title in round brackets,
// stands by itself when the title is off, and the angle brackets vanish when both are off. Without
// a page the range comes from startPage and endPage (101~114), not from the stored pages, which
// stop at 103.
TEST(Citation, EveryOptionForTheExampleSermon) {
    using L = CorwellTitleLanguage;
    const CitationRow rows[] = {
        {true, L::korean, true, true, "[코웰설교 12번 <기도의 응답(야고보서 5장 16절)>, 2권 103쪽]",
         "[코웰설교 12번 <기도의 응답(야고보서 5장 16절)>, 2권 101~114쪽]"},
        {true, L::korean, true, false, "[코웰설교 12번 <기도의 응답(야고보서 5장 16절)>]",
         "[코웰설교 12번 <기도의 응답(야고보서 5장 16절)>]"},
        {true, L::korean, false, true, "[코웰설교 12번 <기도의 응답>, 2권 103쪽]", "[코웰설교 12번 <기도의 응답>, 2권 101~114쪽]"},
        {true, L::korean, false, false, "[코웰설교 12번 <기도의 응답>]", "[코웰설교 12번 <기도의 응답>]"},
        {true, L::english, true, true, "[코웰설교 12번 <Prayer Heard, Prayer Answered(야고보서 5장 16절)>, 2권 103쪽]",
         "[코웰설교 12번 <Prayer Heard, Prayer Answered(야고보서 5장 16절)>, 2권 101~114쪽]"},
        {true, L::english, false, false, "[코웰설교 12번 <Prayer Heard, Prayer Answered>]",
         "[코웰설교 12번 <Prayer Heard, Prayer Answered>]"},
        {true, L::both, true, true, "[코웰설교 12번 <기도의 응답 / Prayer Heard, Prayer Answered(야고보서 5장 16절)>, 2권 103쪽]",
         "[코웰설교 12번 <기도의 응답 / Prayer Heard, Prayer Answered(야고보서 5장 16절)>, 2권 101~114쪽]"},
        {true, L::both, false, true, "[코웰설교 12번 <기도의 응답 / Prayer Heard, Prayer Answered>, 2권 103쪽]",
         "[코웰설교 12번 <기도의 응답 / Prayer Heard, Prayer Answered>, 2권 101~114쪽]"},
        {false, L::both, true, true, "[코웰설교 12번 <야고보서 5장 16절>, 2권 103쪽]", "[코웰설교 12번 <야고보서 5장 16절>, 2권 101~114쪽]"},
        {false, L::english, true, false, "[코웰설교 12번 <야고보서 5장 16절>]", "[코웰설교 12번 <야고보서 5장 16절>]"},
        {false, L::korean, false, true, "[코웰설교 12번, 2권 103쪽]", "[코웰설교 12번, 2권 101~114쪽]"},
        {false, L::korean, false, false, "[코웰설교 12번]", "[코웰설교 12번]"},
    };
    const CorwellSermon s = prayerSermon();
    for (const auto& r : rows) {
        // Filled by position, so the order must stay title, language, scripture, page; two swapped
        // booleans would go unnoticed by the compiler.
        const CorwellCitationPreferences p{r.title, r.language, r.scripture, r.page};
        EXPECT_EQ(CorwellCitationFormatter::citation(s, 103, p), QString::fromUtf8(r.withPage103)) << r.withPage103;
        EXPECT_EQ(CorwellCitationFormatter::citation(s, std::nullopt, p), QString::fromUtf8(r.withNoPage)) << r.withNoPage;
    }
}

// A missing English title falls back to the Korean one, and both then prints it once, without a
// slash.
TEST(Citation, SermonWithoutEnglishTitleOrScripture) {
    const CorwellSermon s = thanksSermon();
    for (auto language : {CorwellTitleLanguage::korean, CorwellTitleLanguage::english, CorwellTitleLanguage::both})
        EXPECT_EQ(CorwellCitationFormatter::citation(s, 56, {true, language, true, true}),
                  QStringLiteral("[코웰설교 7번 <감사의 길>, 1권 56쪽]"));
    EXPECT_EQ(CorwellCitationFormatter::citation(s, std::nullopt, {false, CorwellTitleLanguage::korean, true, false}),
              QStringLiteral("[코웰설교 7번]"));
    EXPECT_EQ(CorwellCitationFormatter::citation(s, std::nullopt, {false, CorwellTitleLanguage::korean, true, true}),
              QStringLiteral("[코웰설교 7번, 1권 55~60쪽]"));
}

TEST(Citation, BlankEnglishTitleAndScriptureCountAsAbsent) {
    CorwellSermon s = prayerSermon();
    s.englishTitle = QStringLiteral("   ");
    s.scripture = QStringLiteral(" \n ");
    EXPECT_EQ(CorwellCitationFormatter::citation(s, std::nullopt, {true, CorwellTitleLanguage::english, true, false}),
              QStringLiteral("[코웰설교 12번 <기도의 응답>]"));
    EXPECT_EQ(CorwellCitationFormatter::citation(s, std::nullopt, {true, CorwellTitleLanguage::both, true, false}),
              QStringLiteral("[코웰설교 12번 <기도의 응답>]"));
    // Large numbers print without digit grouping, and page 12345 is cited although the sermon ends
    // at 114.
    s.number = 1234;
    s.volume = 3;
    EXPECT_EQ(CorwellCitationFormatter::citation(s, 12345, {false, CorwellTitleLanguage::korean, true, true}),
              QStringLiteral("[코웰설교 1234번, 3권 12345쪽]"));
}

// Text is composed and lower-cased, each run of characters that are neither letters nor numbers
// becomes one space, and the ends are trimmed. Full-width digits stay full-width and ß does not
// become ss.
TEST(Normalized, SearchFormOfTexts) {
    struct Row {
        const char16_t* text;
        const char16_t* normalized;
    };
    // The İ row shows that lower-casing comes before the split: it yields i and a combining dot,
    // the dot is no letter, and so a space lands inside the word. A capital sigma at the end of a
    // word becomes ς, so its place in the word matters.
    const Row rows[] = {
        {u"믿음의 본질: Faith (1)", u"믿음의 본질 faith 1"},
        {u"은혜와  평강, 「GRACE」", u"은혜와 평강 grace"},
        {u"...!?", u""},
        {u"\u1100\u1175\u1103\u1169 \u110B\u1173\u11BC\u1103\u1161\u11B8", u"기도 응답"},  // decomposed Hangul
        {u"  기도,\t응답\n", u"기도 응답"},
        {u"x_y-z", u"x y z"},
        {u"a\u00A0b\u3000c", u"a b c"},
        {u"\uFF11\uFF12\uFF0B\u216B", u"\uFF11\uFF12 \u217B"},       // full-width digits and Ⅻ are numbers; ＋ is not
        {u"\u0130stanbul", u"i stanbul"},                            // İ lowers to i and a combining dot
        {u"\u039F\u0394\u039F\u03A3", u"\u03BF\u03B4\u03BF\u03C2"},  // final sigma
        {u"STRASSE Straße", u"strasse straße"},
        {u"\U0001F600기도\U0001F600", u"기도"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CorwellSermonService::normalized(QString::fromUtf16(row.text)), QString::fromUtf16(row.normalized))
            << QString::fromUtf16(row.text).toStdString();
}

}  // namespace
