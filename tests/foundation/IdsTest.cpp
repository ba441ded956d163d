/*
 * Pins down the digest, UUID and date helpers by fixed inputs with known answers. The digest is
 * checked in one go, in pieces and against a second implementation that must agree. The parsers
 * are held to a strict form: each has a table of near misses that must give nullopt. Where a
 * formatter or converter has an inverse, the two are run back to back.
 */
#include "foundation/Ids.h"
#include "foundation/QtCoreDigest.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <cmath>

using namespace qm;

namespace {

// The 56-byte text matters because its padding byte and 8-byte length make 65 bytes, one too many
// for a 64-byte block, so a second block is needed. The million bytes cover many blocks in a row.
TEST(Ids, Sha256KnownVectors) {
    const std::vector<std::pair<QByteArray, QString>> rows = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {QByteArray(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [in, hex] : rows) {
        EXPECT_EQ(sha256Hex(in), hex);
        EXPECT_EQ(sha256(in), QByteArray::fromHex(hex.toLatin1()));
        EXPECT_EQ(sha256HexInQtCore(in), hex);
    }
}

// Data given in pieces, of every size around the 64-byte block, digests as a whole.
TEST(Ids, Sha256InPiecesEqualsTheWhole) {
    const std::vector<std::tuple<QByteArray, int, QString>> rows = {
        {"abc", 1, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 63,
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {QByteArray(1000000, 'a'), 65, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {QByteArray(1000000, 'a'), 1 << 20, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"", 8, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    };
    for (const auto& [in, piece, hex] : rows) {
        Sha256 hash;
        // The last piece is cut to what is left, since sliced must stay inside the data. A piece
        // of 65 crosses a block edge each time, 1 << 20 is larger than the input and gives one
        // call, and empty input gives none.
        for (qsizetype i = 0; i < in.size(); i += piece) hash.addData(QByteArrayView(in).sliced(i, std::min<qsizetype>(piece, in.size() - i)));
        EXPECT_EQ(hash.result(), QByteArray::fromHex(hex.toLatin1()));
        EXPECT_EQ(hash.result(), QByteArray::fromHex(hex.toLatin1()));  // asked again: the same
        // Once the result has been taken the hash is closed, and more data is an error rather than
        // a silently different digest.
        EXPECT_THROW(hash.addData("x"), std::logic_error);
    }
}

TEST(Ids, NewUuidIsUpperCaseCanonicalAndFresh) {
    // The fixed 4 is the version digit of a random UUID, and 8, 9, A or B carries its variant
    // bits.
    static const QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString u = newUuidString();
        EXPECT_TRUE(form.match(u).hasMatch()) << u.toStdString();
        EXPECT_EQ(parseUuid(u), u);
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 200);
}

TEST(Ids, ParseUuidIsStrict) {
    EXPECT_EQ(parseUuid("0f1e2d3c-4b5a-6978-8a9b-acbdcedfe0f1"), QString("0F1E2D3C-4B5A-6978-8A9B-ACBDCEDFE0F1"));
    EXPECT_EQ(parseUuid("00000000-0000-0000-0000-000000000000"), QString("00000000-0000-0000-0000-000000000000"));
    // Several rows keep the full 36 characters and only move or replace a dash, so a check of the
    // length or of the digits alone would let them through.
    for (const char* bad : {"", "{0F1E2D3C-4B5A-6978-8A9B-ACBDCEDFE0F1}", "0F1E2D3C4B5A69788A9BACBDCEDFE0F1",
                            "0F1E2D3C-4B5A-6978-8A9B-ACBDCEDFE0F", "0F1E2D3C-4B5A-6978-8A9B-ACBDCEDFE0F1 ",
                            " 0F1E2D3C-4B5A-6978-8A9B-ACBDCEDFE0F1", "0F1E2D3C-4B5A-6978-8A9BACBDCEDFE0F1-",
                            "0F1E2D3G-4B5A-6978-8A9B-ACBDCEDFE0F1", "0F1E2D3C+4B5A-6978-8A9B-ACBDCEDFE0F1",
                            "0F1E2D3-C4B5A-6978-8A9B-ACBDCEDFE0F1"})
        EXPECT_EQ(parseUuid(bad), std::nullopt) << bad;
    // Full-width digits are not hex.
    EXPECT_EQ(parseUuid(QString::fromUtf8("０F1E2D3C-4B5A-6978-8A9B-ACBDCEDFE0F1")), std::nullopt);
}

TEST(Ids, ReferenceSecondsCountFrom2001Utc) {
    const QDateTime ref(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(toReferenceSeconds(ref), 0.0);
    // From 1970 to 2001 there are 31 years with 8 leap days, 11323 days of 86400 seconds. The next
    // row's 09:00 at +09:00 is midnight UTC, so the zone must be applied before counting.
    EXPECT_EQ(toReferenceSeconds(QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC)), -978307200.0);
    EXPECT_EQ(toReferenceSeconds(QDateTime(QDate(2001, 1, 1), QTime(9, 0), QTimeZone(9 * 3600))), 0.0);
    EXPECT_EQ(toReferenceSeconds(ref.addMSecs(1500)), 1.5);
    EXPECT_EQ(fromReferenceSeconds(0), ref);
    EXPECT_EQ(fromReferenceSeconds(-0.25), ref.addMSecs(-250));
    const QDateTime t(QDate(2026, 12, 16), QTime(3, 55, 5, 123), Qt::UTC);
    // Near 8.2e8 seconds a double cannot hold .123 exactly, so the way back has to land on the
    // whole millisecond again.
    EXPECT_EQ(fromReferenceSeconds(toReferenceSeconds(t)), t);
    EXPECT_FALSE(fromReferenceSeconds(std::nan("")).isValid());
    EXPECT_FALSE(fromReferenceSeconds(INFINITY).isValid());
}

TEST(Ids, ParseIso8601AcceptsInternetDateTimes) {
    const QDateTime base(QDate(2026, 12, 16), QTime(3, 55, 5), Qt::UTC);
    // 12:55 at +09:00 and 22:55 the day before at -05:00 both come to 03:55 UTC. Digits past the
    // third are dropped, not rounded: .1239 gives 123 ms.
    const std::vector<std::pair<QString, QDateTime>> rows = {
        {"2026-12-16T03:55:05Z", base},
        {"2026-12-16T12:55:05+09:00", base},
        {"2026-12-15T22:55:05-05:00", base},
        {"2026-12-16T03:55:05.5Z", base.addMSecs(500)},
        {"2026-12-16T03:55:05.123Z", base.addMSecs(123)},
        {"2026-12-16T03:55:05.1239Z", base.addMSecs(123)},
        {"2024-02-29T00:00:00Z", QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC)},
    };
    for (const auto& [text, expected] : rows) {
        const auto parsed = parseIso8601(text);
        ASSERT_TRUE(parsed) << text.toStdString();
        EXPECT_EQ(*parsed, expected) << text.toStdString();
    }
}

TEST(Ids, ParseIso8601RejectsEverythingElse) {
    // Calendar and clock ranges count as well as the shape: 2023 has no 29 February, and hour 24,
    // second 60 and offset +24:00 are refused. A time without a zone is refused rather than taken
    // as local.
    for (const char* bad : {"", "2026-12-16", "2026-12-16T03:55:05", "2026-12-16 03:55:05Z", "2026-12-16t03:55:05Z",
                            "2026-12-16T03:55:05z", "2026-13-16T03:55:05Z", "2023-02-29T00:00:00Z",
                            "2026-12-16T24:00:00Z", "2026-12-16T03:60:05Z", "2026-12-16T03:55:60Z",
                            "2026-12-16T03:55:05.Z", "2026-12-16T03:55:05+0900", "2026-12-16T03:55:05+09",
                            "2026-12-16T03:55:05+24:00", "2026-12-16T03:55:05Z ", "+2026-12-16T03:55:05Z",
                            "26-12-16T03:55:05Z", "2026-1-16T03:55:05Z", "2026-12-16T03:55:05ZZ"})
        EXPECT_EQ(parseIso8601(bad), std::nullopt) << bad;
}

TEST(Ids, FormatIso8601IsUtcWholeSeconds) {
    const QDateTime t(QDate(2026, 12, 16), QTime(12, 55, 5, 987), QTimeZone(9 * 3600));
    // The 987 ms are cut off; rounding would give second 06.
    EXPECT_EQ(formatIso8601(t), "2026-12-16T03:55:05Z");
    EXPECT_EQ(parseIso8601(formatIso8601(t)), QDateTime(QDate(2026, 12, 16), QTime(3, 55, 5), Qt::UTC));
}

}  // namespace
