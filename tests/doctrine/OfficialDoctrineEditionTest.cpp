// The official text file: strict reading with key paths, the acceptance test, part numbers
// from titles, the twelve parts and their bodies, and source hosts as written.
#include "OfficialDoctrineFixture.h"
#include "doctrine/ScrivelOfficialDoctrineEdition.h"

#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace qm;
using qm::test::OfficialFixture;

namespace {


TEST(OfficialDoctrineEdition, ReadsEveryFieldAndAcceptsTheCompleteText) {
    const auto f = OfficialFixture::complete(QStringLiteral("갑"));
    const auto e = ScrivelOfficialDoctrineEdition::decode(f.bytes());
    // The fixture's 09:30 at +09:00 is 00:30 UTC on the same day.
    EXPECT_EQ(e.fetchedAt, QDateTime(QDate(2025, 3, 14), QTime(0, 30, 0), Qt::UTC));
    ASSERT_EQ(e.articles.size(), 19u);
    // Index 3 is the first article of part 3: its id is 195580 + 3, and its body joins the tag,
    // the part and the zero-based index into "갑 3편 3".
    EXPECT_EQ(e.articles[3].id, 195583);
    EXPECT_EQ(e.articles[3].title, q(u"합성본 3 편 이름"));
    EXPECT_EQ(e.articles[3].sourceURL, QStringLiteral("https://doctrine.example.org/doctrine/195583"));
    EXPECT_EQ(e.articles[3].body, q(u"갑 3편 3"));
    EXPECT_TRUE(e.isCompleteOfficialText(QStringLiteral("doctrine.example.org")));
}

struct DecodeRow {
    const char* name;
    QByteArray json;
    const char* path;  // key path of the error
};

TEST(OfficialDoctrineEdition, RefusesMalformedFilesWithTheKeyPath) {
    const QByteArray article = R"({"id":195580,"title":"t 1","sourceURL":"https://a.org/x","body":"b"})";
    // Puts the piece under test at articles[0] with a sound article after it, so the expected
    // paths carry index 0. The rows about fetchedAt pass a sound article there, which leaves the
    // date as the sole cause.
    const auto file = [&](const QByteArray& fetchedAt, const QByteArray& first) {
        return "{\"fetchedAt\":" + fetchedAt + ",\"articles\":[" + first + "," + article + "]}";
    };
    const std::vector<DecodeRow> rows{
        {"FractionalSeconds", file("\"2025-03-14T09:30:00.5+09:00\"", article), "fetchedAt"},
        {"NoZone", file("\"2025-03-14T09:30:00\"", article), "fetchedAt"},
        {"DateOnly", file("\"2025-03-14\"", article), "fetchedAt"},
        {"SecondsSinceReferenceDate", file("763000000", article), "fetchedAt"},
        {"MissingFetchedAt", R"({"articles":[]})", "fetchedAt"},
        {"ArticlesNotAnArray", R"({"fetchedAt":"2025-03-14T09:30:00Z","articles":{}})", "articles"},
        {"IdAsString", file("\"2025-03-14T09:30:00Z\"", R"({"id":"195580","title":"t","sourceURL":"https://a.org","body":"b"})"),
         "articles[0].id"},
        {"IdNotWhole", file("\"2025-03-14T09:30:00Z\"", R"({"id":195580.5,"title":"t","sourceURL":"https://a.org","body":"b"})"),
         "articles[0].id"},
        {"MissingBody", file("\"2025-03-14T09:30:00Z\"", R"({"id":1,"title":"t","sourceURL":"https://a.org"})"),
         "articles[0].body"},
        {"NullTitle", file("\"2025-03-14T09:30:00Z\"", R"({"id":1,"title":null,"sourceURL":"https://a.org","body":"b"})"),
         "articles[0].title"},
        {"UrlWithSpace", file("\"2025-03-14T09:30:00Z\"", R"({"id":1,"title":"t","sourceURL":"https://a.org/a b","body":"b"})"),
         "articles[0].sourceURL"},
        {"EmptyUrl", file("\"2025-03-14T09:30:00Z\"", R"({"id":1,"title":"t","sourceURL":"","body":"b"})"),
         "articles[0].sourceURL"},
        {"ArticleNotAnObject", file("\"2025-03-14T09:30:00Z\"", "[]"), "articles[0]"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        try {
            ScrivelOfficialDoctrineEdition::decode(r.json);
            // Does not throw, so the loop goes on to the other rows. An exception of another type
            // is not caught here and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const json::JsonDecodeError& e) {
            EXPECT_EQ(e.path(), QString::fromLatin1(r.path));
        }
    }
    // Text cut short and a root that is no object are checked by exception type alone, without a
    // key path.
    EXPECT_THROW(ScrivelOfficialDoctrineEdition::decode("{\"fetchedAt\":"), json::JsonDecodeError);
    EXPECT_THROW(ScrivelOfficialDoctrineEdition::decode("[]"), json::JsonDecodeError);
}

TEST(OfficialDoctrineEdition, AcceptsOtherZonesAndIgnoresUnknownKeys) {
    // Z here and +09:00 in the fixture name the same moment. Unknown keys are passed over at both
    // levels, and a single article decodes: the number of articles matters to the acceptance test,
    // not to decode.
    const QByteArray json = R"({"fetchedAt":"2025-03-14T00:30:00Z","extra":1,"articles":[
        {"id":1,"title":"t","sourceURL":"https://a.org","body":"b","more":[1]}]})";
    const auto e = ScrivelOfficialDoctrineEdition::decode(json);
    EXPECT_EQ(e.fetchedAt, QDateTime(QDate(2025, 3, 14), QTime(0, 30, 0), Qt::UTC));
    ASSERT_EQ(e.articles.size(), 1u);
}

// One change to an otherwise complete text, so a refusal can be traced to that change.
struct AcceptRow {
    const char* name;
    std::function<void(OfficialFixture&)> change;
};

TEST(OfficialDoctrineEdition, AcceptanceRefusesAnIncompleteOrForeignText) {
    // The 19 ids run from 195580 to 195598, so 195579 and 195599 lie just outside. RepeatedId
    // keeps the count at 19 and fails on uniqueness alone. The host is compared character by
    // character: another case or a trailing dot is a different host.
    const std::vector<AcceptRow> rows{
        {"EighteenArticles", [](OfficialFixture& f) { f.articles.pop_back(); }},
        {"TwentyArticles", [](OfficialFixture& f) { f.articles.push_back(f.articles.back()); f.articles.back().id = 195599; }},
        {"RepeatedId", [](OfficialFixture& f) { f.articles[5].id = f.articles[4].id; }},
        {"IdAfterTheRange", [](OfficialFixture& f) { f.articles[18].id = 195599; }},
        {"IdBeforeTheRange", [](OfficialFixture& f) { f.articles[0].id = 195579; }},
        {"EmptyBody", [](OfficialFixture& f) { f.articles[7].body.clear(); }},
        {"EmptyTitle", [](OfficialFixture& f) { f.articles[7].title.clear(); }},
        {"ForeignHost", [](OfficialFixture& f) { f.articles[2].sourceURL = QStringLiteral("https://example.org/x"); }},
        {"HostInOtherCase", [](OfficialFixture& f) { f.articles[2].sourceURL = QStringLiteral("https://Doctrine.Example.org/x"); }},
        {"HostWithTrailingDot", [](OfficialFixture& f) { f.articles[2].sourceURL = QStringLiteral("https://doctrine.example.org./x"); }},
        {"NoHost", [](OfficialFixture& f) { f.articles[2].sourceURL = QStringLiteral("urn:doctrine.example.org"); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto f = OfficialFixture::complete(QStringLiteral("갑"));
        r.change(f);
        // decode must succeed for each row, since a throw would fail the test; the refusal
        // therefore comes from isCompleteOfficialText.
        EXPECT_FALSE(ScrivelOfficialDoctrineEdition::decode(f.bytes()).isCompleteOfficialText(QStringLiteral("doctrine.example.org")));
    }
    // Order does not matter, and a port or user name does not change the host.
    auto f = OfficialFixture::complete(QStringLiteral("갑"));
    std::swap(f.articles[0], f.articles[18]);
    f.articles[1].sourceURL = QStringLiteral("http://reader@doctrine.example.org:8080/a?b#c");
    EXPECT_TRUE(ScrivelOfficialDoctrineEdition::decode(f.bytes()).isCompleteOfficialText(QStringLiteral("doctrine.example.org")));
}

TEST(OfficialDoctrineEdition, PartNumberIsTheSecondSpaceSeparatedPiece) {
    // Runs of spaces count as one separator and leading ones are ignored, so "   합성본    12   이름"
    // gives 12. The whole second piece must be an integer, with a sign allowed: "3편" gives 0, as
    // does a missing piece or a number too large for 64 bits. So 0 stands for "no part number".
    const std::vector<std::pair<const char16_t*, int64_t>> rows{
        {u"합성본 3 조직과 행정법", 3},
        {u"   합성본    12   이름", 12},
        {u"합성본 +7 이름", 7},
        {u"합성본 -3 이름", -3},
        {u"합성본 0012", 12},
        {u"합성본 3편 이름", 0},
        {u"합성본", 0},
        {u"", 0},
        {u"합성본 +", 0},
        {u"합성본 ３ 이름", 0},                    // a full-width digit
        {u"합성본\t3 이름", 0},                    // a tab does not separate
        {u"합성본\u00A03 이름", 0},                // nor does a no-break space
        {u"합성본 99999999999999999999 이름", 0},  // does not fit
    };
    for (const auto& [title, part] : rows) {
        SCOPED_TRACE(QString::fromUtf16(title).toStdString());
        EXPECT_EQ(officialDoctrinePartNumber(QString::fromUtf16(title)), part);
    }
}

TEST(OfficialDoctrineEdition, TwelvePartsWithTitlesAndJoinedBodies) {
    auto f = OfficialFixture::complete(QStringLiteral("갑"));
    // After the swap the part 3 articles stand in the file as 4, 5, 3, and the joined body below
    // follows that order, not the ids.
    std::swap(f.articles[3], f.articles[18]);  // file order inside a part is kept, parts are sorted
    const auto sections = ScrivelOfficialDoctrineEdition::decode(f.bytes()).sections();
    ASSERT_TRUE(sections);
    ASSERT_EQ(sections->size(), 12u);
    // These titles are the library's own: the fixture's articles are called "합성본 3 편 이름" and the
    // like, and only the number is taken from them.
    const std::vector<const char16_t*> titles{
        u"제1편 역사와 교리", u"제2편 헌법", u"제3편 조직과 행정법", u"제4편 의회법", u"제5편 교회 경제법",
        u"제6편 교역자은급법", u"제7편 재판법", u"제8편 감독·감독회장 선거법", u"제9편 연회 및 지방회 경계법",
        u"제10편 과정법", u"제11편 특별법 및 임시조치법", u"제12편 각종 정관 및 규정"};
    for (int n = 0; n < 12; ++n) {
        EXPECT_EQ((*sections)[size_t(n)].id, n + 1);
        EXPECT_EQ((*sections)[size_t(n)].title, q(titles[size_t(n)]));
    }
    EXPECT_EQ((*sections)[2].body, q(u"갑 3편 4\n\n갑 3편 5\n\n갑 3편 3"));
    EXPECT_EQ((*sections)[2].sources.size(), 3u);
    EXPECT_EQ((*sections)[11].body, q(u"갑 12편 18"));
}

TEST(OfficialDoctrineEdition, PartsMustBeExactlyOneToTwelve) {
    // Article 1 shares part 2 with article 2, so in the first two rows all twelve parts are still
    // filled and the extra part 13 or 0 alone causes the refusal. Article 18 is the sole article
    // of part 12, so moving it to part 1 leaves part 12 empty.
    const std::vector<std::pair<const char*, std::function<void(OfficialFixture&)>>> rows{
        {"PartThirteen", [](OfficialFixture& f) { f.articles[1].title = QStringLiteral("합성본 13 이름"); }},
        {"PartZero", [](OfficialFixture& f) { f.articles[1].title = QStringLiteral("합성본 이름"); }},
        {"EmptyPart", [](OfficialFixture& f) { f.articles[18].title = QStringLiteral("합성본 1 이름"); }},
    };
    for (const auto& [name, change] : rows) {
        SCOPED_TRACE(name);
        auto f = OfficialFixture::complete(QStringLiteral("갑"));
        change(f);
        // The file itself still decodes; a wrong set of parts shows as an empty optional, not as
        // an exception.
        EXPECT_FALSE(ScrivelOfficialDoctrineEdition::decode(f.bytes()).sections());
    }
}

TEST(OfficialDoctrineEdition, HostIsTakenAsWritten) {
    const std::vector<std::pair<const char*, std::optional<QString>>> rows{
        {"https://EXAMPLE.org/a", QStringLiteral("EXAMPLE.org")},
        {"https://u:p@host.org:443/a", QStringLiteral("host.org")},
        {"https://host.org?x", QStringLiteral("host.org")},
        {"https://host.org#x", QStringLiteral("host.org")},
        {"https://[::1]:80/", QStringLiteral("::1")},
        {"file:///tmp/x", QString()},
        {"mailto:a@host.org", std::nullopt},
        {"//host.org/a", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, host] : rows) {
        SCOPED_TRACE(url);
        EXPECT_EQ(literalUrlHost(QString::fromLatin1(url)), host);
    }
}

}  // namespace
