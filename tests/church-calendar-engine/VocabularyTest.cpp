/*
 * Pins the text forms of the calendar engine's value types: raw enum strings, Korean display
 * names, the JSON of dates, observances and settings, and snapshot labels. Decoding cases pass a
 * JSON literal through one helper that builds the value, or through a second one that wraps it and
 * returns the decode error as text, so bad input is checked by its whole message. Encoding cases
 * compare compact bytes, which fixes the key order as well as the values. The tests share no state
 * and can run in any order. Expected names and keys are mostly literals here, so renaming one in
 * the engine needs the same edit in these tables.
 */
#include "church-calendar-engine/CCAuxiliaryTiming.h"
#include "church-calendar-engine/CCDataStatus.h"
#include "church-calendar-engine/CCDisplayMode.h"
#include "church-calendar-engine/CCImportantObservance.h"
#include "church-calendar-engine/CCLiturgicalColor.h"
#include "church-calendar-engine/CCLocalDate.h"
#include "church-calendar-engine/CCObservance.h"
#include "church-calendar-engine/CCReadingKind.h"
#include "church-calendar-engine/CCReadingSelectionStatus.h"
#include "church-calendar-engine/CCRefreshReason.h"
#include "church-calendar-engine/CCSettings.h"
#include "church-calendar-engine/CCSnapshot.h"
#include "church-calendar-engine/CCVerseMode.h"
#include "church-calendar-engine/ZedazeZevevidoZarVersion.h"
#include "foundation/Json.h"

#include <gtest/gtest.h>

#include "CalendarTestSupport.h"

using qm::json::JsonDecodeError;

namespace {

// The parsed root sits in a local so that it outlives the node built over it for the whole of
// fromJson. Syntax and decode errors both pass through to the caller.
template <class T> T vocabularyDecode(const char8_t* json) {
    const auto root = qm::json::parse(q(json).toUtf8());
    return T::fromJson(qm::json::JsonNode(root));
}

// Catches just the decode error. Any other exception, such as one for malformed JSON text, escapes
// and fails the test instead of passing as an expected message.
template <class T> QString vocabularyError(const char8_t* json) {
    try {
        vocabularyDecode<T>(json);
    } catch (const JsonDecodeError& e) {
        return e.describe();
    }
    // Returned when the input was accepted, so a case that expects an error fails with a readable
    // mismatch.
    return QStringLiteral("(decoded)");
}

QByteArray compactJson(const qm::json::JsonValue& v) {
    qm::json::WriteOptions o;
    // Keeps the members in the order toJson wrote them. Sorted by name, a date would come out as
    // day, month, year and the byte comparisons below would fail.
    o.sortKeys = false;
    return qm::json::write(v, o);
}

}  // namespace

TEST(CalendarVocabulary, RawValuesMatchOnlyExactly) {
    EXPECT_EQ(fromRawValue<CCReadingKind>("gospel"), CCReadingKind::gospel);
    EXPECT_EQ(fromRawValue<CCLiturgicalColor>("notProvided"), CCLiturgicalColor::notProvided);
    EXPECT_EQ(fromRawValue<CCReadingSelectionStatus>("referenceUnavailable"),
              CCReadingSelectionStatus::referenceUnavailable);
    EXPECT_EQ(fromRawValue<CCRefreshReason>("koreanMidnight"), CCRefreshReason::koreanMidnight);
    // Near misses of "gospel": other case, a space on either side, empty, a longer word and
    // fullwidth letters. A lookup that trimmed, folded case or applied compatibility normalization
    // would accept one of them.
    for (const char* text : {"Gospel", " gospel", "gospel ", "GOSPEL", "", "gospels", "ｇｏｓｐｅｌ"})
        EXPECT_FALSE(fromRawValue<CCReadingKind>(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(fromRawValue<CCLiturgicalColor>("not provided"));
    EXPECT_FALSE(fromRawValue<CCDisplayMode>("All"));
    EXPECT_EQ(rawValue(CCLiturgicalColor::notProvided), QStringLiteral("notProvided"));
    EXPECT_EQ(rawValue(CCDataStatus::yearPreparing), QStringLiteral("yearPreparing"));
    EXPECT_EQ(rawValue(CCAuxiliaryTiming::ongoing), QStringLiteral("ongoing"));
}

TEST(CalendarVocabulary, AllCasesInTableOrder) {
    // Whole vectors are compared, so adding, removing or moving a case in one of these enums fails
    // here until the list is updated.
    EXPECT_EQ(allCases<CCReadingKind>(), (std::vector{CCReadingKind::first, CCReadingKind::psalm,
                                                      CCReadingKind::epistle, CCReadingKind::gospel}));
    EXPECT_EQ(allCases<CCDisplayMode>(), (std::vector{CCDisplayMode::all, CCDisplayMode::important}));
    EXPECT_EQ(allCases<CCVerseMode>(), (std::vector{CCVerseMode::existing, CCVerseMode::lectionary}));
    EXPECT_EQ(allCases<CCLiturgicalColor>(),
              (std::vector{CCLiturgicalColor::white, CCLiturgicalColor::green, CCLiturgicalColor::purple,
                           CCLiturgicalColor::red, CCLiturgicalColor::black, CCLiturgicalColor::notProvided}));
    EXPECT_EQ(allCases<CCRefreshReason>(),
              (std::vector{CCRefreshReason::initial, CCRefreshReason::koreanMidnight, CCRefreshReason::appActivated,
                           CCRefreshReason::wokeFromSleep, CCRefreshReason::systemTimeChanged,
                           CCRefreshReason::settingsChanged}));
}

TEST(CalendarVocabulary, DisplayNamesAndBorders) {
    // The name of the first kind is joined by U+00B7. The comparison is by code unit, so a
    // similar-looking dot from another block would fail.
    const struct {
        CCReadingKind kind;
        const char8_t* name;
    } kinds[] = {{CCReadingKind::first, u8"구약\u00B7사도행전"},
                 {CCReadingKind::psalm, u8"시편"},
                 {CCReadingKind::epistle, u8"서신서"},
                 {CCReadingKind::gospel, u8"복음서"}};
    for (const auto& row : kinds) EXPECT_EQ(displayName(row.kind), q(row.name));
    const struct {
        CCLiturgicalColor color;
        const char8_t* name;
        // White alone is expected to need a border; notProvided does not, although it names no
        // real color.
        bool border;
    } colors[] = {{CCLiturgicalColor::white, u8"흰색", true}, {CCLiturgicalColor::green, u8"녹색", false}, {CCLiturgicalColor::purple, u8"보라색", false}, {CCLiturgicalColor::red, u8"적색", false}, {CCLiturgicalColor::black, u8"검정색", false}, {CCLiturgicalColor::notProvided, u8"미제공", false}};
    for (const auto& row : colors) {
        EXPECT_EQ(displayName(row.color), q(row.name));
        EXPECT_EQ(requiresBorder(row.color), row.border) << rawValue(row.color).toStdString();
    }
}

TEST(CalendarVocabulary, DateTextsAndOrder) {
    // The year is padded to at least four digits and month and day to two: year 5 gives 0005,
    // while 12345 keeps all five digits. Both forms pad alike and differ in the separator.
    const struct {
        CCLocalDate date;
        const char* description;
        const char* display;
    } rows[] = {
        {{2026, 1, 4}, "2026-01-04", "2026.01.04"},
        {{12345, 11, 30}, "12345-11-30", "12345.11.30"},
        {{5, 3, 9}, "0005-03-09", "0005.03.09"},
        {{2026, 2, 30}, "2026-02-30", "2026.02.30"},  // any three numbers make a value
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.date.description(), QString::fromLatin1(row.description));
        EXPECT_EQ(row.date.displayString(), QString::fromLatin1(row.display));
    }
    // Each pair catches a wrong field order. 2026-12-31 has the larger month and day yet comes
    // before 2027-01-01, so the year must decide first; 2026-02-28 before 2026-03-01 shows the
    // month deciding before the day. The last pair needs a signed year.
    const std::pair<CCLocalDate, CCLocalDate> ascending[] = {
        {{2026, 12, 31}, {2027, 1, 1}},
        {{2026, 3, 9}, {2026, 3, 10}},
        {{2026, 2, 28}, {2026, 3, 1}},
        {{-1, 12, 31}, {0, 1, 1}},
    };
    for (const auto& [a, b] : ascending) {
        EXPECT_LT(a, b);
        EXPECT_FALSE(b < a);
        EXPECT_NE(a, b);
    }
    EXPECT_EQ(CCLocalDate(2026, 4, 5), CCLocalDate(2026, 4, 5));
    // Equal dates must hash equally or lookups in Qt hash containers would miss them. Nothing is
    // asked of the hashes of different dates.
    EXPECT_EQ(qHash(CCLocalDate(2026, 4, 5)), qHash(CCLocalDate(2026, 4, 5)));
}

TEST(CalendarVocabulary, DateJsonForm) {
    EXPECT_EQ(compactJson(CCLocalDate(2026, 1, 4).toJson()), QByteArray(R"({"year":2026,"month":1,"day":4})"));
    // Decoding goes by key, so member order does not matter and the unknown "extra" is ignored.
    EXPECT_EQ(vocabularyDecode<CCLocalDate>(u8R"({"day":4,"extra":"x","month":1,"year":2026})"), CCLocalDate(2026, 1, 4));
    EXPECT_EQ(vocabularyError<CCLocalDate>(u8R"({"year":2026,"month":1})"), QStringLiteral("day: missing key"));
    // An error at the root has no path before it, unlike "day:" above and "month:" below.
    EXPECT_EQ(vocabularyError<CCLocalDate>(u8R"("2026-01-04")"), QStringLiteral("expected object but found string"));
    EXPECT_EQ(vocabularyError<CCLocalDate>(u8R"({"year":2026,"month":true,"day":4})"),
              QStringLiteral("month: expected number but found boolean"));
}

TEST(CalendarVocabulary, ObservanceNamesAndJson) {
    // With two arguments the original name is taken from the name.
    const CCObservance built(QStringLiteral("easter"), q(u8"부활주일"));
    EXPECT_EQ(built.originalName, q(u8"부활주일"));
    EXPECT_EQ(CCObservance("x", "a", QStringLiteral("b")).originalName, QStringLiteral("b"));
    // The original name counts in equality: the same id and name with "b" and with the default "a"
    // are different observances.
    EXPECT_NE(CCObservance("x", "a", QStringLiteral("b")), CCObservance("x", "a"));
    // Composed and decomposed Hangul are the same name.
    EXPECT_EQ(CCObservance("easter", q(u8"부활주일").normalized(QString::NormalizationForm_D)), built);
    // The constructor's fallback does not apply to JSON, where originalName is required even if it
    // would equal the name.
    EXPECT_EQ(vocabularyError<CCObservance>(u8R"({"id":"easter","name":"부활주일"})"),
              QStringLiteral("originalName: missing key"));
    EXPECT_EQ(vocabularyDecode<CCObservance>(u8R"({"id":"e","name":"이름","originalName":"원래 이름","more":1})"),
              CCObservance("e", q(u8"이름"), q(u8"원래 이름")));
    EXPECT_EQ(compactJson(CCObservance("e", q(u8"이름"), q(u8"원문")).toJson()),
              q(u8R"({"id":"e","name":"이름","originalName":"원문"})").toUtf8());
}

TEST(CalendarVocabulary, SettingsJsonFormAndDefaults) {
    const auto read = vocabularyDecode<CCSettings>(
        u8R"({"isEnabled":true,"displayMode":"important","importantIDs":["easter","easter","laity"],)"
        u8R"("verseMode":"lectionary","readingKind":"epistle"})");
    EXPECT_EQ(read, CCSettings(true, CCDisplayMode::important, {"laity", "easter"}, CCVerseMode::lectionary,
                               CCReadingKind::epistle));
    // The repeated "easter" collapses, leaving two IDs from three entries. The comparison above
    // also shows that their order carries no meaning.
    EXPECT_EQ(read.importantIDs.size(), 2);
    // The IDs have to be written in one fixed order, here easter before laity, for a byte
    // comparison to hold from run to run.
    EXPECT_EQ(compactJson(read.toJson()),
              QByteArray(R"({"isEnabled":true,"displayMode":"important","importantIDs":["easter","laity"],)"
                         R"("verseMode":"lectionary","readingKind":"epistle"})"));
    // Each row has a single fault. The message starts with the path to it, down to the array index
    // as in importantIDs[0]. The number 1 does not pass as true, raw values keep their case, and
    // null is reported as a wrong type, not as a missing key.
    const struct {
        const char8_t* json;
        const char* error;
    } bad[] = {
        {u8R"({"isEnabled":true,"displayMode":"all","verseMode":"existing","readingKind":"first"})",
         "importantIDs: missing key"},
        {u8R"({"isEnabled":1,"displayMode":"all","importantIDs":[],"verseMode":"existing","readingKind":"first"})",
         "isEnabled: expected boolean but found number"},
        {u8R"({"isEnabled":true,"displayMode":"All","importantIDs":[],"verseMode":"existing","readingKind":"first"})",
         "displayMode: unknown value \"All\""},
        {u8R"({"isEnabled":true,"displayMode":"all","importantIDs":[1],"verseMode":"existing","readingKind":"first"})",
         "importantIDs[0]: expected string but found number"},
        {u8R"({"isEnabled":true,"displayMode":"all","importantIDs":[],"verseMode":"existing","readingKind":null})",
         "readingKind: expected string but found null"},
    };
    for (const auto& row : bad) EXPECT_EQ(vocabularyError<CCSettings>(row.json), QString::fromLatin1(row.error));

    CCSettings s(false, CCDisplayMode::all, {"mine", "easter"}, CCVerseMode::existing, CCReadingKind::psalm);
    // Replaces the ID set instead of merging into it, so "mine" goes. The other four fields must
    // stay as constructed.
    s.restoreImportantDefaults();
    EXPECT_EQ(s, CCSettings(false, CCDisplayMode::all, CCImportantObservance::defaultIDs(), CCVerseMode::existing,
                            CCReadingKind::psalm));
    EXPECT_FALSE(s.importantIDs.contains("mine"));
    EXPECT_EQ(s.importantIDs.size(), 25);
}

TEST(CalendarVocabulary, TheTwentyFiveImportantObservances) {
    // Row order matters: the loop below compares defaults() with this table by index.
    const std::pair<const char*, const char8_t*> table[] = {
        {"new-year-sunday", u8"신년주일"},
        {"transfiguration", u8"변화주일"},
        {"ash-wednesday", u8"성회수요일(사순절 시작)"},
        {"palm-sunday", u8"종려주일"},
        {"passion-sunday", u8"고난주일"},
        {"holy-week", u8"고난주간"},
        {"easter", u8"부활주일"},
        {"children", u8"어린이주일"},
        {"parents", u8"어버이주일"},
        {"ascension-sunday", u8"승천주일"},
        {"corwell-conversion", u8"코웰회심기념주일"},
        {"trinity", u8"삼위일체주일"},
        {"laity", u8"평신도주일"},
        {"harvest-firstfruits", u8"맥추감사주일"},
        {"reformation-sunday", u8"종교개혁주일"},
        {"thanksgiving", u8"추수감사주일"},
        {"christ-king", u8"왕국주일"},
        {"year-end-sunday", u8"송년주일"},
        {"watchnight", u8"송구영신"},
        {"new-year", u8"새해"},
        {"christmas", u8"성탄절"},
        {"pentecost", u8"성령강림절"},
        {"advent-start", u8"대림절 시작"},
        {"epiphany", u8"주현절"},
        {"baptism", u8"세례주일"},
    };
    const auto& defaults = CCImportantObservance::defaults();
    // Must stop the test on a mismatch, because the loop runs to defaults.size() and a longer list
    // would read past the end of the table.
    ASSERT_EQ(defaults.size(), 25);
    QSet<QString> ids;
    for (qsizetype i = 0; i < defaults.size(); ++i) {
        const auto& [id, name] = table[i];
        EXPECT_EQ(defaults[i].id, QString::fromLatin1(id));
        // Exact code units: entry 3 has no space before "(", entry 23 one space.
        EXPECT_EQ(defaults[i].name.toUtf8(), q(name).toUtf8());
        // Bytes are compared because the observance's own equality accepts decomposed Hangul as
        // the same name and would hide such a change.
        EXPECT_EQ(defaults[i].originalName.toUtf8(), q(name).toUtf8());
        ids.insert(QString::fromLatin1(id));
    }
    EXPECT_EQ(CCImportantObservance::defaultIDs(), ids);
}

TEST(CalendarVocabulary, VersionAndSnapshotLabels) {
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(ZedazeZevevidoZarVersion::package, "0.1.0-dev");
    EXPECT_EQ(ZedazeZevevidoZarVersion::schema, 1);
    EXPECT_STREQ(ZedazeZevevidoZarVersion::data, "SYN-2026.1");

    CCSnapshot s;
    s.isTodaySunday = true;
    s.dataStatus = CCDataStatus::available;
    EXPECT_EQ(s.sundayLabel(), q(u8"오늘 주일"));
    // A null and an empty QString compare equal, so this asks just for a label without text.
    EXPECT_EQ(s.dataStatusLabel(), QString());
    // Changing the same object shows that the labels follow the current fields and are not fixed
    // when the snapshot is made.
    s.isTodaySunday = false;
    s.dataStatus = CCDataStatus::yearPreparing;
    EXPECT_EQ(s.sundayLabel(), q(u8"다가오는 주일"));
    EXPECT_EQ(s.dataStatusLabel(), q(u8"해당 연도 교회력 준비 중"));
}
