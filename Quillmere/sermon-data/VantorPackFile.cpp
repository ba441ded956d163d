/*
 * Reads a data pack from a local file and hands it out only after its content has been checked.
 * readValidatedPack checks the file and reads its bytes, decodePack turns the property list into
 * entries, and validatePack checks the header, the set of paths, each entry's size, hash and
 * content, and last the hymn image list against the images. Refusals made here are thrown as
 * VantorPackImportError. Translations are checked in two ways, by one pass over the bytes or, when
 * that pass declines, over a JSON tree; a rule changed in one has to change in the other.
 */
#include "VantorPackFile.h"

#include "BibleLibrary.h"
#include "JpegImageHeader.h"
#include "suite-ui/VantorPackTypeIdentifier.h"
#include "foundation/Files.h"
#include "foundation/Ids.h"
#include "foundation/Json.h"
#include "foundation/JsonReader.h"
#include "foundation/PlistReader.h"
#include "foundation/Text.h"

#include <set>

namespace qm::vantorpack {

namespace {

using json::JsonType;
using json::JsonValue;
using plist::PlistError;
using plist::PlistNode;
using plist::PlistType;

// Being noreturn, it lets callers use a pointer or optional right after the check that refused its
// empty state, and lets decodePack end in a catch without a return value.
[[noreturn]] void invalid(const QString& text) { throw VantorPackImportError::invalid(text); }

// A missing key is a PlistError, not an import error, so that decodePack can turn every such fault
// into its one sentence.
PlistNode requiredInPack(const PlistNode& dict, const char* key) {
    auto node = dict.find(QString::fromLatin1(key));
    if (!node) throw PlistError("missing key");
    return *node;
}

Entry decodeEntry(const PlistNode& node) {
    if (!node.is(PlistType::Dictionary)) throw PlistError("entry is not a dictionary");
    return {requiredInPack(node, "path").toString(), requiredInPack(node, "sha256").toString(), requiredInPack(node, "data").toData()};
}

bool isBlankName(const QString& text) {
    for (char32_t c : text.toUcs4())
        if (!text::isWhitespaceOrNewline(c)) return false;
    return true;
}

// A JSON number holding a whole value, as an integer.
std::optional<int64_t> integer(const JsonValue* v) {
    // Taking null lets callers pass the result of find directly. A missing or non-integer value
    // gives nullopt, which compares unequal to any number, so a test such as integer(...) != 1
    // refuses it too.
    if (!v || v->type() != JsonType::Number) return std::nullopt;
    try {
        return json::JsonNode(*v).toInt64();
    } catch (const json::JsonDecodeError&) {
        return std::nullopt;
    }
}

bool isNonEmptyString(const JsonValue* v) { return v && v->type() == JsonType::String && !v->toString().isEmpty(); }

// A key read as a decimal integer the way the platform's integer parsing reads it: an
// optional sign, then ASCII digits only, within 64 bits.
std::optional<int64_t> decimalKey(const QString& key) {
    qsizetype i = 0;
    bool negative = false;
    if (i < key.size() && (key[i] == u'+' || key[i] == u'-')) negative = key[i++] == u'-';
    // Refuses an empty key and a lone sign; without this test both would come out as 0.
    if (i == key.size()) return std::nullopt;
    int64_t n = 0;
    for (; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        // Overflow is caught at each step, before it can become undefined behavior. For
        // "9223372036854775808" the first 18 digits and the next still fit, and adding the final 8
        // to 9223372036854775800 overflows, so the key is refused.
        if (__builtin_mul_overflow(n, 10, &n) || __builtin_add_overflow(n, int64_t(c - u'0'), &n)) return std::nullopt;
    }
    return negative ? -n : n;
}

// "SermonData/BibleNIV.json" gives "BibleNIV", the form in which bibleShapes is keyed. Only the
// last dot counts, and a name without one is returned whole.
QString stem(const QString& path) {
    const QString last = path.section(u'/', -1);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot < 0 ? last : last.left(dot);
}

// An image whose size cannot be read is refused with the same sentence as one with a side outside
// 1 to kMaxImagePixels.
void validateImage(const Entry& entry) {
    const auto size = jpegImageSize(entry.data);
    if (!size || size->width < 1 || size->width > kMaxImagePixels || size->height < 1 || size->height > kMaxImagePixels)
        invalid(QStringLiteral("악보 사진 형식이 올바르지 않습니다."));
}

// The tree form of the translation check, used when bibleFacts declines. The decoded library is
// dropped; decoding is done for its errors, which are reported together with the entry's path. The
// checks after it run in the same order as in validateBibleFacts, so both ways report the same
// fault first.
void validateBible(const Entry& entry, const JsonValue& root, const BibleShape& shape) {
    try {
        decodeBibleLibrary(entry.data);
    } catch (const json::JsonDecodeError& e) {
        throw VantorPackImportError::fromJsonDecodeError(entry.path, e);
    }
    const QString& n = shape.displayName;
    const JsonValue* books = root.find(QStringLiteral("books"));
    const JsonValue* translation = root.find(QStringLiteral("translation"));
    if (integer(root.find(QStringLiteral("version"))) != 1 || !translation || translation->type() != JsonType::String ||
        translation->toString() != n || !books || books->type() != JsonType::Array ||
        int64_t(books->items().size()) != shape.bookCount)
        invalid(n + QStringLiteral(" 자료 구성이 맞지 않습니다."));
    // A loop of its own, so that a book of the wrong type anywhere in the list is reported before
    // a chapter fault in an earlier book.
    for (const JsonValue& book : books->items())
        if (book.type() != JsonType::Object) invalid(n + QStringLiteral(" 자료 구성이 맞지 않습니다."));

    std::set<QString> names;
    int64_t total = 0;
    for (const JsonValue& book : books->items()) {
        const JsonValue* name = book.find(QStringLiteral("name"));
        const JsonValue* shortName = book.find(QStringLiteral("short"));
        const JsonValue* chapters = book.find(QStringLiteral("chapters"));
        const QString structure = n + QStringLiteral(" 장·절 구성이 맞지 않습니다.");
        // insert reports false for a name already seen, so two books cannot share one. It runs
        // only after the name is known to be a non-empty string, which the dereference needs.
        if (!isNonEmptyString(name) || !names.insert(name->toString()).second || !isNonEmptyString(shortName) ||
            !chapters || chapters->type() != JsonType::Object || chapters->members().empty())
            invalid(structure);
        int64_t verses = 0;
        for (const auto& [chapterKey, chapter] : chapters->members()) {
            const auto number = decimalKey(chapterKey);
            if (!number || *number < 1 || chapter.type() != JsonType::Object || chapter.members().empty()) invalid(structure);
            for (const auto& [verseKey, text] : chapter.members()) {
                const auto verse = decimalKey(verseKey);
                if (!verse || *verse < 1 || text.type() != JsonType::String) invalid(structure);
            }
            verses += int64_t(chapter.members().size());
        }
        // The stated count must equal the verses found: a book with chapters of 31 and 25 verses
        // has to say 56. The sum of these counts is held against the root's verseCount after the
        // loop.
        if (integer(book.find(QStringLiteral("verseCount"))) != verses) invalid(QStringLiteral("성경 절 수가 맞지 않습니다."));
        total += verses;
    }
    if (integer(root.find(QStringLiteral("verseCount"))) != total) invalid(QStringLiteral("성경 전체 절 수가 맞지 않습니다."));
}

// What validateBible checks, read in one pass over the bytes without a tree. Declines
// (nullopt) whenever a key repeats or is not plain ASCII, or a chapter or verse key is not
// a canonical number below 4096: there the tree, with its rules for repeated keys, decides.
struct BookFacts {
    bool isObject = false;
    // An unset optional means the key was absent. Values are kept as read, whatever their type,
    // and judged later by validateBibleFacts.
    std::optional<JsonValue> name, shortName, verseCount;
    bool chaptersSeen = false, chaptersObject = false, chaptersEmpty = true;
    bool chaptersSound = true;  // every chapter key >= 1, every chapter a non-empty object of string verses >= 1
    int64_t verses = 0;
};
struct BibleFacts {
    std::optional<JsonValue> version, translation, verseCount;
    bool booksSeen = false, booksArray = false;
    std::vector<BookFacts> books;
};

// Thrown to leave the nested reading at once. bibleFacts catches it, so it does not reach callers.
struct Declined {};

// Canonical decimal key ("0", "7", "150") as its number; declines anything else.
int64_t canonicalNumber(QByteArrayView key) {
    if (const auto n = detail::canonicalAsciiKey(key)) return *n;
    throw Declined{};
}

// Object keys that are plain and each seen once (objects with few keys).
class UniqueKeys {
public:
    // Callers must test more before the key, because an empty view is returned at the end and an
    // empty key is also possible in JSON. The linear search suits objects with a handful of keys.
    QByteArrayView next(json::JsonReader& reader, bool& more) {
        QByteArrayView key;
        bool plain = false;
        more = reader.nextMemberPlain(key, plain);
        if (!more) return {};
        if (!plain) throw Declined{};
        for (const QByteArrayView& seen : m_seen)
            if (seen == key) throw Declined{};
        m_seen.push_back(key);
        return key;
    }

private:
    // Views, not copies, so the bytes behind the keys have to stay in place until the object has
    // been read.
    std::vector<QByteArrayView> m_seen;
};

// Chapter and verse numbers each seen once per object (canonical keys: one text per
// number, so a repeated number is a repeated key).
class NumberKeys {
public:
    // Each object gets a new stamp, which makes the marks of earlier objects stale without
    // clearing 4096 slots per chapter. It has to be called before the first add: at stamp 0 the
    // untouched slots would already look seen.
    void startObject() { ++m_generation; }
    void add(int64_t n) {
        // Only the upper limit is tested, so n must not be negative. The limit also keeps the
        // index inside the table: 4095 is the last number accepted, and 4096 declines.
        if (n >= int64_t(kLimit)) throw Declined{};
        if (m_seen[size_t(n)] == m_generation) throw Declined{};
        m_seen[size_t(n)] = m_generation;
    }

private:
    static constexpr size_t kLimit = 4096;
    std::vector<uint32_t> m_seen = std::vector<uint32_t>(kLimit, 0);
    uint32_t m_generation = 0;
};

// Expects the reader to stand at an object. Faults in the content are noted in book and not
// thrown, so that reading goes on and validateBibleFacts can report them in the proper order; only
// keys the pass cannot judge make it decline.
void readChapters(json::JsonReader& reader, BookFacts& book, NumberKeys& chapters, NumberKeys& verses) {
    book.chaptersObject = true;
    reader.beginObject();
    chapters.startObject();
    QByteArrayView key;
    bool plain = false;
    while (reader.nextMemberPlain(key, plain)) {
        if (!plain) throw Declined{};
        const int64_t chapter = canonicalNumber(key);
        chapters.add(chapter);
        book.chaptersEmpty = false;
        if (chapter < 1) book.chaptersSound = false;
        if (reader.peek() != JsonType::Object) {
            book.chaptersSound = false;
            // The value still has to be consumed, or the reader would not stand at the next
            // chapter key.
            reader.skipValue();
            continue;
        }
        reader.beginObject();
        // A new stamp per chapter, so verse 1 of chapter 2 is not taken for a repeat of verse 1 of
        // chapter 1.
        verses.startObject();
        int64_t count = 0;
        while (reader.nextMemberPlain(key, plain)) {
            if (!plain) throw Declined{};
            const int64_t verse = canonicalNumber(key);
            verses.add(verse);
            // The text itself is not kept; its type is enough. An unsound verse is still counted,
            // which does no harm because chaptersSound is tested before the count.
            if (verse < 1 || reader.peek() != JsonType::String) book.chaptersSound = false;
            reader.skipValue();
            ++count;
        }
        if (count == 0) book.chaptersSound = false;
        book.verses += count;
    }
}

// An empty result means undecided, not wrong: validateContent then builds the tree, which accepts
// the file or reports the fault. A result only says what was found, and validateBibleFacts still
// has to judge it.
std::optional<BibleFacts> bibleFacts(const QByteArray& data) {
    json::JsonReader reader(data);
    BibleFacts facts;
    NumberKeys chapterKeys, verseKeys;
    try {
        reader.beginDocument();
        if (reader.peek() != JsonType::Object) return std::nullopt;
        reader.beginObject();
        UniqueKeys rootKeys;
        // The loop has no condition of its own, since next sets more while fetching the key; the
        // break below ends it.
        for (bool more = true;;) {
            const QByteArrayView key = rootKeys.next(reader, more);
            if (!more) break;
            if (key == "version") facts.version = reader.readValue();
            else if (key == "translation") facts.translation = reader.readValue();
            else if (key == "verseCount") facts.verseCount = reader.readValue();
            else if (key == "books") {
                facts.booksSeen = true;
                if (reader.peek() != JsonType::Array) {
                    // Skipped so the other root keys are still read. booksArray stays false, and
                    // that refuses the file later.
                    reader.skipValue();
                    continue;
                }
                facts.booksArray = true;
                reader.beginArray();
                while (reader.nextElement()) {
                    // Added before its type is known, so a book that is not an object still counts
                    // and keeps its place. The reference stays valid because nothing is appended
                    // until this book is done.
                    BookFacts& book = facts.books.emplace_back();
                    if (reader.peek() != JsonType::Object) {
                        reader.skipValue();
                        continue;
                    }
                    book.isObject = true;
                    reader.beginObject();
                    UniqueKeys bookKeys;
                    for (bool inBook = true;;) {
                        const QByteArrayView k = bookKeys.next(reader, inBook);
                        if (!inBook) break;
                        if (k == "name") book.name = reader.readValue();
                        else if (k == "short") book.shortName = reader.readValue();
                        else if (k == "verseCount") book.verseCount = reader.readValue();
                        else if (k == "chapters") {
                            book.chaptersSeen = true;
                            // The two number tables are shared by all books, which saves
                            // allocating them again for each one.
                            if (reader.peek() == JsonType::Object) readChapters(reader, book, chapterKeys, verseKeys);
                            else reader.skipValue();
                        } else reader.skipValue();
                    }
                }
            } else reader.skipValue();
        }
        // Reached only after the root object is complete; text left over after it must not pass as
        // a well-formed document.
        reader.endDocument();
    } catch (const Declined&) {
        return std::nullopt;
    } catch (const json::JsonDecodeError&) {
        return std::nullopt;  // the tree reading reports it
    }
    return facts;
}

// validateBible's checks, in its order, over the facts of one pass.
void validateBibleFacts(const BibleFacts& f, const BibleShape& shape) {
    const QString& n = shape.displayName;
    // The optionals are handed on as pointers, null when unset, so the helpers treat an absent key
    // just as they do in the tree check.
    if (integer(f.version ? &*f.version : nullptr) != 1 || !f.translation || f.translation->type() != JsonType::String ||
        f.translation->toString() != n || !f.booksSeen || !f.booksArray || int64_t(f.books.size()) != shape.bookCount)
        invalid(n + QStringLiteral(" 자료 구성이 맞지 않습니다."));
    for (const BookFacts& book : f.books)
        if (!book.isObject) invalid(n + QStringLiteral(" 자료 구성이 맞지 않습니다."));
    std::set<QString> names;
    int64_t total = 0;
    for (const BookFacts& book : f.books) {
        const JsonValue* name = book.name ? &*book.name : nullptr;
        // Name before structure, structure before count, as in validateBible. A chapters value
        // that is absent, of another type, empty or unsound gives one and the same sentence.
        if (!isNonEmptyString(name) || !names.insert(name->toString()).second ||
            !isNonEmptyString(book.shortName ? &*book.shortName : nullptr) || !book.chaptersSeen ||
            !book.chaptersObject || book.chaptersEmpty || !book.chaptersSound)
            invalid(n + QStringLiteral(" 장·절 구성이 맞지 않습니다."));
        if (integer(book.verseCount ? &*book.verseCount : nullptr) != book.verses)
            invalid(QStringLiteral("성경 절 수가 맞지 않습니다."));
        total += book.verses;
    }
    if (integer(f.verseCount ? &*f.verseCount : nullptr) != total) invalid(QStringLiteral("성경 전체 절 수가 맞지 않습니다."));
}

void validateSermonCollection(const Entry& entry, const JsonValue& root, const SermonCollectionCheck& check) {
    // Without the corpus's own checks nothing about the collection could be vouched for.
    if (!check) throw VantorPackImportError::passedOn(entry.path + QStringLiteral(" 자료를 확인할 수 없습니다."));
    // Nothing is taken from a return value here, so the supplied check can refuse the collection
    // only by throwing.
    check(entry.path, entry.data);
    const QString wrong = QStringLiteral("코웰 설교 150편의 구성이 맞지 않습니다.");
    const JsonValue* sermons = root.find(QStringLiteral("sermons"));
    if (integer(root.find(QStringLiteral("schemaVersion"))) != 1 || integer(root.find(QStringLiteral("sermonCount"))) != 150 ||
        !sermons || sermons->type() != JsonType::Array || sermons->items().size() != 150)
        invalid(wrong);
    std::set<int64_t> numbers;
    for (const JsonValue& sermon : sermons->items()) {
        if (sermon.type() != JsonType::Object) invalid(wrong);
        // A sermon without a whole number adds nothing to the set and is caught by the size test
        // after the loop.
        if (auto number = integer(sermon.find(QStringLiteral("number")))) numbers.insert(*number);
        const JsonValue* pages = sermon.find(QStringLiteral("pages"));
        if (!isNonEmptyString(sermon.find(QStringLiteral("koreanTitle"))) ||
            !isNonEmptyString(sermon.find(QStringLiteral("readingText"))) || !pages || pages->type() != JsonType::Array ||
            pages->items().empty())
            invalid(wrong);
        for (const JsonValue& page : pages->items())
            if (page.type() != JsonType::Object) invalid(wrong);
    }
    // 150 different whole numbers with 1 as the smallest and 150 as the largest can only be 1 to
    // 150 without a gap, so duplicates need no test of their own.
    if (numbers.size() != 150 || *numbers.begin() != 1 || *numbers.rbegin() != 150) invalid(wrong);
}

}  // namespace

// Keyed by file stem, with the text the file's translation field must equal and the number of
// books it must hold. An entry added here also adds a path to allowedPaths, so kFileCount has to
// follow.
const std::map<QString, BibleShape>& bibleShapes() {
    static const std::map<QString, BibleShape> shapes{
        {QStringLiteral("Bible"), {QStringLiteral("개역개정"), 66}},
        {QStringLiteral("BibleNew"), {QStringLiteral("새번역"), 66}},
        {QStringLiteral("BibleCatholic"), {QStringLiteral("가톨릭 성경"), 73}},
        {QStringLiteral("BibleCommon"), {QStringLiteral("공동번역"), 73}},
        {QStringLiteral("BibleEasy"), {QStringLiteral("쉬운성경"), 66}},
        {QStringLiteral("BibleNIV"), {QStringLiteral("NIV"), 66}},
        {QStringLiteral("BibleKJV"), {QStringLiteral("KJV"), 66}},
        {QStringLiteral("BibleNLT"), {QStringLiteral("NLT"), 66}},
        {QStringLiteral("BibleHebrew"), {QStringLiteral("BHS 히브리어 성경"), 39}},
        {QStringLiteral("BibleGreek"), {QStringLiteral("GNT 헬라어 성경"), 27}},
        {QStringLiteral("BibleLXX"), {QStringLiteral("LXX(칠십인역) 헬라어 성경"), 61}},
        {QStringLiteral("BibleVUL"), {QStringLiteral("VUL 불가타 라틴어 성경"), 78}},
    };
    return shapes;
}

// The exact set a pack must contain: 12 translations, the sermon collection, the image list and
// 645 images, 659 paths in all. Hymn 7 is HymnImages/007.jpg; validateImageManifest builds the
// same padded form, so the two have to change together.
const std::set<QString>& allowedPaths() {
    static const std::set<QString> paths = [] {
        std::set<QString> out;
        for (const auto& [key, shape] : bibleShapes()) out.insert(QStringLiteral("SermonData/") + key + QStringLiteral(".json"));
        out.insert(QStringLiteral("SermonData/CorwellSermons.json"));
        out.insert(QStringLiteral("HymnImagesManifest.json"));
        for (int n = 1; n <= 645; ++n) out.insert(QStringLiteral("HymnImages/%1.jpg").arg(n, 3, 10, QLatin1Char('0')));
        return out;
    }();
    return paths;
}

Pack decodePack(QByteArray bytes) {
    try {
        auto document = std::make_shared<const plist::PlistDocument>(std::move(bytes));
        const PlistNode root = document->root();
        if (!root.is(PlistType::Dictionary)) throw PlistError("not a dictionary");
        Pack pack;
        pack.format = requiredInPack(root, "format").toString();
        pack.version = requiredInPack(root, "version").toInt();
        pack.name = requiredInPack(root, "name").toString();
        const PlistNode files = requiredInPack(root, "files");
        if (!files.is(PlistType::Array)) throw PlistError("files are not an array");
        // The full length is recorded, but at most kFileCount + 1 entries are decoded, so an
        // overlong list costs little. The one extra entry is enough to make files.size() differ
        // from kFileCount, and validatePack tests both values.
        pack.fileCount = files.size();
        pack.files = plist::decodeLeadingElements<Entry>(files, kFileCount + 1, decodeEntry);
        if (auto base = root.find(QStringLiteral("baseResources")))
            pack.baseResources = VantorBaseResourcePack::decode(*base, document);
        // Moved last, because decoding the base resources above still needs the pointer.
        pack.document = std::move(document);
        return pack;
    } catch (const PlistError&) {
        invalid(QStringLiteral("올바른 반토르 팩 파일이 아닙니다."));
    }
}

// Chooses the check by path. Images go by their extension, translations by the stem found in
// bibleShapes, and the sermon collection by its name; what remains is only tested for form. Hashes
// are not looked at here, since validatePack has compared them before the call.
void validateContent(const Entry& entry, const SermonCollectionCheck& checkSermonCollection) {
    if (entry.path.endsWith(QLatin1String(".jpg"))) {
        validateImage(entry);
        return;
    }
    const QString key = stem(entry.path);
    const auto shape = bibleShapes().find(key);
    // A translation in its usual form is checked in one pass, without a tree.
    if (shape != bibleShapes().end())
        if (const auto facts = bibleFacts(entry.data)) {
            // The one pass does not replace the library's own decoding. It comes first here, as in
            // validateBible, so a decoding error is reported ahead of a wrong count.
            try {
                decodeBibleLibrary(entry.data);
            } catch (const json::JsonDecodeError& e) {
                throw VantorPackImportError::fromJsonDecodeError(entry.path, e);
            }
            validateBibleFacts(*facts, shape->second);
            return;
        }
    // Other files that need no tree are only checked: well-formed, an object at the root.
    if (shape == bibleShapes().end() && key != QLatin1String("CorwellSermons")) {
        // With the paths validatePack admits, only the image list comes this way. Its content is
        // checked later by validateImageManifest, once the images themselves have been checked.
        JsonType type = JsonType::Null;
        try {
            json::JsonReader reader(entry.data);
            reader.beginDocument();
            type = reader.peek();
            reader.skipValue();
            reader.endDocument();
        } catch (const json::JsonDecodeError&) {
            throw VantorPackImportError::fromJsonParseError(entry.path);
        }
        if (type != JsonType::Object) invalid(QStringLiteral("자료 형식이 올바르지 않습니다."));
        return;
    }
    // Reached by the sermon collection and by a translation for which the single pass declined.
    JsonValue root;
    try {
        root = json::parse(entry.data);
    } catch (const json::JsonDecodeError&) {
        throw VantorPackImportError::fromJsonParseError(entry.path);
    }
    if (root.type() != JsonType::Object) invalid(QStringLiteral("자료 형식이 올바르지 않습니다."));
    if (shape != bibleShapes().end()) validateBible(entry, root, shape->second);
    else if (key == QLatin1String("CorwellSermons")) validateSermonCollection(entry, root, checkSermonCollection);
}

// Compares the list with the hashes stated in the pack's entries and does not hash the images
// again. It therefore relies on validatePack having already matched each entry's data to its
// stated hash.
void validateImageManifest(const std::map<QString, const Entry*>& entries) {
    const QString listWrong = QStringLiteral("악보 목록이 올바르지 않습니다.");
    auto manifest = entries.find(QStringLiteral("HymnImagesManifest.json"));
    if (manifest == entries.end()) invalid(listWrong);
    JsonValue root;
    try {
        root = json::parse(manifest->second->data);
    } catch (const json::JsonDecodeError&) {
        throw VantorPackImportError::fromJsonParseError(manifest->first);
    }
    // find is called only when the root is an object; any other root leaves list null and is
    // refused just below.
    const JsonValue* list = root.type() == JsonType::Object ? root.find(QStringLiteral("entries")) : nullptr;
    if (integer(root.type() == JsonType::Object ? root.find(QStringLiteral("version")) : nullptr) != 1 || !list ||
        list->type() != JsonType::Array || list->items().size() != 645)
        invalid(listWrong);
    std::set<int64_t> numbers;
    for (const JsonValue& item : list->items()) {
        if (item.type() != JsonType::Object) invalid(listWrong);
        if (auto number = integer(item.find(QStringLiteral("number")))) numbers.insert(*number);
    }
    // The list has 645 items, so 645 different numbers from 1 to 645 mean one item per hymn.
    // Together with the target test below, that covers each image exactly once.
    if (numbers.size() != 645 || *numbers.begin() != 1 || *numbers.rbegin() != 645) invalid(listWrong);

    const QString mismatch = QStringLiteral("악보 목록과 사진 파일이 일치하지 않습니다.");
    for (const JsonValue& item : list->items()) {
        const auto number = integer(item.find(QStringLiteral("number")));
        const JsonValue* target = item.find(QStringLiteral("target"));
        const JsonValue* digest = item.find(QStringLiteral("sha256"));
        const auto byteCount = integer(item.find(QStringLiteral("byteCount")));
        // The target must be the padded path of its own number: the item for 7 has to name
        // HymnImages/007.jpg, so an item cannot point at another hymn's image.
        if (!number || !target || target->type() != JsonType::String ||
            target->toString() != QStringLiteral("HymnImages/%1.jpg").arg(*number, 3, 10, QLatin1Char('0')))
            invalid(mismatch);
        auto image = entries.find(target->toString());
        if (image == entries.end() || !digest || digest->type() != JsonType::String ||
            digest->toString() != image->second->sha256 || byteCount != int64_t(image->second->data.size()))
            invalid(mismatch);
    }
}

// Runs from cheap to costly: header and counts first, then the paths, and only then hashing and
// parsing. Returns the summed size of the entries' data, or throws at the first fault.
int64_t validatePack(const Pack& pack, const SermonCollectionCheck& checkSermonCollection) {
    const QString header = QStringLiteral("반토르 팩의 버전이나 자료 구성이 맞지 않습니다.");
    // The name's length is counted in graphemes, so a syllable typed as several jamo counts as one
    // character.
    if (pack.format != QLatin1String(kVantorPackTypeIdentifier) || pack.version != 1 || isBlankName(pack.name) ||
        text::graphemeCount(pack.name) > kMaxNameCharacters || pack.fileCount != kFileCount ||
        pack.files.size() != kFileCount)
        invalid(header);
    std::set<QString> paths;
    for (const Entry& e : pack.files) paths.insert(e.path);
    // A set drops repeats, so with kFileCount entries a repeated path leaves another one missing
    // and the comparison fails. Order in the pack does not matter.
    if (paths != allowedPaths()) invalid(header);

    int64_t total = 0;
    for (const Entry& entry : pack.files) {
        const qsizetype size = entry.data.size();
        // Size before hashing, hashing before parsing.
        if (size < 1 || size > kMaxEntryBytes || sha256Hex(entry.data) != entry.sha256)
            invalid(entry.path + QStringLiteral(" 자료가 손상되었습니다."));
        total += size;
        // Tested inside the loop, so the entry that passes the limit is refused before its content
        // is parsed.
        if (total > kMaxTotalEntryBytes) invalid(QStringLiteral("자료 용량이 너무 큽니다."));
        validateContent(entry, checkSermonCollection);
    }
    std::map<QString, const Entry*> byPath;
    // The map holds pointers into pack.files, which stays unchanged while the manifest is checked.
    for (const Entry& e : pack.files) byPath.emplace(e.path, &e);
    validateImageManifest(byPath);
    return total;
}

ValidatedPack readValidatedPack(const QUrl& url, const SermonCollectionCheck& checkSermonCollection) {
    const QString wrongFile = QStringLiteral("파일 크기나 파일 형식을 확인해 주세요.");
    if (!url.isLocalFile()) invalid(wrongFile);
    const QString path = url.toLocalFile();
    files::FileStatus status;
    try {
        // The status is that of the path itself, so a symbolic link is not a regular file here and
        // is refused even when it leads to a pack.
        status = files::lstatStatus(path);
    } catch (const files::FileError&) {
        invalid(wrongFile);  // its size cannot be read
    }
    if (status.kind != files::FileKind::Regular || status.size < 1 || status.size > kMaxPackFileBytes) invalid(wrongFile);

    QByteArray bytes;
    try {
        // Opened without following a link and without blocking; the cap holds however the
        // file changes after the check above.
        bytes = files::readCapped(path, kMaxPackFileBytes);
    } catch (const files::FileError& e) {
        // The size was within the cap a moment ago, so this answers a file that has grown since,
        // with a sentence of its own. Other read errors keep their cause.
        if (e.errnoValue() == EFBIG) invalid(QStringLiteral("파일이 너무 큽니다."));
        throw VantorPackImportError::fromFileError(QStringLiteral("반토르 팩 파일을 읽지 못했습니다."), e);
    }
    ValidatedPack validated;
    validated.pack = decodePack(std::move(bytes));
    // If decoding or checking throws, validated is dropped, so a caller never receives a pack that
    // is only partly checked.
    validated.totalBytes = validatePack(validated.pack, checkSermonCollection);
    return validated;
}

}  // namespace qm::vantorpack
