// The synthetic pack of tools/vantor_pack_gen.py: it installs, and the sermon data read
// through the store finds its translations (the 개역개정 with the built-in check files),
// its score images and its sermon collection.
#include "SermonTestData.h"
#include "VantorTestPack.h"
#include "corwell/CorwellSermonLibrary.h"
#include "corwell/CorwellSermonService.h"
#include "sermon-data/SermonDataService.h"
#include "sermon-data/VantorPackStore.h"
#include "sermon-data/JpegImageHeader.h"

#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(GeneratedPack, InstallsAndItsMaterialsAreRead) {
    QTemporaryDir dir;
    auto store = std::make_shared<test::TestPackStore>(dir.path() + "/VantorPacks");
    const auto summary = store->importPack(QUrl::fromLocalFile(QStringLiteral(QM_GENERATED_PACK)));
    EXPECT_EQ(summary.name, "퀼미어 합성 자료 팩");
    EXPECT_EQ(summary.fileCount, 659);

    // The application's own resources (개역한글, hymns, readings, the Bible check files) and the pack.
    SermonDataService service(ResourceBundle("built", {QStringLiteral(QM_RESOURCES_BUILD_DIR)}), store);
    const QStringList failed = service.prepareInitialData(
        {BibleTranslation::revisedKorean, BibleTranslation::hebrew, BibleTranslation::vulgate, BibleTranslation::lxx}, {});
    EXPECT_EQ(failed, QStringList());
    // The merged-range evidence fits the pack's 개역개정: 창세기 3:5-7 is one merged place.
    EXPECT_TRUE(service.bibleIndex(BibleTranslation::revisedKorean)->mergedRanges);
    EXPECT_EQ(service.bibleVerseText("창 1:1", BibleTranslation::hebrew), "1:1 טקסט לדוגמה");
    EXPECT_EQ(service.bibleVerseText("요 3:16", BibleTranslation::revisedKorean), "요한복음 3장 16절 본문 자리");

    const HymnImageResource image = service.hymnImageResource("1");
    EXPECT_EQ(image.path, dir.path() + "/VantorPacks/" + summary.id + "/HymnImages/001.jpg");
    QFile jpeg(image.path);
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    EXPECT_EQ(jpegImageSize(jpeg.readAll()), (JpegImageSize{248, 352}));

    QFile sermons(store->resourceURL("SermonData/CorwellSermons.json").value_or(QString()));
    ASSERT_TRUE(sermons.open(QIODevice::ReadOnly));
    const CorwellSermonService corwell(CorwellSermonLibrary::decode(sermons.readAll()));
    EXPECT_EQ(corwell.library().sermons.size(), 150u);
    EXPECT_EQ(corwell.library().sermons.front().koreanTitle, "코웰 설교 1편 제목 자리");
}

}  // namespace
}  // namespace qm
