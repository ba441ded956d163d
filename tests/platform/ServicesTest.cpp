/*
 * Checks several independent services: finding bundled resources, build details, the font catalog
 * and notifications inside the process. The resource lookups mostly work on a temporary folder,
 * while the font tests ask the machine itself and need the Korean families named in them to be
 * installed. Notifications are delivered during the post, so their tests can look at the result
 * straight away. The shared hub outlives a test, so a subscription made on it is tied to a
 * receiver that is destroyed within the test.
 */
#include "platform/BuildInfo.h"
#include "platform/FontCatalog.h"
#include "platform/NotificationHub.h"
#include "platform/ResourceBundle.h"
#include "platform/testing/FakeFontCatalog.h"
#include "platform/testing/TemporaryResourceBundle.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QThread>
#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace qm;

TEST(ResourceBundle, FindsResourcesAndRefusesToLeaveTheRoot) {
    TemporaryResourceBundle temp;
    temp.write("BibleContentQuality.json", "{}");
    temp.write("Hymns/Images/001.png", "png");
    // Really exists beside the root, so the rows that ask for it fail because of the path rule and
    // not because the file is absent.
    temp.write("../outside.txt", "x");
    const ResourceBundle& bundle = temp.bundle();
    EXPECT_EQ(bundle.identity(), "test");
    EXPECT_FALSE(bundle.isMain());

    struct Row {
        const char* name;
        const char* folder;
        bool found;
    };
    // A folder may end in a slash but not begin with one. A file in a subfolder is not found by
    // its name alone, and an empty name does not return the root itself.
    const Row rows[] = {
        {"BibleContentQuality.json", "", true},
        {"001.png", "Hymns/Images", true},
        {"001.png", "Hymns/Images/", true},
        {"001.png", "", false},
        {"missing.json", "", false},
        {"outside.txt", "..", false},
        {"../outside.txt", "", false},
        {"001.png", "/Hymns/Images", false},
        {"", "", false},
    };
    for (const Row& row : rows) {
        const auto path = bundle.path(row.name, row.folder);
        EXPECT_EQ(path.has_value(), row.found) << row.name << " in " << row.folder;
        // The slash is part of the check: without it a neighbour such as /tmp/ab2 would pass as
        // lying inside /tmp/ab.
        if (path) { EXPECT_TRUE(path->startsWith(temp.rootPath() + "/")); }
    }
    EXPECT_EQ(QM_VALUE(bundle.url("001.png", "Hymns/Images")).toLocalFile(), temp.rootPath() + "/Hymns/Images/001.png");
}

TEST(ResourceBundle, MainIsTheBuildTreeWhenRunFromIt) {
    const ResourceBundle& main = ResourceBundle::main();
    EXPECT_TRUE(main.isMain());
    ASSERT_FALSE(main.roots().isEmpty());
    // The build tree must come first, so that a run from it does not pick up resources of an
    // installed copy.
    EXPECT_EQ(main.roots().first(), QStringLiteral(QM_RESOURCES_BUILD_DIR));
}

TEST(BuildInfo, ComesFromTheBuildConfiguration) {
    EXPECT_EQ(BuildInfo::bundleIdentifier(), QStringLiteral(QM_BUNDLE_ID));
    EXPECT_FALSE(BuildInfo::version().isEmpty());
    EXPECT_FALSE(BuildInfo::buildNumber().isEmpty());
    EXPECT_FALSE(BuildInfo::version().contains('@'));  // the template was filled in
}

TEST(FontCatalog, SystemCatalogSeesInstalledKoreanFonts) {
    auto catalog = makeSystemFontCatalog();
    const QStringList families = catalog->families();
    ASSERT_FALSE(families.isEmpty());
    EXPECT_TRUE(catalog->hasFamily(families.first()));
    // The catalog ignores case, unlike isInstalled below, which wants the exact name.
    EXPECT_TRUE(catalog->hasFamily(families.first().toUpper()));
    EXPECT_FALSE(catalog->hasFamily("No Such Family 7f3a"));
    EXPECT_FALSE(catalog->hasFamily(""));
}

// The interface font is chosen by asking fontconfig for one family at a time; it answers as
// the full family list would, exact names only.
TEST(FontCatalog, OneFamilyIsFoundWithoutListingThemAll) {
    // The full list is the yardstick: each row is checked against it as well, so the quick answer
    // and the list cannot drift apart.
    const QStringList all = QFontDatabase::families();
    const std::pair<const char*, bool> rows[] = {
        {"Noto Sans CJK KR", true},
        {"NanumBarunGothic", true},
        {"NanumGothic", true},
        {"noto sans cjk kr", false},
        {"Noto Sans CJK", false},
        {"Quillmere No Such Family", false},
        {"", false},
    };
    for (const auto& [name, installed] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FontCatalog::isInstalled(QString::fromUtf8(name)), installed);
        EXPECT_EQ(all.contains(QString::fromUtf8(name)), installed);
    }
}

TEST(FontCatalog, APointIsADeviceIndependentPixel) {
    for (double points : {9.0, 12.0, 17.0, 30.0}) {
        const QFont font = FontCatalog::font("Noto Sans CJK KR", points);
        EXPECT_NEAR(FontCatalog::pointSize(font), points, 1e-9);
        // At 96 dots per inch an ordinary 12 point font would be 16 pixels high. Here 12 points
        // must give 12 pixels, whatever the screen's resolution.
        EXPECT_EQ(QFontInfo(font).pixelSize(), int(points)) << points;
    }
    // The fake must ignore case as the system catalog does, or tests built on it would pass or
    // fail for the wrong reason.
    FakeFontCatalog fake({"Nanum Myeongjo"});
    EXPECT_TRUE(fake.hasFamily("nanum myeongjo"));
    EXPECT_FALSE(fake.hasFamily("Nanum Gothic"));
}

TEST(NotificationHub, SubscribersGetTheirNotificationsOnly) {
    NotificationHub hub;
    QObject receiver;
    std::vector<QVariantMap> got;
    hub.subscribe("quillmereNavigateMainSection", &receiver, [&](const QVariantMap& p) { got.push_back(p); });
    hub.post("quillmereNavigateMainSection", {{"section", "성경"}});
    hub.post("other", {{"section", "x"}});
    // Only the post under the subscribed name arrived, and it came without an event loop having
    // run.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].value("section").toString(), "성경");
}

TEST(NotificationHub, EndsWithTheContextAndIsOnePerProcess) {
    EXPECT_EQ(&NotificationHub::instance(), &NotificationHub::instance());
    int calls = 0;
    {
        // Leaving the block destroys the receiver and with it the subscription. The second post
        // then reaches nobody and the count stays at 1.
        QObject receiver;
        NotificationHub::instance().subscribe("n", &receiver, [&](const QVariantMap&) { ++calls; });
        NotificationHub::instance().post("n");
    }
    NotificationHub::instance().post("n");
    EXPECT_EQ(calls, 1);
}
