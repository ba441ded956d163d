// A search result resolved into an exact quotation from the stored sermon, or refused.
#include "corwell/CorwellQuotationSelection.h"
#include "corwell/CorwellSearchResult.h"
#include "corwell/CorwellSermon.h"
#include <gtest/gtest.h>

using namespace qm;
using text::Utf16Range;

namespace qm {
// Must stay in namespace qm, where argument-dependent lookup lets GoogleTest find it. A failure
// then reads like "둘째 문장이다." @9+8 p5, with the range and page left out when they are absent.
void PrintTo(const CorwellQuotationSelection& q, std::ostream* os) {
    *os << "\"" << q.text.toStdString() << "\"";
    if (q.readingRange) *os << " @" << q.readingRange->location << "+" << q.readingRange->length;
    if (q.page) *os << " p" << *q.page;
}
}  // namespace qm

namespace {

// Each sentence here is 8 UTF-16 units and a space separates them, so they start at 0, 9 and 18
// and the page is 26 long. The expected ranges below are built from these numbers.
const QString kPage5 = QStringLiteral("첫째 문장이다. 둘째 문장이다. 셋째 문장이다.");
// The page separator adds 2 units, so these sentences start at 28 and 37 in the full text. The
// second is 9 long, which puts the end of the text at 46.
const QString kPage6 = QStringLiteral("넷째 문장이다. 다섯째 문장이다.");
// fullText: kPage5 (0…26), "\n\n", kPage6 (28…45).

CorwellSermon sermon() {
    CorwellSermon s;
    s.number = 12;
    s.volume = 2;
    s.startPage = 5;
    s.endPage = 6;
    s.koreanTitle = QStringLiteral("기도의 응답");
    s.englishTitle = QStringLiteral("Prayer");
    s.pages = {{5, kPage5}, {6, kPage6}};
    // Has to follow the assignment of the pages, since the full text is built from them. Tests
    // that change a page or the reading text afterwards call it again for the same reason.
    s.deriveFullText();
    return s;
}

// Copies the identifying fields from the sermon, so a result belongs to it until a test changes
// one of them.
CorwellSearchResult resultOf(const CorwellSermon& s, std::optional<int64_t> page, std::optional<Utf16Range> range,
                             CorwellSearchContext context) {
    CorwellSearchResult r;
    r.sermonNumber = s.number;
    r.volume = s.volume;
    r.page = page;
    r.koreanTitle = s.koreanTitle;
    r.englishTitle = s.englishTitle;
    r.scripture = s.scripture;
    // Read before the context is moved from on the next line; in the other order the snippet could
    // come out empty.
    r.snippet = context.match;
    r.context = std::move(context);
    r.readingRange = range;
    return r;
}

// The literal search's result for "둘째 문장이다." on page 5.
CorwellSearchResult pageResult(const CorwellSermon& s) {
    return resultOf(s, 5, std::nullopt, {"첫째 문장이다.", "둘째 문장이다.", "셋째 문장이다.", kPage5});
}

TEST(QuotationSelection, PagePathPlacesTheQuotationInTheFullText) {
    const CorwellSermon s = sermon();
    ASSERT_EQ(s.fullText, kPage5 + QStringLiteral("\n\n") + kPage6);
    // The match starts at 9 within its page and the page at 0 in the full text, so the range
    // starts at 9. The two flags widen the quotation by the sentence before and the sentence
    // after.
    EXPECT_EQ(CorwellQuotationSelection::resolve(pageResult(s), s, false, false),
              (CorwellQuotationSelection{"둘째 문장이다.", Utf16Range{9, 8}, 5}));
    EXPECT_EQ(CorwellQuotationSelection::resolve(pageResult(s), s, true, true),
              (CorwellQuotationSelection{kPage5, Utf16Range{0, 26}, 5}));
    // Only the following sentence is added: 8 units, a space and 8 more give a length of 17.
    EXPECT_EQ(CorwellQuotationSelection::resolve(pageResult(s), s, false, true),
              (CorwellQuotationSelection{"둘째 문장이다. 셋째 문장이다.", Utf16Range{9, 17}, 5}));
}

TEST(QuotationSelection, ResultOfAnotherSermonOrTitleIsRefused) {
    const CorwellSermon s = sermon();
    struct Row {
        const char* name;
        std::function<void(CorwellSearchResult&)> change;
    };
    // Each row breaks one thing in a result that otherwise resolves. Titles are compared exactly,
    // so one trailing space is enough for a refusal, and the match must be a whole sentence of the
    // page, not a piece of one.
    const Row rows[] = {
        {"another sermon", [](CorwellSearchResult& r) { r.sermonNumber = 13; }},
        {"another volume", [](CorwellSearchResult& r) { r.volume = 3; }},
        {"another Korean title", [](CorwellSearchResult& r) { r.koreanTitle = QStringLiteral("기도의 응답 "); }},
        {"no English title", [](CorwellSearchResult& r) { r.englishTitle.reset(); }},
        {"a scripture the sermon lacks", [](CorwellSearchResult& r) { r.scripture = QStringLiteral("약 5:16"); }},
        {"no context", [](CorwellSearchResult& r) { r.context.reset(); }},
        {"an empty match", [](CorwellSearchResult& r) { r.context->match.clear(); }},
        {"a page the sermon lacks", [](CorwellSearchResult& r) { r.page = 7; }},
        {"neither page nor range", [](CorwellSearchResult& r) { r.page.reset(); }},
        {"a context whose neighbours differ", [](CorwellSearchResult& r) { r.context->after = QStringLiteral("넷째 문장이다."); }},
        {"a match that is no sentence of the page", [](CorwellSearchResult& r) { r.context->match = QStringLiteral("둘째 문장"); }},
    };
    for (const auto& row : rows) {
        // Built anew for each row, so that one row's change cannot cause the refusal expected of
        // the next.
        CorwellSearchResult r = pageResult(s);
        row.change(r);
        EXPECT_EQ(CorwellQuotationSelection::resolve(r, s, false, false), std::nullopt) << row.name;
    }
}

TEST(QuotationSelection, AmbiguousContextIsRefusedNotGuessed) {
    CorwellSermon s = sermon();
    s.pages[0].text = QStringLiteral("가. 나. 다. 가. 나. 다.");
    s.deriveFullText();
    // 나. stands at 3 and again at 12, both times between 가. and 다., so the context cannot tell the
    // two apart and no quotation is returned.
    const auto r = resultOf(s, 5, std::nullopt, {"가.", "나.", "다.", "가. 나. 다."});
    EXPECT_EQ(CorwellQuotationSelection::resolve(r, s, false, false), std::nullopt);
}

TEST(QuotationSelection, PageTextNotFoundOnceFallsBackToTheSurroundingText) {
    CorwellSermon s = sermon();
    // The reading text flows page 5's two lines into one, so the page text is not in it.
    s.pages[0].text = QStringLiteral("첫째 문장이다.\n둘째 문장이다. 셋째 문장이다.");
    s.readingText = QStringLiteral("첫째 문장이다. 둘째 문장이다. 셋째 문장이다. 넷째 문장이다. 다섯째 문장이다.");
    s.deriveFullText();
    // The neighbours are those on the page: after is empty because page 5 ends here, although the
    // reading text goes on. The surrounding text occurs once in the reading text, at 9, and the
    // match lies 9 units into it, which gives 18.
    const auto r = resultOf(s, 5, std::nullopt, {"둘째 문장이다.", "셋째 문장이다.", "", "둘째 문장이다. 셋째 문장이다."});
    EXPECT_EQ(CorwellQuotationSelection::resolve(r, s, false, false),
              (CorwellQuotationSelection{"셋째 문장이다.", Utf16Range{18, 8}, 5}));
}

TEST(QuotationSelection, PageAndSurroundingTextEachTwiceGiveAQuotationWithoutRange) {
    CorwellSermon s = sermon();
    // Page 5's text now stands at 0 and at 27, and the result's surrounding text is that same page
    // text, so neither settles the position. The sentence is still unique on its page, so text and
    // page are kept and only the range is dropped.
    s.readingText = kPage5 + QStringLiteral("\n") + kPage5 + QStringLiteral("\n") + kPage6;
    s.deriveFullText();
    EXPECT_EQ(CorwellQuotationSelection::resolve(pageResult(s), s, false, false),
              (CorwellQuotationSelection{"둘째 문장이다.", std::nullopt, 5}));
}

// Results of the meaning search: the sentence's range in the full text and the context
// cut from it.
CorwellSearchResult rangeResult(const CorwellSermon& s, std::optional<int64_t> page, Utf16Range range,
                                CorwellSearchContext context) {
    return resultOf(s, page, range, std::move(context));
}

TEST(QuotationSelection, ReadingRangePathWidensWithinTheFullText) {
    const CorwellSermon s = sermon();
    const QString around = QStringLiteral("셋째 문장이다.\n\n넷째 문장이다. 다섯째 문장이다.");
    const auto fourth = rangeResult(s, std::nullopt, {28, 8}, {"셋째 문장이다.", "넷째 문장이다.", "다섯째 문장이다.", around});
    // The sentence lies on page 6, but an unwidened quotation takes over the result's page as it
    // is, even when there is none.
    EXPECT_EQ(CorwellQuotationSelection::resolve(fourth, s, false, false),
              (CorwellQuotationSelection{"넷째 문장이다.", Utf16Range{28, 8}, std::nullopt}));
    // Across the page break no single page holds the quotation.
    EXPECT_EQ(CorwellQuotationSelection::resolve(fourth, s, true, false),
              (CorwellQuotationSelection{"셋째 문장이다.\n\n넷째 문장이다.", Utf16Range{18, 18}, std::nullopt}));
    // Widened within page 6, the one page that holds it is named.
    EXPECT_EQ(CorwellQuotationSelection::resolve(fourth, s, false, true),
              (CorwellQuotationSelection{"넷째 문장이다. 다섯째 문장이다.", Utf16Range{28, 18}, 6}));
    // The result's own page stands when the range is unchanged.
    const auto withPage = rangeResult(s, 6, {28, 8}, {"셋째 문장이다.", "넷째 문장이다.", "다섯째 문장이다.", around});
    EXPECT_EQ(CorwellQuotationSelection::resolve(withPage, s, false, false),
              (CorwellQuotationSelection{"넷째 문장이다.", Utf16Range{28, 8}, 6}));
}

TEST(QuotationSelection, FirstAndLastSentenceWidenOnlyInward) {
    const CorwellSermon s = sermon();
    // An empty before means there is nothing to add in front. The range then stays as it was, so
    // no page is looked up either.
    const auto first = rangeResult(s, std::nullopt, {0, 8}, {"", "첫째 문장이다.", "둘째 문장이다.", "첫째 문장이다. 둘째 문장이다."});
    EXPECT_EQ(CorwellQuotationSelection::resolve(first, s, true, false),
              (CorwellQuotationSelection{"첫째 문장이다.", Utf16Range{0, 8}, std::nullopt}));
    const auto last = rangeResult(s, std::nullopt, {37, 9}, {"넷째 문장이다.", "다섯째 문장이다.", "", "넷째 문장이다. 다섯째 문장이다."});
    EXPECT_EQ(CorwellQuotationSelection::resolve(last, s, false, true),
              (CorwellQuotationSelection{"다섯째 문장이다.", Utf16Range{37, 9}, std::nullopt}));
    // The forward flag has no effect at the end of the text, but the sentence before is added:
    // from 28 to 46 is 18 units. As the range has changed, the page is now looked up.
    EXPECT_EQ(CorwellQuotationSelection::resolve(last, s, true, true),
              (CorwellQuotationSelection{"넷째 문장이다. 다섯째 문장이다.", Utf16Range{28, 18}, 6}));
}

TEST(QuotationSelection, ReadingRangeThatDoesNotFitIsRefused) {
    const CorwellSermon s = sermon();
    // Together with the range {28, 8} this context resolves, as the widening test shows, so in the
    // last three rows the change alone causes the refusal.
    const CorwellSearchContext context{"셋째 문장이다.", "넷째 문장이다.", "다섯째 문장이다.",
                                       "셋째 문장이다.\n\n넷째 문장이다. 다섯째 문장이다."};
    struct Row {
        const char* name;
        Utf16Range range;
        std::function<void(CorwellSearchResult&)> change;
    };
    // The range must lie within the full text and cover exactly the match: {9, 8} covers the
    // second sentence, and {40, 8} would end at 48 in a text of 46. The surrounding text must
    // occur literally, so a space in place of the page break is refused, and a page may be absent
    // but not wrong.
    const Row rows[] = {
        {"range not at the match", {9, 8}, [](CorwellSearchResult&) {}},
        {"range past the end", {40, 8}, [](CorwellSearchResult&) {}},
        {"empty range", {28, 0}, [](CorwellSearchResult&) {}},
        {"negative location", {-1, 8}, [](CorwellSearchResult&) {}},
        {"snippet other than the match", {28, 8}, [](CorwellSearchResult& r) { r.snippet = QStringLiteral("넷째…"); }},
        {"surrounding text not in the full text", {28, 8}, [](CorwellSearchResult& r) { r.context->surroundingText = QStringLiteral("셋째 문장이다. 넷째 문장이다. 다섯째 문장이다."); r.context->before = QStringLiteral("셋째 문장이다."); }},
        {"page named but missing", {28, 8}, [](CorwellSearchResult& r) { r.page = 9; }},
    };
    for (const auto& row : rows) {
        CorwellSearchResult r = rangeResult(s, std::nullopt, row.range, context);
        row.change(r);
        EXPECT_EQ(CorwellQuotationSelection::resolve(r, s, false, false), std::nullopt) << row.name;
    }
}

}  // namespace
