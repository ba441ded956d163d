/*
 * Checks the picker that turns clicks on books, chapters, verses, readings and hymns into the text
 * of the input fields. The selection lives in the model, and the picker reads and rewrites it, so
 * steps within a test build on each other: a book must be chosen before its chapters, and a
 * chapter before its verses. Bible clicks rebuild the reference input, while number buttons also
 * call a preview callback, which the fixture records. Readings and hymns come from small JSON
 * files that the fixture writes before it creates the data service.
 */
#include "sermon-assistant/SermonQuickPick.h"

#include "TestSermonModel.h"
#include "sermon-data/SermonDataService.h"
#include "platform/testing/MemoryUserDefaults.h"
#include "platform/testing/TemporaryResourceBundle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace qm;
using qm::test::TestSermonModel;

namespace {

// Each chapter gets the same three verses, yet tests click verses such as 16, so the picker does
// not check a click against this list. The order value is the book's position in the canon, from
// which its category follows.
BibleQuickBook book(const QString& name, const QString& shortName, BibleTestament t, int64_t order,
                    int chapters = 10) {
    BibleQuickBook b{name, shortName, t, {}, order};
    for (int c = 1; c <= chapters; ++c) b.versesByChapter[c] = {1, 2, 3};
    return b;
}

// Builds the JSON for either list: hymns carry a lyrics string, while readings carry an array of
// lines with one spoken by the leader.
QByteArray numbered(const char* listKey, std::vector<int> numbers, bool hymns) {
    QJsonArray items;
    for (int n : numbers) {
        QJsonObject o{{"number", n}, {"title", QStringLiteral("제목 %1").arg(n)}};
        if (hymns) o["lyrics"] = QStringLiteral("가사 %1").arg(n);
        else o["lines"] = QJsonArray{QJsonObject{{"kind", "leader"}, {"text", "인도"}}};
        items.append(o);
    }
    return QJsonDocument(QJsonObject{{"version", 1}, {listKey, items}}).toJson(QJsonDocument::Compact);
}

// Member order matters: the model holds a reference to the defaults, so the defaults must be
// created first and destroyed last.
struct World {
    std::unique_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    TestSermonModel model{*defaults};
    // Records each preview request with its kind and optional identifier, in call order.
    std::vector<std::pair<SermonMaterialKind, std::optional<QUuid>>> previews;
    TemporaryResourceBundle bundle;
    std::shared_ptr<SermonDataService> service;
    std::unique_ptr<SermonQuickPick> pick;

    explicit World(std::vector<int> readings = {}, std::vector<int> hymns = {}) {
        // Both files are written before the service exists, even when a list is empty, so the
        // service finds a valid file for each.
        bundle.write(QStringLiteral("SermonData/ResponsiveReadings.json"), numbered("readings", readings, false));
        bundle.write(QStringLiteral("SermonData/Hymns.json"), numbered("hymns", hymns, true));
        service = std::make_shared<SermonDataService>(bundle.bundle(), std::make_shared<NoPack>());
        // Asking for the options here makes them available to the picker before the test starts.
        // An empty list is not requested, which leaves that world without loaded data.
        if (!readings.empty()) service->responsiveReadingOptions();
        if (!hymns.empty()) service->hymnOptions();
        // The callback captures this, so a World must stay where it was constructed; moving it
        // would leave the callback pointing at the old object.
        pick = std::make_unique<SermonQuickPick>(model, service, [this](SermonMaterialKind k, std::optional<QUuid> id) {
            previews.push_back({k, id});
        });
    }
    // Finds nothing in the pack, so the data can only come from the temporary bundle.
    struct NoPack : PackResourceLookup {
        std::optional<QString> resourcePath(const QString&) const override { return std::nullopt; }
        std::optional<QString> baseResourcePath(const QString&) const override { return std::nullopt; }
    };
};

// Orders run from 0 to 38, which covers every Old Testament category.
std::vector<BibleQuickBook> oldTestament() {
    std::vector<BibleQuickBook> books;
    for (int i = 0; i < 39; ++i) books.push_back(book(QStringLiteral("구약%1").arg(i), QStringLiteral("OT%1").arg(i),
                                                      BibleTestament::oldTestament, i));
    return books;
}

}  // namespace

TEST(SermonQuickPick, ChapterClicksKeepOneContiguousSpan) {
    World w;
    w.model.m_bibleQuickBooks = {book("창세기", "Gen", BibleTestament::oldTestament, 0, 50)};
    w.pick->selectBibleQuickBook(w.model.m_bibleQuickBooks[0]);
    struct Step {
        int64_t click;
        std::set<int64_t> chapters;
        QString input;
    };
    // The clicks are cumulative. A click outside the span extends it to that chapter: 3 then 7
    // gives 3 to 7. A click on either end trims that end, a click inside reduces the span to that
    // one chapter, and a click on the only chapter clears the selection and the input. The result
    // is therefore never a set with gaps.
    const Step steps[] = {
        {3, {3}, "창세기 3장"},
        {7, {3, 4, 5, 6, 7}, "창세기 3장 ~ 7장"},
        {7, {3, 4, 5, 6}, "창세기 3장 ~ 6장"},
        {5, {5}, "창세기 5장"},
        {5, {}, ""},
        {9, {9}, "창세기 9장"},
        {2, {2, 3, 4, 5, 6, 7, 8, 9}, "창세기 2장 ~ 9장"},
        {2, {3, 4, 5, 6, 7, 8, 9}, "창세기 3장 ~ 9장"},
    };
    for (const Step& s : steps) {
        w.pick->selectBibleQuickChapter(s.click);
        EXPECT_EQ(w.model.m_selectedBibleQuickChapters, s.chapters) << s.click;
        EXPECT_EQ(w.model.m_bibleReferenceInput, s.input) << s.click;
    }
}

TEST(SermonQuickPick, VerseClicksAndReferenceTextsInKoreanAndEnglishForms) {
    World w;
    w.model.m_bibleQuickBooks = {book("요한복음", "John", BibleTestament::newTestament, 42, 21)};
    const BibleQuickBook john = w.model.m_bibleQuickBooks[0];
    w.pick->selectBibleQuickBook(john);
    // Verse ranges are stored per chapter, so the chapter is chosen first and its number is passed
    // with each verse click.
    w.pick->selectBibleQuickChapter(3);
    struct Step {
        int64_t verse;
        std::optional<ClosedVerseRange> range;
        QString korean;
    };
    // Verses follow the same pattern as chapters: 5 then 9 gives 5 to 9, 2 extends downwards, and
    // 4 lies inside and replaces the range. Clicking 4 again removes the range, and the input
    // falls back to the whole chapter.
    const Step steps[] = {
        {5, ClosedVerseRange{5, 5}, "요한복음 3장 5절"},
        {9, ClosedVerseRange{5, 9}, "요한복음 3장 5절 ~ 9절"},
        {2, ClosedVerseRange{2, 9}, "요한복음 3장 2절 ~ 9절"},
        {4, ClosedVerseRange{4, 4}, "요한복음 3장 4절"},
        {4, std::nullopt, "요한복음 3장"},
    };
    for (const Step& s : steps) {
        w.pick->selectBibleQuickVerse(s.verse, 3);
        const auto& ranges = w.model.m_selectedBibleQuickVerseRanges;
        if (s.range) EXPECT_EQ(ranges.at(3), *s.range) << s.verse;
        else EXPECT_FALSE(ranges.count(3));
        EXPECT_EQ(w.model.m_bibleReferenceInput, s.korean);
    }

    // With an English translation the reference uses the book's short name and a colon form
    // instead of the Korean units.
    w.model.m_bibleTranslation = BibleTranslation::kjv;
    w.pick->selectBibleQuickVerse(16, 3);
    EXPECT_EQ(w.model.m_bibleReferenceInput, "John 3:16");
    w.pick->selectBibleQuickVerse(18, 3);
    EXPECT_EQ(w.model.m_bibleReferenceInput, "John 3:16-18");
    // Adding a second chapter drops the verse range, because a span of chapters has no place for
    // verses of one of them.
    w.pick->selectBibleQuickChapter(5);
    EXPECT_EQ(w.model.m_bibleReferenceInput, "John 3-5");
    EXPECT_TRUE(w.model.m_selectedBibleQuickVerseRanges.empty());
    // Two end clicks in a row: removing 5 leaves 3 to 4, and removing 4 leaves chapter 3 alone.
    w.pick->selectBibleQuickChapter(5);
    w.pick->selectBibleQuickChapter(4);
    EXPECT_EQ(w.model.m_bibleReferenceInput, "John 3");
}

TEST(SermonQuickPick, AChapterSpanIgnoresAVerseRangeStoredMeanwhile) {
    World w;
    w.model.m_bibleQuickBooks = {book("시편", "Ps", BibleTestament::oldTestament, 18, 150)};
    w.pick->selectBibleQuickBook(w.model.m_bibleQuickBooks[0]);
    w.pick->selectBibleQuickChapter(3);
    w.pick->selectBibleQuickVerse(2, 3);
    w.pick->selectBibleQuickChapter(7);
    EXPECT_EQ(w.model.m_bibleReferenceInput, "시편 3장 ~ 7장");
    EXPECT_TRUE(w.model.m_selectedBibleQuickVerseRanges.empty());
    // Written straight into the model, past the click handling that would have cleared it. The
    // rebuilt reference must still ignore a verse range while several chapters are chosen.
    w.model.m_selectedBibleQuickVerseRanges[3] = {1, 2};
    w.pick->updateBibleReferenceFromQuickSelection();
    EXPECT_EQ(w.model.m_bibleReferenceInput, "시편 3장 ~ 7장");
}

TEST(SermonQuickPick, SirachPrologueMovesToTheMainBookOnAChapterClick) {
    World w;
    w.model.m_bibleTranslation = BibleTranslation::catholic;
    // Testament and category are set directly because the visible list is filtered by both.
    w.model.m_selectedBibleQuickTestament = BibleTestament::apocrypha;
    w.model.m_selectedBibleQuickCategory = BibleQuickBookCategory::apocrypha;
    w.model.m_bibleQuickBooks = {book("토빗기", "Tob", BibleTestament::apocrypha, 66),
                                 book("집회서 서문", "SirP", BibleTestament::apocrypha, 67, 1),
                                 book("집회서", "Sir", BibleTestament::apocrypha, 68, 51)};
    const auto visible = w.pick->visibleBibleQuickBooks();
    // Three books are loaded but the prologue is left out of the grid, since it is offered as part
    // of its main book.
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[1].name, "집회서");

    w.pick->selectBibleQuickBook(w.model.m_bibleQuickBooks[1]);
    EXPECT_TRUE(w.pick->isBibleQuickPrologueSelected());
    // While the prologue is selected, the grid highlights the main book, the one the user can see.
    // The chapter buttons belong to the main book too, and the prologue is reported separately.
    EXPECT_TRUE(w.pick->isBibleQuickBookSelected(w.model.m_bibleQuickBooks[2]));
    EXPECT_FALSE(w.pick->isBibleQuickBookSelected(w.model.m_bibleQuickBooks[1]));
    EXPECT_EQ(QM_VALUE(w.pick->selectedBibleQuickChapterBook()).name, "집회서");
    EXPECT_EQ(QM_VALUE(w.pick->selectedBibleQuickPrologueBook()).name, "집회서 서문");

    // The chapter number is meant for the main book, so the stored book identifier must switch
    // with it; otherwise the reference would name the prologue.
    w.pick->selectBibleQuickChapter(2);
    EXPECT_EQ(w.model.m_selectedBibleQuickBookID, QString("집회서"));
    EXPECT_FALSE(w.pick->isBibleQuickPrologueSelected());
    EXPECT_EQ(w.model.m_bibleReferenceInput, "집회서 2장");

    // Without the main book the prologue is an ordinary book.
    w.model.m_bibleQuickBooks.pop_back();
    // Two books are left, and both are visible: the prologue is hidden only while the book that
    // stands for it is present.
    EXPECT_EQ(w.pick->visibleBibleQuickBooks().size(), 2u);
}

TEST(SermonQuickPick, ApocryphaNoticesDependOnNameAndTranslation) {
    World w;
    struct Row {
        QString name;
        BibleTranslation t;
        QString prefix;
    };
    // An empty prefix means that no notice is expected. The same name can differ by translation:
    // 토빗 has a notice under lxx but none under catholic. Different spellings can also share one,
    // as both Maccabees rows do.
    const Row rows[] = {
        {"벨과 용", BibleTranslation::catholic, "벨과 용은 수산나서와 함께"},
        {"벨과 용 TH", BibleTranslation::lxx, "벨과 용은 수산나서와 함께"},
        {"솔로몬의 시편", BibleTranslation::lxx, "솔로몬의 시편은 정경 성경에"},
        {"수산나", BibleTranslation::vulgate, "수산나서는 히브리어 다니엘서에는"},
        {"다니엘 TH", BibleTranslation::lxx, "다니엘(TH)은"},
        {"토빗", BibleTranslation::lxx, "토빗서는 바티칸 사본과"},
        {"토빗", BibleTranslation::catholic, ""},
        {"토빗S", BibleTranslation::common, ""},
        {"예레미아의 편지", BibleTranslation::lxx, "예레미아의 편지는 히브리 성경"},
        {"마카베오 1서", BibleTranslation::lxx, "마카베오기 1~4서는"},
        {"마카베오하", BibleTranslation::catholic, "마카베오기 1~4서는"},
        {"유딧기", BibleTranslation::catholic, ""},
    };
    for (const Row& r : rows) {
        w.model.m_bibleTranslation = r.t;
        w.model.m_bibleQuickBooks = {book(r.name, "x", BibleTestament::apocrypha, 70)};
        // The book is found by its name, which serves as its identifier, so the list and the
        // selection must agree.
        w.model.m_selectedBibleQuickBookID = r.name;
        const auto notice = w.pick->selectedBibleQuickBookNotice();
        if (r.prefix.isEmpty()) EXPECT_FALSE(notice) << r.name.toStdString();
        else EXPECT_TRUE(notice && notice->startsWith(r.prefix)) << r.name.toStdString();
    }
    w.model.m_selectedBibleQuickBookID.reset();
    EXPECT_FALSE(w.pick->selectedBibleQuickBookNotice());
    EXPECT_TRUE(w.pick->selectedBibleQuickBookNotice() == std::nullopt);
}

TEST(SermonQuickPick, CategoriesRowsAndDisplayNames) {
    World w;
    w.model.m_bibleQuickBooks = oldTestament();
    // The layout depends on the category: 12 history books in 2 rows make 6 a row, while no
    // category at all puts all 39 into one row.
    w.model.m_selectedBibleQuickCategory = BibleQuickBookCategory::oldHistory;  // 12 books in 2 rows
    auto rows = w.pick->bibleQuickBookRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 6u);
    w.model.m_selectedBibleQuickCategory = std::nullopt;  // all 39 in one row
    EXPECT_EQ(w.pick->bibleQuickBookRows().size(), 1u);
    EXPECT_EQ(w.pick->bibleQuickCategories().size(), 5u);
    // Orders 0 to 19 remain: 5 books of law, 12 of history and the first 3 of poetry. Categories
    // without a loaded book are not offered.
    w.model.m_bibleQuickBooks.resize(20);  // no prophets loaded
    EXPECT_EQ(w.pick->bibleQuickCategories(),
              (std::vector{BibleQuickBookCategory::law, BibleQuickBookCategory::oldHistory, BibleQuickBookCategory::poetry}));

    // Apocrypha: six a row whatever the category says.
    w.model.m_selectedBibleQuickTestament = BibleTestament::apocrypha;
    w.model.m_selectedBibleQuickCategory = BibleQuickBookCategory::apocrypha;
    w.model.m_bibleQuickBooks.clear();
    // Fourteen books at six a row give rows of 6, 6 and 2, so the last row may be short.
    for (int i = 0; i < 14; ++i) w.model.m_bibleQuickBooks.push_back(book(QString::number(i), "a", BibleTestament::apocrypha, 66 + i));
    rows = w.pick->bibleQuickBookRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].size(), 2u);

    // One book under three translations: lxx shows a different title with the usual name in
    // brackets below it, nlt shows the short name without a subtitle, and vulgate shows the stored
    // name.
    const BibleQuickBook esdras = book("에스드라1서", "1Esd", BibleTestament::apocrypha, 80);
    w.model.m_bibleTranslation = BibleTranslation::lxx;
    EXPECT_EQ(w.pick->bibleQuickBookDisplayName(esdras), "제3에스드라");
    EXPECT_EQ(w.pick->bibleQuickBookSubtitle(esdras), QString("(에스드라1서)"));
    w.model.m_bibleTranslation = BibleTranslation::nlt;
    EXPECT_EQ(w.pick->bibleQuickBookDisplayName(esdras), "1Esd");
    EXPECT_FALSE(w.pick->bibleQuickBookSubtitle(esdras));
    w.model.m_bibleTranslation = BibleTranslation::vulgate;
    EXPECT_EQ(w.pick->bibleQuickBookDisplayName(esdras), "에스드라1서");
}

TEST(SermonQuickPick, TestamentAndCategoryChoicesClearTheSelection) {
    World w;
    w.model.m_bibleQuickBooks = oldTestament();
    w.pick->selectBibleQuickBook(w.model.m_bibleQuickBooks[0]);
    w.pick->selectBibleQuickChapter(2);
    w.pick->selectBibleQuickTestament(BibleTestament::oldTestament);  // already chosen: nothing
    EXPECT_EQ(w.model.m_bibleReferenceInput, "구약0 2장");
    // A real change of testament moves to that testament's first category and clears the book,
    // chapters and input together, so no reference to the old testament remains.
    w.pick->selectBibleQuickTestament(BibleTestament::newTestament);
    EXPECT_EQ(w.model.m_selectedBibleQuickCategory, BibleQuickBookCategory::gospels);
    EXPECT_FALSE(w.model.m_selectedBibleQuickBookID);
    EXPECT_TRUE(w.model.m_selectedBibleQuickChapters.empty());
    EXPECT_EQ(w.model.m_bibleReferenceInput, "");
    // Text typed by hand survives a click on the category already chosen, but a change to another
    // category clears it like a picked reference.
    w.model.m_bibleReferenceInput = "typed";
    w.pick->selectBibleQuickCategory(BibleQuickBookCategory::gospels);
    EXPECT_EQ(w.model.m_bibleReferenceInput, "typed");
    w.pick->selectBibleQuickCategory(BibleQuickBookCategory::prophecy);
    EXPECT_EQ(w.model.m_bibleReferenceInput, "");
    // A translation that covers one testament overrides the wish: hebrew always gives the old one
    // here and greek the new one. lxx includes the apocrypha, so the choice is kept.
    EXPECT_EQ(SermonQuickPick::offeredTestament(BibleTranslation::hebrew, BibleTestament::newTestament),
              BibleTestament::oldTestament);
    EXPECT_EQ(SermonQuickPick::offeredTestament(BibleTranslation::greek, BibleTestament::oldTestament),
              BibleTestament::newTestament);
    EXPECT_EQ(SermonQuickPick::offeredTestament(BibleTranslation::lxx, BibleTestament::apocrypha),
              BibleTestament::apocrypha);
}

TEST(SermonQuickPick, ResponsiveReadingRangesFollowTheLoadedReadings) {
    std::vector<int> all;
    for (int i = 1; i <= 137; ++i) all.push_back(i);
    World w(all);
    // The ranges are fixed and uneven, holding 30, 30, 27, 33 and 17 readings, so an end cannot be
    // worked out by adding a constant to the start.
    EXPECT_EQ(w.pick->responsiveReadingQuickRangeStarts(), (std::vector<int64_t>{1, 31, 61, 88, 121}));
    const std::pair<int64_t, int64_t> ends[] = {{1, 30}, {31, 60}, {61, 87}, {88, 120}, {121, 137}};
    for (auto [start, end] : ends) {
        EXPECT_EQ(w.pick->responsiveReadingQuickRangeEnd(start), end);
        w.model.m_selectedResponsiveReadingQuickRangeStart = start;
        const auto visible = w.pick->visibleResponsiveReadingQuickOptions();
        EXPECT_EQ(visible.front().number, start);
        EXPECT_EQ(visible.back().number, end);
    }

    // With readings 1 to 100 the range from 121 has no content and is dropped, while the one from
    // 88 stays although it is only partly filled.
    World hundred(std::vector<int>(all.begin(), all.begin() + 100));
    EXPECT_EQ(hundred.pick->responsiveReadingQuickRangeStarts(), (std::vector<int64_t>{1, 31, 61, 88}));
    World none;
    EXPECT_TRUE(none.pick->responsiveReadingQuickRangeStarts().empty());
    // With nothing loaded, the end falls back to the start itself, and the hymn queries return
    // empty results instead of failing.
    EXPECT_EQ(none.pick->responsiveReadingQuickRangeEnd(121), 121);
    EXPECT_TRUE(none.pick->hymnCategories().empty());
    EXPECT_FALSE(none.pick->selectedHymnCategory());
    EXPECT_TRUE(none.pick->visibleHymnQuickOptions().empty());
}

TEST(SermonQuickPick, NumberButtonsReadOnlyTheDigitsOfTheInputAndPreviewAtOnce) {
    World w({1, 12, 123});
    const QUuid id = QUuid::createUuid();
    // The identifier is passed through to the preview request unchanged, and the request is made
    // within the click itself.
    w.pick->selectResponsiveReadingQuickNumber(12, id);
    EXPECT_EQ(w.model.m_responsiveReadingInput, "교독문 12번");
    ASSERT_EQ(w.previews.size(), 1u);
    EXPECT_EQ(w.previews[0].first, SermonMaterialKind::responsiveReading);
    EXPECT_EQ(w.previews[0].second, id);
    EXPECT_TRUE(w.pick->isResponsiveReadingQuickNumberSelected(12));
    // All digits are joined before the comparison, so "12-3" counts as 123 and not as 12.
    w.model.m_responsiveReadingInput = "12-3";
    EXPECT_TRUE(w.pick->isResponsiveReadingQuickNumberSelected(123));
    EXPECT_FALSE(w.pick->isResponsiveReadingQuickNumberSelected(12));
    // Input without digits, or with a number too large for 64 bits, selects nothing. Button 0 is
    // asked about because a failed conversion that returned 0 would wrongly match it.
    for (const char* none : {"", "교독문", "99999999999999999999999"}) {
        w.model.m_responsiveReadingInput = none;
        EXPECT_FALSE(w.pick->isResponsiveReadingQuickNumberSelected(0)) << none;
    }
    w.pick->selectHymnQuickNumber(8, std::nullopt);
    EXPECT_EQ(w.model.m_hymnInput, "찬송가 8장");
    EXPECT_EQ(w.previews.back().first, SermonMaterialKind::hymn);
    EXPECT_TRUE(w.pick->isHymnQuickNumberSelected(8));
}

TEST(SermonQuickPick, HymnGridByCategoryAndTopic) {
    // The numbers are sparse on purpose, leaving a wide gap between 15 and 300, so that some
    // categories may hold no loaded hymn.
    World w({}, {1, 2, 8, 15, 300, 301});
    const auto categories = w.pick->hymnCategories();
    ASSERT_FALSE(categories.empty());
    EXPECT_EQ(categories.front().start, 1);
    // Each category offered must contain at least one loaded hymn, so no button leads to an empty
    // category.
    for (const auto& c : categories) {
        bool holds = false;
        for (int n : {1, 2, 8, 15, 300, 301}) holds |= (n >= c.start && n <= c.end);
        EXPECT_TRUE(holds) << c.title.toStdString();
    }
    // An unknown start falls back to the first category and its first topic.
    w.model.m_selectedHymnCategoryStart = 9999;
    EXPECT_EQ(QM_VALUE(w.pick->selectedHymnCategory()).start, categories.front().start);
    const auto& withTopics = categories.front();
    w.pick->selectHymnCategory(withTopics);
    EXPECT_EQ(w.model.m_selectedHymnCategoryStart, withTopics.start);
    // Topics are optional in a category. Where there are some, choosing the category also chooses
    // its first topic, and the visible hymns narrow to that topic's inclusive range.
    if (!withTopics.topics.empty()) {
        EXPECT_EQ(w.model.m_selectedHymnTopicStart, withTopics.topics.front().start);
        const HymnTopic topic = QM_VALUE(w.pick->selectedHymnTopic());
        for (const auto& h : w.pick->visibleHymnQuickOptions()) {
            EXPECT_GE(h.number, topic.start);
            EXPECT_LE(h.number, topic.end);
        }
    }
    const auto& last = categories.back();
    w.pick->selectHymnCategory(last);
    // Only the lower bound is checked here: the list must have moved on to the last category and
    // show no hymn from an earlier one.
    for (const auto& h : w.pick->visibleHymnQuickOptions()) EXPECT_GE(h.number, last.start);
}
