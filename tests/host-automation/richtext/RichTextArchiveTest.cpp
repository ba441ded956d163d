/*
 * Checks that a styled text survives being packed into a CBOR archive and read back, and that both
 * directions refuse what they do not accept. One sample text with many kinds of attributes feeds
 * the tests: it is compared whole after a round trip, given a value that must not be archived, or
 * taken apart as CBOR and rebuilt with one entry changed. Refusal shows as an empty optional, not
 * as an exception.
 */
#include "host-automation/richtext/AttributedTextArchive.h"

#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QUrl>

namespace qm {
namespace {

AttributedText sample() {
    TextAttributes a;
    a.font = TextFont{QStringLiteral("바탕"), 10.5, true, false};
    ParagraphStyle st;
    st.headIndent = 22;
    st.lineHeightMultiple = 1.6;
    st.textBlocks = {TableCell{1, 2, 3, 1, 2}};
    st.alignment = TextAlignment::Right;
    a.paragraphStyle = st;
    a.foregroundColor = TextColor{1, 2, 3, 4};
    a.link = QStringLiteral("https://example.org");
    a.writingDirection = std::vector<int>{0};
    a.custom.insert(QStringLiteral("note"), QStringLiteral("x"));
    a.custom.insert(QStringLiteral("n"), 7);
    AttributedText t(QStringLiteral("가나 \uFFFC\n"), a);
    TextAttributes pic;
    pic.attachment = TextAttachment{QByteArray("\x89PNG", 4), QStringLiteral("a.png"), QStringLiteral("public.png")};
    pic.underlineStyle = 1;
    pic.strikethroughStyle = 2;
    // Unit 3 is the U+FFFC of the sample's five units, so the picture splits the text into three
    // runs: the three units before it, the object itself, and the final line feed.
    t.setAttributes({3, 1}, pic);
    return t;
}

TEST(RichTextArchive, RoundTripsCharactersAndEveryAttribute) {
    AttributedText t = sample();
    auto bytes = AttributedTextArchive::archived(t);
    ASSERT_TRUE(bytes);
    auto back = AttributedTextArchive::unarchived(*bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == t);
    // A text with no characters must still give a valid archive, not a refusal.
    auto empty = AttributedTextArchive::unarchived(*AttributedTextArchive::archived(AttributedText()));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

TEST(RichTextArchive, RefusesValuesOutsideTheList) {
    AttributedText t = sample();
    TextAttributes odd;
    odd.custom.insert(QStringLiteral("url"), QUrl(QStringLiteral("file:///etc/passwd")));
    // One disallowed value on a single character is enough to make the whole text unarchivable.
    t.setAttributes({0, 1}, odd);
    EXPECT_FALSE(AttributedTextArchive::isSecurelyEncodable(t));
    EXPECT_FALSE(AttributedTextArchive::archived(t));
}

TEST(RichTextArchive, RefusesDamagedOrForeignArchives) {
    QByteArray good = *AttributedTextArchive::archived(sample());
    QCborMap root = QCborValue::fromCbor(good).toMap();
    // Changes or adds one top-level entry in a copy of the intact map, so what it returns is still
    // well-formed CBOR.
    auto with = [&](const QString& key, const QCborValue& value) {
        QCborMap m = root;
        m[key] = value;
        return m.toCborValue().toCbor();
    };
    // A run is stored as a pair of its length and its attribute map.
    auto oneRun = [](qint64 length, const QCborMap& attributes) {
        QCborArray run;
        run.append(length);
        run.append(attributes);
        QCborArray runs;
        runs.append(run);
        return QCborValue(runs);
    };
    QCborMap badCustom;
    badCustom[QStringLiteral("k")] = QCborValue(QCborTag(32), QStringLiteral("x"));
    QCborMap unknownKey;
    unknownKey[QStringLiteral("object")] = 1;
    QCborMap customHolder;
    customHolder[QStringLiteral("custom")] = badCustom;
    // The replaced string has 16 units while the untouched runs cover the sample's 5.
    const QByteArray bad[] = {
        QByteArray(),
        good.left(good.size() / 2),
        with(QStringLiteral("string"), QStringLiteral("different length")),
        with(QStringLiteral("version"), 2),
        with(QStringLiteral("extra"), 1),
        with(QStringLiteral("runs"), oneRun(-1, QCborMap())),
        with(QStringLiteral("runs"), oneRun(6, unknownKey)),
        with(QStringLiteral("runs"), oneRun(6, customHolder)),
    };
    for (const QByteArray& b : bad) EXPECT_FALSE(AttributedTextArchive::unarchived(b)) << b.toHex().toStdString();
}

}  // namespace
}  // namespace qm
