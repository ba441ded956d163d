/*
 * Checks how responsive readings, hymns and hymn score images are found from typed numbers, and
 * how bad data files are reported. Before each test the fixture writes two small JSON files and
 * creates a service over that folder and a fake pack. Tests that change a data file afterwards
 * call invalidateVantorPackResources, so that the service reads it again. The last test needs no
 * files and checks that the hymn category catalog is continuous.
 */
#include "SermonTestData.h"
#include "sermon-data/HymnCategoryDefinition.h"
#include "sermon-data/SermonDataService.h"
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::test;

namespace {

QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const SermonLookupError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

struct Fixture : ::testing::Test {
    QTemporaryDir bundleDir;
    QTemporaryDir packDir;
    // Shared with the service, so a test can add pack files after the service is created and read
    // back which questions it asked.
    std::shared_ptr<FakePack> pack = std::make_shared<FakePack>();
    std::unique_ptr<SermonDataService> service;

    void SetUp() override {
        QJsonArray readings;
        // 137 is the highest reading number accepted, and 2 is left out so that a number within
        // the range but absent can be tested. The third line's kind is "Leader" with a capital,
        // and the last text has spaces around it; the rendering test depends on both.
        for (int n : {1, 3, 137})
            readings.append(QJsonObject{{"number", n}, {"title", QStringLiteral("제목 %1").arg(n)}, {"lines", QJsonArray{QJsonObject{{"kind", "leader"}, {"text", "가"}}, QJsonObject{{"kind", "congregation"}, {"text", "나"}}, QJsonObject{{"kind", "Leader"}, {"text", "다"}}, QJsonObject{{"kind", "together"}, {"text", " 라 "}}}}});
        writeSermonData("ResponsiveReadings", bytes(QJsonObject{{"version", 1}, {"readings", readings}}));
        // The lyrics of hymn 2 are empty and those of 645 are a single space, two cases that are
        // rendered differently.
        QJsonArray hymns{QJsonObject{{"number", 1}, {"title", "만복의 근원"}, {"lyrics", "첫 줄\n둘째 줄"}},
                         QJsonObject{{"number", 2}, {"title", "빈 가사"}, {"lyrics", ""}},
                         QJsonObject{{"number", 645}, {"title", "공백 가사"}, {"lyrics", " "}}};
        writeSermonData("Hymns", bytes(QJsonObject{{"version", 1}, {"hymns", hymns}}));
        service = std::make_unique<SermonDataService>(ResourceBundle("test", {bundleDir.path()}), pack);
    }
    void writeSermonData(const QString& name, const QByteArray& data) {
        writeFile(bundleDir.path() + "/SermonData/" + name + ".json", data);
    }
};

TEST_F(Fixture, ReadingInputs) {
    for (QString input : {"교독문 3번", "3", "3번", "교독문3", "  3  ", "교독문, 3"}) {
        EXPECT_TRUE(service->responsiveReadingText(input).startsWith("[교독문 3번] 제목 3")) << input.toStdString();
    }
    // All of these give the same message, whatever the reason: a wrong counter such as 장, a range,
    // a word, a number absent from the file (2), one outside 1 to 137, one too long for an
    // integer, or a full-width digit.
    for (QString input : {"3장", "교독문 3장", "3-4", "셋", "2", "0", "138", "99999999999999999999999", "３"})
        EXPECT_EQ(errorOf([&] { service->responsiveReadingText(input); }), "교독문 번호를 확인해 주세요. 예: 교독문 1번")
            << input.toStdString();
}

TEST_F(Fixture, ReadingRendering) {
    // The kind is matched with its exact case, so "Leader" gets the same ◑ mark as "together" and
    // not the ● of "leader". Texts are not trimmed: " 라 " keeps its spaces, which gives two spaces
    // after the mark.
    EXPECT_EQ(service->responsiveReadingText("1"), "[교독문 1번] 제목 1\n● 가\n○ 나\n◑ 다\n◑  라 ");
    EXPECT_EQ(service->responsiveReadingOptions(),
              (std::vector<ResponsiveReadingOption>{{1, "제목 1"}, {3, "제목 3"}, {137, "제목 137"}}));
}

TEST_F(Fixture, HymnInputsAndRendering) {
    for (QString input : {"찬송가 1장", "새찬송가 1장", "1", "1장", "찬송가1", "찬송가\n1"})
        EXPECT_EQ(service->hymn(input).number, 1) << input.toStdString();
    // The counter 번 is refused for hymns, just as 장 is for readings. 3 lies within the range but
    // is not in the file. The last input is ten times 2^64, too large for a 64-bit number.
    for (QString input : {"찬송 1장", "1번", "0", "646", "3", "184467440737095516160"})
        EXPECT_EQ(errorOf([&] { service->hymn(input); }), "찬송가 번호를 확인해 주세요. 예: 찬송가 1장") << input.toStdString();
    EXPECT_EQ(service->hymnText("1"), "[찬송가 1장] <만복의 근원>\n첫 줄\n둘째 줄");
    // Empty lyrics give the heading alone, with no line break after it. A single space counts as
    // lyrics, so hymn 645 below does get a second line.
    EXPECT_EQ(service->hymnText("2"), "[찬송가 2장] <빈 가사>");
    EXPECT_EQ(service->hymnText("645"), "[찬송가 645장] <공백 가사>\n ");
    EXPECT_EQ(service->hymnOptions().size(), 3u);
}

TEST_F(Fixture, FileChecks) {
    struct Row {
        const char* name;
        QByteArray data;
        QString message;
    };
    auto readings = [](QJsonArray list) { return bytes(QJsonObject{{"version", 1}, {"readings", list}}); };
    auto reading = [](int n, QString title, QJsonArray lines) {
        return QJsonObject{{"number", n}, {"title", title}, {"lines", lines}};
    };
    // A valid list of lines, so that the rows using it fail only for the fault they are named
    // after.
    const QJsonArray oneLine{QJsonObject{{"kind", "leader"}, {"text", "가"}}};
    // One bad entry refuses the whole file. In the first row reading 1 is valid, yet asking for it
    // gives the error caused by reading 2.
    const std::vector<Row> readingRows{
        {"blank title", readings({reading(1, "제목", oneLine), reading(2, " \n\t", oneLine)}), "교독문 자료의 버전이나 본문 정보가 올바르지 않습니다."},
        {"no lines", readings({reading(1, "제목", {})}), "교독문 자료의 버전이나 본문 정보가 올바르지 않습니다."},
        {"empty", readings({}), "교독문 자료의 버전이나 본문 정보가 올바르지 않습니다."},
        {"version 0", bytes(QJsonObject{{"version", 0}, {"readings", QJsonArray{reading(1, "제목", oneLine)}}}),
         "교독문 자료의 버전이나 본문 정보가 올바르지 않습니다."},
        {"repeated 5", readings({reading(5, "가", oneLine), reading(5, "나", oneLine)}), "교독문 자료에 중복되거나 잘못된 번호(5)가 있습니다."},
        {"138", readings({reading(138, "가", oneLine)}), "교독문 자료에 중복되거나 잘못된 번호(138)가 있습니다."},
        {"bad kind type", readings({reading(1, "가", {QJsonObject{{"kind", 1}, {"text", "가"}}})}),
         "ResponsiveReadings.json 자료 파일을 읽지 못했습니다. 파일 형식을 확인해 주세요."},
    };
    for (const auto& row : readingRows) {
        writeSermonData("ResponsiveReadings", row.data);
        // Without this the service could answer from what it kept of the previous row's file,
        // including a stored failure.
        service->invalidateVantorPackResources();
        EXPECT_EQ(errorOf([&] { service->responsiveReadingText("1"); }), row.message) << row.name;
        // The list of options does not report the error: it is simply empty, while the text
        // request above throws.
        EXPECT_TRUE(service->responsiveReadingOptions().empty()) << row.name;
    }
    auto hymns = [](QJsonArray list) { return bytes(QJsonObject{{"version", 1}, {"hymns", list}}); };
    // Empty lyrics are allowed, so only the number or title can be at fault here. The row "missing
    // lyrics" leaves the key out altogether, which makes the file unreadable instead.
    auto hymn = [](int n, QString title) { return QJsonObject{{"number", n}, {"title", title}, {"lyrics", ""}}; };
    const std::vector<Row> hymnRows{
        {"blank title", hymns({hymn(1, "  ")}), "찬송가 자료의 버전이나 제목 정보가 올바르지 않습니다."},
        {"700", hymns({hymn(700, "가")}), "찬송가 자료에 중복되거나 잘못된 번호(700)가 있습니다."},
        {"0", hymns({hymn(0, "가")}), "찬송가 자료에 중복되거나 잘못된 번호(0)가 있습니다."},
        {"missing lyrics", hymns({QJsonObject{{"number", 1}, {"title", "가"}}}),
         "Hymns.json 자료 파일을 읽지 못했습니다. 파일 형식을 확인해 주세요."},
    };
    for (const auto& row : hymnRows) {
        writeSermonData("Hymns", row.data);
        service->invalidateVantorPackResources();
        EXPECT_EQ(errorOf([&] { service->hymnText("1"); }), row.message) << row.name;
        EXPECT_TRUE(service->hymnOptions().empty()) << row.name;
    }
}

TEST_F(Fixture, MissingFileAndBaseResourceFallback) {
    QFile::remove(bundleDir.path() + "/SermonData/ResponsiveReadings.json");
    service->invalidateVantorPackResources();
    EXPECT_TRUE(service->responsiveReadingOptions().empty());
    EXPECT_EQ(errorOf([&] { service->responsiveReadingText("1"); }), "ResponsiveReadings.json 자료 파일을 앱에서 찾지 못했습니다.");
    // A stored failure is reported again without a new lookup, until invalidation.
    const auto asked = pack->questions().size();
    // The failure was stored by the requests above, so this one throws again while the number of
    // questions to the pack stays the same.
    EXPECT_THROW(service->responsiveReadingText("1"), SermonLookupError);
    EXPECT_EQ(pack->questions().size(), asked);

    const QString path = packDir.path() + "/readings.json";
    writeFile(path, bytes(readingsJson({7})));
    // The pack's base copy is used because the file in the bundle folder has been removed. The key
    // is the name without ".json".
    pack->base["ResponsiveReadings"] = path;
    // Clears the stored failure; otherwise the file just added would not be looked for.
    service->invalidateVantorPackResources();
    EXPECT_EQ(service->responsiveReadingOptions(), (std::vector<ResponsiveReadingOption>{{7, "교독 7"}}));
}

TEST_F(Fixture, ScoreImageLookup) {
    EXPECT_EQ(errorOf([&] { service->hymnImageResource("찬송가 1장"); }), "찬송가 1장 사진 파일을 앱에서 찾지 못했습니다.");
    // The number is padded to three digits, so hymn 1 becomes 001. The list must match exactly,
    // which also shows that reading Hymns.json from the bundle asked the pack nothing.
    EXPECT_EQ(pack->questions(), QStringList{"file:HymnImages/001.jpg"});

    const QString packImage = packDir.path() + "/001.jpg";
    writeFile(packImage, "jpeg");
    pack->files["HymnImages/001.jpg"] = packImage;
    // No invalidation is needed after the failed request above: the image is looked up again, and
    // the new pack file is found.
    EXPECT_EQ(service->hymnImageResource("1"), (HymnImageResource{1, "만복의 근원", packImage}));

    // Built-in images win, in extension order first, then folder order.
    writeFile(bundleDir.path() + "/001.jpeg", "x");
    // Each step adds a file that ranks higher while the earlier ones stay in place. The ".jpeg"
    // beats the pack, a ".jpg" in Resources/HymnImages then beats the ".jpeg", and one in
    // HymnImages beats both.
    EXPECT_EQ(service->hymnImageResource("1").path, bundleDir.path() + "/001.jpeg");
    writeFile(bundleDir.path() + "/Resources/HymnImages/001.jpg", "x");
    EXPECT_EQ(service->hymnImageResource("1").path, bundleDir.path() + "/Resources/HymnImages/001.jpg");
    writeFile(bundleDir.path() + "/HymnImages/001.jpg", "x");
    EXPECT_EQ(service->hymnImageResource("1").path, bundleDir.path() + "/HymnImages/001.jpg");
    writeFile(bundleDir.path() + "/HymnImages/645.JPG", "x");
    EXPECT_EQ(service->hymnImageResource("645").path, bundleDir.path() + "/HymnImages/645.JPG");
    // The pack is asked only for ".jpg".
    for (const QString& q : pack->questions()) EXPECT_TRUE(q.endsWith(".jpg")) << q.toStdString();
}

TEST(HymnCategoryDefinition, CatalogCoversEveryHymnWithoutGaps) {
    const auto& catalog = HymnCategoryDefinition::catalog();
    // An assertion and not an expectation, because the checks at the end index the tenth category
    // and would read out of bounds in a shorter list.
    ASSERT_EQ(catalog.size(), 15u);
    // The first hymn number not yet covered. Each category must start exactly there, which rules
    // out gaps and overlaps alike; both ends of a range are included, hence the + 1 when moving
    // on.
    int64_t next = 1;
    for (const auto& c : catalog) {
        EXPECT_EQ(c.start, next) << c.title.toStdString();
        int64_t topicNext = c.start;
        for (const auto& t : c.topics) {
            EXPECT_EQ(t.start, topicNext) << t.title.toStdString();
            topicNext = t.end + 1;
        }
        // A category may have no topics, but if it has some, the last must end where the category
        // ends.
        if (!c.topics.empty()) { EXPECT_EQ(topicNext, c.end + 1) << c.title.toStdString(); }
        next = c.end + 1;
    }
    // One past the last hymn, 645.
    EXPECT_EQ(next, 646);
    EXPECT_EQ(catalog[9].title, "그리스도인의 삶");
    // A topic may cover a single hymn, with start and end equal.
    EXPECT_EQ(catalog[9].topics[12], (HymnTopic{"화해와 평화", 475, 475}));
}

}  // namespace
