/*
 * Checks how calendar and integrity records are read from JSON and written back. One small valid
 * year serves as the base text; the tests edit a single place in it, decode the result and compare
 * either the values or the described error. Missing keys, wrong types and numbers out of range
 * must fail the whole decode with the path to the offending value, while unknown keys and absent
 * optional fields are tolerated. Encoding is tested by comparing bytes, so key order and omitted
 * fields count too.
 */
#include "church-calendar-engine/CCCalendarData.h"
#include "church-calendar-engine/CCResourceIntegrity.h"
#include "foundation/Json.h"

#include <gtest/gtest.h>

#include "CalendarTestSupport.h"

using qm::json::JsonDecodeError;

namespace {

// One day record and one period; every field present once.
const char8_t* const kYear = u8R"json({
  "schemaVersion": 1, "dataVersion": "SYN-2026.1", "year": 2026,
  "sourceURL": "https://calendar.invalid/2026", "checkedAt": "2026-01-01", "rawSHA256": "ab12",
  "sourceRowCount": 2,
  "days": [{
    "date": {"year": 2026, "month": 1, "day": 4},
    "baseSeason": "성탄절 후 제2주", "baseObservanceID": "new-year-sunday",
    "commemorations": [{"id": "c1", "name": "기념", "originalName": "기념(원문)"}],
    "color": "white",
    "bundles": [{"id": "b1", "name": "성서일과", "isDedicated": false,
      "readings": [{"kind": "gospel", "originalNotation": "요한복음 1:1-5a",
        "alternatives": [{"originalNotation": "요한복음 1:1-5a",
          "ranges": [{"bookID": "John", "bookName": "요한복음", "startChapter": 1, "startVerse": 1,
                      "endChapter": 1, "endVerse": 5, "includesPartialVerse": true}],
          "notices": ["부분절"]}]}]}],
    "source": {"url": "https://calendar.invalid/2026", "checkedAt": "2026-01-01", "rawSHA256": "ab12",
               "rowIndex": 0, "originalDate": "1월 4일", "originalCalendar": "성탄절 후 제2주",
               "originalReadingGroups": [["요한복음 1:1-5a"], []]}
  }],
  "periods": [{"id": "advent", "observance": {"id": "advent", "name": "대림절", "originalName": "대림절"},
    "start": {"year": 2026, "month": 11, "day": 29}, "end": {"year": 2026, "month": 12, "day": 24},
    "source": {"url": "https://calendar.invalid/2026", "checkedAt": "2026-01-01", "rawSHA256": "ab12",
               "rowIndex": 1, "originalDate": "11월 29일", "originalCalendar": "대림절", "originalReadingGroups": []}}]
})json";

// Swaps one piece of the base year for another. The piece has to occur exactly once: "rawSHA256":
// "ab12" stands in the text three times, so the row that edits the top-level one also includes the
// start of the next key. A wrong count is reported, but the replacement still goes ahead, since a
// function that returns a value can't use a fatal assertion.
QString mutated(const char* from, const char* to) {
    QString s = q(kYear);
    const QString a = QString::fromUtf8(from);
    EXPECT_EQ(s.count(a), 1) << from;  // every edit names one place
    return s.replace(a, QString::fromUtf8(to));
}

// Gives the error text, or a fixed marker when decoding succeeds, so that a row expecting an error
// fails with a readable difference. Exceptions of other types pass through to the test.
QString decodeError(const QString& json) {
    try {
        CCCalendarData::decode(json.toUtf8());
    } catch (const JsonDecodeError& e) {
        return e.describe();
    }
    return QStringLiteral("(decoded)");
}

// Sorting is switched off so that keys appear in the order toJson added them; with sorting on, a
// change of field order would go unnoticed.
QByteArray compactRecord(const qm::json::JsonValue& v) {
    qm::json::WriteOptions o;
    o.sortKeys = false;
    return qm::json::write(v, o);
}

}  // namespace

// List sizes are checked with fatal assertions before elements are indexed, so a short list stops
// the test instead of reading past its end.
TEST(CalendarRecords, DecodesEveryField) {
    const auto d = CCCalendarData::decode(q(kYear).toUtf8());
    EXPECT_EQ(d.schemaVersion, 1);
    EXPECT_EQ(d.dataVersion, "SYN-2026.1");
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.sourceURL, "https://calendar.invalid/2026");
    EXPECT_EQ(d.checkedAt, "2026-01-01");
    EXPECT_EQ(d.rawSHA256, "ab12");
    EXPECT_EQ(d.sourceRowCount, 2);
    ASSERT_EQ(d.days.size(), 1);
    const auto& day = d.days[0];
    EXPECT_EQ(day.date, CCLocalDate(2026, 1, 4));
    EXPECT_EQ(day.baseSeason, q(u8"성탄절 후 제2주"));
    EXPECT_EQ(day.baseObservanceID, std::optional<QString>("new-year-sunday"));
    // Here the original name differs from the name, so swapping the two fields or filling one from
    // the other would show up.
    EXPECT_EQ(day.commemorations, QList<CCObservance>{CCObservance("c1", q(u8"기념"), q(u8"기념(원문)"))});
    EXPECT_EQ(day.color, CCLiturgicalColor::white);
    ASSERT_EQ(day.bundles.size(), 1);
    EXPECT_EQ(day.bundles[0].id, "b1");
    EXPECT_EQ(day.bundles[0].name, q(u8"성서일과"));
    EXPECT_FALSE(day.bundles[0].isDedicated);
    ASSERT_EQ(day.bundles[0].readings.size(), 1);
    const auto& slot = day.bundles[0].readings[0];
    EXPECT_EQ(slot.kind, CCReadingKind::gospel);
    EXPECT_EQ(slot.originalNotation, q(u8"요한복음 1:1-5a"));
    ASSERT_EQ(slot.alternatives.size(), 1);
    // The end verse is the plain number 5 and the "a" of the notation survives as the final true,
    // the partial-verse flag. Both are read from the record's own keys.
    EXPECT_EQ(slot.alternatives[0].ranges,
              QList<CCReadingRange>{CCReadingRange("John", q(u8"요한복음"), 1, 1, 1, 5, true)});
    EXPECT_EQ(slot.alternatives[0].notices, QStringList{q(u8"부분절")});
    EXPECT_EQ(day.source.rowIndex, 0);
    EXPECT_EQ(day.source.originalDate, q(u8"1월 4일"));
    // The empty second group has to survive as an empty list; dropping it would shift the position
    // of any group after it.
    EXPECT_EQ(day.source.originalReadingGroups, (QList<QStringList>{{q(u8"요한복음 1:1-5a")}, {}}));
    ASSERT_EQ(d.periods.size(), 1);
    EXPECT_EQ(d.periods[0].id, "advent");
    // The two-argument observance equals a record whose name and original name are the same, so
    // the short form must use the name for both.
    EXPECT_EQ(d.periods[0].observance, CCObservance("advent", q(u8"대림절")));
    EXPECT_EQ(d.periods[0].start, CCLocalDate(2026, 11, 29));
    EXPECT_EQ(d.periods[0].end, CCLocalDate(2026, 12, 24));
    EXPECT_EQ(d.periods[0].source.rowIndex, 1);
}

// Each row makes one edit and expects the full path, with list positions counted from zero. Key
// names and enum values are matched by exact case, and nothing is converted: 1 and "false" are
// both refused as a boolean. The two large integers lie one step outside the signed 64-bit range,
// at 9223372036854775808 and -9223372036854775809, and must be reported with their exact digits,
// not rounded.
TEST(CalendarRecords, FormErrorsFailTheWholeFileWithTheirKeyPath) {
    const struct {
        const char* from;
        const char* to;
        const char* error;
    } rows[] = {
        {R"("bundles":)", R"("Bundles":)", "days[0].bundles: missing key"},
        {R"("isDedicated": false)", R"("isDedicated": 1)",
         "days[0].bundles[0].isDedicated: expected boolean but found number"},
        {R"("isDedicated": false)", R"("isDedicated": "false")",
         "days[0].bundles[0].isDedicated: expected boolean but found string"},
        {R"("date": {"year": 2026, "month": 1, "day": 4})", R"("date": "2026-01-04")",
         "days[0].date: expected object but found string"},
        {R"("kind": "gospel")", R"("kind": "Gospel")", "days[0].bundles[0].readings[0].kind: unknown value \"Gospel\""},
        {R"("color": "white")", R"("color": "gold")", "days[0].color: unknown value \"gold\""},
        {R"("sourceURL")", R"("SourceURL")", "sourceURL: missing key"},
        {"\"rawSHA256\": \"ab12\",\n  \"sourceRowCount\"", "\"rawSha256\": \"ab12\", \"sourceRowCount\"",
         "rawSHA256: missing key"},
        {R"("bookID")", R"("bookId")", "days[0].bundles[0].readings[0].alternatives[0].ranges[0].bookID: missing key"},
        {R"("startChapter": 1,)", R"("startChapter": 1.5,)",
         "days[0].bundles[0].readings[0].alternatives[0].ranges[0].startChapter: expected a whole number but found 1.5"},
        {R"("sourceRowCount": 2)", R"("sourceRowCount": 9223372036854775808)",
         "sourceRowCount: number 9223372036854775808 is out of range -9223372036854775808...9223372036854775807"},
        {R"("rowIndex": 0)", R"("rowIndex": -9223372036854775809)",
         "days[0].source.rowIndex: number -9223372036854775809 is out of range "
         "-9223372036854775808...9223372036854775807"},
        {R"("baseSeason": "성탄절 후 제2주")", R"("baseSeason": null)", "days[0].baseSeason: expected string but found null"},
        {R"x("originalName": "기념(원문)")x", R"("x": 1)", "days[0].commemorations[0].originalName: missing key"},
        {R"([["요한복음 1:1-5a"], []])", R"([["요한복음 1:1-5a", 7]])",
         "days[0].source.originalReadingGroups[0][1]: expected string but found number"},
        {R"("notices": ["부분절"])", R"("notices": "부분절")",
         "days[0].bundles[0].readings[0].alternatives[0].notices: expected array but found string"},
        {R"("end": {"year": 2026, "month": 12, "day": 24})", R"("end": {"year": 2026, "month": 12})",
         "periods[0].end.day: missing key"},
        {R"("periods": [)", R"("periods": null, "x": [)", "periods: expected array but found null"},
    };
    // The replacement text labels a failure, since the loop would otherwise not tell which row was
    // being checked.
    for (const auto& row : rows) EXPECT_EQ(decodeError(mutated(row.from, row.to)), QString::fromUtf8(row.error)) << row.to;
    // For text that is cut off or empty the type of the exception is checked, but not its wording.
    EXPECT_THROW(CCCalendarData::decode("{\"schemaVersion\": 1,"), JsonDecodeError);
    EXPECT_THROW(CCCalendarData::decode(""), JsonDecodeError);
    // An error at the root has no path, so the message starts directly with the mismatch.
    EXPECT_EQ(decodeError("[]"), QStringLiteral("expected object but found array"));
}

// A number counts as whole by its value, not its spelling: 2.0 becomes 2 and 1e0 becomes 1,
// whereas 1.5 is refused in the table above. Decoding also does not judge the schema version; 2
// simply comes through as data, so refusing an unsupported one is not part of this step.
TEST(CalendarRecords, WholeNumbersAndAnotherSchemaStillDecode) {
    const auto d = CCCalendarData::decode(
        mutated(R"("schemaVersion": 1)", R"("schemaVersion": 2.0)").replace("\"startChapter\": 1,", "\"startChapter\": 1e0,").toUtf8());
    EXPECT_EQ(d.schemaVersion, 2);
    EXPECT_EQ(d.days[0].bundles[0].readings[0].alternatives[0].ranges[0].startChapter, 1);
}

TEST(CalendarRecords, UnknownKeysAreIgnoredAndNeverWrittenBack) {
    QString json = q(kYear);
    // This replaces each match, so the extra key lands in the day's date and the period's start
    // and end as well as at the top level, because those objects contain the same text.
    json.replace("\"year\": 2026,", "\"year\": 2026, \"extraTop\": {\"deep\": [1]},");
    json.replace("\"color\": \"white\",", "\"color\": \"white\", \"extraDay\": null,");
    json.replace("\"includesPartialVerse\": true}", "\"includesPartialVerse\": true, \"extraRange\": \"x\"}");
    json.replace("\"rowIndex\": 1,", "\"rowIndex\": 1, \"extraSource\": false,");
    const auto plain = CCCalendarData::decode(q(kYear).toUtf8());
    const auto withExtras = CCCalendarData::decode(json.toUtf8());
    // The records themselves are compared first, then the bytes, so an ignored key can neither
    // change a value nor reappear in the output.
    EXPECT_EQ(withExtras.days, plain.days);
    EXPECT_EQ(withExtras.periods, plain.periods);
    const QByteArray encoded = withExtras.encode();
    EXPECT_EQ(encoded, plain.encode());
    // One search covers all the added keys because their names share the prefix "extra", which the
    // base year does not contain.
    EXPECT_FALSE(encoded.contains("extra"));
}

TEST(CalendarRecords, AbsentAndNullOptionalsAreAlikeAndNotWritten) {
    // Two texts are prepared for the same range, one with both verses null and one with both keys
    // removed. They have to decode to equal values, as happens for a reference to whole chapters.
    const auto withKeys = CCCalendarData::decode(
        mutated(R"("startVerse": 1,)", R"("startVerse": null,)").replace("\"endVerse\": 5,", "\"endVerse\": null,").toUtf8());
    const auto withoutKeys = CCCalendarData::decode(
        mutated(R"("startVerse": 1,)", "").replace("\"endVerse\": 5,", "").toUtf8());
    const auto& range = withKeys.days[0].bundles[0].readings[0].alternatives[0].ranges[0];
    EXPECT_EQ(range, withoutKeys.days[0].bundles[0].readings[0].alternatives[0].ranges[0]);
    EXPECT_FALSE(range.startVerse);
    EXPECT_FALSE(range.endVerse);
    // Written back, the verse keys are left out, not set to null, and the remaining keys keep
    // their order. Here startChapter is followed directly by endChapter.
    EXPECT_EQ(compactRecord(range.toJson()),
              q(u8R"({"bookID":"John","bookName":"요한복음","startChapter":1,"endChapter":1,"includesPartialVerse":true})")
                  .toUtf8());

    // The same rule at day level. To remove the key its trailing comma must go too, or the text
    // would no longer be valid JSON, so the two edits match slightly different pieces.
    const auto nullBase = CCCalendarData::decode(
        mutated(R"("baseObservanceID": "new-year-sunday")", R"("baseObservanceID": null)").toUtf8());
    const auto noBase = CCCalendarData::decode(mutated(R"("baseObservanceID": "new-year-sunday",)", "").toUtf8());
    EXPECT_FALSE(nullBase.days[0].baseObservanceID);
    EXPECT_EQ(nullBase.days[0], noBase.days[0]);
    EXPECT_FALSE(nullBase.encode().contains("baseObservanceID"));
    // A wrong type is still wrong for an optional field.
    EXPECT_EQ(decodeError(mutated(R"("startVerse": 1,)", R"("startVerse": "1",)")),
              QStringLiteral("days[0].bundles[0].readings[0].alternatives[0].ranges[0].startVerse: "
                             "expected number but found string"));
}

// Top-level fields are compared one by one, then the second encoding is compared with the first
// byte for byte. That last check shows the output is stable: decoding and encoding again adds,
// drops and reorders nothing. The opening bytes also fix the two-space indent and the order, since
// alphabetical sorting would put dataVersion ahead of schemaVersion.
TEST(CalendarRecords, EncodingRoundTrips) {
    const auto original = CCCalendarData::decode(q(kYear).toUtf8());
    const QByteArray bytes = original.encode();
    const auto again = CCCalendarData::decode(bytes);
    EXPECT_EQ(again.schemaVersion, original.schemaVersion);
    EXPECT_EQ(again.dataVersion, original.dataVersion);
    EXPECT_EQ(again.year, original.year);
    EXPECT_EQ(again.sourceURL, original.sourceURL);
    EXPECT_EQ(again.checkedAt, original.checkedAt);
    EXPECT_EQ(again.rawSHA256, original.rawSHA256);
    EXPECT_EQ(again.sourceRowCount, original.sourceRowCount);
    EXPECT_EQ(again.days, original.days);
    EXPECT_EQ(again.periods, original.periods);
    EXPECT_EQ(again.encode(), bytes);
    // Keys in table order.
    EXPECT_TRUE(bytes.startsWith("{\n  \"schemaVersion\": 1,\n  \"dataVersion\": \"SYN-2026.1\",\n  \"year\": 2026,"))
        << bytes.left(120).toStdString();
}

TEST(CalendarRecords, IntegrityRecord) {
    // The additional "note" key is ignored here as well. The short capital digest shows that
    // decoding checks neither its length nor its case.
    const auto r = CCResourceIntegrity::decode(
        R"({"schemaVersion":1,"file":"calendar-2026.json","byteCount":1234,"sha256":"ABCDEF","note":"x"})");
    EXPECT_EQ(r.schemaVersion, 1);
    EXPECT_EQ(r.file, "calendar-2026.json");
    EXPECT_EQ(r.byteCount, 1234);
    EXPECT_EQ(r.sha256, "ABCDEF");  // kept as written; the comparison is the loader's
    const struct {
        const char* json;
        const char* error;
    } bad[] = {
        {R"({"schemaVersion":1,"file":"calendar-2026.json","sha256":"ab"})", "byteCount: missing key"},
        {R"({"schemaVersion":1,"file":"calendar-2026.json","byteCount":"12","sha256":"ab"})",
         "byteCount: expected number but found string"},
        {R"({"schemaVersion":1,"File":"calendar-2026.json","byteCount":12,"sha256":"ab"})", "file: missing key"},
        {R"({"schemaVersion":true,"file":"calendar-2026.json","byteCount":12,"sha256":"ab"})",
         "schemaVersion: expected number but found boolean"},
        {R"(["calendar-2026.json"])", "expected object but found array"},
    };
    // Reaching the line after decode means a bad record was accepted, which is reported with its
    // JSON. The errors carry no list positions because the record is flat, and the array in the
    // last row fails at the root without a path.
    for (const auto& row : bad) {
        try {
            CCResourceIntegrity::decode(row.json);
            ADD_FAILURE() << row.json;
        } catch (const JsonDecodeError& e) {
            EXPECT_EQ(e.describe(), QString::fromLatin1(row.error));
        }
    }
}
