/*
 * Renders Bible passages from typed references through the service of a RenderWorld and checks the
 * resulting text, verse-number ranges and quality notices. PassageFixture loads three small
 * translations and forwards a set of options to the service; the tests build a fixture of their
 * own, so nothing carries over between them. Most expectations are rows of a table that holds
 * either the exact text or the exact error message. Separate tests cover missing verses, shifted
 * ranges and rendering from several threads.
 */
#include "BibleRenderWorld.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace qm;
using namespace qm::test;

namespace {

using Layout = BibleBodyLayout;
using Numbers = BibleContinuousVerseNumberStyle;
using Style = BibleReferenceDisplayStyle;

// The constants below fill this struct by position, so reordering or inserting a field changes
// their meaning. The paragraphs layout prints "1." before a verse even with `numbers` false and
// reports no ranges for it; in continuous text `numbers` decides whether labels appear.
struct Options {
    Style style = Style::full;
    bool name = false;
    Layout layout = Layout::paragraphs;
    bool numbers = false;
    Numbers numberStyle = Numbers::verseSuffix;
};

struct GoldenRow {
    const char* what;
    BibleTranslation translation;
    QString input;
    Options options;
    // One field serves both outcomes. If a row that expects text throws, its message is compared
    // with that text and fails, and a row that expects an error fails when text comes back.
    QString text;             // expected text, or the error message
    // Left empty, it demands that no ranges are reported, which holds for the paragraph rows and
    // for running text without numbers.
    QStringList labels = {};  // the texts the verse-number ranges must cover, in order
};

void PrintTo(const GoldenRow& r, std::ostream* os) { *os << r.what; }

struct PassageFixture {
    RenderWorld w;
    // The two non-Korean translations have one book with chapters of 3 and 2 verses. They differ
    // in heading: KJV gives "[Genesis 1:3]", while the Vulgate gets the Korean form "[Genesis
    // 2장]".
    PassageFixture() {
        w.putTranslation(BibleTranslation::revisedKorean, libraryOf("개역개정", koreanBooks()));
        w.putTranslation(BibleTranslation::kjv, libraryOf("KJV", {{"Genesis", "Gen", {3, 2}}}));
        w.putTranslation(BibleTranslation::vulgate, libraryOf("VUL 불가타 라틴어 성경", {{"Genesis", "Gn", {3, 2}}}));
    }
    RenderedBibleText render(BibleTranslation t, const QString& input, const Options& o) {
        return w.service->renderedBibleText(input, t, o.style, o.name, o.layout, o.numbers, o.numberStyle);
    }
};

class Golden : public ::testing::TestWithParam<GoldenRow> {};

TEST_P(Golden, RendersExactly) {
    PassageFixture f;
    const auto& row = GetParam();
    RenderedBibleText r;
    try {
        r = f.render(row.translation, row.input, row.options);
    } catch (const SermonLookupError& e) {
        // The return skips the range checks, which have nothing to look at after an error.
        EXPECT_EQ(e.message(), row.text);
        return;
    }
    EXPECT_EQ(r.text, row.text);
    QStringList covered;
    // Cuts each range out of the text and compares the pieces, so a wrong start shows up as a
    // readable wrong label. Positions count UTF-16 units. In the 룻 1:1-2 row each 𠮷 takes two of
    // them, so counting characters instead would move the "2절" range.
    for (const auto& range : r.verseNumberRanges) covered << r.text.mid(range.location, range.length);
    EXPECT_EQ(covered, row.labels);
}

const auto K = BibleTranslation::revisedKorean;
const Options paragraphs{};
const Options named{Style::full, true};
const Options compact{Style::compact};
// Running text without labels. This is the form in which a merged span adds a range note at the
// end, since no label tells the reader that the text covers verses 5 to 7.
const Options running{Style::full, false, Layout::continuous, false};
// This and the next two differ in the label alone: "8절", "8." and "8" for the same verse. The
// reported range covers the whole label but not the space after it.
const Options suffix{Style::full, false, Layout::continuous, true, Numbers::verseSuffix};
const Options period{Style::full, false, Layout::continuous, true, Numbers::period};
const Options bare{Style::full, false, Layout::continuous, true, Numbers::numberOnly};

// A request that touches a merged span shows the span once and whole: 2:6-8 keeps 6 to 8 in its
// heading but prints 5–7 as one entry. A blank verse inside a chapter becomes a placeholder, while
// a verse beyond its end fails the whole request: chapter 1 has 31 verses, so 1:30-32 gives an
// error and not two verses. In chapter ranges, style affects the top heading; the headings between
// chapters stay in the full Korean form, even for KJV.
INSTANTIATE_TEST_SUITE_P(Rows, Golden, ::testing::Values(GoldenRow{"paragraphs with the translation name", K, "창세기 11장 1-2절", named, "[개역개정 · 창세기 11장 1절 ~ 2절]\n1. 창세기 11:1\n2. 창세기 11:2"}, GoldenRow{"one verse", K, "요 3:16", paragraphs, "[요한복음 3장 16절]\n16. 요한복음 3:16"}, GoldenRow{"running text without numbers", K, "창 11:1-3", running, "[창세기 11장 1절 ~ 3절]\n창세기 11:1 창세기 11:2 창세기 11:3"}, GoldenRow{"running text, 16절 numbers", K, "창 11:1-2", suffix, "[창세기 11장 1절 ~ 2절]\n1절 창세기 11:1 2절 창세기 11:2", {"1절", "2절"}}, GoldenRow{"running text, 16. numbers", K, "창 11:8-9", period, "[창세기 11장 8절 ~ 9절]\n8. 창세기 11:8 9. 창세기 11:9", {"8.", "9."}}, GoldenRow{"running text, bare numbers", K, "창 11:8-9", bare, "[창세기 11장 8절 ~ 9절]\n8 창세기 11:8 9 창세기 11:9", {"8", "9"}}, GoldenRow{"compact heading of verses", K, "창세기 11장 1-2절", compact, "[창11:1-2]\n1. 창세기 11:1\n2. 창세기 11:2"}, GoldenRow{"chapter range with per-chapter headings", K, "창세기 2-3", paragraphs, "[창세기 2장 ~ 3장]\n[창세기 2장]\n1. 창세기 2:1\n2. 창세기 2:2\n3. 창세기 2:3\n\n"
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                  "[창세기 3장]\n1. 창세기 3:1\n2. 창세기 3:2\n3. 창세기 3:3"},
                                                         GoldenRow{"chapter range, compact and running numbers", K, "창 2장~3장", Options{Style::compact, true, Layout::continuous, true, Numbers::period}, "[개역개정 · 창2-3]\n[창세기 2장]\n1. 창세기 2:1 2. 창세기 2:2 3. 창세기 2:3\n\n"
                                                                                                                                                                                                            "[창세기 3장]\n1. 창세기 3:1 2. 창세기 3:2 3. 창세기 3:3",
                                                                   {"1.", "2.", "3.", "1.", "2.", "3."}},
                                                         GoldenRow{"one whole chapter", K, "시 23", paragraphs, "[시편 23장]\n1. 시편 23:1\n2. 시편 23:2"}, GoldenRow{"English heading, verses", BibleTranslation::kjv, "Gen 1:1-2", named, "[KJV · Genesis 1:1-2]\n1. Genesis 1:1\n2. Genesis 1:2"}, GoldenRow{"English heading, one verse", BibleTranslation::kjv, "Genesis 1:3", paragraphs, "[Genesis 1:3]\n3. Genesis 1:3"}, GoldenRow{"English heading, chapters", BibleTranslation::kjv, "gen 1-2", paragraphs, "[Genesis 1-2]\n[Genesis 1장]\n1. Genesis 1:1\n2. Genesis 1:2\n3. Genesis 1:3\n\n"
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                       "[Genesis 2장]\n1. Genesis 2:1\n2. Genesis 2:2"},
                                                         GoldenRow{"Latin uses the Korean heading", BibleTranslation::vulgate, "Gn 2", paragraphs, "[Genesis 2장]\n1. Genesis 2:1\n2. Genesis 2:2"}, GoldenRow{"verse span, paragraphs: no range note", K, "출 2:6-8", paragraphs, "[출애굽기 2장 6절 ~ 8절]\n5–7. 합친 본문\n8. 출애굽기 2:8"}, GoldenRow{"verse span, running text: range note", K, "출 2:6-8", running, "[출애굽기 2장 6절 ~ 8절]\n합친 본문 출애굽기 2:8\n"
                                                                                                                                                                                                                                                                                                                                                                                                                           "[범위 안내: 현재 앱 자료에서 출애굽기 2장 5–7절은 같은 범위 본문으로 함께 표시합니다.]"},
                                                         GoldenRow{"verse span, running numbers", K, "출 2:4-8", period, "[출애굽기 2장 4절 ~ 8절]\n4. 출애굽기 2:4 5–7. 합친 본문 8. 출애굽기 2:8", {"4.", "5–7.", "8."}}, GoldenRow{"verse span, 절 numbers", K, "출 2:5", suffix, "[출애굽기 2장 5절]\n5–7절 합친 본문", {"5–7절"}}, GoldenRow{"missing and blank verses", K, "민 1:1-3", paragraphs, "[민수기 1장 1절 ~ 3절]\n1. 민수기 1:1\n2. [확인 중]\n3. [확인 중]"}, GoldenRow{"a blank merged span shows each verse as missing", K, "레 1:1-4", paragraphs, "[레위기 1장 1절 ~ 4절]\n1. 레위기 1:1\n2. [확인 중]\n3. [확인 중]\n4. 레위기 1:4"}, GoldenRow{"ranges over text outside the BMP", K, "룻 1:1-2", suffix, "[룻기 1장 1절 ~ 2절]\n1절 𠮷𠮷 넓은 글자 2절 룻기 1:2", {"1절", "2절"}}, GoldenRow{"verses past the chapter", K, "창 1:1-40", paragraphs, "개역개정 원본에서 창세기 1장 1–40절을 찾지 못했습니다."}, GoldenRow{"one verse past the chapter", K, "창 1:40", paragraphs, "개역개정 원본에서 창세기 1장 40절을 찾지 못했습니다."}, GoldenRow{"the last verse", K, "창 1:31", paragraphs, "[창세기 1장 31절]\n31. 창세기 1:31"}, GoldenRow{"one past the last verse is not found, not a placeholder", K, "창 1:32", paragraphs, "개역개정 원본에서 창세기 1장 32절을 찾지 못했습니다."}, GoldenRow{"a range ending one past the last verse", K, "창 1:30-32", paragraphs, "개역개정 원본에서 창세기 1장 30–32절을 찾지 못했습니다."}, GoldenRow{"no such chapter", K, "창 12:1", paragraphs, "개역개정 창세기에는 12장이 없습니다."}, GoldenRow{"reversed verses", K, "창 1:3-2", paragraphs, "끝 절은 시작 절보다 크거나 같아야 합니다."}, GoldenRow{"reversed chapters", K, "창 3-1", paragraphs, "끝 장은 시작 장보다 크거나 같아야 합니다."}, GoldenRow{"a later chapter missing: no partial text", K, "창 10-12", paragraphs, "개역개정 창세기에는 12장이 없습니다."}));

TEST(Rendering, CompactChapterHeadingIsShortNameAndNumber) {
    PassageFixture f;
    // Compares the beginning alone, as the chapter has 31 verses. The heading has to be "[창1]",
    // without the 장 that the full style adds.
    EXPECT_TRUE(f.render(K, "창세기 1장", compact).text.startsWith("[창1]\n1. 창세기 1:1\n2. 창세기 1:2\n"));
}

TEST(Rendering, MissingVersesCarryBlockingNoticesOnceInFirstSeenOrder) {
    PassageFixture f;
    const auto r = f.render(K, "민 1", paragraphs);
    // A whole chapter is requested, and just the two verses without text give notices, one each
    // and in verse order. The assertion stops the test before the list is indexed.
    ASSERT_EQ(r.qualityNotices.size(), 2u);
    EXPECT_EQ(r.qualityNotices[0].id(), "개역개정|민수기|1|2|checking|true");
    EXPECT_EQ(r.qualityNotices[1].id(), "개역개정|민수기|1|3|checking|true");
    EXPECT_EQ(r.qualityNotices[0].message(), "확인 중: 개역개정 · 민수기 1장 2절");
    EXPECT_TRUE(r.containsBibleBodyText);
    const auto onlyMissing = f.render(K, "민 1:2-3", suffix);
    // Placeholders do not count as Bible text: with nothing but missing verses the flag is false,
    // although the rendered text is not empty.
    EXPECT_FALSE(onlyMissing.containsBibleBodyText);
    EXPECT_EQ(onlyMissing.qualityNotices.size(), 2u);
    EXPECT_FALSE(f.render(K, "창 1:1", paragraphs).qualityNotices.size());
}

TEST(Rendering, BlankMergedSpanBlocksExport) {
    PassageFixture f;
    const auto r = f.render(K, "레 1:3", paragraphs);  // inside the span: all of it is reported
    // One verse is requested and two notices come back, because the blank text belongs to verses 2
    // and 3 together. Both have to block the export.
    ASSERT_EQ(r.qualityNotices.size(), 2u);
    EXPECT_EQ(r.qualityNotices[0].verse, 2);
    EXPECT_EQ(r.qualityNotices[1].verse, 3);
    EXPECT_TRUE(r.qualityNotices[0].blocksExport && r.qualityNotices[1].blocksExport);
    EXPECT_FALSE(r.containsBibleBodyText);
}

TEST(Rendering, PrefixedShiftsRangesByUtf16Length) {
    PassageFixture f;
    // The prefix is two characters but three UTF-16 units, as 𠮷 takes two. The second label starts
    // at 30 in the plain text and must move to 33; a shift by 2 would cut out a space and the
    // digit instead of "2절".
    const auto r = f.render(K, "창 11:1-2", suffix).prefixed(QStringLiteral("𠮷\n"));
    ASSERT_EQ(r.verseNumberRanges.size(), 2u);
    EXPECT_EQ(r.text.mid(r.verseNumberRanges[1].location, r.verseNumberRanges[1].length), "2절");
}

TEST(Rendering, SeveralThreadsRenderAtOnce) {
    PassageFixture f;
    // The reference text is rendered on this thread before the others start. They then use the
    // same service at the same time, 200 renderings in all.
    const QString expected = f.render(K, "창 1", suffix).text;
    std::vector<std::thread> threads;
    // The threads just count differences, and the check runs on the main thread after they end.
    // The counter is atomic because several threads may raise it at once.
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                if (f.render(K, "창 1", suffix).text != expected) ++mismatches;
        });
    // Has to come before the check and before the function ends: the threads use the fixture, the
    // expected text and the counter by reference, and destroying a thread that is still joinable
    // ends the program.
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
