/*
 * Checks the JSON reader, value tree, node view and writer against exact texts, messages and byte
 * offsets. Malformed input goes through decodeError, which builds a tree, and in two of the tables
 * also through skipError, which does not, and both must report the same fault. Node tests then
 * read parsed trees and check the key path that an error carries. Writer tests compare whole
 * outputs and feed them back to the parser, so a change in number text, key order or escaping
 * shows up here.
 */
#include "foundation/Json.h"
#include "foundation/JsonReader.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <cmath>
#include <limits>
#include "TestSupport.h"

using namespace qm::json;

namespace {

// char8_t is a type of its own, so the pointer has to be cast to reach QByteArray. The length is
// found by the terminating zero, so a text with a zero byte inside would be cut short.
QByteArray u8(const char8_t* s) { return QByteArray(reinterpret_cast<const char*>(s)); }

// An accepted document gives an empty string, which cannot contain a reason, so the tables fail on
// input that should have been refused. Other exception types pass through and fail the test.
QString decodeError(const QByteArray& in) {
    try {
        parse(in);
    } catch (const JsonDecodeError& e) {
        return e.message();
    }
    return {};
}

// The same document passed over by the pull reader without a tree.
QString skipError(const QByteArray& in) {
    try {
        JsonReader reader(in);
        reader.beginDocument();
        reader.skipValue();
        // skipValue passes over a single value; without this call, text after it, as in "[1] x",
        // could go unnoticed.
        reader.endDocument();
    } catch (const JsonDecodeError& e) {
        return e.message();
    }
    return {};
}

}  // namespace

TEST(JsonParse, AcceptsValidDocuments) {
    const char* rows[] = {
        "null", "true", "false", "0", "-0", "12", "-3.25", "1e5", "1E+5", "2.5e-3", "\"\"", "[]", "{}",
        " \t\r\n[1, 2 ,3]\n", "{\"a\":{\"b\":[null,{}]}}", "\"\\u00e9\\ud83d\\ude00\\/\\b\\f\\n\\r\\t\\\"\\\\\"",
        "\xEF\xBB\xBF{}",  // a byte order mark is ignored
    };
    for (const char* in : rows) {
        SCOPED_TRACE(in);
        EXPECT_NO_THROW(parse(QByteArray(in)));
    }
}

TEST(JsonParse, RejectsMalformedInputWithReason) {
    // The input is a QByteArray because one row has a zero byte in it and must give its length, 5,
    // explicitly.
    struct Row {
        QByteArray in;
        const char* reason;
    };
    // A literal ends as soon as it is complete, so "nulls" is null followed by stray content,
    // while "tru" is no value at all. Among the UTF-8 rows, C0 AF would be a two-byte '/', ED A0
    // 80 would be U+D800, and F4 90 80 80 would be U+110000, one past the last code point.
    const Row rows[] = {
        {"", "expected a value but found end of input"},
        {"   ", "expected a value"},
        {"[1,2,]", "trailing comma in array"},
        {"{\"a\":1,}", "trailing comma in object"},
        {"[1 2]", "expected ',' or ']' but found '2'"},
        {"{\"a\" 1}", "expected ':'"},
        {"{a:1}", "expected a string key but found 'a'"},
        {"// c\n1", "expected a value but found '/'"},
        {"[1]/*x*/", "unexpected content after the JSON value"},
        {"01", "leading zeros are not allowed"},
        {"-01", "leading zeros are not allowed"},
        {"1.", "expected a value"},
        {".5", "expected a value"},
        {"+1", "expected a value"},
        {"1e", "expected a value"},
        {"NaN", "expected a value but found 'N'"},
        {"-Infinity", "expected a value"},
        {"tru", "expected a value"},
        {"nulls", "unexpected content after the JSON value"},
        {"[1] x", "unexpected content after the JSON value"},
        {"{} {}", "unexpected content after the JSON value"},
        {"\"abc", "unterminated string"},
        {"\"a\tb\"", "unescaped control character in string"},
        {QByteArray("\"a\0b\"", 5), "unescaped control character in string"},
        {"\"\\x\"", "invalid escape sequence"},
        {"\"\\u12G4\"", "invalid \\u escape"},
        {"\"\\u12\"", "incomplete \\u escape"},
        {"\"\\ud83d\"", "unpaired surrogate in \\u escape"},
        {"\"\\ud83dx\"", "unpaired surrogate in \\u escape"},
        {"\"\\ude00\\ud83d\"", "unpaired surrogate in \\u escape"},
        {"\"\\ud83d\\u0041\"", "unpaired surrogate in \\u escape"},
        {"\"\xC0\xAF\"", "invalid UTF-8"},          // overlong
        {"\"\xED\xA0\x80\"", "invalid UTF-8"},      // encoded surrogate
        {"\"\xF4\x90\x80\x80\"", "invalid UTF-8"},  // beyond U+10FFFF
        {"\"\xE2\x82\"", "invalid UTF-8"},          // truncated
        {"\"\xFF\"", "invalid UTF-8"},
        {"['a']", "expected a value but found '''"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in.toStdString());
        const QString msg = decodeError(r.in);
        // Only part of the message is compared, as it starts with the byte offset; the offsets
        // have tests of their own.
        EXPECT_TRUE(msg.contains(QLatin1String(r.reason))) << msg.toStdString();
        EXPECT_EQ(skipError(r.in), msg);  // passing over a value fails where parsing does
    }
}

TEST(JsonParse, ErrorGivesByteOffset) {
    // Offsets count from 0 and the line break is one byte like the rest. The second comma is byte
    // 6, and the fault is placed at the bracket after it, byte 7.
    EXPECT_EQ(decodeError("[1,\n 2,]"), "invalid JSON at byte 7: trailing comma in array");
}

TEST(JsonParse, DepthIsLimited) {
    // The limit is inclusive: ten open arrays pass with a limit of 10, and the eleventh is
    // refused.
    const QByteArray ok = QByteArray(10, '[') + QByteArray(10, ']');
    EXPECT_NO_THROW(parse(ok, 10));
    const QByteArray deep = QByteArray(11, '[') + QByteArray(11, ']');
    // None of these brackets is closed, so a reader without the default limit of 512 would run on
    // to the end and report something else.
    EXPECT_TRUE(decodeError(QByteArray(100000, '[')).contains("nesting deeper than 512 levels"));
    try {
        parse(deep, 10);
        FAIL();
    } catch (const JsonDecodeError& e) {
        EXPECT_TRUE(e.message().contains("nesting deeper than 10 levels"));
    }
}

// A document of many tiny values is refused at the value budget, before it is all built.
TEST(JsonParse, ValuesAreLimited) {
    // The outer array, 1, [2], 2, the object and 3 make six values; the key "a" is not counted.
    // The 4 in the next document is the seventh, at byte 15.
    EXPECT_EQ(parse("[1,[2],{\"a\":3}]", 512, 6).items().size(), 3u);
    try {
        parse("[1,[2],{\"a\":3},4]", 512, 6);
        FAIL() << "read past the budget";
    } catch (const JsonTooManyValuesError& e) {
        EXPECT_EQ(e.limit(), 6);
        EXPECT_EQ(e.message(), "invalid JSON at byte 15: more than 6 values");
    }
    // Values passed over count as well.
    JsonReader reader("[[1,2],[3,4]]", 512, 5);
    reader.beginDocument();
    reader.beginArray();
    ASSERT_TRUE(reader.nextElement());
    reader.skipValue();
    ASSERT_TRUE(reader.nextElement());
    // The outer array, the first inner array and its two numbers make four. The second inner array
    // is the fifth and its 3 the sixth, so the error comes in the middle of this skip.
    EXPECT_THROW(reader.skipValue(), JsonTooManyValuesError);
}

TEST(JsonParse, DecodesStringsExactly) {
    const JsonValue v = parse(u8(u8R"(["가나\u002F\uD83D\uDE00é", "\u0000"])"));
    EXPECT_EQ(v.items()[0].toString(), QString::fromUtf8(u8"가나/😀é"));
    EXPECT_EQ(v.items()[1].toString(), QString(QChar(0)));
}

// Text is decoded run by run, plain ASCII eight bytes at a time: escapes, multi-byte
// characters and the ends of those blocks must all land on the exact units.
TEST(JsonParse, DecodesTextRunsAcrossEscapesBlocksAndEveryUtf8Length) {
    struct Row {
        QByteArray literal;  // the JSON string as written in the file
        QString text;
    };
    // The row that starts with C2 80 holds the first and last code points of the two-, three- and
    // four-byte forms, U+0080 to U+10FFFF. Two literals are split after a \x escape because C++
    // would read the letters that follow, such as "bcdef", as more hex digits.
    const Row rows[] = {
        {"\"abcdefghijklmnopqrstuvwxyz\"", QString::fromUtf16(u"abcdefghijklmnopqrstuvwxyz")},
        {"\"abcdefgh\\nijklmnopq\"", QString::fromUtf16(u"abcdefgh\nijklmnopq")},
        {"\"abcdefghi\\\"jklmnopqr\\\\\"", QString::fromUtf16(u"abcdefghi\"jklmnopqr\\")},
        {"\"0123456789abcdef\\t0123456789abcdef\\u0041\"", QString::fromUtf16(u"0123456789abcdef\t0123456789abcdefA")},
        {"\"a\x7F"
         "bcdefghijk\"",
         QString::fromUtf16(u"a\u007Fbcdefghijk")},
        {u8(u8"\"태초에 하나님이 천지를 창조하시니라\""), QString::fromUtf16(u"태초에 하나님이 천지를 창조하시니라")},
        {u8(u8"\"abcdefghijklmnop가나다qrstuvwxyz0123456789\""), QString::fromUtf16(u"abcdefghijklmnop가나다qrstuvwxyz0123456789")},
        {"\"\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"",
         QString::fromUcs4(U"\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF", 6)},
        {"\"\xEF\xBB\xBF"
         "a\"",
         QString(QChar(0xFEFF)) + u'a'},  // a byte order mark inside text is text
        {u8(u8"\"😀\\u00e9é\\ud834\\udd1e𝄞\""), QString::fromUtf16(u"😀éé𝄞𝄞")},
        {"\"\"", QString()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.literal.toStdString());
        // The literal is read twice in one document, so the second copy starts at another offset
        // and after a decoded string; anything left over from the first would show in it.
        const JsonValue v = parse("[" + r.literal + "," + r.literal + "]");
        ASSERT_GE(std::size_t(v.items().size()), 2u);
        EXPECT_EQ(v.items()[0].toString(), r.text);
        EXPECT_EQ(v.items()[1].toString(), r.text);
        // Keys must decode exactly as values do.
        EXPECT_EQ(parse("{" + r.literal + ":0}").members()[0].first, r.text);
    }
}

TEST(JsonParse, StringErrorsNameTheirByteInLongRuns) {
    // The opening quote is byte 0, so ten letters fill bytes 1 to 10 and the control character is
    // byte 11. For a bad or cut escape the byte named is the backslash, 20, not the character
    // after it. A string that never closes is reported at the end of input: 21 letters give 22.
    const std::pair<QByteArray, const char*> rows[] = {
        {"\"abcdefghij\x01klm\"", "invalid JSON at byte 11: unescaped control character in string"},
        {"\"abcdefghijklmnop\xC0\xAF\"", "invalid JSON at byte 17: invalid UTF-8"},
        {"\"abcdefghijklmnop\x80\"", "invalid JSON at byte 17: invalid UTF-8"},
        {u8(u8"\"가") + "\xEA\xB0\"", "invalid JSON at byte 4: invalid UTF-8"},
        {u8(u8"\"가") + "\xEA\xB0", "invalid JSON at byte 4: invalid UTF-8"},
        {"\"abcdefghijklmnopqrstu", "invalid JSON at byte 22: unterminated string"},
        {"\"abcdefghijklmnopqrs\\", "invalid JSON at byte 20: unterminated string"},
        {"\"abcdefghijklmnopqrs\\q\"", "invalid JSON at byte 20: invalid escape sequence"},
        {"\"abcdefgh\"xyz", "invalid JSON at byte 10: unexpected content after the JSON value"},
    };
    for (const auto& [in, message] : rows) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(decodeError(in), QString::fromUtf8(message));
    }
}

// Korean text goes in runs of three-byte sequences; a fault inside or right after a run,
// or after the space between words, is found at its own byte.
TEST(JsonParse, HangulRunsKeepTheirErrorsAndText) {
    // Each syllable takes three bytes: after the quote, the first two fill 1 to 6, the space is 7
    // and the third fills 8 to 10, so the bad byte in the first row is 11. A bad sequence is named
    // by its first byte, even when a later one makes it wrong.
    const std::pair<QByteArray, const char*> rows[] = {
        {u8(u8"\"가나 다") + "\xC0\xAF\"", "invalid JSON at byte 11: invalid UTF-8"},
        {u8(u8"\"가나 ") + "\xED\xA0\x80\"", "invalid JSON at byte 8: invalid UTF-8"},  // encoded surrogate
        {u8(u8"\"가나") + "\xE0\x80\x80\"", "invalid JSON at byte 7: invalid UTF-8"},   // overlong
        {u8(u8"\"가나 ") + "\xEA\xB0", "invalid JSON at byte 8: invalid UTF-8"},        // cut short
        {u8(u8"\"가나 \x01"), "invalid JSON at byte 8: unescaped control character in string"},
        {u8(u8"\"가나 다 \\q\""), "invalid JSON at byte 12: invalid escape sequence"},
    };
    for (const auto& [in, message] : rows) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(decodeError(in), QString::fromUtf8(message));
        EXPECT_EQ(skipError(in), QString::fromUtf8(message));
    }
    // In the raw literal \n is a JSON escape still to be decoded; in the expected text it is
    // already a line break.
    EXPECT_EQ(parse(u8(u8R"("태초에 하나님이 천지를 a 창조하시니라 \n 끝 é 가")")).toString(),
              QString::fromUtf8(u8"태초에 하나님이 천지를 a 창조하시니라 \n 끝 é 가"));
}

// Objects of many keys are checked for repeats through a table: a repeat far from the first
// still keeps the first place with the last value, and distinct keys keep their order.
TEST(JsonParse, RepeatedKeysInLargeObjects) {
    QByteArray doc = "{";
    for (int i = 1; i <= 40; ++i) doc += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
    // doc ends in a comma, which is dropped here to close the object; the repeated case below
    // keeps it and goes on with more keys.
    const JsonValue distinct = parse(doc.left(doc.size() - 1) + "}");
    ASSERT_EQ(distinct.members().size(), 40u);
    EXPECT_EQ(distinct.members()[0].first, "k1");
    EXPECT_EQ(distinct.members()[39].first, "k40");
    const JsonValue repeated = parse(doc + "\"k7\":700,\"k40\":4000}");
    ASSERT_EQ(repeated.members().size(), 40u);
    // Key k7 stays at index 6 with the new value, and k8 is still right behind it at index 7, so a
    // repeat neither moves nor removes an entry.
    EXPECT_EQ(repeated.members()[6].first, "k7");
    EXPECT_EQ(repeated.members()[6].second.numberLiteral(), "700");
    EXPECT_EQ(repeated.members()[39].second.numberLiteral(), "4000");
    EXPECT_EQ(repeated.members()[7].first, "k8");
}

TEST(JsonParse, DuplicateKeysLastWins) {
    // The value of "a" is replaced twice, 1 to 3 to 5, while its place before "b" stays, leaving
    // three members.
    const JsonValue v = parse(R"({"a":1,"b":2,"a":3,"c":4,"a":5})");
    ASSERT_EQ(v.members().size(), 3u);
    EXPECT_EQ(v.members()[0].first, "a");
    EXPECT_EQ(QM_VALUE(v.find("a")).numberLiteral(), "5");
    EXPECT_EQ(JsonNode(v)["a"].toInt(), 5);
}

TEST(JsonNode, KeyPathsInErrors) {
    const JsonValue doc = parse(R"({"units":[{"blocks":[{"kind":"p"},{"kind":7,"n":1.5,"b":true}]}],
                                    "title":null, "list":[1,"x"]})");
    const JsonNode root(doc);
    struct Row {
        // Each access is wrapped in a function so that it runs, and throws, inside the try block
        // of the loop and not while the table is built.
        std::function<void()> access;
        const char* path;
        const char* message;
    };
    // A missing key is reported under its own path, "units[0].blocks[0].text", though no such node
    // exists. When the container has the wrong type, the path stops at the container: asking the
    // array "list" for "x" names "list". The root has an empty path.
    const Row rows[] = {
        {[&] { root["units"].elements()[0]["blocks"].elements()[1]["kind"].toString(); },
         "units[0].blocks[1].kind", "expected string but found number"},
        {[&] { root["units"].elements()[0]["blocks"].elements()[0]["text"]; }, "units[0].blocks[0].text",
         "missing key"},
        {[&] { root["missing"]; }, "missing", "missing key"},
        {[&] { root.toString(); }, "", "expected string but found object"},
        {[&] { root["units"].elements()[0]["blocks"].elements()[1]["n"].toInt(); }, "units[0].blocks[1].n",
         "expected a whole number but found 1.5"},
        {[&] { root["units"].elements()[0]["blocks"].elements()[1]["b"].toInt(); }, "units[0].blocks[1].b",
         "expected number but found boolean"},
        {[&] { root["units"].elements()[0]["blocks"].elements()[1]["b"].toDouble(); }, "units[0].blocks[1].b",
         "expected number but found boolean"},
        {[&] { root["title"].toString(); }, "title", "expected string but found null"},
        {[&] { root["list"].elements()[1].toInt(); }, "list[1]", "expected number but found string"},
        {[&] { root["list"]["x"]; }, "list", "expected object but found array"},
        {[&] { root["title"].elements(); }, "title", "expected array but found null"},
        {[&] { root["units"].members(); }, "units", "expected object but found array"},
        {[&] { root["list"].elements()[0].size(); }, "list[0]", "expected array or object but found number"},
        {[&] { QM_VALUE(root.optional("units"))
               [QStringLiteral("x")]; }, "units", "expected object but found array"},
        {[&] { root.members()[0].second.elements()[0].fail("custom"); }, "units[0]", "custom"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        try {
            r.access();
            // Unlike FAIL, this does not return from the test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const JsonDecodeError& e) {
            EXPECT_EQ(e.path(), r.path);
            EXPECT_EQ(e.message(), r.message);
            // For the root there is no path to put in front, so the colon is left out as well.
            EXPECT_EQ(e.describe(), QString(r.path).isEmpty() ? e.message() : QString(r.path) + ": " + r.message);
        }
    }
}

TEST(JsonNode, PathOfRootWithPrefixAndNodesOutlivingTemporaries) {
    const JsonValue doc = parse(R"({"a":{"b":[10,{"c":true}]}})");
    // The nodes in between are gone at the end of this statement, so the last one must not depend
    // on them for its path. The document itself stays alive.
    const JsonNode deep = JsonNode(doc)["a"]["b"].elements()[1]["c"];  // parents were temporaries
    EXPECT_EQ(deep.path(), "a.b[1].c");
    EXPECT_TRUE(deep.toBool());
    // The prefix comes before the path as if the document sat under that key in a larger one.
    const JsonNode prefixed(doc, "settings");
    EXPECT_EQ(prefixed["a"]["b"].path(), "settings.a.b");
    EXPECT_EQ(JsonNode(doc).path(), "");
    EXPECT_EQ(JsonNode(doc)["a"].path(), "a");
}

TEST(JsonNode, OptionalAndContains) {
    const JsonValue doc = parse(R"({"a":null,"b":0})");
    const JsonNode root(doc);
    // A key holding null counts as absent for optional, the same as a key that is not there, while
    // contains still sees it. The value 0 is present.
    EXPECT_FALSE(root.optional("a").has_value());
    EXPECT_FALSE(root.optional("zz").has_value());
    ASSERT_TRUE(root.optional("b").has_value());
    EXPECT_EQ(root.optional("b")->path(), "b");
    EXPECT_TRUE(root.contains("a"));
    EXPECT_FALSE(root.contains("zz"));
    EXPECT_EQ(root.keys(), QStringList({"a", "b"}));
    EXPECT_EQ(root.size(), 2u);
}

TEST(JsonNode, WholeNumbersAndRanges) {
    struct Row {
        const char* literal;
        bool ok;
        int64_t value;
        const char* message;
    };
    // A number is whole by its value, not by its spelling: 12500e-2 is 125 and 0.1e1 is 1. The
    // int64 limits have more digits than a double can hold, so a detour through double would spoil
    // them. With an exponent of twelve digits the sign decides the error: 1e999999999999 is out of
    // range, 1e-999999999999 is not whole.
    const Row rows[] = {
        {"42", true, 42, ""},
        {"-123456789012345678", true, -123456789012345678, ""},
        {"-1234567890123456789", true, -1234567890123456789, ""},
        {"-0", true, 0, ""},
        {"1.0", true, 1, ""},
        {"1e2", true, 100, ""},
        {"1.50e1", true, 15, ""},
        {"12500e-2", true, 125, ""},
        {"0.0e-5", true, 0, ""},
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max(), ""},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min(), ""},
        {"9223372036854775808", false, 0, "number 9223372036854775808 is out of range"},
        {"-9223372036854775809", false, 0, "out of range"},
        {"1e19", false, 0, "out of range"},
        {"1e999999999999", false, 0, "out of range"},
        {"1.5", false, 0, "expected a whole number but found 1.5"},
        {"1e-1", false, 0, "expected a whole number"},
        {"1e-999999999999", false, 0, "expected a whole number"},
        {"0.1e1", true, 1, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.literal);
        const JsonValue v = parse(r.literal);
        if (r.ok) {
            EXPECT_EQ(JsonNode(v).toInt64(), r.value);
        } else {
            try {
                JsonNode(v).toInt64();
                ADD_FAILURE() << "accepted";
            } catch (const JsonDecodeError& e) {
                EXPECT_TRUE(e.message().contains(r.message)) << e.message().toStdString();
            }
        }
    }
    // Without bounds toInt takes the 32-bit range, so 2147483647 is the last value and one more
    // throws.
    EXPECT_EQ(JsonNode(parse("2147483647")).toInt(), 2147483647);
    EXPECT_THROW(JsonNode(parse("2147483648")).toInt(), JsonDecodeError);
    // The upper bound itself is allowed; one above it or one below the lower bound throws.
    EXPECT_EQ(JsonNode(parse("5")).toInt(1, 5), 5);
    EXPECT_THROW(JsonNode(parse("6")).toInt(1, 5), JsonDecodeError);
    EXPECT_THROW(JsonNode(parse("0")).toInt(1, 5), JsonDecodeError);
}

TEST(JsonNode, Doubles) {
    EXPECT_DOUBLE_EQ(JsonNode(parse("-2.5e-3")).toDouble(), -0.0025);
    // Too small a number becomes zero and keeps its sign, while too large a one, below, is an
    // error. The long fraction that follows is the same underflow written without an exponent.
    EXPECT_EQ(JsonNode(parse("1e-400")).toDouble(), 0.0);
    EXPECT_TRUE(std::signbit(JsonNode(parse("-1e-400")).toDouble()));
    EXPECT_EQ(JsonNode(parse("0.000000000000000000000000000000000000000000000000000000000000000000000000000000"
                             "000000000000000000000000000000000000000000000000000000000000000000000000000000"
                             "000000000000000000000000000000000000000000000000000000000000000000000000000000"
                             "000000000000000000000000000000000000000000000000000000000000000000000000000000"
                             "000000000000000000000000000000000000000000000000000000000000000000000000000001"))
                  .toDouble(),
              0.0);
    try {
        // Parsing 1e400 succeeds, as it is valid JSON; only asking for it as a double fails, which
        // is why the error carries the path "[0]".
        JsonNode(parse("[1e400]")).elements()[0].toDouble();
        FAIL();
    } catch (const JsonDecodeError& e) {
        EXPECT_EQ(e.describe(), "[0]: number 1e400 is out of range");
    }
}

TEST(JsonWrite, GoldenBytes) {
    JsonValue obj = JsonValue::object();
    obj.insert("b", JsonValue::array({JsonValue::integer(1), JsonValue::boolean(true), JsonValue()}));
    obj.insert("a", JsonValue::string(QString::fromUtf8(u8"가/\"\\\n\t\r\b\f\x01\x1f\x7f😀")));
    obj.insert("Z", JsonValue::object());
    obj.insert("e", JsonValue::array());
    obj.insert(QString::fromUtf8(u8"é"), JsonValue::number(0.1));
    obj.insert(QString::fromUtf8(u8"😀"), JsonValue::number(2.0));  // surrogates sort before U+FF00
    obj.insert(QString::fromUtf8(u8"ｚ"), JsonValue::numberText("1.50"));

    qm::json::WriteOptions compact;
    EXPECT_EQ(write(obj, compact),
              u8(u8R"({"Z":{},"a":"가/\"\\\n\t\r\b\f\u0001\u001f)"
                 u8"\x7f"
                 u8R"(😀","b":[1,true,null],"e":[],"é":0.1,"😀":2,"ｚ":1.50})"));

    qm::json::WriteOptions slash;
    slash.escapeSlash = true;
    EXPECT_EQ(write(JsonValue::string("a/b"), slash), R"("a\/b")");

    qm::json::WriteOptions pretty;
    // The indent is two spaces unless set. Empty containers stay on one line as [] even here.
    pretty.indented = true;
    pretty.colonSpacing = " : ";
    JsonValue small = JsonValue::object();
    small.insert("list", JsonValue::array({JsonValue::integer(1), JsonValue::object({{"k", JsonValue::string("v")}})}));
    small.insert("empty", JsonValue::array());
    small.insert("a", JsonValue::integer(-3));
    EXPECT_EQ(write(small, pretty), "{\n"
                                    "  \"a\" : -3,\n"
                                    "  \"empty\" : [],\n"
                                    "  \"list\" : [\n"
                                    "    1,\n"
                                    "    {\n"
                                    "      \"k\" : \"v\"\n"
                                    "    }\n"
                                    "  ]\n"
                                    "}");
    qm::json::WriteOptions prettyDefault;
    // Left unset, the colon spacing follows the layout: ": " when indented, a bare ":" when
    // compact.
    prettyDefault.indented = true;
    prettyDefault.indent = 4;
    EXPECT_EQ(write(JsonValue::object({{"x", JsonValue::integer(1)}}), prettyDefault), "{\n    \"x\": 1\n}");

    qm::json::WriteOptions unsorted;
    // Without sorting, members come out in the order they were read.
    unsorted.sortKeys = false;
    EXPECT_EQ(write(parse(R"({"b":1,"a":2})"), unsorted), R"({"b":1,"a":2})");
}

TEST(JsonWrite, Numbers) {
    struct Row {
        double d;
        const char* text;
    };
    // The literal 9007199254740993 is 2^53 + 1, which no double can hold, so it is already ...992
    // before the writer sees it. Negative zero loses its sign in the text, and the comparison
    // after parsing still holds because -0.0 == 0.0.
    const Row rows[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-42.0, "-42"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {1e300, "1e+300"},
        {123456789012.0, "123456789012"},
        {2.5e-8, "2.5e-08"},
        {9007199254740993.0, "9007199254740992"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(write(JsonValue::number(r.d)), r.text);
        EXPECT_EQ(parse(r.text).toDouble(), r.d);
    }
    // JSON has no spelling for NaN or infinity, so they are refused when the value is made and the
    // writer never meets them.
    EXPECT_THROW(JsonValue::number(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(JsonValue::number(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(JsonValue::numberText("01"), std::invalid_argument);
    // Parsed numbers keep their own text, so 1.0, 1E2 and an integer of 23 digits come back
    // unchanged instead of going through a double.
    EXPECT_EQ(write(parse("[1.0, 1E2, -0, 12345678901234567890123]")), "[1.0,1E2,-0,12345678901234567890123]");
}

TEST(JsonWrite, LoneSurrogateBecomesReplacementCharacter) {
    // Half a surrogate pair has no UTF-8 form. U+FFFD takes its place and the text after it is
    // kept.
    EXPECT_EQ(write(JsonValue::string(QString(QChar(0xD800)) + "x")), u8(u8"\"\uFFFDx\""));
}

TEST(JsonWrite, RoundTrip) {
    const QByteArray in = u8(u8R"({"b":[1,2.5,"가\n"],"a":{"x":null,"y":false}})");
    const JsonValue v = parse(in);
    // The writer sorts, so "b" and "a" change places on the way; the values are still equal
    // because member order does not count.
    EXPECT_EQ(parse(write(v)), v);
    qm::json::WriteOptions pretty;
    pretty.indented = true;
    EXPECT_EQ(parse(write(v, pretty)), v);
    EXPECT_EQ(write(v), u8(u8R"({"a":{"x":null,"y":false},"b":[1,2.5,"가\n"]})"));
}

TEST(JsonValue, EqualityAndInsert) {
    // Numbers compare by value, so 1 equals 1.0, and objects regardless of key order. Arrays do
    // depend on order, and a number never equals its string or true.
    EXPECT_EQ(parse(R"({"a":1,"b":[true,null]})"), parse(R"({"b":[true,null],"a":1.0})"));
    EXPECT_FALSE(parse(R"({"a":1})") == parse(R"({"a":"1"})"));
    EXPECT_FALSE(parse("[1,2]") == parse("[2,1]"));
    EXPECT_FALSE(parse("true") == parse("1"));
    JsonValue v;
    // A null value turns into an object on its first insert, and the same key again replaces the
    // value. An array does not change its type and throws instead.
    v.insert("k", JsonValue::integer(1));
    v.insert("k", JsonValue::integer(2));
    ASSERT_EQ(v.type(), JsonType::Object);
    EXPECT_EQ(v.members().size(), 1u);
    EXPECT_EQ(QM_VALUE(v.find("k")).numberLiteral(), "2");
    JsonValue arr = JsonValue::array();
    EXPECT_THROW(arr.insert("k", JsonValue()), std::logic_error);
}

TEST(JsonValue, CopiesMovesAndAssignmentsKeepEveryType) {
    // The results are compared with these texts byte by byte, so each must already be as the
    // writer puts it: compact and with its keys sorted.
    const char* const documents[] = {"null", "true", "-12.5e3", R"("말씀 \"ok\"")", R"([1,"a",[],{}])",
                                     R"({"a":[1,{"b":null}],"c":"d"})"};
    for (const char* doc : documents) {
        SCOPED_TRACE(doc);
        const JsonValue original = parse(doc);
        JsonValue copy(original);
        EXPECT_EQ(write(copy), QByteArray(doc));
        JsonValue moved(std::move(copy));
        EXPECT_EQ(write(moved), QByteArray(doc));
        JsonValue assigned = JsonValue::string(QStringLiteral("before"));
        assigned = moved;
        EXPECT_EQ(write(assigned), QByteArray(doc));
        // The target already owns a tree of another shape, which the assignment has to replace in
        // full.
        JsonValue moveAssigned = parse(R"({"x":[1,2,3]})");
        moveAssigned = std::move(moved);
        EXPECT_EQ(write(moveAssigned), QByteArray(doc));
        // A copy assignment that let go of its old contents first would have nothing left to copy
        // here.
        moveAssigned = moveAssigned;  // itself
        EXPECT_EQ(write(moveAssigned), QByteArray(doc));
        // The moves above emptied only copies; the original must not share anything with them that
        // they could take away.
        EXPECT_EQ(write(original), QByteArray(doc));
    }
}

TEST(JsonValue, TakesAPartOfItself) {
    JsonValue v = parse(R"([1,{"k":["x","y"]},3])");
    // The source lives inside the value being replaced, so it has to be secured before the old
    // array is released. The move below has the same trap.
    v = v.items()[1];
    EXPECT_EQ(write(v), QByteArray(R"({"k":["x","y"]})"));
    v = std::move(v.members()[0].second);
    EXPECT_EQ(write(v), QByteArray(R"(["x","y"])"));
    ASSERT_FALSE(v.items().empty());
    v = v.items()[0];
    EXPECT_EQ(write(v), QByteArray(R"("x")"));
}

TEST(JsonValue, AccessorsOfAnotherTypeAnswerEmpty) {
    // A question meant for another type gives an empty or zero answer, not an exception as with
    // JsonNode. A caller who must tell "absent" from "wrong type" has to look at the type first.
    const JsonValue text = JsonValue::string(QStringLiteral("글"));
    EXPECT_TRUE(text.items().empty());
    EXPECT_TRUE(text.members().empty());
    EXPECT_TRUE(text.numberLiteral().isEmpty());
    EXPECT_EQ(text.find("k"), nullptr);
    const JsonValue list = parse("[7]");
    EXPECT_TRUE(list.toString().isEmpty());
    EXPECT_EQ(list.find("k"), nullptr);
    EXPECT_FALSE(list.toBool());
    EXPECT_EQ(parse(R"({"k":1})").items().size(), 0u);
    EXPECT_EQ(parse("3").toDouble(), 3.0);
    EXPECT_EQ(text.toDouble(), 0.0);
}

TEST(JsonParse, SiblingsAtTheSameDepthKeepTheirOwnMembers) {
    // Containers of different sizes, some of them empty, follow each other at equal depth; a child
    // that slipped into a neighbour would change the counts below. The keys are in sorted order so
    // that writing gives the same bytes.
    const QByteArray doc =
        R"([[1,2],[3,[4,5],[]],{"a":{"b":[6,{"c":7}],"d":{}},"e":[8]},[{"f":9},{"g":[10,11]}],[],{}])";
    EXPECT_EQ(write(parse(doc)), doc);
    const JsonValue v = parse(doc);
    ASSERT_EQ(v.items().size(), 6u);
    EXPECT_EQ(v.items()[1].items().size(), 3u);
    EXPECT_EQ(v.items()[2].members().size(), 2u);
    // The fourth item is the array of two objects; the second of these has "g" with [10,11], whose
    // second number is 11.
    EXPECT_EQ(v.items()[3].items()[1].members()[0].second.items()[1].numberLiteral(), "11");
}
