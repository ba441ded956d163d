/*
 * Pins how CodexLaunchConfiguration turns a chosen path, a root folder and an environment into a
 * launch description: executable, arguments, environment, and the profile and workspace folders.
 * Helpers build real files with exact modes in temporary folders, so the checks run against the
 * file system. make() resolves the program first and touches the root only when its third argument
 * is true. Refusals surface as AIConnectionFailure kinds, while a plain file system error keeps
 * its own type and errno. Environments are passed in rather than inherited, so results don't
 * depend on the caller's shell.
 */
#include "ai/AIConnectionFailure.h"
#include "ai/codex/CodexLaunchConfiguration.h"
#include "foundation/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm;

namespace {

// Creates missing parent folders, then sets the mode with chmod, because the mode a new file gets
// from open is cut by the umask. A failed ASSERT returns only from this helper; the calling test
// goes on.
void makeFile(const QString& path, int mode) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/true\n");
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Permission bits including setuid, setgid and sticky, or -1 when nothing is there. lstat reads a
// link itself, so a link can't pass for the folder it points to.
int modeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return st.st_mode & 07777;
}

// Runs fn and returns the kind it failed with. Exceptions of another type pass through to the
// test. When nothing is thrown the test is already marked failed, and requestFailed only gives the
// function something to return.
AIConnectionFailure::Case failureOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const AIConnectionFailure& f) {
        return f.kind();
    }
    ADD_FAILURE() << "no failure";
    return AIConnectionFailure::requestFailed;
}

// Starts from an empty environment, so a variable not listed is truly unset for the code under
// test.
QProcessEnvironment env(std::initializer_list<std::pair<const char*, const char*>> vars) {
    QProcessEnvironment e;
    for (const auto& [k, v] : vars) e.insert(QString::fromLatin1(k), QString::fromUtf8(v));
    return e;
}

}  // namespace

TEST(CodexLaunchConfiguration, ExecutablePathsResolveOnlyToRunnableAbsoluteFiles) {
    QTemporaryDir dir;
    const QString d = dir.path();
    makeFile(d + "/bin/codex", 0755);
    makeFile(d + "/bin/plain", 0644);
    QDir().mkpath(d + "/bin/folder");
    ASSERT_EQ(::symlink(QFile::encodeName(d + "/bin/codex").constData(), QFile::encodeName(d + "/bin/link").constData()), 0);
    makeFile(d + "/Both.app/Contents/Resources/codex-cli/CodexCLI.app/Contents/MacOS/codex", 0755);
    // Both.app holds a program at each known place, so its rows prove that the nested CodexCLI.app
    // one is preferred.
    makeFile(d + "/Both.app/Contents/Resources/codex", 0755);
    makeFile(d + "/Upper.APP/Contents/Resources/codex", 0755);
    QDir().mkpath(d + "/Empty.app/Contents/Resources");
    makeFile(d + "/Plain.app/Contents/Resources/codex", 0644);
    // Dropping the leading slash makes the path relative: "/tmp/a" becomes "tmp/a/bin/codex". It
    // names a real file apart from that slash, so the refusal is about the form of the path.
    QString relative = d.mid(1) + "/bin/codex";

    // nullopt means the input resolves to nothing. Surrounding spaces, tabs and line ends are
    // trimmed before the path is judged.
    struct Row {
        QString input;
        std::optional<QString> expected;
    };
    const std::vector<Row> rows = {
        {d + "/bin/codex", d + "/bin/codex"},
        {" " + d + "/bin/codex\n", d + "/bin/codex"},
        {"\t" + d + "/bin/codex \r\n", d + "/bin/codex"},
        {relative, std::nullopt},
        {"~/bin/codex", std::nullopt},
        {"~", std::nullopt},
        {"", std::nullopt},
        {d + "/bin/plain", std::nullopt},
        {d + "/bin/folder", std::nullopt},
        {d + "/bin/missing", std::nullopt},
        {d + "/bin/link", d + "/bin/link"},  // the link's own path, not its target
        {d + "/Both.app", d + "/Both.app/Contents/Resources/codex-cli/CodexCLI.app/Contents/MacOS/codex"},
        {d + "/Both.app/", d + "/Both.app/Contents/Resources/codex-cli/CodexCLI.app/Contents/MacOS/codex"},
        {d + "/Upper.APP", d + "/Upper.APP/Contents/Resources/codex"},
        {d + "/Empty.app", std::nullopt},
        {d + "/Plain.app", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(CodexLaunchConfiguration::executableURL(row.input), row.expected) << row.input.toStdString();
}

TEST(CodexLaunchConfiguration, InstalledCandidatesAreTheLinuxPathsThenTheUsersOwn) {
    const QStringList fixed = {"/usr/local/bin/codex", "/usr/bin/codex"};
    EXPECT_EQ(CodexLaunchConfiguration::installedCandidates(env({{"HOME", "/home/ye"}})),
              fixed + QStringList{"/home/ye/.local/bin/codex"});
    // A trailing slash on HOME must not produce a doubled one in the candidate, and HOME "/" below
    // must give "/.local/bin/codex".
    EXPECT_EQ(CodexLaunchConfiguration::installedCandidates(env({{"HOME", "/home/ye/"}})),
              fixed + QStringList{"/home/ye/.local/bin/codex"});
    EXPECT_EQ(CodexLaunchConfiguration::installedCandidates(env({{"HOME", "/"}})),
              fixed + QStringList{"/.local/bin/codex"});
    // A HOME that isn't absolute adds no candidate. "~" is taken literally, not expanded.
    EXPECT_EQ(CodexLaunchConfiguration::installedCandidates(env({{"HOME", "home/ye"}})), fixed);
    EXPECT_EQ(CodexLaunchConfiguration::installedCandidates(env({{"HOME", "~"}})), fixed);
    EXPECT_EQ(CodexLaunchConfiguration::installedCandidates(env({})), fixed);
}

TEST(CodexLaunchConfiguration, WithoutAChoiceTheUsersOwnProgramIsFound) {
    if (QFile::exists("/usr/local/bin/codex") || QFile::exists("/usr/bin/codex"))
        GTEST_SKIP() << "a system-wide Codex comes first on this machine";
    QTemporaryDir home;
    makeFile(home.path() + "/.local/bin/codex", 0755);
    QTemporaryDir root;
    // A choice of only spaces counts as no choice, which is what starts the search through the
    // installed candidates.
    const auto c = CodexLaunchConfiguration::make("  ", root.path() + "/c", false, env({{"HOME", qPrintable(home.path())}}));
    EXPECT_EQ(c.executable, home.path() + "/.local/bin/codex");
    EXPECT_FALSE(QFile::exists(root.path() + "/c"));  // nothing prepared when not asked
}

// HOME holds a runnable program here, so any fallback to the installed candidates would succeed
// and failureOf would report the missing failure.
TEST(CodexLaunchConfiguration, AChosenPathThatDoesNotResolveNeverFallsBack) {
    QTemporaryDir home;
    makeFile(home.path() + "/.local/bin/codex", 0755);
    QTemporaryDir root;
    const auto e = env({{"HOME", qPrintable(home.path())}});
    for (const QString& chosen : {home.path() + "/missing", QString("codex"), QString("~/.local/bin/codex"),
                                  home.path() + "/.local/bin"}) {
        EXPECT_EQ(failureOf([&] { CodexLaunchConfiguration::make(chosen, root.path() + "/c", true, e); }),
                  AIConnectionFailure::runtimeMissing)
            << chosen.toStdString();
    }
    // Preparing was asked for, yet no root appears: the program has to resolve before any folder
    // is made.
    EXPECT_FALSE(QFile::exists(root.path() + "/c"));
}

TEST(CodexLaunchConfiguration, TheArgumentsAreFixed) {
    QTemporaryDir root;
    const auto c = CodexLaunchConfiguration::make("/bin/true", root.path(), false, env({}));
    const QStringList expected = {
        "app-server",
        "--stdio",
        "--strict-config",
        "-c",
        "model_provider=\"openai\"",
        "-c",
        "approval_policy=\"never\"",
        "-c",
        "sandbox_mode=\"read-only\"",
        "-c",
        "web_search=\"disabled\"",
        "-c",
        "cli_auth_credentials_store=\"file\"",
        "-c",
        "history.persistence=\"none\"",
        "-c",
        "project_doc_max_bytes=0",
        "-c",
        "mcp_servers={}",
        "-c",
        "apps._default.enabled=false",
        "-c",
        "analytics.enabled=false",
        "-c",
        "features.skip_host_skill_discovery=true",
        "-c",
        "features.shell_tool=false",
        "-c",
        "features.unified_exec=false",
        "-c",
        "features.code_mode=false",
        "-c",
        "features.code_mode_host=false",
        "-c",
        "features.code_mode_only=false",
        "-c",
        "features.apps=false",
        "-c",
        "features.plugins=false",
        "-c",
        "features.remote_plugin=false",
        "-c",
        "features.plugin_sharing=false",
        "-c",
        "features.hooks=false",
        "-c",
        "features.memories=false",
        "-c",
        "features.browser_use=false",
        "-c",
        "features.browser_use_external=false",
        "-c",
        "features.browser_use_full_cdp_access=false",
        "-c",
        "features.computer_use=false",
        "-c",
        "features.in_app_browser=false",
        "-c",
        "features.in_app_local_automation=false",
        "-c",
        "features.multi_agent=false",
        "-c",
        "features.multi_agent_v2=false",
        "-c",
        "features.image_generation=false",
        "-c",
        "features.view_image=false",
        "-c",
        "features.workspace_dependencies=false",
        "-c",
        "features.skill_search=false",
        "-c",
        "features.skill_mcp_dependency_install=false",
        "-c",
        "features.sleep_tool=false",
        "-c",
        "features.goals=false",
        "-c",
        "features.tool_suggest=false",
    };
    EXPECT_EQ(c.arguments, expected);
    // Three leading words plus 38 "-c" pairs: 3 + 2 * 38 = 79. An option added to the
    // configuration has to be added to the list above in the same position, since order is
    // compared too.
    EXPECT_EQ(c.arguments.size(), 79);
    EXPECT_EQ(c.executable, "/bin/true");
    // Both folder paths are filled in even though preparing them wasn't asked for.
    EXPECT_EQ(c.profile, root.path() + "/Runtime");
    EXPECT_EQ(c.workspace, root.path() + "/Workspace");
}

TEST(CodexLaunchConfiguration, TheEnvironmentHoldsOnlyItsOwnNames) {
    QTemporaryDir root;
    const QString runtime = root.path() + "/Runtime";
    using Env = std::map<QString, QString>;
    // Listed folder: the search path stays fixed.
    auto c = CodexLaunchConfiguration::make(
        "/bin/true", root.path(), false,
        env({{"HOME", "/home/ye"}, {"USER", "ye"}, {"LANG", "ko_KR.UTF-8"}, {"PATH", "/evil"}, {"LD_PRELOAD", "/x.so"}, {"OPENAI_API_KEY", "sk"}, {"TMPDIR", ""}}));
    // PATH is replaced, and LD_PRELOAD and OPENAI_API_KEY are dropped. TMPDIR stays though it is
    // empty: being set is what counts, not having a value.
    EXPECT_EQ(c.environment, (Env{{"HOME", "/home/ye"}, {"USER", "ye"}, {"LANG", "ko_KR.UTF-8"}, {"TMPDIR", ""}, {"PATH", "/usr/bin:/bin:/usr/sbin:/sbin:/usr/local/bin"}, {"CODEX_HOME", runtime}}));
    // LC_ALL and LOGNAME pass when set; a program elsewhere adds its own folder last.
    QTemporaryDir bin;
    makeFile(bin.path() + "/npm/codex", 0755);
    c = CodexLaunchConfiguration::make(bin.path() + "/npm/codex", root.path(), false,
                                       env({{"LOGNAME", "ye"}, {"LC_ALL", "C.UTF-8"}, {"DISPLAY", ":0"}}));
    // DISPLAY is dropped, and no HOME, USER or LANG is made up when the caller's environment lacks
    // them.
    EXPECT_EQ(c.environment, (Env{{"LOGNAME", "ye"}, {"LC_ALL", "C.UTF-8"}, {"PATH", "/usr/bin:/bin:/usr/sbin:/sbin:/usr/local/bin:" + bin.path() + "/npm"}, {"CODEX_HOME", runtime}}));
}

TEST(CodexLaunchConfiguration, AFirstStartCreatesThreePrivateFolders) {
    QTemporaryDir dir;
    const QString root = dir.path() + "/data/Quillmere/ChatGPTConnection";
    const auto c = CodexLaunchConfiguration::make("/bin/true", root, true, env({}));
    // The missing parents above the root are checked as well: each folder created on the way must
    // be 0700, not just the last three.
    for (const QString& p : {dir.path() + "/data", dir.path() + "/data/Quillmere", root, root + "/Runtime",
                             root + "/Workspace"})
        EXPECT_EQ(modeOf(p), 0700) << p.toStdString();
    // Hidden and System are needed because a plain isEmpty() could overlook dot files and special
    // entries.
    EXPECT_TRUE(QDir(root + "/Workspace").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    // A second start over the same folders succeeds.
    EXPECT_NO_THROW(CodexLaunchConfiguration::make("/bin/true", root, true, env({})));
}

TEST(CodexLaunchConfiguration, UnsafeFoldersAreRefusedAndLeftAsTheyAre) {
    // setUp spoils one thing about the root; check then confirms the refusal neither repaired nor
    // removed it.
    struct Row {
        const char* name;
        std::function<void(const QString& root)> setUp;
        std::function<void(const QString& root)> check;
    };
    const std::vector<Row> rows = {
        {"open root",
         [](const QString& r) { ASSERT_EQ(::mkdir(QFile::encodeName(r).constData(), 0755), 0); ::chmod(QFile::encodeName(r).constData(), 0755); },
         [](const QString& r) {
             EXPECT_EQ(modeOf(r), 0755);
             // The root is judged before anything is created inside it.
             EXPECT_FALSE(QFile::exists(r + "/Runtime"));
         }},
        {"group-readable workspace",
         [](const QString& r) {
             // A successful start builds a valid layout first, so the changed mode is the only
             // reason left for refusing.
             CodexLaunchConfiguration::make("/bin/true", r, true, env({}));
             ::chmod(QFile::encodeName(r + "/Workspace").constData(), 0740);
         },
         [](const QString& r) { EXPECT_EQ(modeOf(r + "/Workspace"), 0740); }},
        {"linked runtime",
         [](const QString& r) {
             QDir().mkpath(r);
             ::chmod(QFile::encodeName(r).constData(), 0700);
             // The link's target is itself a private 0700 folder, so the refusal can only come
             // from Runtime being a link.
             QDir().mkpath(r + "-private");
             ::chmod(QFile::encodeName(r + "-private").constData(), 0700);
             ASSERT_EQ(::symlink(QFile::encodeName(r + "-private").constData(), QFile::encodeName(r + "/Runtime").constData()), 0);
         },
         [](const QString& r) {
             EXPECT_EQ(files::lstatKind(r + "/Runtime"), files::FileKind::SymbolicLink);
             // Runtime is refused before Workspace is created.
             EXPECT_FALSE(QFile::exists(r + "/Workspace"));
         }},
        {"runtime is a file",
         [](const QString& r) {
             QDir().mkpath(r);
             ::chmod(QFile::encodeName(r).constData(), 0700);
             makeFile(r + "/Runtime", 0600);
         },
         [](const QString& r) { EXPECT_EQ(files::lstatKind(r + "/Runtime"), files::FileKind::Regular); }},
        {"hidden file in workspace",
         [](const QString& r) {
             CodexLaunchConfiguration::make("/bin/true", r, true, env({}));
             // A single dot file is enough: Workspace must be completely empty at every start.
             makeFile(r + "/Workspace/.hidden", 0600);
         },
         [](const QString& r) { EXPECT_TRUE(QFile::exists(r + "/Workspace/.hidden")); }},
        {"folder in workspace",
         [](const QString& r) {
             CodexLaunchConfiguration::make("/bin/true", r, true, env({}));
             QDir().mkpath(r + "/Workspace/x");
         },
         [](const QString& r) { EXPECT_TRUE(QFile::exists(r + "/Workspace/x")); }},
    };
    for (const Row& row : rows) {
        // Adds the row's name to each failure below, which would otherwise look alike for all
        // rows.
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const QString root = dir.path() + "/ChatGPTConnection";
        row.setUp(root);
        // The second attempt shows that the first refusal left nothing behind that would let a
        // retry through.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(failureOf([&] { CodexLaunchConfiguration::make("/bin/true", root, true, env({})); }),
                      AIConnectionFailure::unsafeRuntimeDirectory);
        row.check(root);
    }
}

// A regular file stands where a parent folder is needed, so creation fails with ENOTDIR. That must
// arrive as files::FileError, not as the unsafeRuntimeDirectory kind used for existing folders
// that are refused.
TEST(CodexLaunchConfiguration, AFolderThatCannotBeMadeIsTheFileSystemsError) {
    QTemporaryDir dir;
    makeFile(dir.path() + "/blocker", 0600);
    try {
        CodexLaunchConfiguration::make("/bin/true", dir.path() + "/blocker/ChatGPTConnection", true, env({}));
        FAIL() << "made";
    } catch (const files::FileError& e) {
        EXPECT_EQ(e.errnoValue(), ENOTDIR);
    }
}
