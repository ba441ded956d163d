/*
 * Checks how the service turns a list of structured ranges into one rendered reading, and a typed
 * reference into bare verse text. Each test builds its own world, renders, and compares the exact
 * string, so headings, line breaks and verse order are all part of the contract. Most sample
 * verses have their own reference as body, which makes a wrongly fetched verse visible in the
 * output.
 */
#include "BibleRenderWorld.h"
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::test;

namespace {

struct Lectionary {
    RenderWorld w;
    Lectionary() { w.putTranslation(BibleTranslation::revisedKorean, libraryOf("개역개정", koreanBooks())); }
    RenderedBibleText render(const std::vector<BibleStructuredRange>& ranges, bool name = false,
                             BibleBodyLayout layout = BibleBodyLayout::paragraphs, bool numbers = false) {
        return w.service->renderedBibleText(ranges, BibleTranslation::revisedKorean, name, layout, numbers,
                                            BibleContinuousVerseNumberStyle::verseSuffix);
    }
};

// Empty verse numbers stand for whole chapters; the same string fills both leading book fields.
BibleStructuredRange range(const QString& book, int64_t c1, std::optional<int64_t> v1, int64_t c2,
                           std::optional<int64_t> v2, bool partial = false) {
    return {book, book, c1, v1, c2, v2, partial};
}

TEST(LectionaryRendering, VerseBoundedReadingIsOneReference) {
    Lectionary l;
    const auto r = l.render({range("마태복음", 5, 1, 5, 12)});
    EXPECT_TRUE(r.text.startsWith("[성서일과]\n[마태복음 5장 1절 ~ 12절]\n1. 마태복음 5:1\n2. 마태복음 5:2\n"));
    EXPECT_TRUE(r.text.endsWith("\n12. 마태복음 5:12"));
    EXPECT_TRUE(l.render({range("마태복음", 5, 1, 5, 2)}, true).text.startsWith("[개역개정 · 성서일과]\n[마태복음 5장 1절 ~ 2절]\n"));
}

TEST(LectionaryRendering, ChapterCrossingReadingTakesTheLastVerseFromThePicker) {
    Lectionary l;
    // The range gives no end verse for chapter 1, so 31 has to come from the book data. Chapter 2
    // then restarts at verse 1 under its own heading.
    const auto r = l.render({range("창세기", 1, 30, 2, 2)});
    EXPECT_EQ(r.text, "[성서일과]\n[창세기 1장 30절 ~ 31절]\n30. 창세기 1:30\n31. 창세기 1:31\n"
                      "[창세기 2장 1절 ~ 2절]\n1. 창세기 2:1\n2. 창세기 2:2");
}

TEST(LectionaryRendering, WholeChaptersAndFollowingReadings) {
    Lectionary l;
    const auto r = l.render({range("시편", 23, std::nullopt, 23, std::nullopt), range("요한복음", 3, 16, 3, 16)});
    EXPECT_EQ(r.text, "[성서일과]\n[시편 23장]\n1. 시편 23:1\n2. 시편 23:2\n[요한복음 3장 16절]\n16. 요한복음 3:16");
}

TEST(LectionaryRendering, PartialVerseNoteOnceAndRangesShifted) {
    Lectionary l;
    // Both ranges are partial, yet the note is expected once, ahead of the first heading.
    const auto r = l.render({range("창세기", 11, 1, 11, 2, true), range("창세기", 11, 3, 11, 3, true)}, false,
                            BibleBodyLayout::continuous, true);
    const QString note = "[범위 안내: 부분절 표기는 원문에 보존하고 해당 절 전체를 표시합니다.]\n";
    EXPECT_EQ(r.text, "[성서일과]\n" + note + "[창세기 11장 1절 ~ 2절]\n1절 창세기 11:1 2절 창세기 11:2\n"
                                              "[창세기 11장 3절]\n3절 창세기 11:3");
    QStringList labels;
    // Cutting the labels out of the final text proves the offsets count the title, the note and
    // earlier readings.
    for (const auto& x : r.verseNumberRanges) labels << r.text.mid(x.location, x.length);
    EXPECT_EQ(labels, (QStringList{"1절", "2절", "3절"}));
}

TEST(LectionaryRendering, NoticeOfTwoReadingsListedOnce) {
    Lectionary l;
    // Verse 2 lies in both readings; without merging there would be three notices: 2, 2, 3.
    const auto r = l.render({range("민수기", 1, 1, 1, 2), range("민수기", 1, 2, 1, 3)});
    ASSERT_EQ(r.qualityNotices.size(), 2u);
    EXPECT_EQ(r.qualityNotices[0].verse, 2);
    EXPECT_EQ(r.qualityNotices[1].verse, 3);
    EXPECT_TRUE(r.containsBibleBodyText);
}

TEST(LectionaryRendering, Errors) {
    Lectionary l;
    EXPECT_EQ(errorOf([&] { l.render({}); }), "읽을 성서일과 범위가 없습니다.");
    // In order: chapter zero, end chapter before start, start verse zero, end verse zero.
    for (const auto& bad : {range("창세기", 0, 1, 1, 1), range("창세기", 2, 1, 1, 1), range("창세기", 1, 0, 1, 1),
                            range("창세기", 1, 1, 1, 0)})
        EXPECT_EQ(errorOf([&] { l.render({bad}); }), "성서일과 범위의 장·절이 올바르지 않습니다.");
    // End verse 1 below start verse 2 is valid here because the chapters differ, so the failure
    // comes from looking up where chapter 1 ends.
    EXPECT_EQ(errorOf([&] { l.render({range("없는책", 1, 2, 2, 1)}); }), "개역개정에서 없는책 1장의 끝 절을 확인하지 못했습니다.");
    // A failure in a later reading leaves nothing.
    EXPECT_EQ(errorOf([&] { l.render({range("창세기", 1, 1, 1, 2), range("창세기", 12, 1, 12, 2)}); }),
              "개역개정 창세기에는 12장이 없습니다.");
}

TEST(SingleVerseText, BodyOnlyOneLinePerVerse) {
    Lectionary l;
    const auto t = BibleTranslation::revisedKorean;
    EXPECT_EQ(l.w.service->bibleVerseText("창 11:1-2", t), "창세기 11:1\n창세기 11:2");
    EXPECT_EQ(l.w.service->bibleVerseText("출 2:6", t), "합친 본문");
    // Verse 2 yields a placeholder line instead of being dropped, keeping one line per verse.
    EXPECT_EQ(l.w.service->bibleVerseText("민 1:1-2", t), "민수기 1:1\n[확인 중]");
    EXPECT_EQ(errorOf([&] { l.w.service->bibleVerseText("창 40:1", t); }), "개역개정 창세기에는 40장이 없습니다.");
}

}  // namespace
