/*
 * Decodes a translation file into a BibleLibrary by two routes. decodeBibleLibrary first tries the
 * streaming route, which writes chapter texts straight into each book's records, and turns to the
 * tree route when that gives nothing, so reported errors come from the tree. Both share decodeBook
 * for the other fields and the merged-verse checks, and both leave chapters and verses ascending,
 * which the binary searches in BibleBook depend on. A change to what one route accepts or produces
 * must be matched in the other, or the streaming route must decline the case.
 */
#include "BibleLibrary.h"
#include "foundation/Json.h"
#include "foundation/JsonReader.h"
#include <algorithm>
#include <set>

namespace qm {

using json::JsonNode;
using json::JsonType;
using json::JsonValue;

int64_t canonicalKeyNumber(QStringView key) {
    // 18 digits fit in int64_t, so the sum below cannot overflow or reach kNonCanonicalKey.
    if (key.isEmpty() || key.size() > 18) return BibleBook::kNonCanonicalKey;
    // "0" itself is canonical, "07" is not.
    if (key.size() > 1 && key.front() == u'0') return BibleBook::kNonCanonicalKey;
    int64_t n = 0;
    for (QChar c : key) {
        if (c < u'0' || c > u'9') return BibleBook::kNonCanonicalKey;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// Binary search over the ascending chapters; null when the number is absent.
const BibleBook::Chapter* BibleBook::chapter(int64_t number) const {
    auto it = std::lower_bound(chapters.begin(), chapters.end(), number,
                               [](const Chapter& c, int64_t n) { return c.number < n; });
    // Keys that are not canonical all carry the same number, so a search for that value must not
    // return one of them.
    return it != chapters.end() && it->number == number && number != kNonCanonicalKey ? &*it : nullptr;
}

// Searches just the slice of verses that belongs to the chapter. The chapter must come from this
// book, as its firstVerse indexes this book's list.
const BibleBook::Verse* BibleBook::verse(const Chapter& c, int64_t number) const {
    const auto list = versesOf(c);
    auto it = std::lower_bound(list.begin(), list.end(), number,
                               [](const Verse& v, int64_t n) { return v.number < n; });
    return it != list.end() && it->number == number && number != kNonCanonicalKey ? &*it : nullptr;
}

namespace {

// Keys of one JSON object as numbers, ascending, non-canonical keys last; a key given
// twice keeps its last value. Returns indexes into the object's members.
std::vector<size_t> orderedMembers(const std::vector<std::pair<QString, JsonValue>>& members,
                                   std::vector<int64_t>& numbers) {
    // Stays in member order, so callers look numbers up by the returned indexes and not by rank.
    numbers.resize(members.size());
    std::vector<size_t> order(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        numbers[i] = canonicalKeyNumber(members[i].first);
        order[i] = i;
    }
    auto rank = [&](size_t i) { return numbers[i]; };  // non-canonical keys sort last
    // Keys already in order skip the sort. When it is needed it must be stable, or the last of
    // several equal keys could not be told from the first.
    if (!std::is_sorted(order.begin(), order.end(), [&](size_t a, size_t b) { return rank(a) < rank(b); }))
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rank(a) < rank(b); });
    std::vector<size_t> out;
    out.reserve(order.size());
    // For the keys "2", "1", "2", "01" the sorted order is 1, 0, 2, 3. Index 2 then replaces index
    // 0 as the later "2", which gives 1, 2, 3.
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        if (numbers[i] != BibleBook::kNonCanonicalKey) {
            // Sorted and stable: a repeated number follows its earlier occurrence.
            if (!out.empty() && numbers[out.back()] == numbers[i]) out.back() = i;
            else out.push_back(i);
            continue;
        }
        // These keys share one number, so duplicates are found by text: "01" and "+1" both stay, a
        // second "01" replaces the first.
        auto dup = std::find_if(out.begin(), out.end(), [&](size_t j) {
            return numbers[j] == BibleBook::kNonCanonicalKey && members[j].first == members[i].first;
        });
        if (dup != out.end()) *dup = i;  // the later duplicate wins
        else out.push_back(i);
    }
    return out;
}

// Path of a member for an error message; nodes of every verse would cost too much.
QString childPath(const JsonNode& node, const QString& key) {
    return node.path().isEmpty() ? key : node.path() + u'.' + key;
}

// Works in two passes: the first checks types and adds up the text length, the second writes the
// records. The book's text is thus reserved once, and a type error is thrown before any record is
// made.
void decodeChapters(const JsonNode& node, BibleBook& book) {
    if (node.type() != JsonType::Object) node.members();  // throws the reader's type error
    const auto& chapterMembers = node.value().members();
    std::vector<int64_t> chapterNumbers;
    const auto chapterOrder = orderedMembers(chapterMembers, chapterNumbers);

    qsizetype totalLength = 0;
    for (size_t i : chapterOrder) {
        const JsonValue& verses = chapterMembers[i].second;
        const QString& chapterKey = chapterMembers[i].first;
        // A node with its path is built only for a value of the wrong type, where members() throws
        // the error that names it.
        if (verses.type() != JsonType::Object) JsonNode(verses, childPath(node, chapterKey)).members();
        for (const auto& [key, value] : verses.members()) {
            if (value.type() != JsonType::String)
                JsonNode(value, childPath(node, chapterKey) + u'.' + key).toString();
            // Repeated verse keys are counted too, so the total may exceed the final text but
            // never falls short of it.
            totalLength += value.toString().size();
        }
    }
    // Checked before the casts to uint32_t below, which would otherwise cut off offsets and
    // lengths.
    if (totalLength > std::numeric_limits<uint32_t>::max())
        node.fail(QStringLiteral("book text too large"));
    book.text.reserve(totalLength);

    std::vector<int64_t> verseNumbers;
    for (size_t i : chapterOrder) {
        const auto& verseMembers = chapterMembers[i].second.members();
        const auto verseOrder = orderedMembers(verseMembers, verseNumbers);
        // firstVerse is the list size before this chapter's verses are added, and the count is the
        // one left after duplicates are dropped.
        book.chapters.push_back({chapterNumbers[i], uint32_t(book.verses.size()), uint32_t(verseOrder.size())});
        for (size_t j : verseOrder) {
            const QString& t = verseMembers[j].second.toString();
            // The offset is the text size before the append, so the record must be made first.
            book.verses.push_back({verseNumbers[j], uint32_t(book.text.size()), uint32_t(t.size())});
            book.text += t;
        }
    }
}

BibleVerseSpan decodeSpan(const JsonNode& node) {
    BibleVerseSpan s;
    s.chapter = node["chapter"].toInt64();
    s.startVerse = node["startVerse"].toInt64();
    s.endVerse = node["endVerse"].toInt64();
    // The error is placed on endVerse whichever of the three numbers is at fault.
    if (s.chapter < 1 || s.startVerse < 1 || s.endVerse < 1)
        node["endVerse"].fail(QStringLiteral("결합 절의 장과 시작·끝 절은 모두 양수여야 합니다."));
    // A merged range covers at least two verses: 3-4 passes, 3-3 does not.
    if (s.endVerse <= s.startVerse)
        node["endVerse"].fail(QStringLiteral("결합 절의 끝 절은 시작 절보다 커야 합니다."));
    return s;
}

// Tests each merged range against the decoded verses, so the book's chapters must be filled in
// before the call.
void checkSpans(const JsonNode& node, const BibleBook& book) {
    std::set<std::pair<int64_t, int64_t>> covered;
    for (const auto& span : book.verseSpans) {
        const QString range = book.name + QStringLiteral("의 결합 절 범위 ") + QString::number(span.chapter) + u':' +
                              QString::number(span.startVerse) + u'-' + QString::number(span.endVerse);
        const BibleBook::Chapter* chapter = book.chapter(span.chapter);
        // Relies on fail throwing, because the chapter is dereferenced below.
        if (!chapter) node["verseSpans"].fail(range + QStringLiteral("에 해당하는 장이 없습니다."));
        std::optional<QStringView> previous;
        for (int64_t v = span.startVerse; v <= span.endVerse; ++v) {
            const BibleBook::Verse* verse = book.verse(*chapter, v);
            if (!verse)
                node["verseSpans"].fail(range + QStringLiteral("에 ") + QString::number(v) + QStringLiteral("절이 없습니다."));
            const QStringView text = book.verseText(*verse);
            // Comparing neighbours is enough: if each verse equals the one before it, the whole
            // range holds one text.
            if (previous && *previous != text)
                node["verseSpans"].fail(range + QStringLiteral("에 서로 다른 본문이 있습니다."));
            previous = text;
            // The set spans all ranges of the book, so 3-5 and 5-6 in one chapter clash at verse
            // 5.
            if (!covered.insert({span.chapter, v}).second)
                node["verseSpans"].fail(book.name + QStringLiteral("의 결합 절 범위가 ") + QString::number(span.chapter) +
                                        QStringLiteral("장 ") + QString::number(v) +
                                        QStringLiteral("절에서 중복되거나 겹칩니다."));
            if (v == std::numeric_limits<int64_t>::max()) break;
        }
    }
}

// Everything of a book but its chapters, which `chapters` fills in its place.
template <class Chapters> BibleBook decodeBook(const JsonNode& node, Chapters&& chapters) {
    BibleBook book;
    book.name = node["name"].toString();
    book.shortName = node["short"].toString();
    if (auto aliases = node.optional(QStringLiteral("aliases")))
        for (const auto& a : aliases->elements()) book.aliases << a.toString();
    // Runs between aliases and verseCount on both routes. This order decides which error a file
    // with several of them reports.
    chapters(book);
    book.verseCount = node["verseCount"].toInt64();
    if (auto spans = node.optional(QStringLiteral("verseSpans")))
        for (const auto& s : spans->elements()) book.verseSpans.push_back(decodeSpan(s));
    if (auto order = node.optional(QStringLiteral("canonicalOrder"))) {
        book.canonicalOrder = order->toInt64();
        // Both ends, 0 and 1000, are allowed.
        if (*book.canonicalOrder < 0 || *book.canonicalOrder > 1000)
            order->fail(QStringLiteral("성경 책 분류 순서가 올바르지 않습니다."));
    }
    // Comes last, as it reads both the chapters and the merged ranges.
    checkSpans(node, book);
    return book;
}

// The one-pass reading: root and book fields other than `chapters` become small trees;
// each `chapters` object goes straight into the book's records. It declines (throws
// Declined) whatever it does not take itself: a key written other than as a canonical
// number, a key given twice, a value of another type, any error. The tree reading then
// gives the answer, so both always agree.
struct Declined {};

// Declines a key such as "01", which the tree reading keeps as not canonical.
int64_t streamedKeyNumber(QByteArrayView key) {
    if (const auto n = detail::canonicalAsciiKey(key)) return *n;
    throw Declined{};
}

// Sorted by number, ties in their first order; throws Declined on a repeated number.
template <class Number> std::vector<uint32_t> orderByNumber(uint32_t count, Number number) {
    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return number(a) < number(b); });
    // Sorting has put equal numbers side by side. A repeat is declined here, while the tree
    // reading keeps its last value.
    for (size_t i = 1; i < order.size(); ++i)
        if (number(order[i - 1]) == number(order[i])) throw Declined{};
    return order;
}

// Records made in file order put in ascending order, as the tree reading makes them.
void sortRecords(BibleBook& book) {
    // Rebuilds the three containers apart and swaps them in at the end, because the old offsets
    // still point into the old text while it is being copied.
    const auto chapterOrder = orderByNumber(uint32_t(book.chapters.size()), [&](uint32_t i) { return book.chapters[i].number; });
    std::vector<BibleBook::Chapter> chapters;
    std::vector<BibleBook::Verse> verses;
    QString text;
    chapters.reserve(book.chapters.size());
    verses.reserve(book.verses.size());
    text.reserve(book.text.size());
    for (uint32_t c : chapterOrder) {
        const BibleBook::Chapter& chapter = book.chapters[c];
        const BibleBook::Verse* first = book.verses.data() + chapter.firstVerse;
        const auto verseOrder = orderByNumber(chapter.verseCount, [&](uint32_t i) { return first[i].number; });
        chapters.push_back({chapter.number, uint32_t(verses.size()), chapter.verseCount});
        for (uint32_t v : verseOrder) {
            // If the file gives verse 2 "bb" at offset 0 and then verse 1 "a" at offset 2, the new
            // text is "abb", with verse 1 at 0 and verse 2 at 1.
            verses.push_back({first[v].number, uint32_t(text.size()), first[v].length});
            text += book.verseText(first[v]);
        }
    }
    book.chapters = std::move(chapters);
    book.verses = std::move(verses);
    book.text = std::move(text);
}

// Appends records in file order and notes whether any key fell out of sequence; only then does
// sortRecords run.
void streamChapters(json::JsonReader& reader, BibleBook& book) {
    bool sorted = true;
    // Below the smallest key, 0, so the first chapter counts as in order.
    int64_t lastChapter = -1;
    QByteArrayView key;
    bool plain = false;
    reader.beginObject();
    while (reader.nextMemberPlain(key, plain)) {
        if (!plain) throw Declined{};
        const int64_t number = streamedKeyNumber(key);
        // An equal number clears the flag as well, which sends repeated keys to sortRecords to be
        // declined.
        if (number <= lastChapter) sorted = false;
        lastChapter = std::max(lastChapter, number);
        if (reader.peek() != JsonType::Object) throw Declined{};
        const auto first = uint32_t(book.verses.size());
        int64_t lastVerse = -1;
        reader.beginObject();
        // Overwrites the key of the outer loop, whose number has already been taken from it.
        while (reader.nextMemberPlain(key, plain)) {
            if (!plain) throw Declined{};
            const int64_t verse = streamedKeyNumber(key);
            if (verse <= lastVerse) sorted = false;
            lastVerse = std::max(lastVerse, verse);
            if (reader.peek() != JsonType::String) throw Declined{};
            const qsizetype offset = book.text.size();
            const qsizetype length = reader.appendString(book.text);
            // The text size bounds both offset and length, so one test covers the two casts that
            // follow.
            if (book.text.size() > qsizetype(std::numeric_limits<uint32_t>::max())) throw Declined{};
            book.verses.push_back({verse, uint32_t(offset), uint32_t(length)});
        }
        // Made after its verses, since their count is known only now.
        book.chapters.push_back({number, first, uint32_t(book.verses.size() - first)});
    }
    if (!sorted) sortRecords(book);
    // Kept for the whole run: no spare capacity.
    book.text.squeeze();
    book.chapters.shrink_to_fit();
    book.verses.shrink_to_fit();
}

// A book held between the two stages: its plain fields wait as a small tree until the whole
// document has been read, while its chapters are already in their final form.
struct StreamedBook {
    JsonValue fields = JsonValue::object();
    BibleBook records;  // chapters, verses and text only
    bool hasChapters = false;
};

void streamBook(json::JsonReader& reader, StreamedBook& book) {
    QString key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key != u"chapters") {
            book.fields.members().emplace_back(std::move(key), reader.readValue());
            continue;
        }
        // Peeking decides before anything of the value is consumed. A second "chapters" is
        // declined because its records would be added to those of the first.
        if (book.hasChapters || reader.peek() != JsonType::Object) throw Declined{};
        book.hasChapters = true;
        streamChapters(reader, book.records);
    }
}

// Reads the whole document before decoding any field, because keys may come in any order: "books"
// may stand before "version".
BibleLibrary streamLibrary(const QByteArray& utf8) {
    json::JsonReader reader(utf8);
    reader.beginDocument();
    if (reader.peek() != JsonType::Object) throw Declined{};
    JsonValue fields = JsonValue::object();
    std::vector<StreamedBook> books;
    bool hasBooks = false;
    QString key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key != u"books") {
            fields.members().emplace_back(std::move(key), reader.readValue());
            continue;
        }
        if (hasBooks || reader.peek() != JsonType::Array) throw Declined{};
        hasBooks = true;
        reader.beginArray();
        while (reader.nextElement()) {
            if (reader.peek() != JsonType::Object) throw Declined{};
            streamBook(reader, books.emplace_back());
        }
    }
    reader.endDocument();
    if (!hasBooks) throw Declined{};

    // The same steps in the same order as the tree reading; a repeated key reads as its
    // last value there too.
    const JsonNode node(fields);
    BibleLibrary library;
    library.version = node["version"].toInt64();
    library.translation = node["translation"].toString();
    library.verseCount = node["verseCount"].toInt64();
    library.books.reserve(books.size());
    for (size_t i = 0; i < books.size(); ++i) {
        StreamedBook& streamed = books[i];
        // A book without chapters is declined, so that the tree reading reports the error.
        if (!streamed.hasChapters) throw Declined{};
        library.books.push_back(decodeBook(JsonNode(streamed.fields, QStringLiteral("books[%1]").arg(i)),
                                           [&](BibleBook& book) {
                                               // Moves just the three containers that
                                               // streamChapters fills; the book's other members
                                               // come from decodeBook.
                                               book.chapters = std::move(streamed.records.chapters);
                                               book.verses = std::move(streamed.records.verses);
                                               book.text = std::move(streamed.records.text);
                                           }));
    }
    return library;
}

}  // namespace

namespace detail {

// Swallows every exception, not just Declined. Nothing is lost, as decodeBibleLibrary then reads
// the file again over the tree.
std::optional<BibleLibrary> decodeBibleLibraryStreaming(const QByteArray& utf8) {
    try {
        return streamLibrary(utf8);
    } catch (...) {
        return std::nullopt;
    }
}

// Parses the whole file first, so malformed JSON is reported ahead of any missing or mistyped
// field.
BibleLibrary decodeBibleLibraryFromTree(const QByteArray& utf8) {
    const JsonValue root = json::parse(utf8);
    const JsonNode node(root);
    BibleLibrary library;
    library.version = node["version"].toInt64();
    library.translation = node["translation"].toString();
    library.verseCount = node["verseCount"].toInt64();
    const auto books = node["books"].elements();
    library.books.reserve(books.size());
    // decodeBook calls the lambda in its turn, so "chapters" is looked up only after name, short
    // name and aliases have been read.
    for (const auto& b : books)
        library.books.push_back(decodeBook(b, [&](BibleBook& book) { decodeChapters(b["chapters"], book); }));
    return library;
}

}  // namespace detail

// A file the streaming route declines is read twice, which costs time but gives the tree's result
// or its error.
BibleLibrary decodeBibleLibrary(const QByteArray& utf8) {
    if (auto library = detail::decodeBibleLibraryStreaming(utf8)) return std::move(*library);
    return detail::decodeBibleLibraryFromTree(utf8);
}

// Must accept the same keys as canonicalKeyNumber, or the two routes would disagree. Bytes of a
// multi-byte UTF-8 character lie outside '0' to '9' whether char is signed or not, so they are
// rejected.
std::optional<int64_t> detail::canonicalAsciiKey(QByteArrayView key) {
    if (key.isEmpty() || key.size() > 18 || (key.size() > 1 && key.front() == '0')) return std::nullopt;
    int64_t n = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace qm
