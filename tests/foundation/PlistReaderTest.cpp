/*
 * Tests reading property lists through PlistDocument and the PlistNode cursors it hands out.
 * Well-formed input comes from serialize(), in both formats; damaged or unusual binary input is
 * put together byte by byte with bplist() and bytes(), because a writer would not produce it. The
 * tests check values and types, that binary data is not copied, that bad structure ends in
 * PlistError, and that loops and heavily repeated references stay manageable.
 */
#include "foundation/PlistReader.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include "TestSupport.h"

using namespace qm::plist;

namespace {

// A binary property list assembled by hand: the objects (references one byte wide), the
// offset table (offsetSize bytes each) and the trailer.
QByteArray bplist(const std::vector<QByteArray>& objects, uint64_t top, int offsetSize = 2, int refSize = 1,
                  std::optional<uint64_t> objectCount = {}, std::optional<uint64_t> tableOffset = {}) {
    // The header takes 8 bytes, so the first object starts at offset 8.
    QByteArray out("bplist00");
    std::vector<uint64_t> offsets;
    for (const QByteArray& o : objects) {
        offsets.push_back(uint64_t(out.size()));
        out += o;
    }
    const uint64_t table = uint64_t(out.size());
    // Offsets are written high byte first. The test for i < 8 matters for width 9, where shifting
    // a 64-bit value by 64 would be undefined.
    for (uint64_t off : offsets)
        for (int i = offsetSize - 1; i >= 0; --i) out += char(i < 8 ? (off >> (8 * i)) & 0xFF : 0);  // wider than 64 bits: zeros
    // The trailer comes to 32 bytes: 6 zeros, the two widths, then three 8-byte numbers.
    QByteArray trailer(6, '\0');
    trailer += char(offsetSize);
    trailer += char(refSize);
    auto be64 = [](uint64_t v) {
        QByteArray b;
        for (int i = 7; i >= 0; --i) b += char((v >> (8 * i)) & 0xFF);
        return b;
    };
    // An override changes only what the trailer claims; the objects and the table are still
    // written as they are. Passing 0 counts as an override, unlike an empty optional.
    trailer += be64(objectCount.value_or(objects.size()));
    trailer += be64(top);
    trailer += be64(tableOffset.value_or(table));
    return out + trailer;
}

// Takes ints so that values above 0x7F can stand in a braced list, where a signed char would make
// them a narrowing error.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list) b += char(v);
    return b;
}

TEST(PlistReader, ReadsWhatTheWriterWroteInBothForms) {
    QByteArray blob;
    // 300 bytes cover every byte value and give a length that does not fit in one byte.
    for (int i = 0; i < 300; ++i) blob.append(char(i & 0xFF));
    const QDateTime when(QDate(2026, 12, 16), QTime(3, 55, 5), Qt::UTC);
    const PlistValue doc = PlistValue::dictionary({
        {"flag", true},
        {"count", 42},
        {"negative", -7},
        {"large", int64_t(1) << 40},
        {"ratio", 0.125},
        {"ascii", "HymnImages/001.jpg"},
        {"korean", QString::fromUtf8("반토르 팩 — Ἐν ἀρχῇ")},
        {"blob", PlistValue::data(blob)},
        {"when", PlistValue::date(when)},
        {"list", PlistValue::array({1, "two", PlistValue::dictionary({{"k", false}})})},
    });
    for (Format f : {Format::Binary, Format::Xml}) {
        const PlistDocument document(serialize(doc, f));
        SCOPED_TRACE(f == Format::Binary ? "binary" : "xml");
        EXPECT_EQ(document.isBinary(), f == Format::Binary);
        const PlistNode root = document.root();
        ASSERT_EQ(root.type(), PlistType::Dictionary);
        EXPECT_EQ(root.size(), 10u);
        EXPECT_TRUE(QM_VALUE(root.find("flag")).toBool());
        EXPECT_EQ(QM_VALUE(root.find("count")).toInt(), 42);
        EXPECT_EQ(QM_VALUE(root.find("negative")).toInt(), -7);
        EXPECT_EQ(QM_VALUE(root.find("large")).toInt(), int64_t(1099511627776));
        // 0.125 is a power of two, so it is exact in binary and can be compared for equality.
        EXPECT_EQ(QM_VALUE(root.find("ratio")).toReal(), 0.125);
        EXPECT_EQ(QM_VALUE(root.find("ascii")).toString(), "HymnImages/001.jpg");
        EXPECT_EQ(QM_VALUE(root.find("korean")).toString(), QString::fromUtf8("반토르 팩 — Ἐν ἀρχῇ"));
        EXPECT_EQ(QM_VALUE(root.find("blob")).toData(), blob);
        EXPECT_EQ(QM_VALUE(root.find("when")).toDate(), when);
        const PlistNode list = QM_VALUE(root.find("list"));
        EXPECT_EQ(list.size(), 3u);
        EXPECT_EQ(list.at(1).toString(), "two");
        EXPECT_FALSE(QM_VALUE(list.at(2).find("k")).toBool());
        EXPECT_FALSE(root.find("missing"));
        // A value asked for as another type is an error, not a default.
        EXPECT_THROW(QM_VALUE(root.find("count")).toString(), PlistError);
        EXPECT_THROW(QM_VALUE(root.find("ascii")).toData(), PlistError);
        // The list has three elements, so 3 is the first index past its end.
        EXPECT_THROW(list.at(3), PlistError);
    }
}

TEST(PlistReader, BinaryDataIsAViewIntoTheDocument) {
    const QByteArray blob(1000, 'x');
    const QByteArray file = serialize(PlistValue::dictionary({{"data", PlistValue::data(blob)}}), Format::Binary);
    const PlistDocument document(file);
    const QByteArray data = QM_VALUE(document.root().find("data")).toData();
    EXPECT_EQ(data, blob);
    // The view points into the document's bytes: nothing was copied.
    EXPECT_GE(data.constData(), file.constData());
    // With the check before it, this places the whole view inside the buffer of file. It relies on
    // the document sharing that buffer, as QByteArray copies do until one is modified.
    EXPECT_LE(data.constData() + data.size(), file.constData() + file.size());
}

TEST(PlistReader, RefusesMalformedBinaryInput) {
    // {"a": [ ... ]}: 0 dict, 1 key "a", 2 the array, 3 "x".
    const QByteArray key = bytes({0x51, 'a'});
    const QByteArray x = bytes({0x51, 'x'});
    // 0xD1 is a dictionary of one entry: a reference to its key, object 1, then one to its value,
    // object 2.
    const QByteArray dict = bytes({0xD1, 1, 2});
    struct Row {
        const char* what;
        QByteArray file;
    };
    // Each row spoils only object 2, so the dictionary and its key stay readable. Reference 9 is
    // out of range with objects 0 to 3; the data row claims 0x10000000 bytes but holds one; the
    // sixteen-byte integer is 2^64, one more than 64 bits can hold.
    const std::vector<Row> rows{
        {"a reference beyond the objects", bplist({dict, key, bytes({0xA1, 9}), x}, 0)},
        {"an array count beyond the file", bplist({dict, key, bytes({0xAF, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), x}, 0)},
        {"a data count beyond the file", bplist({dict, key, bytes({0x4F, 0x12, 0x10, 0x00, 0x00, 0x00, 'd'}), x}, 0)},
        {"a string count beyond the file", bplist({dict, key, bytes({0x5F, 0x10, 0x7F, 'x'}), x}, 0)},
        {"a count of a wrong kind", bplist({dict, key, bytes({0x4F, 0x51, 'a'}), x}, 0)},
        {"an ASCII string with an eight-bit byte", bplist({dict, key, bytes({0x51, 0xC3}), x}, 0)},
        {"a set", bplist({dict, key, bytes({0xC1, 3}), x}, 0)},
        {"a UID", bplist({dict, key, bytes({0x80, 1}), x}, 0)},
        {"a sixteen-byte integer beyond 64 bits",
         bplist({dict, key, bytes({0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}), x}, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The error may come from opening, finding, asking the type or reading the value, so all
        // of it is inside the check. A type without a case below reads nothing and must have been
        // refused before the switch.
        EXPECT_THROW(
            {
                const PlistDocument document(row.file);
                const PlistNode value = QM_VALUE(document.root().find("a"));
                switch (value.type()) {
                case PlistType::Array: value.at(0); break;
                case PlistType::Data: value.toData(); break;
                case PlistType::String: value.toString(); break;
                case PlistType::Integer: value.toInt(); break;
                default: break;
                }
            },
            PlistError);
    }
}

TEST(PlistReader, RefusesMalformedTrailers) {
    // A single one-byte object, the boolean false, keeps the layout small: object at 8, table at
    // 9, trailer at 11.
    const QByteArray one = bytes({0x08});
    struct Row {
        const char* what;
        QByteArray file;
    };
    // Each row breaks one rule. Five objects with two-byte offsets need 10 bytes of table where
    // only 2 exist, and the "another version" row is 48 bytes long, so its length is not what gets
    // it refused.
    const std::vector<Row> rows{
        {"too short", QByteArray("bplist00") + QByteArray(20, '\0')},
        {"another version", QByteArray("bplist15") + QByteArray(40, '\0')},
        {"no objects", bplist({one}, 0, 2, 1, 0)},
        {"the top object beyond the count", bplist({one}, 1)},
        {"more objects than the table holds", bplist({one}, 0, 2, 1, 5)},
        {"the table inside the header", bplist({one}, 0, 2, 1, {}, 3)},
        {"offsets of width 9", bplist({one}, 0, 9)},
        {"references of width 0", bplist({one}, 0, 2, 0)},
        {"neither binary nor XML", QByteArray("{\"json\": true}")},
    };
    // Constructing the document must already throw; no node is asked for.
    for (const Row& row : rows) EXPECT_THROW(PlistDocument{row.file}, PlistError) << row.what;
    // An offset that points into the offset table itself.
    QByteArray file = bplist({one}, 0);
    // The file is 43 bytes, so this sets byte 10, the low byte of the only offset, to 9, which is
    // where the table begins.
    file[file.size() - 32 - 1] = char(file.size() - 32 - 2);
    EXPECT_THROW(PlistDocument(file).root().type(), PlistError);
}

TEST(PlistReader, ALoopOfReferencesIsHarmlessToAWalkOfKnownDepth) {
    // An array that holds itself.
    const PlistDocument document(bplist({bytes({0xA1, 0})}, 0));
    PlistNode node = document.root();
    // Each at(0) follows one reference and lands on the same array, so the caller's step count is
    // what ends the walk.
    for (int i = 0; i < 1000; ++i) node = node.at(0);
    EXPECT_EQ(node.type(), PlistType::Array);
}

TEST(PlistReader, RepeatedReferencesAreVisitedOnceAndOnlyTheLeadingElementsKept) {
    // An array of 100,000 references to one dictionary {"k": "v"}, plus one other string.
    QByteArray array = bytes({0xAF, 0x12});
    // 100001 needs more than two bytes, so the array marker is followed by 0x12, a four-byte
    // integer, written high byte first.
    const uint32_t count = 100001;
    array += char((count >> 24) & 0xFF);
    array += char((count >> 16) & 0xFF);
    array += char((count >> 8) & 0xFF);
    array += char(count & 0xFF);
    for (uint32_t i = 0; i < count - 1; ++i) array += char(1);
    array += char(4);
    // Offsets are four bytes wide because the array alone takes 100,007 bytes, which puts the
    // later objects beyond the reach of two-byte offsets.
    const PlistDocument document(bplist({array, bytes({0xD1, 2, 3}), bytes({0x51, 'k'}), bytes({0x51, 'v'}), bytes({0x51, 'w'})}, 0, 4));
    std::vector<uint64_t> visited;
    document.root().forEachDistinctElement([&](uint64_t index, const PlistNode&) { visited.push_back(index); });
    // A repeated object is reported at the index where it first appears: the dictionary at 0, the
    // string at 100000.
    EXPECT_EQ(visited, (std::vector<uint64_t>{0, 100000}));

    int decoded = 0;
    auto decode = [&](const PlistNode& n) {
        // Counted before the type check, so the call that throws is included in the total.
        ++decoded;
        if (!n.is(PlistType::Dictionary)) throw PlistError("not a dictionary");
        return QM_VALUE(n.find("k")).toString();
    };
    // The last element is not a dictionary: found although it is beyond the kept ones.
    EXPECT_THROW(decodeLeadingElements<QString>(document.root(), 3, decode), PlistError);
    EXPECT_EQ(decoded, 3 + 2);  // three kept, then one visit per distinct object
}

}  // namespace
