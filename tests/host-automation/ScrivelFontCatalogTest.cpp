// The host's own font families, read from a fixture copy of Debian's Korean fonts laid out
// as the host installs them.
#include "host-automation/ScrivelFontCatalog.h"

#include "foundation/Text.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qm {
namespace {

// Ends with a slash, so a file name can be appended directly.
const QString kNanum = QStringLiteral("/usr/share/fonts/truetype/nanum/");
const QString kNoto = QStringLiteral("/usr/share/fonts/opentype/noto/");

// A host folder whose font folder links to installed fonts.
class HostFolder {
public:
    HostFolder() : fonts(dir.filePath(QStringLiteral("Contents/Resources/Orvane/Shared/TTF"))) {
        QDir().mkpath(fonts);
    }
    // Makes the folders on the way, so relative may name a subfolder that does not exist yet.
    // Returns false when the link cannot be made, for example because the name is taken; the tests
    // assert on it.
    bool link(const QString& source, const QString& relative) {
        const QString target = QDir(fonts).filePath(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        return QFile::link(source, target);
    }
    ScrivelFontProfile profile() const {
        ScrivelFontProfile p;
        p.installPath = dir.path();
        p.fontFolder = QStringLiteral("Contents/Resources/Orvane/Shared/TTF");
        // The two rows test opposite cases. The Noto font brings no Korean name, so its name has
        // to come from here; NanumMyeongjo brings its own, so the name given here must not appear.
        p.displayNames = {{QStringLiteral("Noto Serif CJK KR"), QStringLiteral("본명조")},
                          {QStringLiteral("NanumMyeongjo"), QStringLiteral("표에만 있는 이름")}};
        // The serif family sorts first, the sans serif second, and families with the series prefix
        // after them.
        p.serifFamily = QStringLiteral("NanumMyeongjo");
        p.sansSerifFamily = QStringLiteral("NanumGothic");
        p.seriesPrefix = QStringLiteral("Noto Serif CJK ");
        // The first candidate is not linked by any test, so the second one has to be found.
        p.preferredDefaultFamilies = {QStringLiteral("HCR Batang"), QStringLiteral("NanumGothic")};
        return p;
    }

    // Declared before fonts, which is initialised from its path; members are initialised in the
    // order of declaration.
    QTemporaryDir dir;
    QString fonts;
};

// Looks for one file of each font the tests expect by name. Without them the tests are skipped,
// not failed.
bool fixtureFontsInstalled() {
    return QFile::exists(kNanum + "NanumMyeongjo.ttf") && QFile::exists(kNanum + "NanumGothic.ttf") &&
           QFile::exists(kNoto + "NotoSerifCJK-Regular.ttc");
}

TEST(ScrivelFontCatalog, ReadsTheHostsKoreanFonts) {
    if (!fixtureFontsInstalled()) GTEST_SKIP() << "fonts-nanum and fonts-noto-cjk are needed";
    HostFolder host;
    // The bold face is linked before the regular one, yet the option must name the regular face.
    ASSERT_TRUE(host.link(kNanum + "NanumMyeongjoBold.ttf", "NanumMyeongjoBold.ttf"));
    ASSERT_TRUE(host.link(kNanum + "NanumMyeongjo.ttf", "NanumMyeongjo.ttf"));
    ASSERT_TRUE(host.link(kNanum + "NanumGothic.ttf", "Sans/NanumGothic.TTF"));  // subfolder, upper case
    // A single collection file holding several faces. It supplies all five Noto families expected
    // below.
    ASSERT_TRUE(host.link(kNoto + "NotoSerifCJK-Regular.ttc", "NotoSerifCJK-Regular.ttc"));
    ASSERT_TRUE(host.link(kNanum + "NanumSquareB.ttf", ".NanumSquareB.ttf"));                // hidden file
    ASSERT_TRUE(host.link(kNanum + "NanumBarunGothic.ttf", ".cache/NanumBarunGothic.ttf"));  // hidden folder
    // The linked files are real fonts, so what keeps these two out is the extension of the link's
    // name.
    ASSERT_TRUE(host.link(kNanum + "NanumSquareRoundR.ttf", "NanumSquareRound.woff"));       // other kinds
    ASSERT_TRUE(host.link(kNanum + "NanumGothicCoding.ttf", "NanumGothicCoding.pfb"));

    const auto catalog = ScrivelFontCatalog::scan(host.profile());
    ASSERT_EQ(catalog.scwApplicationPath(), QDir(host.dir.path()).absolutePath());

    std::vector<QString> families;
    for (const auto& o : catalog.options()) families.push_back(o.familyName);
    // Priority 0, 1, then the series prefix sorted by display name, Hangul before Latin.
    const std::vector<QString> expected = {"NanumMyeongjo", "NanumGothic", "Noto Serif CJK KR",
                                           "Noto Serif CJK HK", "Noto Serif CJK JP", "Noto Serif CJK SC",
                                           "Noto Serif CJK TC"};
    // The KR family leads its series because its display name is 본명조, in Hangul; the other four
    // keep their Latin names and follow in alphabetical order.
    EXPECT_EQ(families, expected);

    // The Korean name in the font wins over the table; the table serves a font without one.
    EXPECT_EQ(catalog.options()[0],
              (ScrivelFontOption{"NanumMyeongjo", QStringLiteral("나눔명조"), "NanumMyeongjo"}));
    EXPECT_EQ(catalog.options()[1], (ScrivelFontOption{"NanumGothic", QStringLiteral("나눔고딕"), "NanumGothic"}));
    // The display name comes from the profile's table here, the PostScript name from the font.
    EXPECT_EQ(catalog.options()[2],
              (ScrivelFontOption{"Noto Serif CJK KR", QStringLiteral("본명조"), "NotoSerifCJKkr-Regular"}));
    EXPECT_EQ(catalog.options()[3].displayName, QStringLiteral("Noto Serif CJK HK"));

    // Takes a family name and gives the name under which the host knows it. The two lookups below
    // give nothing: a PostScript name and a lower case spelling are not the family name.
    EXPECT_EQ(catalog.scwFontName("NanumGothic"), QStringLiteral("나눔고딕"));
    EXPECT_EQ(catalog.scwFontName("NotoSerifCJKkr-Regular"), std::nullopt);  // not a family name
    EXPECT_EQ(catalog.scwFontName("nanumgothic"), std::nullopt);             // exact, no case folding
    EXPECT_TRUE(catalog.contains("Noto Serif CJK JP"));
    // This and the next three checks cover the hidden file, the hidden folder and the two foreign
    // extensions from above.
    EXPECT_FALSE(catalog.contains("NanumSquare"));
    EXPECT_FALSE(catalog.contains("NanumBarunGothic"));
    EXPECT_FALSE(catalog.contains("NanumSquareRound"));
    EXPECT_FALSE(catalog.contains("NanumGothicCoding"));
    // HCR Batang is not in the catalog, so the second candidate is taken, although NanumMyeongjo
    // comes first in the options.
    EXPECT_EQ(catalog.preferredDefaultFamilyName(), QStringLiteral("NanumGothic"));
}

TEST(ScrivelFontCatalog, WithoutPreferredCandidatesTheFirstFamilyIsTheDefault) {
    if (!fixtureFontsInstalled()) GTEST_SKIP() << "fonts-nanum and fonts-noto-cjk are needed";
    HostFolder host;
    // The folders are named against the expected order: by path NanumGothic would come first, by
    // priority NanumMyeongjo does.
    ASSERT_TRUE(host.link(kNanum + "NanumGothic.ttf", "a/NanumGothic.ttf"));
    ASSERT_TRUE(host.link(kNanum + "NanumMyeongjo.ttf", "b/NanumMyeongjo.ttf"));
    auto profile = host.profile();
    // Neither candidate is in the folder, which leaves the first option.
    profile.preferredDefaultFamilies = {QStringLiteral("HCR Batang"), QStringLiteral("함초롬바탕")};
    const auto catalog = ScrivelFontCatalog::scan(profile);
    EXPECT_EQ(catalog.preferredDefaultFamilyName(), QStringLiteral("NanumMyeongjo"));
}

TEST(ScrivelFontCatalog, NoHostMeansNoFonts) {
    ScrivelFontProfile profile = ScrivelFontProfile::linuxHost();
    // Both ways to a host folder have to fail: the desktop entry does not exist, and neither does
    // the install path.
    profile.desktopEntryId = QStringLiteral("org.example.absent");
    profile.installPath = QDir::temp().filePath(QStringLiteral("no-such-host-folder"));
    const auto catalog = ScrivelFontCatalog::scan(profile);
    EXPECT_FALSE(catalog.scwApplicationPath().has_value());
    EXPECT_TRUE(catalog.options().empty());
    // With no options there is no first family to fall back on, so the result is empty and not an
    // invented name.
    EXPECT_EQ(catalog.preferredDefaultFamilyName(), std::nullopt);
    EXPECT_FALSE(catalog.contains(QStringLiteral("HCR Batang")));
    EXPECT_EQ(catalog.scwFontName(QStringLiteral("HCR Batang")), std::nullopt);
}

TEST(ScrivelFontCatalog, ReadFamiliesUseTheLinuxHostsPreferences) {
    // Display and PostScript names stay empty; these checks go by the family name alone.
    const auto option = [](const char* family) { return ScrivelFontOption{QString::fromUtf8(family), {}, {}}; };
    // The second option wins, so the preference list decides and not the order given. The catalog
    // is built without a profile and still uses the Linux host's list.
    EXPECT_EQ(ScrivelFontCatalog({option("Nanum Gothic"), option("함초롬돋움")}).preferredDefaultFamilyName(),
              QStringLiteral("함초롬돋움"));
    // Canonical equivalence, not byte equality.
    EXPECT_TRUE(ScrivelFontCatalog({option("함초롬바탕")}).contains(text::nfd(QStringLiteral("함초롬바탕"))));
}

// On Linux the host sets text in every font fontconfig offers. A family is shown, and written
// into the host document, under its Korean name where the font carries one.
TEST(ScrivelFontCatalog, InstalledFontsWithTheirKoreanNames) {
    if (!fixtureFontsInstalled()) GTEST_SKIP() << "fonts-nanum and fonts-noto-cjk are needed";
    const auto catalog = ScrivelFontCatalog::installed(ScrivelFontProfile::linuxHost());
    // Collects every option of a family. Comparing with a list of one therefore also shows that
    // the family is not listed twice, for instance once for each face.
    auto options = [&](const QString& family) {
        std::vector<ScrivelFontOption> found;
        for (const auto& o : catalog.options())
            if (o.familyName == family) found.push_back(o);
        return found;
    };
    EXPECT_EQ(options("NanumMyeongjo"),
              (std::vector<ScrivelFontOption>{{"NanumMyeongjo", QStringLiteral("나눔명조"), "NanumMyeongjo"}}));
    EXPECT_EQ(options("NanumGothic"),
              (std::vector<ScrivelFontOption>{{"NanumGothic", QStringLiteral("나눔고딕"), "NanumGothic"}}));
    // Unlike the fixture's profile, the Linux one has no Korean name for this family, so it is
    // shown under its family name.
    EXPECT_EQ(options("Noto Serif CJK KR"),
              (std::vector<ScrivelFontOption>{{"Noto Serif CJK KR", "Noto Serif CJK KR", "NotoSerifCJKkr-Regular"}}));
    EXPECT_EQ(catalog.scwFontName("NanumMyeongjo"), QStringLiteral("나눔명조"));
    // Fonts found this way do not imply a host folder, so the path stays empty although there are
    // options.
    EXPECT_FALSE(catalog.scwApplicationPath().has_value());
    // Without the maker's own families, the Korean serif a Debian machine has.
    if (!catalog.contains("HCR Batang") && !catalog.contains(QStringLiteral("함초롬바탕")) &&
        !catalog.contains("HCR Dotum") && !catalog.contains(QStringLiteral("함초롬돋움"))) {
        // Checked just where none of the four families is installed, since one of them would come
        // first. NanumMyeongjo is installed too, but stands behind the Noto family in the list.
        EXPECT_EQ(catalog.preferredDefaultFamilyName(), QStringLiteral("Noto Serif CJK KR"));
    }
}

// The host's own font folder adds what fontconfig does not know and registers it; a family
// met twice is listed once.
TEST(ScrivelFontCatalog, TheHostsFolderAddsItsFamiliesOnce) {
    if (!fixtureFontsInstalled()) GTEST_SKIP() << "fonts-nanum and fonts-noto-cjk are needed";
    HostFolder host;
    // fontconfig already knows this family, so the folder offers it a second time.
    ASSERT_TRUE(host.link(kNanum + "NanumMyeongjo.ttf", "NanumMyeongjo.ttf"));
    ASSERT_TRUE(host.link(kNanum + "NanumGothic.ttf", "readme.txt"));
    const auto catalog = ScrivelFontCatalog::installed(ScrivelFontProfile::linuxHost(), host.fonts);
    int myeongjo = 0;
    // The comparison adds 1 for each match and 0 otherwise.
    for (const auto& o : catalog.options()) myeongjo += o.familyName == QStringLiteral("NanumMyeongjo");
    EXPECT_EQ(myeongjo, 1);
    // A folder that does not exist is no error: the installed fonts are still listed.
    const auto missing = ScrivelFontCatalog::installed(ScrivelFontProfile::linuxHost(), host.fonts + "/none");
    // Equal sizes show that the folder above added no duplicate of a known family.
    EXPECT_EQ(missing.options().size(), catalog.options().size());
}

// The design's preferred families first, then the Korean serifs a Debian machine has, then
// the first family in order.
TEST(ScrivelFontCatalog, TheDefaultFollowsTheLinuxHostsList) {
    const auto option = [](const char* family) { return ScrivelFontOption{QString::fromUtf8(family), {}, {}}; };
    // In the third row a preferred family beats the Noto serif although it comes later. In the
    // fourth NanumGothic is not on the list, so the first option is taken. The last row has no
    // families and gives no default.
    const std::pair<std::vector<ScrivelFontOption>, std::optional<QString>> rows[] = {
        {{option("DejaVu Serif"), option("NanumMyeongjo"), option("Noto Serif CJK KR")}, QStringLiteral("Noto Serif CJK KR")},
        {{option("DejaVu Serif"), option("NanumMyeongjo")}, QStringLiteral("NanumMyeongjo")},
        {{option("Noto Serif CJK KR"), option("함초롬돋움")}, QStringLiteral("함초롬돋움")},
        {{option("DejaVu Serif"), option("NanumGothic")}, QStringLiteral("DejaVu Serif")},
        {{}, std::nullopt},
    };
    for (const auto& [options, expected] : rows)
        EXPECT_EQ(ScrivelFontCatalog(options).preferredDefaultFamilyName(), expected);
}

TEST(ScrivelFontCatalog, DesktopEntryNamesTheHostFolder) {
    QTemporaryDir host;
    // The place where desktop entries of the current user are kept. The entry has to be a real
    // file there, because the lookup is given an id and not a path.
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    ASSERT_TRUE(QDir().mkpath(apps));
    QFile entry(apps + QStringLiteral("/org.example.scwtest.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The first group has a Path of its own that must be ignored. A search for the first line
    // starting with Path= would return /nowhere.
    entry.write("[Desktop Action New]\nPath=/nowhere\n[Desktop Entry]\nName=SCW\nPath=" + host.path().toUtf8() + "\n");
    // Closing writes out the buffered text; before that the lookup might read an empty file.
    entry.close();

    ScrivelFontProfile profile;
    profile.desktopEntryId = QStringLiteral("org.example.scwtest");
    EXPECT_EQ(ScrivelFontCatalog::findSCWApplication(profile), QDir(host.path()).absolutePath());
    // No entry exists under this id, so the lookup falls back to the install path and finds the
    // same folder.
    profile.desktopEntryId = QStringLiteral("org.example.other");
    profile.installPath = host.path();
    EXPECT_EQ(ScrivelFontCatalog::findSCWApplication(profile), QDir(host.path()).absolutePath());
    // The file lies outside the temporary folder and would not be removed with it.
    entry.remove();
}

TEST(ScrivelFontCatalog, FontFilesInNumericPathOrder) {
    QTemporaryDir dir;
    // Given out of order, with mixed extensions in both cases, one file in a subfolder, one that
    // is no font and one hidden.
    for (const char* name : {"Font10.ttf", "Font2.otf", "Font1.TTC", "sub/Font3.dfont", "readme.txt", ".Hidden.ttf"}) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // The files stay empty: the listing goes by name and does not open them as fonts.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList names;
    for (const auto& f : ScrivelFontCatalog::fontFiles(dir.path())) names << QDir(dir.path()).relativeFilePath(f);
    // Digits compare as numbers, so 2 comes before 10; compared character by character, Font10
    // would come before Font2.
    EXPECT_EQ(names, (QStringList{"Font1.TTC", "Font2.otf", "Font10.ttf", "sub/Font3.dfont"}));
}

TEST(ScrivelFontCatalog, RegularFaceScore) {
    struct Row {
        const char* postScript;
        int score;
    };
    // The lowest score wins. A name equal to the family, in any case, gets -2, and one that adds
    // Regular, with or without a hyphen, gets -1. Bold, oblique and other additions get positive
    // scores, so they are used when nothing better exists.
    for (const auto& row : {Row{"Family-Regular", -1}, Row{"family", -2}, Row{"Family-Bold", 10}, Row{"FamilyB-b", 3},
                            Row{"Family-SemiBold", 10}, Row{"FamilyOblique-m", 13}, Row{"FamilyRegular", -1}})
        EXPECT_EQ(ScrivelFontCatalog::regularScore(row.postScript, "Family"), row.score) << row.postScript;
    // Spaces in the family name do not count, because PostScript names have none.
    EXPECT_EQ(ScrivelFontCatalog::regularScore("NanumMyeongjo", "Nanum Myeongjo"), -2);

    EXPECT_EQ(ScrivelFontCatalog::preferredRegularName({"Fam-Bold", "Fam-Regular", "Fam-Light"}, "Fam"), "Fam-Regular");
    // No regular face is present, so one of the others is taken: Text2, although Text10 is listed
    // first.
    EXPECT_EQ(ScrivelFontCatalog::preferredRegularName({"Fam-Text10", "Fam-Text2"}, "Fam"), "Fam-Text2");
    // With no faces at all the family name itself is returned, so the result is not empty.
    EXPECT_EQ(ScrivelFontCatalog::preferredRegularName({}, "Fam"), "Fam");
}

TEST(ScrivelFontCatalog, LinuxHostSortPriorityAndDisplayNames) {
    const auto profile = ScrivelFontProfile::linuxHost();
    struct Row {
        const char* family;
        int priority;
    };
    // Lower numbers sort first, and 10 is given to families that match no rule. Spelling counts:
    // "HCRBatang" and "KoPubBatang" lack the space and get 10, and "yj block" gets 10 where "Yj
    // BLOCK" and "YJ SAMMUL" get 6.
    for (const auto& row : {Row{"HCR Batang", 0}, Row{"HCR Dotum", 1}, Row{"HCR Batang Ext", 2}, Row{"HCRBatang", 10},
                            Row{"한컴 바탕", 3}, Row{"Hancom Gothic", 3}, Row{"Han Santteut Dotum", 3}, Row{"Hanyang", 10},
                            Row{"KoPub Batang Light", 4}, Row{"KoPubBatang", 10}, Row{"휴먼명조", 5}, Row{"HMKMRHD", 5},
                            Row{"HYGothic", 6}, Row{"Yj BLOCK", 6}, Row{"YJ SAMMUL", 6}, Row{"yj block", 10},
                            Row{"NanumGothic", 10}})
        EXPECT_EQ(ScrivelFontCatalog::sortPriority(QString::fromUtf8(row.family), profile), row.priority) << row.family;

    // Fails when a row is added to the table or dropped from it, so that the change is made
    // knowingly.
    EXPECT_EQ(profile.displayNames.size(), 13u);
    EXPECT_EQ(ScrivelFontCatalog::displayName("HCR Batang", profile), QStringLiteral("함초롬바탕"));
    EXPECT_EQ(ScrivelFontCatalog::displayName("KoPub Dotum Bold", profile), QStringLiteral("KoPub돋움체 Bold"));
    // Case matters in the table too, and a family without a row is shown under its own name.
    EXPECT_EQ(ScrivelFontCatalog::displayName("hcr batang", profile), QStringLiteral("hcr batang"));
    // Canonical equivalence: a decomposed Hangul spelling of a family matches its table row.
    auto decomposed = profile;
    // Added to a copy with the precomposed spelling, then looked up by the decomposed one.
    decomposed.displayNames.push_back({QStringLiteral("바탕"), QStringLiteral("기본 바탕")});
    EXPECT_EQ(ScrivelFontCatalog::displayName(text::nfd(QStringLiteral("바탕")), decomposed), QStringLiteral("기본 바탕"));
}

// Faces as fontconfig lists them: one family spelled precomposed and decomposed, faces met
// twice, localised names on some faces only; the options come by priority, then by display
// name in Korean order (Hangul before Latin).
TEST(ScrivelFontCatalog, OptionsFromListedFaces) {
    const QString batang = QStringLiteral("바탕");
    // Each face gives family, PostScript name and localised name. Zeta Sans is met three times and
    // its regular face wins over the bold one. The last two faces lack a PostScript name or a
    // family and give no option, so twelve faces become five options.
    const std::vector<ScrivelFontCatalog::FontFace> faces = {
        {QStringLiteral("Zeta Sans"), QStringLiteral("ZetaSans-Bold"), {}},
        {batang, QStringLiteral("Batang-Bold"), {}},
        {QStringLiteral("HCR Dotum"), QStringLiteral("HCRDotum"), {}},
        {text::nfd(batang), QStringLiteral("Batang"), QStringLiteral("바탕체")},
        {QStringLiteral("Zeta Sans"), QStringLiteral("ZetaSans-Regular"), {}},
        {QStringLiteral("Alpha Serif"), QStringLiteral("AlphaSerif-Light"), QStringLiteral("알파 명조")},
        {QStringLiteral("Zeta Sans"), QStringLiteral("ZetaSans-Bold"), {}},
        {QStringLiteral("HCR Batang"), QStringLiteral("HCRBatang-Bold"), {}},
        {QStringLiteral("HCR Batang"), QStringLiteral("HCRBatang"), {}},
        {QStringLiteral("Alpha Serif"), QStringLiteral("AlphaSerif-Medium"), QStringLiteral("알파 명조 2")},
        {QStringLiteral("No Names"), QString(), {}},
        {QString(), QStringLiteral("Orphan-Regular"), {}},
    };
    const auto catalog = ScrivelFontCatalog::fromFaces(ScrivelFontProfile::linuxHost(), faces);
    // The two spellings of 바탕 become one option, which keeps the spelling met first but takes its
    // display name and regular face from the second. Of Alpha Serif's two localised names the
    // later one is used, while the PostScript name is that of its first face.
    const std::vector<ScrivelFontOption> expected = {
        {QStringLiteral("HCR Batang"), QStringLiteral("함초롬바탕"), QStringLiteral("HCRBatang")},
        {QStringLiteral("HCR Dotum"), QStringLiteral("함초롬돋움"), QStringLiteral("HCRDotum")},
        {batang, QStringLiteral("바탕체"), QStringLiteral("Batang")},
        {QStringLiteral("Alpha Serif"), QStringLiteral("알파 명조 2"), QStringLiteral("AlphaSerif-Light")},
        {QStringLiteral("Zeta Sans"), QStringLiteral("Zeta Sans"), QStringLiteral("ZetaSans-Regular")},
    };
    // The loop indexes both lists, so a difference in length has to stop the test first.
    ASSERT_EQ(catalog.options().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Compared field by field, so that a failure names the index and the field.
        EXPECT_EQ(catalog.options()[i].familyName, expected[i].familyName) << i;
        EXPECT_EQ(catalog.options()[i].displayName, expected[i].displayName) << i;
        EXPECT_EQ(catalog.options()[i].regularPostScriptName, expected[i].regularPostScriptName) << i;
    }
}

}  // namespace
}  // namespace qm
