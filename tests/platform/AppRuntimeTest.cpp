/*
 * Checks how the program arguments and the environment decide where settings and support files are
 * kept. Most tests build a throw-away RuntimeWorld, pass its environment to an AppRuntime, and
 * compare the names it reports with what appears on disk. A normal run has one fixed settings
 * domain and folder, while a preview run gets a pair of its own that cleanPreview() removes. The
 * world is declared before the runtimes that use it, so its folder outlives them.
 */
#include "platform/AppRuntime.h"

#include "BuildConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qm;
using plist::PlistValue;

namespace {

// A world of its own: config, data and temp folders below one throw-away folder.
struct RuntimeWorld {
    QTemporaryDir root;
    QString config() const { return root.path() + "/config"; }
    QString data() const { return root.path() + "/data"; }
    QString tmp() const { return root.path() + "/tmp"; }
    // Starts from an empty environment, so nothing of the real session leaks in. The config and
    // data folders lie beside the home folder, not below it, so a path shows which variable it
    // came from. None of these folders is created here.
    QProcessEnvironment env() const {
        QProcessEnvironment e;
        e.insert("HOME", root.path() + "/home");
        e.insert("XDG_CONFIG_HOME", config());
        e.insert("XDG_DATA_HOME", data());
        e.insert("TMPDIR", tmp());
        return e;
    }
    // The pieces are joined as adjacent string literals, so QM_BUNDLE_ID has to be a literal
    // itself.
    QString standardDomainFile() const { return config() + "/Quillmere/" QM_BUNDLE_ID ".plist"; }
};

struct ArgumentRow {
    QStringList arguments;
    bool preview;
};

class AppRuntimeArguments : public ::testing::TestWithParam<ArgumentRow> {};

}  // namespace

TEST_P(AppRuntimeArguments, OnlyTheExactArgumentSelectsPreview) {
    RuntimeWorld world;
    AppRuntime runtime(GetParam().arguments, world.env());
    EXPECT_EQ(runtime.isPreview(), GetParam().preview) << GetParam().arguments.join(' ').toStdString();
    EXPECT_EQ(runtime.isIsolated(), runtime.isPreview());
}

// The argument must match whole and in exact case, but may stand anywhere, even first where a
// program name usually is. An empty list is a normal run.
INSTANTIATE_TEST_SUITE_P(
    Rows, AppRuntimeArguments,
    ::testing::Values(ArgumentRow{{"quillmere"}, false},
                      ArgumentRow{{}, false},
                      ArgumentRow{{"quillmere", "--preview"}, true},
                      ArgumentRow{{"quillmere", "--preview", "file.quillmerepack"}, true},
                      ArgumentRow{{"quillmere", "-style", "fusion", "--preview"}, true},
                      ArgumentRow{{"--preview"}, true},
                      ArgumentRow{{"quillmere", "--preview=1"}, false},
                      ArgumentRow{{"quillmere", "--Preview"}, false},
                      ArgumentRow{{"quillmere", "--PREVIEW"}, false},
                      ArgumentRow{{"quillmere", "-preview"}, false},
                      ArgumentRow{{"quillmere", " --preview"}, false},
                      ArgumentRow{{"quillmere", "--previewx"}, false}));

TEST(AppRuntime, NormalRunUsesStandardDomainAndSupportFolder) {
    RuntimeWorld world;
    AppRuntime runtime({"quillmere"}, world.env());
    EXPECT_EQ(runtime.defaults().domainName(), QStringLiteral(QM_BUNDLE_ID));
    EXPECT_EQ(runtime.supportDirectory(), world.data() + "/Quillmere");
    EXPECT_FALSE(QFileInfo::exists(runtime.supportDirectory()));  // only named, never created here
    // The config folder does not exist yet, so this one call has to create it and write the file
    // without a separate save.
    runtime.defaults().set("k", PlistValue(1));
    EXPECT_TRUE(QFileInfo::exists(world.standardDomainFile()));
}

TEST(AppRuntime, MissingXdgFoldersFallBackToHome) {
    RuntimeWorld world;
    QProcessEnvironment env;
    env.insert("HOME", world.root.path());
    // The XDG rules accept absolute paths only, so this value counts as unset and the folder is
    // derived from HOME.
    env.insert("XDG_DATA_HOME", "relative/is/ignored");
    AppRuntime runtime({"quillmere"}, env);
    EXPECT_EQ(runtime.supportDirectory(), world.root.path() + "/.local/share/Quillmere");
}

TEST(AppRuntime, PreviewRunHasItsOwnDomainAndTemporaryFolder) {
    RuntimeWorld world;
    AppRuntime runtime({"quillmere", "--preview"}, world.env());
    // Upper case without braces, unlike the default text form of QUuid.
    const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");

    const QString domain = runtime.defaults().domainName();
    ASSERT_TRUE(domain.startsWith(AppRuntime::previewSuitePrefix));
    EXPECT_TRUE(uuid.match(domain.mid(QString(AppRuntime::previewSuitePrefix).size())).hasMatch()) << domain.toStdString();
    EXPECT_NE(domain, QStringLiteral(QM_BUNDLE_ID));

    const QString folderPrefix = world.tmp() + "/QuillmerePreview-";
    ASSERT_TRUE(runtime.supportDirectory().startsWith(folderPrefix));
    // One UUID names both, so a leftover folder can be matched to its settings domain.
    EXPECT_EQ(runtime.supportDirectory().mid(folderPrefix.size()), domain.mid(QString(AppRuntime::previewSuitePrefix).size()));
}

// Both runtimes live in one process with equal arguments and environment, so a name made from
// these or from the process id would collide.
TEST(AppRuntime, TwoPreviewRunsNeverShare) {
    RuntimeWorld world;
    AppRuntime a({"--preview"}, world.env());
    AppRuntime b({"--preview"}, world.env());
    EXPECT_NE(a.defaults().domainName(), b.defaults().domainName());
    EXPECT_NE(a.supportDirectory(), b.supportDirectory());
}

TEST(AppRuntime, PreviewSettingsNeverReachTheStandardDomain) {
    RuntimeWorld world;
    {
        // The scope ends this runtime first, so the 18 read later has to come from disk.
        AppRuntime normal({"quillmere"}, world.env());
        normal.defaults().set("sermonDefaultFontSize", PlistValue(18));
    }
    AppRuntime preview({"quillmere", "--preview"}, world.env());
    // A preview does not fall back to the standard domain for a key it lacks.
    EXPECT_FALSE(preview.defaults().contains("sermonDefaultFontSize"));
    preview.defaults().set("sermonDefaultFontSize", PlistValue(30));
    preview.defaults().set("firstRunGuide.completed", PlistValue(true));

    AppRuntime normalAgain({"quillmere"}, world.env());
    EXPECT_EQ(normalAgain.defaults().integerValue("sermonDefaultFontSize"), 18);
    EXPECT_FALSE(normalAgain.defaults().contains("firstRunGuide.completed"));
}

TEST(AppRuntime, CleanPreviewRemovesDomainAndFolder) {
    RuntimeWorld world;
    AppRuntime preview({"quillmere", "--preview"}, world.env());
    preview.defaults().set("k", PlistValue("v"));
    const QString domainFile = world.config() + "/Quillmere/" + preview.defaults().domainName() + ".plist";
    ASSERT_TRUE(QFileInfo::exists(domainFile));
    // The runtime only names its folder, so the test makes it, with a nested file so that removal
    // has to be recursive.
    ASSERT_TRUE(QDir().mkpath(preview.supportDirectory() + "/VantorPacks"));
    QFile f(preview.supportDirectory() + "/VantorPacks/pack.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    preview.cleanPreview();
    EXPECT_FALSE(QFileInfo::exists(domainFile));
    EXPECT_FALSE(QFileInfo::exists(preview.supportDirectory()));
    // The values held in memory have to go too, not just the file.
    EXPECT_FALSE(preview.defaults().contains("k"));
}

TEST(AppRuntime, CleanPreviewWithoutFolderIsQuiet) {
    RuntimeWorld world;
    AppRuntime preview({"--preview"}, world.env());
    EXPECT_NO_THROW(preview.cleanPreview());
    EXPECT_FALSE(QFileInfo::exists(preview.supportDirectory()));
}

TEST(AppRuntime, NormalRunCleanDeletesNothing) {
    RuntimeWorld world;
    AppRuntime normal({"quillmere"}, world.env());
    normal.defaults().set("k", PlistValue(1));
    // Both the folder and the settings file exist before the call, so a wrong deletion would show.
    ASSERT_TRUE(QDir().mkpath(normal.supportDirectory()));
    normal.cleanPreview();
    EXPECT_TRUE(QFileInfo::exists(world.standardDomainFile()));
    EXPECT_TRUE(QFileInfo::exists(normal.supportDirectory()));
    EXPECT_EQ(normal.defaults().integerValue("k"), 1);
}

TEST(AppRuntime, SharedInstanceIsMadeOnceFromTheProcessArguments) {
    AppRuntime& first = AppRuntime::shared();
    EXPECT_EQ(&first, &AppRuntime::shared());
    EXPECT_FALSE(first.isPreview());  // the test program is not started with --preview
    // Uses the test process's own environment, so XDG_DATA_HOME must hold an absolute path before
    // shared() is first called.
    EXPECT_EQ(first.supportDirectory(), qEnvironmentVariable("XDG_DATA_HOME") + "/Quillmere");
}

TEST(AppRuntime, IsolationMarkerIsFixed) {
    EXPECT_STREQ(AppRuntime::isolationBuildMarker, "QUILLMERE_STANDARD_BUILD");
    // The dot separates the prefix from the UUID that follows it.
    EXPECT_TRUE(QString(AppRuntime::previewSuitePrefix).endsWith('.'));
}
