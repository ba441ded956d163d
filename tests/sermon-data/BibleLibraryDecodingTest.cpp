/*
 * Feeds altered library JSON to decodeBibleLibrary and checks either the decoded books or the
 * JsonDecodeError it throws. The tests start from one small valid library and pass it through
 * builder helpers that take a JSON value, change one part and return the result, so calls can be
 * nested and no state is shared between tests. Rejected inputs with an exact message sit in a
 * parameter table whose rows build their JSON when they run. Accepted inputs, and wrong types
 * where just the exception type matters, have tests of their own. The builders do not validate, so
 * an impossible span reaches the decoder unchanged.
 */
#include "SermonTestData.h"
#include "foundation/Json.h"
#include "sermon-data/BibleLibrary.h"
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::test;

namespace {

// Numbers are written as given, including zero, negative and reversed ones, because the failure
// rows need such spans to reach the decoder. Both ends are inclusive: span(3, 4, 5) covers verses
// 4 and 5 of chapter 3.
QJsonObject span(int chapter, int start, int end) {
    return {{"chapter", chapter}, {"startVerse", start}, {"endVerse", end}};
}

// Book 0 (창세기): chapters 1..3 with 3, 2 and 6 verses; book 1 (출애굽기): 3 chapters of 6.
QJsonObject baseLibrary() {
    // The rows below depend on these verse counts. In book 1 the span 2:6-7 finds verse 6 but no
    // verse 7, and in book 0 the span 9:1-2 finds no chapter at all. Changing a count here can
    // turn a row into a test of a different failure.
    return libraryJson("개역개정", {bookJson("창세기", "창", {3, 2, 6}), bookJson("출애굽기", "출", {6, 6, 6})});
}

// Hands one book to `change` and puts the result back. The library comes by value, so the caller's
// object keeps its content and one base can serve several variants.
QJsonObject withBook(QJsonObject library, int index, const std::function<void(QJsonObject&)>& change) {
    QJsonArray books = library["books"].toArray();
    // toArray() and toObject() return separate values, so editing `book` does not reach `library`.
    // The book has to be stored in the array and the array in the library; without either step the
    // change would be lost silently.
    QJsonObject book = books[index].toObject();
    // The callback has finished before withBook returns, which is why the helpers below can
    // capture their own parameters by reference.
    change(book);
    books[index] = book;
    library["books"] = books;
    return library;
}

// Replaces the whole verseSpans list and leaves the verse texts alone. A second call for the same
// book discards the first list, so spans meant to clash, such as 3:4-5 and 3:5-6, must be passed
// together.
QJsonObject withSpans(QJsonObject library, int index, QJsonArray spans) {
    return withBook(std::move(library), index, [&](QJsonObject& b) { b["verseSpans"] = spans; });
}

// Stores one text under verses start..end of the chapter, as merged verses are stored.
QJsonObject merged(QJsonObject library, int index, int chapter, int start, int end, const QString& text) {
    // Changes texts and declares no span; a test that wants both adds the span with withSpans. The
    // two helpers edit different keys of the book, so they can be applied in either order.
    return withBook(std::move(library), index, [&](QJsonObject& b) {
        QJsonObject chapters = b["chapters"].toObject();
        // A chapter that is not there reads as an empty object, so a wrong chapter number would
        // create a new chapter here instead of failing.
        QJsonObject verses = chapters[QString::number(chapter)].toObject();
        // The end verse is included: 4 to 6 writes the keys "4", "5" and "6". QString::number
        // gives no leading zeros, so an existing verse is overwritten and does not get a second
        // key with another spelling.
        for (int v = start; v <= end; ++v) verses[QString::number(v)] = text;
        chapters[QString::number(chapter)] = verses;
        b["chapters"] = chapters;
    });
}

struct FailureRow {
    // Used as the last part of the test name by the generator at the end of the table. GoogleTest
    // wants such names unique and made of letters, digits and underscores.
    const char* name;
    // A function, not finished JSON, so the input is built when its row runs and not while the
    // table is set up.
    std::function<QJsonObject()> make;
    QString message;
    // Compared with the end of the error's path, so a row may give the full key, like
    // `books[0].canonicalOrder`, or just the part it is about, like `endVerse`.
    QString pathSuffix;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailureRow. Without it a failing row would be shown as raw bytes, since the struct has no output
// operator.
void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }

class DecodingFailure : public ::testing::TestWithParam<FailureRow> {};

TEST_P(DecodingFailure, GivesTheExactMessageOnTheNamedKey) {
    const auto& row = GetParam();
    try {
        // Building and decoding must end in a JsonDecodeError. A normal return runs into FAIL(),
        // and an exception of another type passes the catch below and is reported by GoogleTest as
        // a failure of this row.
        decodeBibleLibrary(bytes(row.make()));
        FAIL() << "decoded";
    } catch (const json::JsonDecodeError& e) {
        // The message is compared whole because it carries figures worked out from the input, such
        // as the range 3:4-5 and the verse at which the check stopped.
        EXPECT_EQ(e.message(), row.message);
        EXPECT_TRUE(e.path().endsWith(row.pathSuffix)) << e.path().toStdString();
    }
}

// Expected by three rows. Whichever of the three numbers is not positive, the error is placed on
// endVerse: span(0, 4, 2), span(1, 0, 2) and span(1, 1, -2) all give this text there. In the first
// of them the end is also below the start, so the row pins that the sign is checked before the
// order.
const QString kPositive = "결합 절의 장과 시작·끝 절은 모두 양수여야 합니다.";
// The comparison is strict: span(3, 4, 4) is refused as well, so an accepted span covers at least
// two verses.
const QString kEndAboveStart = "결합 절의 끝 절은 시작 절보다 커야 합니다.";

// canonicalOrder is tried one step outside each end of 0..1000, with -1 and 1001. Texts under a
// span must match to the last character; a trailing space in verse 5 is enough to fail. An overlap
// is reported at the first verse covered twice: 4-5 with 5-6 names verse 5, and 4-5 given twice
// names verse 4. Those overlap rows merge the texts first, so that differing texts cannot be the
// error that is found.
INSTANTIATE_TEST_SUITE_P(Rows, DecodingFailure, ::testing::Values(FailureRow{"OrderBelowRange", [] { return withBook(baseLibrary(), 0, [](QJsonObject& b) { b["canonicalOrder"] = -1; }); }, "성경 책 분류 순서가 올바르지 않습니다.", "books[0].canonicalOrder"}, FailureRow{"OrderAboveRange", [] { return withBook(baseLibrary(), 1, [](QJsonObject& b) { b["canonicalOrder"] = 1001; }); }, "성경 책 분류 순서가 올바르지 않습니다.", "books[1].canonicalOrder"}, FailureRow{"SpanChapterMissing", [] { return withSpans(baseLibrary(), 0, {span(9, 1, 2)}); }, "창세기의 결합 절 범위 9:1-2에 해당하는 장이 없습니다.", "books[0].verseSpans"}, FailureRow{"SpanVerseMissing", [] { return withSpans(baseLibrary(), 1, {span(2, 6, 7)}); }, "출애굽기의 결합 절 범위 2:6-7에 7절이 없습니다.", "books[1].verseSpans"}, FailureRow{"SpanLeadingZeroKeyNotFound", [] {
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                           auto lib = withBook(baseLibrary(), 0, [](QJsonObject& b) {
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               QJsonObject chapters = b["chapters"].toObject();
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               QJsonObject verses = chapters["3"].toObject();
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               // Verse 5 loses its plain key and comes back as
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               // "05". If the decoder read that key as the number
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               // 5, the span 3:4-5 would be complete and the row
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               // would decode.
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               verses.remove("5");
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               // The text is the one verse 4 gets below, so unequal
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               // texts cannot be the cause of the failure; the
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               // missing number 5 is what remains.
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               verses["05"] = "창세기 3:4";
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               chapters["3"] = verses;
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               b["chapters"] = chapters;
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                           });
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                           // Writes verse 4 explicitly, so the row does not
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                           // depend on the text the base library has there.
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                           return withSpans(merged(lib, 0, 3, 4, 4, "창세기 3:4"), 0, {span(3, 4, 5)});
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                       },
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                       "창세기의 결합 절 범위 3:4-5에 5절이 없습니다.", "verseSpans"},
                                                                  FailureRow{"SpanTextsDifferInTrailingSpace", [] { return withSpans(merged(merged(baseLibrary(), 0, 3, 4, 4, "같은 본문"), 0, 3, 5, 5, "같은 본문 "), 0, {span(3, 4, 5)}); }, "창세기의 결합 절 범위 3:4-5에 서로 다른 본문이 있습니다.", "verseSpans"}, FailureRow{"SpansOverlap", [] { return withSpans(merged(baseLibrary(), 0, 3, 4, 6, "합친 본문"), 0, {span(3, 4, 5), span(3, 5, 6)}); }, "창세기의 결합 절 범위가 3장 5절에서 중복되거나 겹칩니다.", "verseSpans"}, FailureRow{"SpanGivenTwice", [] { return withSpans(merged(baseLibrary(), 0, 3, 4, 5, "합친 본문"), 0, {span(3, 4, 5), span(3, 4, 5)}); }, "창세기의 결합 절 범위가 3장 4절에서 중복되거나 겹칩니다.", "verseSpans"}, FailureRow{"SpanEndEqualsStart", [] { return withSpans(baseLibrary(), 0, {span(3, 4, 4)}); }, kEndAboveStart, "verseSpans[0].endVerse"}, FailureRow{"SpanChapterZeroBeforeOrderCheck", [] { return withSpans(baseLibrary(), 0, {span(0, 4, 2)}); }, kPositive, "verseSpans[0].endVerse"}, FailureRow{"SpanStartZero", [] { return withSpans(baseLibrary(), 0, {span(1, 0, 2)}); }, kPositive, "endVerse"}, FailureRow{"SpanEndNegative", [] { return withSpans(baseLibrary(), 0, {span(1, 1, -2)}); }, kPositive, "endVerse"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The accepting side of the limits in the table above: 0 and 1000 are valid orders, where -1 and
// 1001 are not.
TEST(BibleLibraryDecoding, AcceptsOptionalKeysAbsentEmptyOrAtTheirLimits) {
    auto lib = withBook(baseLibrary(), 0, [](QJsonObject& b) {
        b["canonicalOrder"] = 0;
        b["verseSpans"] = QJsonArray{};
        // Unknown keys are passed over both inside a book and at the root, where `extra` is added
        // below.
        b["unknownKey"] = "ignored";
    });
    lib = withBook(lib, 1, [](QJsonObject& b) {
        b["canonicalOrder"] = 1000;
        b["aliases"] = QJsonArray{"탈출기"};
    });
    lib["extra"] = QJsonObject{{"x", 1}};
    const BibleLibrary decoded = decodeBibleLibrary(bytes(lib));
    // Stops the test on a wrong count, because the next lines index both books.
    ASSERT_EQ(decoded.books.size(), 2u);
    EXPECT_EQ(decoded.books[0].canonicalOrder, 0);
    EXPECT_EQ(decoded.books[1].canonicalOrder, 1000);
    EXPECT_EQ(decoded.books[1].aliases, QStringList{"탈출기"});
    EXPECT_TRUE(decoded.books[0].verseSpans.empty());
}

// The overlap check works per book: 3:4-5 in both books is no clash. Equal text needs no span
// either, as verse 6 shares the merged text but lies outside 3:4-5.
TEST(BibleLibraryDecoding, SameSpansInTwoBooksAndMergedTextDecode) {
    auto lib = merged(merged(baseLibrary(), 0, 3, 4, 6, "합친 본문"), 1, 3, 4, 6, "합친 본문");
    lib = withSpans(withSpans(lib, 0, {span(3, 4, 5)}), 1, {span(3, 4, 5), span(2, 1, 3)});
    // The span 2:1-3 was declared one line earlier. That order is fine because nothing is checked
    // until decoding, but without this text the three verses would fail as differing.
    lib = merged(lib, 1, 2, 1, 3, "둘째 본문");
    const BibleLibrary decoded = decodeBibleLibrary(bytes(lib));
    // Spans keep the order of the file: 3:4-5 stays ahead of 2:1-3 although its chapter is higher.
    // The outer parentheses keep the preprocessor from splitting the macro argument at the commas
    // inside the braces.
    EXPECT_EQ(decoded.books[1].verseSpans, (std::vector<BibleVerseSpan>{{3, 4, 5}, {2, 1, 3}}));
    const auto* chapter = decoded.books[0].chapter(3);
    ASSERT_NE(chapter, nullptr);
    // Verse 5 is the second verse of the span and still has a record and text of its own. Verse 1,
    // outside the merged part, keeps its original text.
    EXPECT_EQ(decoded.books[0].verseText(*decoded.books[0].verse(*chapter, 5)), u"합친 본문");
    EXPECT_EQ(decoded.books[0].verseText(*decoded.books[0].verse(*chapter, 1)), u"창세기 3:1");
}

// Each row makes one change to a valid library and expects the exception type, without pinning
// message or path. The span row leaves out both startVerse and endVerse, which shows that a span
// needs more than its chapter.
TEST(BibleLibraryDecoding, WrongTypesAndFractionsMakeTheFileUndecodable) {
    const std::vector<std::function<QJsonObject()>> rows{
        [] { auto l = baseLibrary(); l["version"] = 2.5; return l; },
        [] { auto l = baseLibrary(); l.remove("translation"); return l; },
        [] { auto l = baseLibrary(); l["verseCount"] = "31"; return l; },
        [] { return withBook(baseLibrary(), 0, [](QJsonObject& b) { b["short"] = 3; }); },
        [] { return withBook(baseLibrary(), 0, [](QJsonObject& b) { b["aliases"] = QJsonArray{1}; }); },
        [] { return withBook(baseLibrary(), 0, [](QJsonObject& b) { b["chapters"] = QJsonObject{{"1", QJsonObject{{"1", 7}}}}; }); },
        [] { return withBook(baseLibrary(), 0, [](QJsonObject& b) { b["chapters"] = QJsonObject{{"1", QJsonArray{}}}; }); },
        [] { return withBook(baseLibrary(), 0, [](QJsonObject& b) { b["verseSpans"] = QJsonArray{QJsonObject{{"chapter", 1}}}; }); },
        [] { return withBook(baseLibrary(), 0, [](QJsonObject& b) { b["canonicalOrder"] = true; }); },
    };
    // The rows have no names, so the index in the output is the way to find a failing one. It
    // counts from 0: row 2 is the verseCount given as a string.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_THROW(decodeBibleLibrary(bytes(rows[i]())), json::JsonDecodeError) << "row " << i;
}

// A key counts as a number just in its plain decimal spelling. Other spellings are kept as entries
// under the marker kNonCanonicalKey, so they neither vanish nor replace the real number.
TEST(BibleLibraryDecoding, KeepsKeysAsNumbersWithNonCanonicalKeysApart) {
    auto lib = withBook(baseLibrary(), 0, [](QJsonObject& b) {
        QJsonObject chapters = b["chapters"].toObject();
        chapters["01"] = QJsonObject{{"1", "x"}};
        // Two spellings of 2 in one chapter. Both must survive as separate entries, which the
        // total below depends on.
        chapters["10"] = QJsonObject{{"+2", "y"}, {"2", "z"}};
        b["chapters"] = chapters;
    });
    // Copies the book out of the temporary library. A reference to books[0] would dangle once this
    // statement ends.
    const BibleBook book = decodeBibleLibrary(bytes(lib)).books[0];
    // 3, 2 and 6 verses of the base chapters, 1 from "01" and 2 from "10" make 14, so entries
    // under non-canonical keys are counted too.
    EXPECT_EQ(book.entryCount(), 3u + 2 + 6 + 1 + 2);
    EXPECT_EQ(book.chapter(1)->verseCount, 3u);  // "01" is not chapter 1
    ASSERT_NE(book.chapter(10), nullptr);
    EXPECT_EQ(book.verse(*book.chapter(10), 2)->length, 1u);
    // The chapter "01" comes after chapter 10: entries without a usable number are placed behind
    // the numbered ones.
    EXPECT_EQ(book.chapters.back().number, BibleBook::kNonCanonicalKey);
    // A single zero is canonical, although a zero in front of other digits is not.
    EXPECT_EQ(canonicalKeyNumber(u"0"), 0);
    EXPECT_EQ(canonicalKeyNumber(u"1001"), 1001);
    // One case per way to miss the plain spelling: leading zero, plus sign, leading space, no
    // digits, minus sign and exponent.
    for (auto key : {u"01", u"+2", u" 3", u"", u"-1", u"1e2"})
        EXPECT_EQ(canonicalKeyNumber(key), BibleBook::kNonCanonicalKey);
}

}  // namespace
