// The content search over titles and pages: scores, order, limits, snippets and contexts.
#include "CorwellTestCollection.h"
#include "corwell/CorwellSearchResult.h"
#include "corwell/CorwellSermonError.h"
#include "foundation/Async.h"
#include "foundation/Text.h"
#include <gtest/gtest.h>

using namespace qm;
using qm::test::sermonIn;
using qm::test::setPages;

namespace {

// Checks the literal search over sermon titles and pages, and the cutting of snippets. The search
// tests share one service, built over a changed generated collection on first use, and only query
// it. Results are mostly reduced to sermon, page and score, so that one comparison covers a whole
// ranking, order included. The snippet tests need no collection: they pass text and tokens
// straight to CorwellSermonService::snippet and compare the exact cut.
struct Hit {
    int64_t sermon;
    int64_t page;
    int64_t score;
    bool operator==(const Hit&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Hit. A
// failed comparison then prints 12/101=1160.
void PrintTo(const Hit& h, std::ostream* os) { *os << h.sermon << "/" << h.page << "=" << h.score; }

// Keeps the order of the results, and writes a result without a page as -1, which no expected row
// contains.
std::vector<Hit> hits(const std::vector<CorwellSearchResult>& results) {
    std::vector<Hit> out;
    for (const auto& r : results) out.push_back({r.sermonNumber, r.page.value_or(-1), r.score});
    return out;
}

// The generated collection with a few sermons that hold the words the tests look for; the
// generated text holds none of them.
const CorwellSermonService& service() {
    // Built once, on the first call. The sermons must be changed before the library is moved into
    // the service.
    static const auto s = [] {
        CorwellSermonLibrary l = qm::test::smallCollection();
        sermonIn(l, 12).koreanTitle = QStringLiteral("기도의 응답");
        setPages(l, 12, {{101, QStringLiteral("기도 응답의 첫 쪽.")}, {103, QStringLiteral("기도 응답은 여기 또 있다.")}});
        setPages(l, 30, {{7, QStringLiteral("첫 문장이다. 그는 기도, 응답을 말했다. 끝 문장이다.")}});
        setPages(l, 31, {{8, QStringLiteral("기도는 길고 그 응답은 늦었다.")}});
        // Holds just one of the two words, so it is found for 기도 but not for 기도 응답.
        setPages(l, 32, {{9, QStringLiteral("오직 기도만 있다.")}});
        sermonIn(l, 40).scripture = QStringLiteral("오바댜 1장 3절");
        // Sermon 10 has the lowest page number of the three hits but must still come last, which
        // shows that the sermon decides before the page.
        setPages(l, 3, {{40, QStringLiteral("별무리 하나.")}, {41, QStringLiteral("별무리 둘.")}});
        setPages(l, 10, {{2, QStringLiteral("별무리 셋.")}});
        setPages(l, 50, {{60, QStringLiteral("Grace ABOUNDING to the chief.")}});
        return qm::test::serviceOver(std::move(l));
    }();
    return *s;
}

// The figures fit 1000 plus 80 a word for a title hit (1160), 400 plus 20 a word for the phrase on
// a page (440), and 20 a word when the words stand apart (40). Sermon 30 counts as a phrase hit
// because its comma normalises to a space. Sermon 12 appears once, although page 103 holds the
// words too.
TEST(LiteralSearch, ScoresOfTitlePhraseAndApartHits) {
    EXPECT_EQ(hits(service().search(QStringLiteral("기도 응답"), 80)),
              (std::vector<Hit>{{12, 101, 1160}, {30, 7, 440}, {31, 8, 40}}));
    EXPECT_EQ(hits(service().search(QStringLiteral("기도, 응답"), 80)),
              (std::vector<Hit>{{12, 101, 1160}, {30, 7, 440}, {31, 8, 40}}));
    EXPECT_EQ(hits(service().search(QStringLiteral("  기도 \n 응답 "), 80)),
              (std::vector<Hit>{{12, 101, 1160}, {30, 7, 440}, {31, 8, 40}}));
}

// A single word is a phrase by itself, so sermon 31 rises from 40 to 420 and ties with 30 and 32.
TEST(LiteralSearch, OneWordTitleHitGivesOneResultOnTheFirstPage) {
    EXPECT_EQ(hits(service().search(QStringLiteral("기도"), 80)),
              (std::vector<Hit>{{12, 101, 1080}, {30, 7, 420}, {31, 8, 420}, {32, 9, 420}}));
}

TEST(LiteralSearch, ScriptureIsPartOfTheTitleText) {
    EXPECT_EQ(hits(service().search(QStringLiteral("오바댜"), 80)), (std::vector<Hit>{{40, service().sermon(40)->pages.front().page, 1080}}));
}

TEST(LiteralSearch, DecomposedHangulAndUpperCaseMatchTheirComposedLowerForms) {
    const QString decomposed = text::nfd(QStringLiteral("기도 응답"));
    // If both forms were equal, the search below would prove nothing about composing the query.
    ASSERT_NE(decomposed, QStringLiteral("기도 응답"));
    EXPECT_EQ(hits(service().search(decomposed, 80)), (std::vector<Hit>{{12, 101, 1160}, {30, 7, 440}, {31, 8, 40}}));
    EXPECT_EQ(hits(service().search(QStringLiteral("GRACE abounding"), 80)), (std::vector<Hit>{{50, 60, 440}}));
}

TEST(LiteralSearch, EqualScoresBySermonThenPage) {
    EXPECT_EQ(hits(service().search(QStringLiteral("별무리"), 80)),
              (std::vector<Hit>{{3, 40, 420}, {3, 41, 420}, {10, 2, 420}}));
}

TEST(LiteralSearch, LimitIsClampedToOneAndTwoHundred) {
    // "합성" is in every title (150 title hits); "문장" on nearly every page.
    EXPECT_EQ(service().search(QStringLiteral("합성"), 0).size(), 1u);
    EXPECT_EQ(service().search(QStringLiteral("합성"), -3).size(), 1u);
    EXPECT_EQ(service().search(QStringLiteral("합성"), 1000).size(), 149u);  // sermon 12's title is another
    // More than 200 pages match, so the upper clamp shows here; the 149 title hits above stay
    // below it.
    EXPECT_EQ(service().search(QStringLiteral("문장"), 1000).size(), 200u);
    EXPECT_EQ(service().search(QStringLiteral("문장"), 80).size(), 80u);
}

// Such a query normalises to nothing, and the search throws instead of returning an empty list.
// ADD_FAILURE is reached only if it returns.
TEST(LiteralSearch, QueryWithoutLettersOrNumbersIsEmpty) {
    for (const QString& q : {QStringLiteral(""), QStringLiteral("  \n"), QStringLiteral("...!?"), QStringLiteral("「」")}) {
        try {
            service().search(q, 80);
            ADD_FAILURE() << q.toStdString();
        } catch (const CorwellSermonError& e) {
            EXPECT_EQ(e, CorwellSermonError::emptySearch());
            EXPECT_EQ(e.description(), QStringLiteral("검색할 내용을 입력해 주세요."));
        }
    }
}

TEST(LiteralSearch, CancelledSearchReturnsNothing) {
    CancellationToken cancel;
    cancel.cancel();
    // The token is cancelled before the call, and the search reports this by throwing, so a caller
    // cannot mistake it for a search without hits.
    EXPECT_THROW(service().search(QStringLiteral("문장"), 80, &cancel), CorwellCancelled);
}

TEST(LiteralSearch, ResultCarriesTheSermonSnippetAndBestSentence) {
    const auto results = service().search(QStringLiteral("기도 응답"), 80);
    ASSERT_EQ(results.size(), 3u);
    const auto& page = results[1];
    EXPECT_EQ(page.koreanTitle, service().sermon(30)->koreanTitle);
    EXPECT_EQ(page.volume, service().sermon(30)->volume);
    EXPECT_EQ(page.englishTitle, QStringLiteral("Synthetic Sermon 30"));
    EXPECT_EQ(page.scripture, std::nullopt);
    EXPECT_EQ(page.snippet, QStringLiteral("첫 문장이다. 그는 기도, 응답을 말했다. 끝 문장이다."));
    EXPECT_EQ(page.context, (CorwellSearchContext{"첫 문장이다.", "그는 기도, 응답을 말했다.", "끝 문장이다.",
                                                  "첫 문장이다. 그는 기도, 응답을 말했다. 끝 문장이다."}));
    EXPECT_EQ(page.readingRange, std::nullopt);
    EXPECT_EQ(page.id(), QStringLiteral("30-7--1"));
    EXPECT_EQ(results[0].context->match, QStringLiteral("기도 응답의 첫 쪽."));
}

// The parts are sermon, page and start of the range. A missing page counts as 0 and a missing
// range as -1, hence the double hyphen in 12-103--1. The length 9 does not enter the identity.
TEST(SearchResult, IdentityFromSermonPageAndRange) {
    CorwellSearchResult r;
    r.sermonNumber = 12;
    r.page = 103;
    EXPECT_EQ(r.id(), QStringLiteral("12-103--1"));
    r.page.reset();
    r.readingRange = text::Utf16Range{57, 9};
    EXPECT_EQ(r.id(), QStringLiteral("12-0-57"));
}

TEST(Snippet, CollapsedTextUpTo240CharactersWhole) {
    EXPECT_EQ(CorwellSermonService::snippet(QStringLiteral("  첫 줄\n\n  둘째\t줄\r\n"), {"줄"}), QStringLiteral("첫 줄 둘째 줄"));
    // Every White_Space character counts, as "\s" does: vertical tab, next line, no-break space.
    EXPECT_EQ(CorwellSermonService::snippet(QString::fromUtf16(u"\u3000a\u000Bb\u0085c\u00A0\u2029d\u200B"), {}),
              QString::fromUtf16(u"a b c d\u200B"));
    const QString s240 = QString(239, u'가') + u'끝';
    EXPECT_EQ(CorwellSermonService::snippet(s240, {"끝"}), s240);
    const QString s241 = QString(240, u'가') + u'끝';
    EXPECT_EQ(CorwellSermonService::snippet(s241, {"없는말"}), s241.left(240) + QStringLiteral("…"));
    // The token is at 240 and the cut starts 70 characters before it, at 170. The remaining 71
    // characters reach the end, so no ellipsis follows.
    EXPECT_EQ(CorwellSermonService::snippet(s241, {"끝"}), QStringLiteral("…") + s241.mid(170));
}

// The window starts 70 characters before the anchor, but not below 0, and runs for up to 240.
// Anchor 71 gives 1 to 241; anchor 250 gives 180 to 300, and the start is not moved back to fill
// the window. An ellipsis marks each side where text was cut.
TEST(Snippet, WindowAroundTheEarliestTokenInCharacters) {
    struct Row {
        qsizetype anchor;
        qsizetype from;
        qsizetype to;
        bool lead;
        bool trail;
    };
    const Row rows[] = {
        {50, 0, 240, false, true},
        {70, 0, 240, false, true},
        {71, 1, 241, true, true},
        {250, 180, 300, true, false},
        {-1, 0, 240, false, true},  // no token found
    };
    // 300 characters, each an emoji of two UTF-16 units, with "별" at the anchor.
    const QString filler = QString::fromUtf16(u"\U0001F600");
    for (const auto& row : rows) {
        QStringList chars;
        // One list entry per character, so the expected window is cut by characters although each
        // emoji takes two units.
        for (int i = 0; i < 300; ++i) chars << (i == row.anchor ? QStringLiteral("별") : filler);
        const QString s = chars.join(QString());
        const QString expected = (row.lead ? QStringLiteral("…") : QString()) + chars.mid(row.from, row.to - row.from).join(QString()) +
                                 (row.trail ? QStringLiteral("…") : QString());
        EXPECT_EQ(CorwellSermonService::snippet(s, {"별", "없는말"}), expected) << row.anchor;
    }
}

// GRACE starts at 201, so the cut starts at 131 and runs to the end at 307. The snippet keeps the
// page's own capitals; only the comparison is folded.
TEST(Snippet, AnchorIsFoundInTheComposedLowerCaseForm) {
    const QString s = QString(200, u'x') + QStringLiteral(" GRACE ") + QString(100, u'y');  // 307 characters
    EXPECT_EQ(CorwellSermonService::snippet(s, {"grace"}), QStringLiteral("…") + s.mid(131));
}

TEST(Snippet, WindowIsCountedInTheCollapsedText) {
    // 323 characters once collapsed: "가 나 " eighty times, then "끝 말"; the anchor is at 320.
    const QString page = QStringLiteral("가\t\t나\u3000").repeated(80) + QStringLiteral("끝\u00A0\n말\n");
    // The cut starts at 320 - 70 = 250, which is two characters into the 63rd repeat. That leaves
    // "나 " and 17 full repeats before the anchor.
    const QString expected = QStringLiteral("…나 ") + QStringLiteral("가 나 ").repeated(17) + QStringLiteral("끝 말");
    EXPECT_EQ(CorwellSermonService::snippet(page, {"끝"}), expected);
    // Two characters more in front, one of them lower-cased outside ASCII (Ⅰ): the same cut.
    EXPECT_EQ(CorwellSermonService::snippet(QStringLiteral("\u2160 ") + page, {"끝"}), expected);
}

TEST(Snippet, CutFarIntoALongPage) {
    struct Row {
        QString page;
        QStringList tokens;
        QString expected;
    };
    // Two characters, so 35 repeats make up the 70 characters kept before an anchor.
    const QString a = QStringLiteral("가 ");
    // In the second row "나 다" starts at 240 and "다" at 242, so the cut starts at 170, whichever
    // token is listed first. Its 240 characters are 70 before the anchor, 3 for the token, 166 for
    // 83 repeats and one last space, which stays before the ellipsis.
    const Row rows[] = {
        // The only token 1,400 units in, past the first thousand read.
        {a.repeated(700) + QStringLiteral("끝") + QStringLiteral(" 나").repeated(50), {"끝"}, QStringLiteral("…") + a.repeated(35) + QStringLiteral("끝") + QStringLiteral(" 나").repeated(50)},
        // A token over a collapsed space that starts one unit before the first 241 read ends,
        // and a later one found in the same pass: the earlier place wins.
        {a.repeated(120) + QStringLiteral("나\n\n다") + QStringLiteral(" 라").repeated(200), {"다", "나 다"}, QStringLiteral("…") + a.repeated(35) + QStringLiteral("나 다") + QStringLiteral(" 라").repeated(83) + QStringLiteral(" …")},
        // White space after the 241st unit ends the text; after the 240th it leaves it whole.
        {QString(240, u'가') + QStringLiteral("끝 \n\t "), {"없는말"}, QString(240, u'가') + QStringLiteral("…")},
        {QString(239, u'가') + QStringLiteral("끝 \n\t "), {"없는말"}, QString(239, u'가') + QStringLiteral("끝")},
        // No token anywhere: the first 240 units.
        {a.repeated(600), {"없는말"}, a.repeated(120) + QStringLiteral("…")},
    };
    for (const auto& row : rows) EXPECT_EQ(CorwellSermonService::snippet(row.page, row.tokens), row.expected) << row.tokens.join(u',').toStdString();
}

}  // namespace
