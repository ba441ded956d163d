/*
 * Checks how a typed Bible reference becomes chapter and verse numbers, and then a heading. The
 * selection rows hold just the part after the book name and go through SermonDataService::compact
 * into parseBibleSelection, while parseBibleNumbers is called directly. Whole references are
 * rendered by a service that reads small translations from a temporary folder, and the first line
 * of the text is compared. Failures arrive as SermonLookupError and are compared by their message,
 * so the wording of each message is part of what is tested.
 */
#include "BibleRenderWorld.h"
#include "sermon-data/BibleReference.h"
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::test;

namespace {

// Expected by both tables: a selection that fits no accepted form gives this text, and so does a
// whole reference with a known book but no usable numbers, such as "창세기" alone.
const QString kFormat = QStringLiteral("성경 형식을 확인해 주세요. 예: 창세기 1장, 창세기 1장~3장, 창세기 11장 1-2절 또는 창 11:1-2");
const QString kChapterNumber = QStringLiteral("장 번호가 올바르지 않습니다.");

// A row expects either a selection or an error. An empty optional marks an error row, and error is
// compared only then, so rows that parse leave it as {}.
struct SelectionRow {
    QString input;  // what follows the book name, as typed
    std::optional<BibleSelection> selection;
    QString error;
};

// GoogleTest finds this overload through the parameter's type and shows the typed text when a row
// fails, instead of a dump of the object's bytes.
void PrintTo(const SelectionRow& r, std::ostream* os) { *os << r.input.toStdString(); }

class SelectionGrammar : public ::testing::TestWithParam<SelectionRow> {};

TEST_P(SelectionGrammar, ParsesOrNamesTheError) {
    const auto& row = GetParam();
    // The parser receives compacted text, not the raw input, so each row covers the two steps
    // together.
    const QString text = SermonDataService::compact(row.input);
    if (row.selection) {
        EXPECT_EQ(parseBibleSelection(text), *row.selection);
    } else {
        // If the text parses after all, errorOf returns "<no error>", which equals no expected
        // message, so the row fails.
        EXPECT_EQ(errorOf([&] { parseBibleSelection(text); }), row.error);
    }
}

using S = BibleSelection;
// Parsing keeps the order as typed: "3-1" gives chapters(3, 1) and "1:3-2" gives verses(1, 3, 2).
// A single number fills both ends, so "11:1" gives verses(11, 1, 1). Which message appears depends
// on the form: a zero chapter gives kChapterNumber in "0" and "0-3" but kFormat in "0:1". A number
// too large for 64 bits gives kFormat when it stands alone or as a verse, and kChapterNumber at
// either end of a chapter range.
INSTANTIATE_TEST_SUITE_P(Rows, SelectionGrammar, ::testing::Values(SelectionRow{"11장 1-2절", S::verses(11, 1, 2), {}}, SelectionRow{"11장 1절-2절", S::verses(11, 1, 2), {}}, SelectionRow{"11장 1절 2절", S::verses(11, 1, 2), {}}, SelectionRow{"11장 1절부터 2절", S::verses(11, 1, 2), {}}, SelectionRow{"11장1~2", S::verses(11, 1, 2), {}}, SelectionRow{"11장 1절", S::verses(11, 1, 1), {}}, SelectionRow{"11장 1", S::verses(11, 1, 1), {}}, SelectionRow{"11:1-2", S::verses(11, 1, 2), {}}, SelectionRow{"11:1–2", S::verses(11, 1, 2), {}}, SelectionRow{"11:1", S::verses(11, 1, 1), {}}, SelectionRow{"1장", S::chapters(1, 1), {}}, SelectionRow{"1", S::chapters(1, 1), {}}, SelectionRow{"1장~3장", S::chapters(1, 3), {}}, SelectionRow{"1장-3장", S::chapters(1, 3), {}}, SelectionRow{"1장부터 3장", S::chapters(1, 3), {}}, SelectionRow{"1-3", S::chapters(1, 3), {}}, SelectionRow{"1~3", S::chapters(1, 3), {}}, SelectionRow{"3-1", S::chapters(3, 1), {}},  // rendering refuses the order
                                                                   SelectionRow{"1:3-2", S::verses(1, 3, 2), {}}, SelectionRow{"0장", std::nullopt, kChapterNumber}, SelectionRow{"0-3", std::nullopt, kChapterNumber}, SelectionRow{"0", std::nullopt, kChapterNumber}, SelectionRow{"0:1", std::nullopt, kFormat}, SelectionRow{"1:0", std::nullopt, kFormat}, SelectionRow{"1:30-2:3", std::nullopt, kFormat}, SelectionRow{"1장까지", std::nullopt, kFormat}, SelectionRow{"1장부터", std::nullopt, kFormat}, SelectionRow{"1：1", std::nullopt, kFormat},                                                                                                                                                                                                                                                                                                                                                                                                                         // full-width colon
                                                                   SelectionRow{"１", std::nullopt, kFormat},                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                          // full-width digit
                                                                   SelectionRow{"", std::nullopt, kFormat}, SelectionRow{"99999999999999999999", std::nullopt, kFormat}, SelectionRow{"99999999999999999999-3", std::nullopt, kChapterNumber}, SelectionRow{"3-99999999999999999999", std::nullopt, kChapterNumber}, SelectionRow{"1:99999999999999999999", std::nullopt, kFormat},
                                                                   // 2^63 - 1 is the largest number a reference holds; 2^63 is one too many.
                                                                   SelectionRow{"9223372036854775807", S::chapters(9223372036854775807, 9223372036854775807), {}}, SelectionRow{"9223372036854775808", std::nullopt, kFormat}, SelectionRow{"9223372036854775808-3", std::nullopt, kChapterNumber}, SelectionRow{"1:9223372036854775807", S::verses(1, 9223372036854775807, 9223372036854775807), {}}, SelectionRow{"1:9223372036854775808", std::nullopt, kFormat}));

// parseBibleNumbers is stricter than parseBibleSelection and has its own wording. "0:1" is
// reported here as a bad number, not as a bad format, and "1장" is refused because it names no
// verse, although the selection parser accepts it as a whole chapter.
TEST(BibleNumbers, ReportTheirOwnMessages) {
    EXPECT_EQ(parseBibleNumbers("11:1-2"), (BibleVerseNumbers{11, 1, 2}));
    EXPECT_EQ(errorOf([] { parseBibleNumbers("0:1"); }), QStringLiteral("장·절 번호가 올바르지 않습니다."));
    EXPECT_EQ(errorOf([] { parseBibleNumbers("1장"); }),
              QStringLiteral("구절 형식을 확인해 주세요. 예: 창세기 11장 1-2절 또는 창 11:1-2"));
}

// Whole typed references: which book and heading they reach, or which message.
struct ReferenceRow {
    BibleTranslation translation;
    QString input;
    // One field serves both outcomes because the test puts the heading or the message into the
    // same string before comparing.
    QString headingOrError;  // the first line of the rendering, or the error
};

void PrintTo(const ReferenceRow& r, std::ostream* os) { *os << r.input.toStdString(); }

class TypedReference : public ::testing::TestWithParam<ReferenceRow> {};

TEST_P(TypedReference, ReachesTheBookOrNamesTheError) {
    // Each row gets a fresh folder and service. The translations are written after the service
    // exists but before the first request, which is when they have to be readable.
    RenderWorld w;
    w.putTranslation(BibleTranslation::revisedKorean, libraryOf("개역개정", koreanBooks()));
    // This library has English book names only, which is why the row "창 1:1" must fail for NIV
    // while it succeeds for the Korean translation.
    w.putTranslation(BibleTranslation::niv,
                     libraryOf("NIV", {{"Genesis", "Gen", {3, 2}}, {"1 John", "1Jn", {3}}, {"John", "Jn", {3}}}));
    const auto& row = GetParam();
    QString got;
    try {
        got = w.service
                  ->renderedBibleText(row.input, row.translation, BibleReferenceDisplayStyle::full, false,
                                      BibleBodyLayout::paragraphs, false, BibleContinuousVerseNumberStyle::verseSuffix)
                  .text.section(u'\n', 0, 0);
    } catch (const SermonLookupError& e) {
        // Keeping the message in got means that a row which expected a heading shows the actual
        // error when it fails.
        got = e.message();
    }
    EXPECT_EQ(got, row.headingOrError);
}

const auto kReferenceTranslation = BibleTranslation::revisedKorean;
// The references must exist in the small libraries: "요 3:16" relies on the 18 verses given to
// chapter 3 of 요한복음, and "시 23" on the 23 chapters of 시편. English names match in any case, as
// "gen" and "JOHN" show. The message for an unknown book begins with the name passed to libraryOf,
// here "개역개정" or "NIV".
INSTANTIATE_TEST_SUITE_P(Rows, TypedReference, ::testing::Values(ReferenceRow{kReferenceTranslation, "요일 1:1", "[요한일서 1장 1절]"},  // the longer key wins over 요
                                                                 ReferenceRow{kReferenceTranslation, "요한 1:1", "[요한복음 1장 1절]"}, ReferenceRow{kReferenceTranslation, "요한1서 1:1", "[요한일서 1장 1절]"}, ReferenceRow{kReferenceTranslation, "요한의 첫째 편지 1:1", "[요한일서 1장 1절]"}, ReferenceRow{kReferenceTranslation, "요 3:16", "[요한복음 3장 16절]"}, ReferenceRow{kReferenceTranslation, "창1:1", "[창세기 1장 1절]"}, ReferenceRow{kReferenceTranslation, "창 1 : 1", "[창세기 1장 1절]"}, ReferenceRow{kReferenceTranslation, "창세기1:1", "[창세기 1장 1절]"}, ReferenceRow{kReferenceTranslation, "창 세 기 11장 1-2절", "[창세기 11장 1절 ~ 2절]"}, ReferenceRow{kReferenceTranslation, "창 11:1 ~ 2", "[창세기 11장 1절 ~ 2절]"}, ReferenceRow{kReferenceTranslation, "시 23", "[시편 23장]"}, ReferenceRow{kReferenceTranslation, "마태 5:1-12", "[마태복음 5장 1절 ~ 12절]"}, ReferenceRow{BibleTranslation::niv, "gen 1:1-2", "[Genesis 1:1-2]"}, ReferenceRow{BibleTranslation::niv, "1 John 1:1", "[1 John 1:1]"}, ReferenceRow{BibleTranslation::niv, "JOHN 1", "[John 1]"}, ReferenceRow{kReferenceTranslation, "없는책 1:1", "개역개정에서 성경 이름을 찾지 못했습니다. 예: 창세기 11장 1-2절 또는 Gen 11:1-2"}, ReferenceRow{BibleTranslation::niv, "창 1:1", "NIV에서 성경 이름을 찾지 못했습니다. 예: 창세기 11장 1-2절 또는 Gen 11:1-2"}, ReferenceRow{kReferenceTranslation, "창세기", kFormat},
                                                                 // Numbers kept apart only by spaces or commas are not run together.
                                                                 ReferenceRow{kReferenceTranslation, "창 1 1", kFormat}, ReferenceRow{kReferenceTranslation, "창 1:1, 3", kFormat}, ReferenceRow{kReferenceTranslation, "창 1:1,3", kFormat}, ReferenceRow{kReferenceTranslation, "창 11장 1 2절", kFormat}, ReferenceRow{kReferenceTranslation, "창 1,1", kFormat}));

TEST(TypedReference, LxxAloneFindsItsThirdEsdrasName) {
    RenderWorld w;
    // The typed name 제3에스드라 is neither the name nor the short name of this book, so a match has to
    // come from the lookup itself and not from the file.
    const QJsonObject lxx = libraryOf("LXX(칠십인역) 헬라어 성경", {{"에스드라1서", "1에스", {2}}});
    w.putTranslation(BibleTranslation::lxx, lxx);
    // Changing this copy leaves lxx as it was. Both translations thus hold the same book and
    // differ only in their title and in the BibleTranslation they are stored under.
    QJsonObject other = lxx;
    other["translation"] = "VUL 불가타 라틴어 성경";
    w.putTranslation(BibleTranslation::vulgate, other);
    const auto heading = [&](BibleTranslation t) {
        // The rendered first line is thrown as a SermonLookupError on purpose: errorOf then
        // returns either the heading or the real lookup message as one string, and both
        // expectations below can use the same helper.
        return errorOf([&] {
            throw SermonLookupError(w.service
                                        ->renderedBibleText("제3에스드라 1:1", t, BibleReferenceDisplayStyle::full, false,
                                                            BibleBodyLayout::paragraphs, false,
                                                            BibleContinuousVerseNumberStyle::verseSuffix)
                                        .text.section(u'\n', 0, 0));
        });
    };
    EXPECT_EQ(heading(BibleTranslation::lxx), "[에스드라1서 1장 1절]");
    EXPECT_EQ(heading(BibleTranslation::vulgate),
              "VUL 불가타 라틴어 성경에서 성경 이름을 찾지 못했습니다. 예: 창세기 11장 1-2절 또는 Gen 11:1-2");
}

}  // namespace
