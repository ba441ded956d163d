#include "foundation/Plist.h"
#include "foundation/InputLimits.h"
#include "foundation/PlistDepthCheck.h"

#include "foundation/Ids.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <limits>
#include "TestSupport.h"

using namespace qm::plist;

namespace {

const Format kFormats[] = {Format::Binary, Format::Xml};
const char* name(Format f) { return f == Format::Binary ? "binary" : "xml"; }

PlistValue roundTrip(const PlistValue& v, Format f) { return deserialize(serialize(v, f)); }

TEST(Plist, EveryValueTypeRoundTripsInBothFormats) {
    QByteArray blob;
    for (int i = 0; i < 256; ++i) blob.append(char(i));
    const PlistValue doc = PlistValue::dictionary({
        {"flag", true},
        {"off", false},
        {"count", 42},
        {"ratio", 0.125},
        {"title", QString::fromUtf8("주일 설교 — Ἐν ἀρχῇ <&>")},
        {"empty", ""},
        {"blob", PlistValue::data(blob)},
        {"noData", PlistValue::data({})},
        {"when", PlistValue::date(QDateTime(QDate(2026, 12, 16), QTime(3, 55, 5), Qt::UTC))},
        {"list", PlistValue::array({1, "two", PlistValue::array(), PlistValue::dictionary()})},
        {"nested", PlistValue::dictionary({{"a", PlistValue::dictionary({{"b", -1}})}})},
    });
    for (Format f : kFormats) {
        SCOPED_TRACE(name(f));
        const PlistValue back = roundTrip(doc, f);
        EXPECT_EQ(back, doc);
        EXPECT_EQ(QM_VALUE(back.find("title")).type(), PlistType::String);
        EXPECT_EQ(QM_VALUE(back.find("when")).toDate(), QDateTime(QDate(2026, 12, 16), QTime(3, 55, 5), Qt::UTC));
        EXPECT_EQ(back.find("missing"), nullptr);
    }
    EXPECT_TRUE(serialize(doc, Format::Binary).startsWith("bplist00"));
    EXPECT_TRUE(serialize(doc, Format::Xml).startsWith("<?xml"));
}

TEST(Plist, IntegersKeepTheirSignInBothFormats) {
    const int64_t rows[] = {0, 1, -1, -5, 255, -256, 65536, -2147483649LL,
                            std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
    for (Format f : kFormats) {
        for (int64_t i : rows) {
            const PlistValue back = roundTrip(PlistValue::array({PlistValue(i)}), f);
            ASSERT_EQ(back.items().size(), 1u);
            EXPECT_EQ(back.items()[0].type(), PlistType::Integer);
            EXPECT_EQ(back.items()[0].toInt(), i) << name(f) << " " << i;
        }
    }
    EXPECT_TRUE(serialize(PlistValue(-5), Format::Xml).contains("<integer>-5</integer>"));
}

TEST(Plist, IntegersAboveInt64AreRefusedNotWrapped) {
    const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">"
                           "<integer>18446744073709551615</integer></plist>";
    EXPECT_THROW(deserialize(xml), PlistError);
    const QByteArray minusOne = "<?xml version=\"1.0\"?><plist version=\"1.0\"><integer>-1</integer></plist>";
    EXPECT_EQ(deserialize(minusOne).toInt(), -1);
}

TEST(Plist, DatesAreWholeSecondsAndSurviveBinary) {
    // Fractions round to the nearest second, also before 2001.
    struct Row {
        QDateTime in;
        QDateTime stored;
    };
    const QDateTime base(QDate(2024, 3, 1), QTime(12, 0, 0), Qt::UTC);
    const QDateTime early(QDate(1990, 6, 1), QTime(8, 30, 0), Qt::UTC);
    const std::vector<Row> rows = {
        {base, base},
        {base.addMSecs(499), base},
        {base.addMSecs(500), base.addSecs(1)},
        {base.addMSecs(999), base.addSecs(1)},
        {early, early},
        {early.addMSecs(-300), early},
        {QDateTime(QDate(2001, 1, 1), QTime(9, 0, 0, 700), QTimeZone(9 * 3600)),
         QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1), Qt::UTC)},
    };
    for (const Row& r : rows) {
        const PlistValue d = PlistValue::date(r.in);
        EXPECT_EQ(d.toDate(), r.stored) << r.in.toString(Qt::ISODateWithMs).toStdString();
        for (Format f : kFormats)
            EXPECT_EQ(roundTrip(d, f).toDate(), r.stored) << name(f) << " " << r.in.toString(Qt::ISODateWithMs).toStdString();
    }
}

TEST(Plist, DatesBeyondTheLibraryRangeAreRefused) {
    const PlistValue far = PlistValue::date(QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_THROW(serialize(far, Format::Binary), PlistError);
    EXPECT_THROW(PlistValue::date(QDateTime()), PlistError);
}

TEST(Plist, NestingDepthIsCapped) {
    auto nested = [](int depth) {
        PlistValue v = PlistValue::array();
        for (int i = 0; i < depth; ++i) v = PlistValue::array({v});
        return v;
    };
    for (Format f : kFormats) {
        EXPECT_NO_THROW(roundTrip(nested(200), f)) << name(f);
        EXPECT_THROW(roundTrip(nested(300), f), PlistError) << name(f);
    }
}

// A binary list whose object i is an array holding `fanOut` references to object i+1;
// the last object is the integer 7. Built by hand so it can be far deeper than any
// writer would produce.
QByteArray chainedBinary(uint32_t levels, int fanOut, bool loopBack = false) {
    auto be32 = [](QByteArray& out, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.append(char((v >> s) & 0xFF));
    };
    QByteArray out("bplist00");
    std::vector<uint32_t> offsets;
    for (uint32_t i = 0; i < levels; ++i) {
        offsets.push_back(uint32_t(out.size()));
        out.append(char(0xA0 | fanOut));
        for (int k = 0; k < fanOut; ++k) be32(out, loopBack && i + 1 == levels ? 0 : i + 1);
    }
    offsets.push_back(uint32_t(out.size()));
    out.append("\x10\x07", 2);
    const uint32_t table = uint32_t(out.size());
    for (uint32_t o : offsets) be32(out, o);
    out.append(QByteArray(6, '\0'));
    out.append(char(4)).append(char(4));
    auto be64 = [&](uint64_t v) { be32(out, uint32_t(v >> 32)); be32(out, uint32_t(v)); };
    be64(offsets.size());
    be64(0);
    be64(table);
    return out;
}

TEST(Plist, HostileBinaryListsAreRefusedBeforeTheLibrarySeesThem) {
    EXPECT_EQ(deserialize(chainedBinary(3, 1)).items()[0].items()[0].items()[0].toInt(), 7);
    EXPECT_EQ(deserialize(chainedBinary(10, 2)).items().size(), 2u);  // shared references are fine
    EXPECT_THROW(deserialize(chainedBinary(300, 1)), PlistError);
    EXPECT_THROW(deserialize(chainedBinary(200000, 1)), PlistError);   // would overflow the stack
    EXPECT_THROW(deserialize(chainedBinary(40, 2)), PlistError);       // 2^40 copies
    EXPECT_THROW(deserialize(chainedBinary(5, 1, true)), PlistError);  // a loop
}

TEST(Plist, HostileXmlNestingIsRefused) {
    const int depth = 1000000;
    QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    xml += QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth) + "</plist>";
    EXPECT_THROW(deserialize(xml), PlistError);
    // Closing tags inside a comment do not hide the nesting.
    QByteArray tricky = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 400; ++i) tricky += "<array><!-- </array> -->";
    tricky += QByteArray("</array>").repeated(400) + "</plist>";
    EXPECT_THROW(deserialize(tricky), PlistError);
    // Empty elements do not count.
    QByteArray flat = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>";
    flat += QByteArray("<array/>").repeated(1000) + "</array></plist>";
    EXPECT_EQ(deserialize(flat).items().size(), 1000u);
}

// Many tiny values are refused before the library builds them (it and the copy here would
// take many times the file's size).
TEST(Plist, XmlWithTooManyValuesIsRefused) {
    const QByteArray head = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>";
    const QByteArray tail = "</array></plist>";
    // Keys and the root element are not values; comments and closing tags are not counted.
    const QByteArray small = head + "<dict><key>a</key><true/></dict><!-- <true/> --><string>x</string>" + tail;
    EXPECT_TRUE(qm::plist::detail::xmlNestingWithin(small, 10, 4));
    EXPECT_FALSE(qm::plist::detail::xmlNestingWithin(small, 10, 3));
    const QByteArray many = head + QByteArray("<true/>").repeated(qsizetype(qm::limits::kPlistValues)) + tail;
    EXPECT_THROW(deserialize(many), PlistError);
}

TEST(Plist, MalformedInputIsAnError) {
    const QByteArray rows[] = {
        "",
        "not a plist",
        "bplist00",
        "bplist00\x01\x02\x03garbage",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>",
    };
    for (const QByteArray& bytes : rows) EXPECT_THROW(deserialize(bytes), PlistError) << bytes.toStdString();
    // A truncated real document.
    const QByteArray good = serialize(PlistValue::dictionary({{"k", "v"}}), Format::Binary);
    EXPECT_THROW(deserialize(good.left(good.size() - 5)), PlistError);
}

// libplist aborts the process when asked for a string holding a NUL character (found by
// fuzzing the data-pack reader); XML cannot hold one at all, so such a file is refused.
TEST(Plist, ANulCharacterInAnXmlListIsRefusedNotFatal) {
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>";
    const QByteArray rows[] = {
        head + "ab</key><string>x" + QByteArray(1, '\0') + "y</string></dict></plist>",
        head + "a" + QByteArray(1, '\0') + "b</key><string>xy</string></dict></plist>",
    };
    for (const QByteArray& bytes : rows) EXPECT_THROW(deserialize(bytes), PlistError);
    EXPECT_EQ(deserialize(head + "ab</key><string>xy</string></dict></plist>"), PlistValue::dictionary({{"ab", "xy"}}));
}

// Bytes that are not UTF-8 in a string or a key refuse the list (a restored setting would
// otherwise come back with replacement characters in it); valid text, a BOM included, stays.
TEST(Plist, InvalidUtf8InAnXmlListIsRefusedNotReplaced) {
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>";
    const QByteArray rows[] = {
        head + "prompt</key><string>\xEC\x84\xA4\xEA\xB5</string></dict></plist>",  // cut short
        head + "prompt</key><string>\xFF</string></dict></plist>",
        head + "prompt</key><string>\xC0\xAF</string></dict></plist>",      // overlong "/"
        head + "prompt</key><string>\xED\xA0\x80</string></dict></plist>",  // a surrogate
        head + "pro\x80mpt</key><string>ok</string></dict></plist>",
        head + "k</key><array><string>a</string><string>\xF5\x80\x80\x80</string></array></dict></plist>",
    };
    for (const QByteArray& bytes : rows) EXPECT_THROW(deserialize(bytes), PlistError) << bytes.toHex().toStdString();
    EXPECT_EQ(deserialize(head + "prompt</key><string>\xEC\x84\xA4\xEA\xB5\x90 \xEF\xBB\xBF</string></dict></plist>"),
              PlistValue::dictionary({{"prompt", QStringLiteral("설교 \uFEFF")}}));
}

// The same in binary lists: a string holding a NUL is refused, and so is a dictionary key
// holding one, before the library sees the list (it aborts on reading such a key).
TEST(Plist, ANulCharacterInABinaryListIsRefusedNotFatal) {
    for (const char* hex : {// {"k": "a\0b", "가": "나\0다"}
                            "62706c6973743030d201020304516b61ac005361006263b0980000b2e4080d0f1216000000000000010100"
                            "000000000000050000000000000000000000000000001d",
                            // {"k\0x": "v", "a": "b"}
                            "62706c6973743030d2010203045161536b007851625176080d0f13150000000000000101000000000000000500"
                            "000000000000000000000000000017",
                            // {"가\0": "v"}
                            "62706c6973743030d1010262ac0000005176080b10000000000000010100000000000000030000000000000000"
                            "0000000000000012"})
        EXPECT_THROW(deserialize(QByteArray::fromHex(hex)), PlistError) << hex;
}

TEST(Plist, ValueEqualityComparesTypeAndContent) {
    EXPECT_EQ(PlistValue(1), PlistValue(int64_t(1)));
    EXPECT_EQ(PlistValue(qint64(-3)), PlistValue(-3));
    EXPECT_FALSE(PlistValue(1) == PlistValue(1.0));
    EXPECT_FALSE(PlistValue(true) == PlistValue(1));
    EXPECT_FALSE(PlistValue("a") == PlistValue::data("a"));
    EXPECT_FALSE(PlistValue::array({1}) == PlistValue::array({1, 2}));
    EXPECT_FALSE(PlistValue::dictionary({{"a", 1}}) == PlistValue::dictionary({{"b", 1}}));
}

}  // namespace
