// The user-library records: exact JSON bytes, the flat edition/position array, optional keys,
// dates that read back as the same instant, and equality over every field.
#include "doctrine-core/DoctrineBookmarkStore.h"
#include "doctrine-core/DoctrineUserLibraryState.h"
#include "doctrine-core/DoctrineUserLibraryStore.h"

#include <gtest/gtest.h>

using namespace doctrine;
using qm::json::JsonDecodeError;
using qm::json::JsonNode;

namespace {

// Parses and decodes in one step; a shape that does not fit comes out as JsonDecodeError with the
// path of the value at fault.
DoctrineUserLibraryState readLibrary(const QByteArray& json) {
    const auto tree = qm::json::parse(json);
    return DoctrineUserLibraryState::fromJson(JsonNode(tree));
}

QByteArray writtenLibrary(const DoctrineUserLibraryState& s) { return qm::json::write(s.toJson()); }

// 2026-01-01 00:00:00.250 UTC: 788918400.25 seconds after 2001-01-01.
const QDateTime kNewYear = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1767225600250), Qt::UTC);

// Only the ID and the date vary, so two bookmarks from here differ in nothing a test did not ask
// for.
DoctrineBookmark libraryBookmark(const char* id, QDateTime createdAt = kNewYear) {
    return {BookmarkID(QString::fromLatin1(id)), EditionID(QStringLiteral("e1")), RegulationID(QStringLiteral("r1")),
            ContentUnitID(QStringLiteral("u1")), createdAt};
}

// The edition, regulation and unit are fixed; the two optional fields are passed in so that tests
// can tell absent from present.
DoctrineLastReadPosition libraryPosition(std::optional<QString> block, std::optional<int64_t> offset) {
    DoctrineLastReadPosition p{EditionID(QStringLiteral("e1")), RegulationID(QStringLiteral("r1")),
                               ContentUnitID(QStringLiteral("u9")), std::nullopt, offset};
    if (block) p.blockID = ContentBlockID(*block);
    return p;
}

}  // namespace

// The three keys are written even when there is nothing in them, and the reader needs them:
// leaving out "recent" is an error in the malformed rows below.
TEST(UserLibraryRecords, TheEmptyLibraryWritesThreeEmptyArrays) {
    EXPECT_EQ(writtenLibrary({}), QByteArray(R"({"bookmarks":[],"lastReadByEdition":[],"recent":[]})"));
    EXPECT_EQ(readLibrary(R"({"bookmarks":[],"lastReadByEdition":[],"recent":[]})"), DoctrineUserLibraryState{});
}

TEST(UserLibraryRecords, RecordsWriteTheirFieldsAndDatesInSecondsSince2001) {
    DoctrineUserLibraryState s;
    s.bookmarks.push_back(libraryBookmark("b1"));
    // 978307200000 ms is 2001-01-01 00:00 UTC, the zero point of the written dates, so openedAt
    // comes out as a plain 0.
    s.recent.push_back({ContentUnitID(QStringLiteral("u2")), EditionID(QStringLiteral("e1")),
                        RegulationID(QStringLiteral("r1")), QDateTime::fromMSecsSinceEpoch(Q_INT64_C(978307200000), Qt::UTC)});
    s.lastReadByEdition.emplace(EditionID(QStringLiteral("e1")), libraryPosition(QStringLiteral("k3"), 12));
    // The comparison is byte for byte: keys are in alphabetical order, there is no whitespace, and
    // the quarter second is written as .25. The position appears as the edition ID followed by its
    // record, not as an object keyed by edition.
    const QByteArray expected =
        R"({"bookmarks":[{"createdAt":788918400.25,"editionID":"e1","id":"b1","regulationID":"r1","unitID":"u1"}],)"
        R"("lastReadByEdition":["e1",{"blockID":"k3","editionID":"e1","originalTextOffset":12,"regulationID":"r1","unitID":"u9"}],)"
        R"("recent":[{"editionID":"e1","id":"u2","openedAt":0,"regulationID":"r1"}]})";
    EXPECT_EQ(writtenLibrary(s), expected);
    EXPECT_EQ(readLibrary(expected), s);
}

TEST(UserLibraryRecords, DatesReadBackAsTheSameInstant) {
    // Dates are stored as fractional seconds, and most millisecond values have no exact binary
    // form, so reading must land on the nearest millisecond. The values include one millisecond
    // before the 2001 zero point, which is written as a negative number, as well as dates in 1900
    // and at the end of 2099.
    const qint64 instants[] = {Q_INT64_C(1767225600250), Q_INT64_C(1767225600001), Q_INT64_C(978307199999),
                               Q_INT64_C(1781600000123), Q_INT64_C(4102444799999), Q_INT64_C(-2208988800000)};
    for (const qint64 ms : instants) {
        SCOPED_TRACE(ms);
        DoctrineUserLibraryState s;
        s.bookmarks.push_back(libraryBookmark("b1", QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)));
        const DoctrineUserLibraryState back = readLibrary(writtenLibrary(s));
        ASSERT_EQ(back.bookmarks.size(), 1u);
        // Compared in milliseconds first, so a failure shows how far the instant has drifted.
        EXPECT_EQ(back.bookmarks[0].createdAt.toMSecsSinceEpoch(), ms);
        EXPECT_EQ(back, s);
    }
}

TEST(UserLibraryRecords, PositionsAreOneFlatArrayWhoseLaterPairWins) {
    DoctrineUserLibraryState two;
    two.lastReadByEdition.emplace(EditionID(QStringLiteral("e1")), libraryPosition(std::nullopt, std::nullopt));
    two.lastReadByEdition.emplace(EditionID(QStringLiteral("e2")), libraryPosition(std::nullopt, 0));
    const auto tree = qm::json::parse(writtenLibrary(two));
    const auto flat = JsonNode(tree)[QStringLiteral("lastReadByEdition")].elements();
    // Two editions make four elements: ID, record, ID, record.
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(flat[0].type(), qm::json::JsonType::String);
    EXPECT_EQ(flat[1].type(), qm::json::JsonType::Object);
    EXPECT_EQ(flat[2].type(), qm::json::JsonType::String);
    EXPECT_EQ(flat[3].type(), qm::json::JsonType::Object);
    EXPECT_EQ(readLibrary(writtenLibrary(two)), two);

    // Edition e1 comes twice. The second pair replaces the first instead of failing or adding an
    // entry, so the map ends with one position, at unit "second".
    const DoctrineUserLibraryState repeated = readLibrary(
        R"({"bookmarks":[],"recent":[],"lastReadByEdition":["e1",{"editionID":"e1","regulationID":"r1","unitID":"first"},)"
        R"("e1",{"editionID":"e1","regulationID":"r1","unitID":"second"}]})");
    ASSERT_EQ(repeated.lastReadByEdition.size(), 1u);
    EXPECT_EQ(repeated.lastReadByEdition.at(EditionID(QStringLiteral("e1"))).unitID.rawValue(), QStringLiteral("second"));
}

TEST(UserLibraryRecords, MalformedLibrariesFailAtTheirPath) {
    // Each path points at the smallest part that can be blamed. An odd count is a fault of the
    // whole array, a missing key is named by its own path, and indexes inside lastReadByEdition
    // count the flat elements: in the first pair the ID is [0] and its record [1].
    const struct {
        const char* name;
        QByteArray json;
        QString path;
    } rows[] = {
        {"odd position array", R"({"bookmarks":[],"recent":[],"lastReadByEdition":["e1",{"editionID":"e1","regulationID":"r","unitID":"u"},"e2"]})",
         "lastReadByEdition"},
        {"positions as an object", R"({"bookmarks":[],"recent":[],"lastReadByEdition":{}})", "lastReadByEdition"},
        {"missing recent", R"({"bookmarks":[],"lastReadByEdition":[]})", "recent"},
        {"bookmark without a date", R"({"bookmarks":[{"id":"b","editionID":"e","regulationID":"r","unitID":"u"}],"recent":[],"lastReadByEdition":[]})",
         "bookmarks[0].createdAt"},
        {"date as text", R"({"bookmarks":[],"recent":[{"id":"u","editionID":"e","regulationID":"r","openedAt":"2026"}],"lastReadByEdition":[]})",
         "recent[0].openedAt"},
        {"fractional offset", R"({"bookmarks":[],"recent":[],"lastReadByEdition":["e",{"editionID":"e","regulationID":"r","unitID":"u","originalTextOffset":1.5}]})",
         "lastReadByEdition[1].originalTextOffset"},
        {"edition as a number", R"({"bookmarks":[],"recent":[],"lastReadByEdition":[7,{"editionID":"e","regulationID":"r","unitID":"u"}]})",
         "lastReadByEdition[0]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            readLibrary(row.json);
            // Reached when the malformed text decodes without an exception, which has to fail the
            // row.
            ADD_FAILURE() << "decoded";
        } catch (const JsonDecodeError& e) {
            EXPECT_EQ(e.path(), row.path);
        }
    }
}

TEST(UserLibraryRecords, AbsentOptionalsAreLeftOutAndNullReadsAsAbsent) {
    // An absent optional leaves no key behind, not a null.
    EXPECT_EQ(qm::json::write(libraryPosition(std::nullopt, std::nullopt).toJson()),
              QByteArray(R"({"editionID":"e1","regulationID":"r1","unitID":"u9"})"));
    // Reading is more lenient than writing: an explicit null gives the same record as a missing
    // key.
    const auto tree = qm::json::parse(R"({"editionID":"e1","regulationID":"r1","unitID":"u9","blockID":null,"originalTextOffset":null})");
    EXPECT_EQ(DoctrineLastReadPosition::fromJson(JsonNode(tree)), libraryPosition(std::nullopt, std::nullopt));
}

TEST(UserLibraryRecords, EqualityCoversEveryField) {
    // Offset 0 is a real position at the start of the text and must not equal "no offset".
    EXPECT_FALSE(libraryPosition(std::nullopt, 0) == libraryPosition(std::nullopt, std::nullopt));
    EXPECT_FALSE(libraryPosition(QStringLiteral("k"), 3) == libraryPosition(std::nullopt, 3));
    EXPECT_TRUE(libraryPosition(QStringLiteral("k"), 3) == libraryPosition(QStringLiteral("k"), 3));
    // One millisecond is enough to make two bookmarks differ.
    EXPECT_FALSE(libraryBookmark("b1") == libraryBookmark("b1", kNewYear.addMSecs(1)));
    // Equal bookmarks must hash alike, or lookups in Qt's hash containers would miss them.
    EXPECT_EQ(qHash(libraryBookmark("b1")), qHash(libraryBookmark("b1")));
    // The same instant in another time zone is the same date.
    EXPECT_TRUE(libraryBookmark("b1") == libraryBookmark("b1", kNewYear.toOffsetFromUtc(9 * 3600)));

    // The same two bookmarks in another order make a different library, so order counts as
    // content.
    DoctrineUserLibraryState ab, ba;
    ab.bookmarks = {libraryBookmark("a"), libraryBookmark("b")};
    ba.bookmarks = {libraryBookmark("b"), libraryBookmark("a")};
    EXPECT_FALSE(ab == ba);
}
