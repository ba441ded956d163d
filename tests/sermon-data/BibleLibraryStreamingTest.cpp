// A translation file is read in one pass straight into the book records; files that pass
// is not sure of are read again over a parsed tree. Both must give the same library, and
// every failure the tree reading's exact message and key path.
#include "SermonTestData.h"
#include "foundation/Json.h"
#include "sermon-data/BibleLibrary.h"
#include <QDirIterator>
#include <gtest/gtest.h>

using namespace qm;

namespace {

// Since C++20 char8_t is a type of its own and does not convert to const char*, hence the cast.
// The bytes are copied unchanged up to the terminating zero.
QByteArray u8(const char8_t* s) { return QByteArray(reinterpret_cast<const char*>(s)); }

// A library of one book around the given `chapters` object text.
QByteArray oneBook(const char8_t* chapters, int verseCount, const char8_t* extra = u8"") {
    // `chapters` and `extra` are pasted in unparsed, so a row can break the syntax or repeat a
    // key. `extra` has to bring its own leading comma. The byte positions expected further down
    // depend on this frame: with a one-digit verseCount the chapters text starts at byte 126,
    // counted from 0, so the bad bytes in InvalidUtf8InVerse, after ten bytes of JSON, an opening
    // quote and a three-byte letter, lie at 140.
    return u8(u8R"({"version":1,"translation":"개역개정","verseCount":)") + QByteArray::number(verseCount) +
           u8(u8R"(,"books":[{"name":"창세기","short":"창","verseCount":)") + QByteArray::number(verseCount) +
           u8(extra) + u8(u8R"(,"chapters":)") + u8(chapters) + "}]}";
}

// The expected flat layout of a book. A chapter is written as number, index of its first verse and
// verse count; a verse as number, start in `text` and length. In the InOrder row {2, 2, 1} is
// chapter 2, whose single verse is verses[2], and {1, 3, 1} is that verse, the letter at position
// 3.
struct Records {
    std::vector<BibleBook::Chapter> chapters;
    std::vector<BibleBook::Verse> verses;
    // The texts of all verses joined without separators, in number order and not file order: the
    // Reversed row expects "xab". Lengths count UTF-16 units, so the emoji in the escapes row
    // takes 2 of its 11.
    QString text;
};

struct WellFormedRow {
    const char* name;
    QByteArray file;
    Records expected;
    // False means the streaming reader must return no value for this file, while
    // decodeBibleLibrary still has to give the expected records.
    bool readInOnePass;
};

void PrintTo(const WellFormedRow& row, std::ostream* os) { *os << row.name; }

class WellFormedFile : public ::testing::TestWithParam<WellFormedRow> {};

// Checks the public function first and then the streaming reader by itself. The result of the
// public function does not tell which reader made it, so a streaming reader that gave up too often
// would go unnoticed without the second part.
TEST_P(WellFormedFile, GivesTheRecordsInNumberOrder) {
    const auto& row = GetParam();
    const BibleLibrary library = decodeBibleLibrary(row.file);
    ASSERT_EQ(library.books.size(), 1u);
    const BibleBook& book = library.books[0];
    EXPECT_EQ(book.chapters, row.expected.chapters);
    EXPECT_EQ(book.verses, row.expected.verses);
    EXPECT_EQ(book.text, row.expected.text);
    EXPECT_EQ(book.name, u"창세기");
    EXPECT_EQ(library.translation, u"개역개정");

    const auto streamed = detail::decodeBibleLibraryStreaming(row.file);
    EXPECT_EQ(streamed.has_value(), row.readInOnePass);
    if (streamed) {
        // Compares whole libraries, which also covers fields the row does not list.
        EXPECT_TRUE(*streamed == detail::decodeBibleLibraryFromTree(row.file));
    }
}

// Short form for the rows below. Entries with this number stand last in their list, after the real
// numbers.
constexpr int64_t kOdd = BibleBook::kNonCanonicalKey;

// An empty chapter keeps its record and shares its start index with the next one: {1, 0, 0} then
// {2, 0, 1}. An empty verse likewise stays, with length 0. The unknown key `extra` holds a nested
// "chapters" that must not be mistaken for the book's own. When the chapters key itself is
// repeated, the last object replaces the first completely and is not merged with it.
INSTANTIATE_TEST_SUITE_P(Rows, WellFormedFile, ::testing::Values(WellFormedRow{"InOrder", oneBook(u8R"({"1":{"1":"가","2":"나다"},"2":{"1":"라"}})", 3), {{{1, 0, 2}, {2, 2, 1}}, {{1, 0, 1}, {2, 1, 2}, {1, 3, 1}}, QString::fromUtf16(u"가나다라")}, true},
                                                                 // Keys as a generic writer sorts them: "10" before "2".
                                                                 WellFormedRow{"KeysSortedAsText", oneBook(u8R"({"1":{"1":"a","10":"j","2":"b"},"10":{"1":"x"},"2":{"1":"c"}})", 5), {{{1, 0, 3}, {2, 3, 1}, {10, 4, 1}}, {{1, 0, 1}, {2, 1, 1}, {10, 2, 1}, {1, 3, 1}, {1, 4, 1}}, QString::fromUtf16(u"abjcx")}, true}, WellFormedRow{"Reversed", oneBook(u8R"({"2":{"2":"b","1":"a"},"1":{"1":"x"}})", 3), {{{1, 0, 1}, {2, 1, 2}}, {{1, 0, 1}, {1, 1, 1}, {2, 2, 1}}, QString::fromUtf16(u"xab")}, true}, WellFormedRow{"EmptyChapterAndEmptyText", oneBook(u8R"({"1":{},"2":{"1":""}})", 1), {{{1, 0, 0}, {2, 0, 1}}, {{1, 0, 0}}, QString()}, true}, WellFormedRow{"EscapesSpacesAndByteOrderMark", "\xEF\xBB\xBF" + oneBook(u8"{ \"1\" : { \"1\" : \"\\\"빛\\\"이\\n있으라 😀\" } }\n", 1), {{{1, 0, 1}}, {{1, 0, 11}}, QString::fromUtf16(u"\"빛\"이\n있으라 😀")}, true}, WellFormedRow{"UnknownKeysWithNestedValues", oneBook(u8R"({"1":{"1":"a"}})", 1, u8R"(,"extra":{"chapters":[1,{"x":null}]},"aliases":["창세"])"), {{{1, 0, 1}}, {{1, 0, 1}}, QString::fromUtf16(u"a")}, true},
                                                                 // Taken by the tree reading: a key given twice (the last value counts), a key with
                                                                 // an escape, a key that is not a canonical number.
                                                                 WellFormedRow{"RepeatedVerseKeyLastWins", oneBook(u8R"({"1":{"1":"old","2":"b","1":"new"}})", 2), {{{1, 0, 2}}, {{1, 0, 3}, {2, 3, 1}}, QString::fromUtf16(u"newb")}, false}, WellFormedRow{"RepeatedChaptersKeyLastWins", oneBook(u8R"({"1":{"1":"a"}},"chapters":{"2":{"1":"b"}})", 1), {{{2, 0, 1}}, {{1, 0, 1}}, QString::fromUtf16(u"b")}, false}, WellFormedRow{"EscapedKey", oneBook(u8R"({"\u0031":{"1":"a"}})", 1), {{{1, 0, 1}}, {{1, 0, 1}}, QString::fromUtf16(u"a")}, false}, WellFormedRow{"NonCanonicalKeysLast", oneBook(u8R"({"01":{"1":"z"},"1":{"+2":"y","2":"b"}})", 3), {{{1, 0, 2}, {kOdd, 2, 1}}, {{2, 0, 1}, {kOdd, 1, 1}, {1, 2, 1}}, QString::fromUtf16(u"byz")}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StreamingFailureRow {
    const char* name;
    QByteArray file;
    // The full key path, compared exactly. It is empty for syntax errors and for a wrong type at
    // the root, as there is no key to name.
    QString path;
    QString message;
};

void PrintTo(const StreamingFailureRow& row, std::ostream* os) { *os << row.name; }

class MalformedFile : public ::testing::TestWithParam<StreamingFailureRow> {};

TEST_P(MalformedFile, FailsWithTheTreeReadingsMessageAndKeyPath) {
    const auto& row = GetParam();
    // On bad input the streaming reader must not throw but return no value. The message is then
    // left to the tree reading.
    EXPECT_FALSE(detail::decodeBibleLibraryStreaming(row.file).has_value());
    // Both readers go through the same checks. Listing them in one braced list needs the two
    // functions to have the same type.
    for (auto decode : {&decodeBibleLibrary, &detail::decodeBibleLibraryFromTree}) {
        try {
            decode(row.file);
            // ADD_FAILURE records the failure and carries on, so the second reader is still tried;
            // FAIL would leave the test.
            ADD_FAILURE() << "decoded";
        } catch (const json::JsonDecodeError& e) {
            EXPECT_EQ(e.path(), row.path);
            EXPECT_EQ(e.message(), row.message);
        }
    }
}

// Several rows hold two errors to pin which one is reported. BookCountNotNumber works through a
// repeated key: oneBook has already written verseCount as 1, and the string in `extra` counts
// because it comes last. In SyntaxAfterWrongValue the document ends at byte 141, a space follows
// at 142, and the stray x is reported at 143.
INSTANTIATE_TEST_SUITE_P(Rows, MalformedFile, ::testing::Values(StreamingFailureRow{"VerseTextNotText", oneBook(u8R"({"1":{"1":"a","2":7}})", 2), "books[0].chapters.1.2", "expected string but found number"}, StreamingFailureRow{"ChapterNotObject", oneBook(u8R"({"1":["a"]})", 1), "books[0].chapters.1", "expected object but found array"}, StreamingFailureRow{"ChaptersNotObject", oneBook(u8R"([{"1":"a"}])", 1), "books[0].chapters", "expected object but found array"},
                                                                // Chapters are checked in number order, whatever order the file has.
                                                                StreamingFailureRow{"LowerChapterReportedFirst", oneBook(u8R"({"10":{"1":null},"2":{"1":false}})", 2), "books[0].chapters.2.1", "expected string but found boolean"},
                                                                // The book's name comes before its chapters.
                                                                StreamingFailureRow{"NameBeforeChapters", u8(u8R"({"version":1,"translation":"개역개정","verseCount":1,"books":[{"short":"창","verseCount":1,"chapters":{"1":{"1":1}}}]})"), "books[0].name", "missing key"}, StreamingFailureRow{"ChaptersMissing", u8(u8R"({"version":1,"translation":"개역개정","verseCount":1,"books":[{"name":"창세기","short":"창","verseCount":1}]})"), "books[0].chapters", "missing key"}, StreamingFailureRow{"BookCountNotNumber", oneBook(u8R"({"1":{"1":"a"}})", 1, u8R"(,"verseCount":"1")"), "books[0].verseCount", "expected number but found string"}, StreamingFailureRow{"OrderOutOfRange", oneBook(u8R"({"1":{"1":"a"}})", 1, u8R"(,"canonicalOrder":1001)"), "books[0].canonicalOrder", "성경 책 분류 순서가 올바르지 않습니다."}, StreamingFailureRow{"BooksNotArray", u8(u8R"({"version":1,"translation":"개역개정","verseCount":0,"books":{}})"), "books", "expected array but found object"}, StreamingFailureRow{"RootNotObject", "[]", "", "expected object but found array"}, StreamingFailureRow{"VersionFraction", u8(u8R"({"version":1.5,"translation":"개역개정","verseCount":0,"books":[]})"), "version", "expected a whole number but found 1.5"},
                                                                // A syntax error anywhere wins over a wrong value before it.
                                                                StreamingFailureRow{"SyntaxAfterWrongValue", oneBook(u8R"({"1":{"1":7}})", 1) + " x", "", "invalid JSON at byte 143: unexpected content after the JSON value"}, StreamingFailureRow{"InvalidUtf8InVerse", oneBook(u8R"({"1":{"1":"가)"
                                                                                                                                                                                                                                                                                  "\xED\xA0\x80"
                                                                                                                                                                                                                                                                                  u8R"("}})",
                                                                                                                                                                                                                                                                                  1),
                                                                                                                                                                                                                                                    "", "invalid JSON at byte 140: invalid UTF-8"},
                                                                StreamingFailureRow{"ControlCharacterInVerse", oneBook(u8"{\"1\":{\"1\":\"a\tb\"}}", 1), "", "invalid JSON at byte 138: unescaped control character in string"}, StreamingFailureRow{"TrailingCommaInChapter", oneBook(u8R"({"1":{"1":"a",}})", 1), "", "invalid JSON at byte 140: trailing comma in object"}, StreamingFailureRow{"Truncated", oneBook(u8R"({"1":{"1":"a"}})", 1).chopped(3), "", "invalid JSON at byte 141: expected ',' or '}' but found end of input"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every generated translation (all canons, both key orders the writers use) is read in
// one pass, with the tree reading's result.
TEST(BibleLibraryStreaming, GeneratedTranslationsGiveTheTreeReadingsLibrary) {
    // The macro has to be a string literal, since it is joined with the folder name at compile
    // time. Subfolders are not searched.
    QDirIterator it(QStringLiteral(QM_SERMON_GENERATED_FIXTURES "/SermonData"), {"*.json"});
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        // Adds the file's path to each failure in this round of the loop.
        SCOPED_TRACE(path.toStdString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray compact = f.readAll();
        // Makes the second key order from the same content: QJsonObject keeps its keys sorted as
        // text, so "10" comes before "2", and the indented form adds white space between the
        // tokens.
        const QByteArray sortedKeys = QJsonDocument::fromJson(compact).toJson(QJsonDocument::Indented);
        for (const QByteArray& file : {compact, sortedKeys}) {
            const auto streamed = detail::decodeBibleLibraryStreaming(file);
            // Must stop the test on failure, because the next line dereferences the result.
            ASSERT_TRUE(streamed.has_value());
            EXPECT_TRUE(*streamed == detail::decodeBibleLibraryFromTree(file));
        }
        ++files;
    }
    // An absent or empty folder would give no rounds and let the test pass without checking a
    // file. The lower bound prevents that and leaves room for more translations.
    EXPECT_GE(files, 9);
}

}  // namespace
