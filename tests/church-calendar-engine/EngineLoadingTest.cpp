/*
 * Checks how a calendar year is loaded from a pair of files: the calendar JSON and an integrity
 * record that holds its name, byte count and SHA-256. Most tests start from the built-in pair,
 * change one detail in a temporary folder and pass the copies to CCCalendarEngine::verified, while
 * others load a folder through bundled. Three error types tell the stages apart: FileError for
 * reading, JsonDecodeError for the JSON structure and CCCalendarError for a failed match or a
 * missing resource. Separate tests compare the built-in pair with fresh generator output and watch
 * which libraries the check maps into the process.
 */
#include "church-calendar-engine/CCCalendarEngine.h"
#include "foundation/Files.h"
#include "foundation/Ids.h"
#include "foundation/Json.h"

#include <gtest/gtest.h>

#include "CalendarTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <variant>
#include "TestSupport.h"


namespace {

// An unreadable file comes back as an empty array and raises no failure here, so a caller that
// depends on the content has to assert that it is not empty.
QByteArray builtIn(const char* name) {
    QFile f(CCCalendarEngine::builtInResourceFolder() + u'/' + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A failed open or a short write is recorded as a test failure, but the path is still returned and
// the test goes on. The local QFile closes when the function returns, so the bytes are on file
// before a caller opens the path.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// Lets a test get arbitrary bytes past the digest check, so that what happens after it can be
// seen. toHex() writes lowercase digits, the form the engine compares with; an uppercase digest is
// refused.
QByteArray integrityFor(const QByteArray& calendar) {
    return QByteArray(R"({"schemaVersion":1,"file":"calendar-2026.json","byteCount":)") +
           QByteArray::number(calendar.size()) + R"(,"sha256":")" +
           QCryptographicHash::hash(calendar, QCryptographicHash::Sha256).toHex() + "\"}";
}

// What verified() makes of a calendar and an integrity record: "built", the calendar error,
// or "json: <describe>" for the reader's own error.
std::string verify(const QByteArray& calendar, const QByteArray& integrity, const QString& calendarName = "calendar-2026.json") {
    // The folder lives until the function returns, so both files exist while verified() reads them
    // and are removed afterwards.
    QTemporaryDir dir;
    const QString c = write(dir, calendarName, calendar);
    const QString i = write(dir, "integrity.json", integrity);
    try {
        // The returned engine is dropped, since what counts is whether the call throws. A
        // FileError has no handler here and would fail the calling test.
        CCCalendarEngine::verified(c, i, CCCalendarEngine::seoulTimeZone());
        return "built";
    } catch (const CCCalendarError& e) {
        return e.what();
    } catch (const qm::json::JsonDecodeError& e) {
        return "json: " + e.describe().toStdString();
    }
}

// One text covers a wrong name, schema, size or digest, so each test has to change a single field
// to show which check refused.
const std::string kCorrupt = "calendar resource does not match its integrity record";

}  // namespace

TEST(CalendarEngineLoading, TheBuiltInYearLoads) {
    const auto engine = CCCalendarEngine::bundled(CCCalendarEngine::seoulTimeZone());
    EXPECT_EQ(engine.dataVersion(), "SYN-2026.1");
    // 4 January and 27 December are the first and last Sundays of 2026. Monday 5 January has no
    // record, and 3 January 2027 is a Sunday but lies outside the year.
    EXPECT_TRUE(engine.record({2026, 1, 4}));
    EXPECT_TRUE(engine.record({2026, 12, 27}));
    EXPECT_FALSE(engine.record({2026, 1, 5}));
    EXPECT_FALSE(engine.record({2027, 1, 3}));
    const auto easter = engine.record({2026, 4, 5});
    ASSERT_TRUE(easter);
    EXPECT_EQ(easter->baseSeason, q(u8"부활주일"));
    EXPECT_EQ(easter->baseObservanceID, std::optional<QString>("easter"));
    EXPECT_EQ(easter->color, CCLiturgicalColor::white);
}

namespace {
// Reads the Linux list of mappings of this process. If that list cannot be opened the text stays
// empty and the answer is false, which the digest=1 expected below would expose.
bool libcryptoMapped() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libcrypto.so") != std::string::npos;
}
}  // namespace

// The built-in year is checked at every start; that check must not map OpenSSL's library.
// A fresh process of its own, so no earlier test has opened it; the digest that does open
// it shows the check would see it.
TEST(CalendarEngineLoading, CheckingTheBuiltInYearOpensNoLibcrypto) {
    // In this style gtest starts the test program again for the child. A plain fork would inherit
    // libraries that earlier tests had already mapped.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child, whose gtest failures would not reach the parent, so the results
    // travel as one line on stderr that the parent matches. loaded=1 proves that the year really
    // was built between the first two looks at the mappings.
    EXPECT_EXIT(
        {
            const bool before = libcryptoMapped();
            const auto engine = CCCalendarEngine::bundled(CCCalendarEngine::seoulTimeZone());
            const bool afterCheck = libcryptoMapped();
            const bool loaded = engine.record({2026, 4, 5}).has_value();
            (void)qm::sha256Hex("abc");
            const bool afterDigest = libcryptoMapped();
            std::fprintf(stderr, "before=%d loaded=%d check=%d digest=%d\n", before, loaded, afterCheck, afterDigest);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "before=0 loaded=1 check=0 digest=1");
}

// The shipped pair is what the generator writes, byte for byte, on a fresh run.
TEST(CalendarEngineLoading, TheBuiltInYearIsTheGeneratorsOutput) {
    QTemporaryDir out;
    QProcess gen;
    gen.start(QStringLiteral(QM_CALENDAR_GEN), {QStringLiteral("--out"), out.path()});
    // waitForFinished() also returns false when the program could not be started, so this covers a
    // wrong generator path as well as a run of more than 60 seconds.
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    for (const char* name : {"calendar-2026.json", "integrity.json"}) {
        QFile fresh(QDir(out.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(fresh.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = fresh.readAll();
        EXPECT_FALSE(bytes.isEmpty()) << name;
        // builtIn() gives an empty array for an unreadable file, which cannot equal the non-empty
        // bytes checked just above. Comparing inside EXPECT_TRUE keeps a mismatch from printing
        // both files.
        EXPECT_TRUE(bytes == builtIn(name)) << name;
    }
    // The record vouches for the shipped calendar's exact bytes (digest taken here with Qt's own hash).
    const QByteArray calendar = builtIn("calendar-2026.json");
    const auto record = qm::json::parse(builtIn("integrity.json"));
    EXPECT_EQ(QM_VALUE(record.find("byteCount")).numberLiteral(), QByteArray::number(calendar.size()));
    EXPECT_EQ(QM_VALUE(record.find("sha256")).toString().toLatin1(),
              QCryptographicHash::hash(calendar, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(QM_VALUE(record.find("file")).toString(), "calendar-2026.json");
}

TEST(CalendarEngineLoading, TheIntegrityRecordMustVouchForTheExactBytes) {
    const QByteArray calendar = builtIn("calendar-2026.json");
    const QByteArray integrity = builtIn("integrity.json");
    ASSERT_FALSE(calendar.isEmpty());
    ASSERT_EQ(verify(calendar, integrity), "built");

    // One changed byte that still leaves valid JSON.
    QByteArray changed = calendar;
    const qsizetype at = changed.indexOf("SYN-2026.1");
    ASSERT_GE(at, 0);
    // Offset 9 is the last character of the ten in SYN-2026.1, which becomes SYN-2026.2. The
    // length is unchanged, so the byte count still agrees and the digest alone can reveal the
    // change.
    changed[at + 9] = '2';
    EXPECT_EQ(verify(changed, integrity), kCorrupt);

    // The new file name differs in the case of one letter. The last row puts a 1 before the
    // existing digits, so a count of 500 would become 1500.
    const struct {
        const char* from;
        const char* to;
    } records[] = {
        {"\"file\": \"calendar-2026.json\"", "\"file\": \"Calendar-2026.json\""},
        {"\"schemaVersion\": 1", "\"schemaVersion\": 2"},
        {"\"byteCount\": ", "\"byteCount\": 1"},
    };
    for (const auto& r : records) {
        QByteArray record = integrity;
        ASSERT_TRUE(record.contains(r.from)) << r.from;
        record.replace(r.from, r.to);
        EXPECT_EQ(verify(calendar, record), kCorrupt) << r.to;
    }
    // The searched text is 11 characters long, so digestAt is the first of the 64 hex digits that
    // spell the 32 digest bytes.
    const qsizetype digestAt = integrity.indexOf("\"sha256\": \"") + 11;
    QByteArray upper = integrity;
    upper.replace(digestAt, 64, integrity.mid(digestAt, 64).toUpper());
    // A digest without any letter a to f would not change in upper case, and the next check would
    // then test nothing.
    ASSERT_NE(upper, integrity);
    EXPECT_EQ(verify(calendar, upper), kCorrupt);

    // The calendar may be stored under any name; only the record's name is checked.
    EXPECT_EQ(verify(calendar, integrity, "copy-from-pack.json"), "built");
    // An extra key in the record is ignored.
    QByteArray extra = integrity;
    extra.replace("\"schemaVersion\": 1", "\"schemaVersion\": 1, \"note\": \"x\"");
    EXPECT_EQ(verify(calendar, extra), "built");
}

TEST(CalendarEngineLoading, TheIntegrityRecordIsReadFirstAndTheCalendarOnlyWhenProven) {
    // A bad record is the reader's error, even with a damaged calendar beside it.
    EXPECT_EQ(verify("{ damaged", "{\"schemaVersion\": 1,"), "json: invalid JSON at byte 20: expected a string key but found end of input");
    // The text "{ damaged" is 9 bytes long, so the count is right and the missing digest is the
    // one thing wrong with the record. The calendar's own syntax error does not surface.
    EXPECT_EQ(verify("{ damaged", R"({"schemaVersion":1,"file":"calendar-2026.json","byteCount":9})"),
              "json: sha256: missing key");
    // A damaged calendar that the record does vouch for: the calendar's reader error.
    EXPECT_EQ(verify("[1, 2]", integrityFor("[1, 2]")), "json: expected object but found array");
    // A proven calendar that breaks a rule: the engine's error.
    const QByteArray schema2 = R"({"schemaVersion":2})";
    // The reader stops at the absent dataVersion key, so the error comes from decoding and the
    // engine's schema rule is not reached, although the schema number is 2.
    EXPECT_EQ(verify(schema2, integrityFor(schema2)), "json: dataVersion: missing key");
}

TEST(CalendarEngineLoading, FilesAreReadUnderASizeCap) {
    QTemporaryDir dir;
    const QString integrity = write(dir, "integrity.json", builtIn("integrity.json"));
    try {
        // Given explicit paths, an absent file surfaces as FileError with the system's error
        // number, not as the resourceMissing that bundled() reports.
        CCCalendarEngine::verified(dir.filePath("absent.json"), integrity, CCCalendarEngine::seoulTimeZone());
        ADD_FAILURE() << "a missing file loaded";
    } catch (const qm::files::FileError& e) {
        EXPECT_EQ(e.errnoValue(), ENOENT);
    }
    // One byte above the limit is the smallest size to be refused. EFBIG shows that the size
    // stopped it, as spaces alone would otherwise end in a JSON or integrity error.
    const QString big = write(dir, "big.json", QByteArray(CCCalendarEngine::kMaxCalendarBytes + 1, ' '));
    try {
        CCCalendarEngine::verified(big, integrity, CCCalendarEngine::seoulTimeZone());
        ADD_FAILURE() << "an oversized calendar was read";
    } catch (const qm::files::FileError& e) {
        EXPECT_EQ(e.errnoValue(), EFBIG);
    }
    const QString bigRecord = write(dir, "big-integrity.json", QByteArray(CCCalendarEngine::kMaxIntegrityBytes + 1, ' '));
    try {
        CCCalendarEngine::verified(write(dir, "c.json", builtIn("calendar-2026.json")), bigRecord,
                                   CCCalendarEngine::seoulTimeZone());
        ADD_FAILURE() << "an oversized integrity record was read";
    } catch (const qm::files::FileError& e) {
        EXPECT_EQ(e.errnoValue(), EFBIG);
    }
}

// A missing built-in file is reported, never a stop of the program.
TEST(CalendarEngineLoading, AMissingResourceIsReported) {
    // The three incomplete pairs; the complete one is loaded at the end as a control, showing that
    // the refusals come from the absent files and not from the use of another folder.
    const struct {
        bool calendar;
        bool integrity;
    } rows[] = {{true, false}, {false, true}, {false, false}};
    for (const auto& row : rows) {
        QTemporaryDir dir;
        if (row.calendar) write(dir, "calendar-2026.json", builtIn("calendar-2026.json"));
        if (row.integrity) write(dir, "integrity.json", builtIn("integrity.json"));
        try {
            CCCalendarEngine::bundled(CCCalendarEngine::seoulTimeZone(), dir.path());
            ADD_FAILURE() << row.calendar << row.integrity;
        } catch (const CCCalendarError& e) {
            EXPECT_EQ(e, CCCalendarError::resourceMissing()) << row.calendar << row.integrity;
        }
    }
    QTemporaryDir both;
    write(both, "calendar-2026.json", builtIn("calendar-2026.json"));
    write(both, "integrity.json", builtIn("integrity.json"));
    EXPECT_EQ(CCCalendarEngine::bundled(CCCalendarEngine::seoulTimeZone(), both.path()).dataVersion(), "SYN-2026.1");
}
