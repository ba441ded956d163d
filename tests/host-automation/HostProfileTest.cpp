// Which running process is the host under each profile, how configuration picks the profile,
// and where the toolbar layout finds the host's own buttons.
#include "HostTree.h"
#include "host-automation/ScrivelCanvasButtons.h"
#include "host-automation/ScrivelHostProfileConfig.h"
#include "platform/AppRuntime.h"
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>

namespace qm {
namespace {

// The default process identifier, 40, differs from the 1 that the recognition test passes as its
// own, so a row is only taken for our own process when it asks for that.
RunningApp process(const char* comm, const char* windowClass, int64_t pid = 40) {
    RunningApp app;
    app.pid = pid;
    app.processName = QString::fromUtf8(comm);
    app.identifier = app.processName;
    app.windowClass = QString::fromUtf8(windowClass);
    // The same title is used for every process, even the spreadsheet and the test host, so the
    // rows differ only in process name, window class and process identifier.
    app.localizedName = QStringLiteral("제목 없음 1 - LibreOffice Writer");
    return app;
}

// The choice is read from the run's own environment and configuration folder, not from
// wherever this process happens to point.
TEST(HostProfileConfig, LoadsFromTheRunsEnvironmentAndConfigurationFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/config/Quillmere"));
    QFile file(dir.path() + "/config/Quillmere/HostProfile.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"profile": "test-host"})");
    file.close();
    struct Row {
        const char* name;
        // No value means that the variable is not set at all, which differs from setting it to an
        // empty string.
        std::optional<QString> variable;
        bool withConfigFolder;
        QString profile;
    } rows[] = {
        {"the file in the run's configuration folder", std::nullopt, true, QStringLiteral("test-host")},
        {"the run's variable wins over the file", QStringLiteral("libreoffice-writer"), true,
         QStringLiteral("libreoffice-writer")},
        {"neither: the default", std::nullopt, false, QStringLiteral("libreoffice-writer")},
    };
    for (const Row& row : rows) {
        // A default-constructed environment is empty, so nothing from the shell that runs the
        // tests can pick the profile.
        QProcessEnvironment env;
        // The home folder points into the temporary folder as well and nothing is written there.
        // Without XDG_CONFIG_HOME the lookup cannot reach the tester's own configuration, which is
        // what the last row depends on.
        env.insert(QStringLiteral("HOME"), dir.path() + "/home");
        if (row.withConfigFolder) env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + "/config");
        if (row.variable) env.insert(QStringLiteral("QUILLMERE_HOST_PROFILE"), *row.variable);
        const AppRuntime runtime({QStringLiteral("quillmere")}, env);
        const ScrivelHostProfileChoice choice = ScrivelHostProfileConfig::load(runtime);
        EXPECT_EQ(choice.profile.name, row.profile) << row.name;
        // A missing file is not a problem: the row that falls back to the default must be as quiet
        // as the two that find a profile.
        EXPECT_TRUE(choice.problem.isEmpty()) << row.name << ": " << choice.problem.toStdString();
    }
}

// What is at the file's name but cannot be a configuration (a pipe nobody writes to, a folder,
// a link, a file too large) is refused at once: the start goes on with the default host and
// says why.
TEST(HostProfileConfig, AnythingButASmallRegularFileIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/config/Quillmere";
    const QString path = folder + "/HostProfile.json";
    const struct Row {
        const char* name;
        // Creates the obstacle at the file's own path and reports whether that worked. An ordinary
        // open of the pipe for reading would block until a writer came, so its kind has to be
        // found out without waiting. The link's target is never created; the link itself is what
        // gets refused.
        std::function<bool()> make;
        QString problem;
    } rows[] = {
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, QStringLiteral("일반 파일이 아닙니다")},
        {"a folder", [&] { return QDir().mkpath(path); }, QStringLiteral("일반 파일이 아닙니다")},
        {"a link", [&] { return QFile::link(dir.path() + "/elsewhere.json", path); }, QStringLiteral("일반 파일이 아닙니다")},
        {"too large", [&] {
             QFile f(path);
             // 16 × 1024 + 1 is 16385 bytes, one more than the limit, so this is the smallest file
             // refused for its size. It is closed and flushed when the lambda returns, before the
             // configuration is loaded.
             return f.open(QIODevice::WriteOnly) && f.write(QByteArray(16 * 1024 + 1, ' ')) > 0;
         },
         QStringLiteral("파일이 16 KiB보다 큽니다")},
    };
    for (const Row& row : rows) {
        // Clears what the previous row left at the path; mkfifo, for one, fails when the name is
        // already taken. The folder itself is then made anew.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(row.make()) << row.name;
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), dir.path() + "/home");
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + "/config");
        const ScrivelHostProfileChoice choice = ScrivelHostProfileConfig::load(AppRuntime({QStringLiteral("quillmere")}, env));
        EXPECT_EQ(choice.profile.name, QStringLiteral("libreoffice-writer")) << row.name;
        EXPECT_EQ(choice.problem, row.problem) << row.name;
        // The source is filled in even though the default is used, because the notice has to say
        // which file was passed over.
        EXPECT_EQ(choice.source, path) << row.name;
    }
}

// A refused configuration is reported in Korean with where it came from and the host used
// instead; the file's problem names the file by its full path.
TEST(HostProfileConfig, NoticeNamesTheSourceAndTheFallback) {
    using C = ScrivelHostProfileConfig;
    // An unknown name in the variable is reported with the variable as its source. No file is
    // involved, so choose can be called without touching the disk.
    EXPECT_EQ(C::choose(QStringLiteral("typo"), {}).notice(),
              QString::fromUtf8("호스트 설정을 쓰지 않았습니다(QUILLMERE_HOST_PROFILE: 알 수 없는 호스트 이름 ‘typo’). "
                                "기본값인 LibreOffice Writer로 연결합니다."));
    // Only the contents are passed here, so the notice has just the bare file name to show. The
    // full path appears when load has read the file itself, as checked below.
    EXPECT_EQ(C::choose({}, QByteArray(R"({"profile":3})")).notice(),
              QString::fromUtf8("호스트 설정을 쓰지 않았습니다(HostProfile.json: profile 값이 문자열이 아닙니다). "
                                "기본값인 LibreOffice Writer로 연결합니다."));
    // An accepted choice gives an empty notice, so a caller can use emptiness to decide whether
    // there is something to tell the user.
    EXPECT_EQ(C::choose(QStringLiteral("test-host"), {}).notice(), QString());

    QTemporaryDir dir;
    const QString folder = dir.path() + "/config/Quillmere";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + "/HostProfile.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A plausible setting, but not JSON, so the file is refused as a whole and the name in it is
    // not used.
    file.write("profile=test-host");
    file.close();
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), dir.path() + "/home");
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + "/config");
    const AppRuntime runtime({QStringLiteral("quillmere")}, env);
    EXPECT_EQ(C::load(runtime).notice(),
              QString::fromUtf8("호스트 설정을 쓰지 않았습니다(") + folder +
                  QString::fromUtf8("/HostProfile.json: JSON 객체가 아닙니다). 기본값인 LibreOffice Writer로 연결합니다."));
}

TEST(HostProfile, RecognisesTheConfiguredProcessOnX11) {
    // The process name and the window class must both fit, and the class is compared without
    // regard to case. Linux keeps 15 characters of a process name, so the test host is known as
    // "quillmere_test_", which is exactly 15. The 13 characters of "quillmere_tes" are not enough,
    // and "soffice" does not pass for "soffice.bin".
    struct Row {
        const char* name;
        ScrivelHostProfile profile;
        RunningApp app;
        bool recognised;
    } rows[] = {
        {"writer window of the office process", ScrivelHostProfile::libreOfficeWriter(),
         process("soffice.bin", "libreoffice-writer"), true},
        {"window class in another case", ScrivelHostProfile::libreOfficeWriter(),
         process("soffice.bin", "LibreOffice-Writer"), true},
        {"office process showing a spreadsheet", ScrivelHostProfile::libreOfficeWriter(),
         process("soffice.bin", "libreoffice-calc"), false},
        {"another process with a writer class", ScrivelHostProfile::libreOfficeWriter(),
         process("soffice", "libreoffice-writer"), false},
        {"our own process", ScrivelHostProfile::libreOfficeWriter(), process("soffice.bin", "libreoffice-writer", 1),
         false},
        {"test host, name as the kernel shortens it", ScrivelHostProfile::testHost(),
         process("quillmere_test_", "QuillmereTestHost"), true},
        {"a process whose name merely starts alike", ScrivelHostProfile::testHost(), process("quillmere_tes", ""),
         false},
        {"the scrivel profile ignores the office", ScrivelHostProfile::scrivel(),
         process("soffice.bin", "libreoffice-writer"), false},
    };
    for (auto& row : rows) {
        // The second argument is our own process identifier, 1. It turns away the row with process
        // identifier 1 although its name and class are those of a writer window.
        EXPECT_EQ(row.profile.recognises(row.app, 1), row.recognised) << row.name;
        // Changes the row's own entry, which is why the table and the loop variable are not const.
        // A terminated process must be refused even where the same entry was recognised a line
        // earlier.
        row.app.isTerminated = true;
        EXPECT_FALSE(row.profile.recognises(row.app, 1)) << row.name << " (terminated)";
    }
}

TEST(HostProfileConfig, ChoosesFromEnvironmentThenFile) {
    using C = ScrivelHostProfileConfig;
    struct Row {
        const char* name;
        // An empty string is treated like no value and lets the file decide, whereas an unknown
        // name is a problem and does not fall through to the file.
        std::optional<QString> environment;
        // The raw contents of the file, or no value when there is none. An absent file is fine;
        // contents that cannot be read as a JSON object are a problem.
        std::optional<QByteArray> file;
        const char* profile;
        bool problem;
    } rows[] = {
        {"nothing configured", {}, {}, "libreoffice-writer", false},
        {"environment names the test host", QStringLiteral("test-host"), {}, "test-host", false},
        {"environment wins over the file", QStringLiteral("scrivel"), QByteArray(R"({"profile":"test-host"})"),
         "scrivel", false},
        {"unknown name in the environment", QStringLiteral("wordpad"), {}, "libreoffice-writer", true},
        {"empty environment value reads the file", QStringLiteral(""), QByteArray(R"({"profile":"test-host"})"),
         "test-host", false},
        {"file without a profile keeps the default", {}, QByteArray(R"({"windowClass":"x"})"), "libreoffice-writer", false},
        {"file is not JSON", {}, QByteArray("profile=test-host"), "libreoffice-writer", true},
        {"profile of the wrong type", {}, QByteArray(R"({"profile":3})"), "libreoffice-writer", true},
        {"unknown profile in the file", {}, QByteArray(R"({"profile":"wordpad"})"), "libreoffice-writer", true},
        {"time-out not whole", {}, QByteArray(R"({"callTimeoutMilliseconds":2.5})"), "libreoffice-writer", true},
        {"time-out a string", {}, QByteArray(R"({"callTimeoutMilliseconds":"2000"})"), "libreoffice-writer", true},
        // Beyond any integer: refused without being converted to one.
        {"time-out beyond 64 bits", {}, QByteArray(R"({"callTimeoutMilliseconds":4.2e98})"), "libreoffice-writer", true},
        {"time-out of zero", {}, QByteArray(R"({"callTimeoutMilliseconds":0})"), "libreoffice-writer", true},
        {"time-out at the limit", {}, QByteArray(R"({"callTimeoutMilliseconds":60000})"), "libreoffice-writer", false},
    };
    for (const auto& row : rows) {
        const auto choice = C::choose(row.environment, row.file);
        // Whenever a problem is expected, the profile must also be the default one, so a refused
        // configuration still leaves a usable host.
        EXPECT_EQ(choice.profile.name, QString::fromUtf8(row.profile)) << row.name;
        EXPECT_EQ(!choice.problem.isEmpty(), row.problem) << row.name << ": " << choice.problem.toStdString();
    }

    // A problem never leaves half an override behind.
    const auto bad = C::choose({}, QByteArray(R"({"processName":"evil","windowClass":7})"));
    // The process name in that file was valid and only the window class had the wrong type. The
    // file is still dropped as a whole, since a new name paired with the old class would describe
    // a host nobody configured.
    EXPECT_EQ(bad.profile.processName, QStringLiteral("soffice.bin"));

    // The named profile is the base and the other keys replace its fields one by one. Fields that
    // the file does not mention keep the base's values, as the canvas layout does below.
    const auto overridden = C::choose({}, QByteArray(R"({"profile":"libreoffice-writer","processName":"soffice",
        "windowClass":"libreoffice","accessibilityApplicationName":"LibreOffice","callTimeoutMilliseconds":2000})"));
    EXPECT_TRUE(overridden.problem.isEmpty());
    EXPECT_EQ(overridden.profile.processName, QStringLiteral("soffice"));
    EXPECT_EQ(overridden.profile.windowClass, QStringLiteral("libreoffice"));
    EXPECT_EQ(overridden.profile.accessibilityApplicationName, QStringLiteral("LibreOffice"));
    // The whole number in the file is taken as milliseconds. The rows above show that 0, fractions
    // and strings are refused and that 60000 is still accepted.
    EXPECT_EQ(overridden.profile.accessibilityCallTimeout, std::chrono::milliseconds(2000));
    EXPECT_EQ(overridden.profile.canvasLayout, ScrivelCanvasLayout::none);
}

using test::HostTree;
using Id = HostTree::Id;

// A Qt main window: the editor focused, the buttons in the window's toolbar.
struct ToolbarHost {
    // Declared first because the constructor fills it and the identifiers below only have meaning
    // within this tree.
    HostTree t;
    Id window, toolbar, editor, paste, copy;
    ToolbarHost() {
        window = t.window();
        toolbar = t.add(ax::role::Toolbar, window);
        paste = t.add(ax::role::Button, toolbar);
        t.label(paste, QStringLiteral("붙이기"));
        copy = t.add(ax::role::Button, toolbar);
        t.label(copy, QStringLiteral("복사하기"));
        // The editor sits in a group beside the toolbar and not under it. The buttons can
        // therefore not be found among the editor's ancestors; the search has to start from the
        // window.
        const Id central = t.add(ax::role::Group, window);
        editor = t.add(ax::role::TextArea, central);
    }
    std::optional<AxElement> button(ScrivelCanvasLayout layout) {
        // The selector is built anew on each call, so it reads the tree as the row's change has
        // left it.
        return ScrivelCanvasPasteSelector(t.access, layout).button(t.el(editor), t.el(window), false);
    }
};

TEST(HostProfile, WindowToolbarLayoutFindsTheButtonsInTheToolbar) {
    struct Row {
        const char* name;
        std::function<void(ToolbarHost&)> change;
        bool found;
    } rows[] = {
        {"button in the window's toolbar", [](ToolbarHost&) {}, true},
        {"focus not on a text area",
         [](ToolbarHost& h) { h.t.ax.set(h.editor, ax::attr::Role, AxValue::string(ax::role::ScrollArea)); }, false},
        {"editor disabled", [](ToolbarHost& h) { h.t.ax.set(h.editor, ax::attr::Enabled, AxValue::boolean(false)); },
         false},
        {"sheet over the window", [](ToolbarHost& h) { h.t.add(ax::role::Sheet, h.window); }, false},
        {"second toolbar with another paste button",
         [](ToolbarHost& h) {
             const Id second = h.t.add(ax::role::Toolbar, h.window);
             // Two toolbars now each offer a paste button. Nothing tells which one belongs to the
             // editor, so no button is returned instead of the first match.
             h.t.label(h.t.add(ax::role::Button, second), QStringLiteral("붙이기"));
         },
         false},
        {"paste button in a group inside the toolbar",
         [](ToolbarHost& h) {
             const Id group = h.t.add(ax::role::Group, h.toolbar);
             // The original button stays in place and must still be the one found. The added one,
             // a level deeper, neither replaces it nor makes the match ambiguous.
             h.t.label(h.t.add(ax::role::Button, group), QStringLiteral("붙이기(V)"));
         },
         true},
    };
    for (const auto& row : rows) {
        // A fresh tree per row, because the changes add and disable elements and would otherwise
        // pile up.
        ToolbarHost h;
        row.change(h);
        const auto found = h.button(ScrivelCanvasLayout::windowToolbar);
        EXPECT_EQ(found.has_value(), row.found) << row.name;
        // Compares identity only when a button was both found and expected. A mismatch has already
        // failed above, and an empty result must not be dereferenced.
        if (found && row.found) {
            EXPECT_TRUE(h.t.access.isSameElement(*found, h.t.el(h.paste))) << row.name;
        }
    }

    // The same tree under the other layouts: no host buttons.
    ToolbarHost h;
    // The unchanged tree gives a button under windowToolbar in the first row, so the layout alone
    // makes the difference here.
    EXPECT_FALSE(h.button(ScrivelCanvasLayout::documentWindow));
    EXPECT_FALSE(h.button(ScrivelCanvasLayout::none));
}

}  // namespace
}  // namespace qm
