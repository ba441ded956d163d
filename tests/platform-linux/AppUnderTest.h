#pragma once
// The real application as its user meets it: the quillmere binary started with empty
// settings (fresh configuration, data and cache folders), driven only through what it
// publishes over AT-SPI — its buttons are pressed, its fields are given text, its status line
// is read — the way a screen reader or a test robot would.
#include "DesktopSession.h"
#include "platform/Accessibility.h"
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace qm::test {

// One element of another application as the walk met it.
struct FoundElement {
    AtspiElement element;
    QString role;  // the AX role
    QString name;
};

// Breadth-first from `root`, at most `maxNodes` elements; the first that `match` accepts.
// Subtrees of menus are skipped (they hold nothing a test presses and are large).
std::optional<FoundElement> findElement(const AtspiElement& root,
                                        const std::function<bool(const QString& role, const QString& name)>& match,
                                        int maxNodes = 4000);

// How many windows the application publishes (its main window, and each sheet or pop-up open).
int windowsOf(const AtspiElement& application);
// Whether the element says it is checked (a toggle, a selected section's button).
bool isChecked(const AtspiElement& element);

// How a finding about the application ends up as a failure: a GoogleTest failure in the test
// programs (AppFailureGtest.cpp), a message and a failing exit status in a benchmark, which
// links no GoogleTest. Each program that links AppUnderTest.cpp defines it once.
void reportAppFailure(const QString& message);

class AppUnderTest {
public:
    AppUnderTest() = default;
    // A later start on the folders of an earlier one (which must have ended): its settings,
    // data and cache as that one left them; `home` is the earlier one's home().
    explicit AppUnderTest(QString home) : m_homePath(std::move(home)) {}
    ~AppUnderTest();

    // What start() runs instead of the binary, with these arguments (e.g. a launcher that
    // prepares the process and then replaces itself with the binary, so its pid stays the
    // application's); the binary and files to open go in `arguments` as that program wants.
    void setCommand(const QString& program, const QStringList& arguments) {
        m_program = program;
        m_arguments = arguments;
    }
    // Sends SIGTERM; true once the application has ended within `limit`.
    bool terminate(std::chrono::milliseconds limit);
    // Ends it at once (SIGKILL), as a crash or a power cut would.
    void kill();
    // True once the application has ended by itself within `limit`.
    bool ended(std::chrono::milliseconds limit);

    // Starts the binary with these extra environment variables and waits until its main
    // window is published; on failure the reason.
    std::optional<QString> start(const QStringList& environment = {});
    int pid() const { return static_cast<int>(m_process.processId()); }
    AtspiElement application() const { return m_application; }
    // A path inside the run's empty home ("config", "data", "cache" are its XDG folders),
    // for settings or files the user already has before the start.
    QString home() const { return m_homePath; }
    QString homePath(const QString& relative) const { return m_homePath + QLatin1Char('/') + relative; }

    // The first element with this role and name, searched again until `timeout`.
    std::optional<FoundElement> waitFor(const QString& role, const QString& name, std::chrono::milliseconds timeout = 30s);
    // Presses the button (its AT-SPI action); false when there is none or the press failed.
    bool press(const QString& name, std::chrono::milliseconds timeout = 30s);
    // Gives the text field this text, as a screen reader's user would.
    bool setText(const QString& fieldName, const QString& text);
    // The status bar's status line: the text just before its cancel button ("작업 취소").
    std::optional<QString> statusLine() const;
    // The status line once `accept` takes it; the last one read otherwise.
    std::optional<QString> waitForStatus(const std::function<bool(const QString&)>& accept,
                                         std::chrono::milliseconds timeout = 60s);
    // The status line after `act`, once it is `expected` or a new full sentence or a tool's
    // report; a placeholder when none came within the limit.
    QString statusAfter(const std::function<void()>& act, const QString& expected, std::chrono::milliseconds limit);
    // Opens the file as a double-click on it does while we run: a second start of the binary
    // with the file hands it over to this one and ends; false when that start did not end well.
    bool openWithRunningApp(const QString& file);
    // The environment of a later start of the application on this run's folders.
    QProcessEnvironment secondStartEnvironment() const;
    // Closes the first-run guide when it is showing ("나중에").
    void dismissFirstRunGuide();
    // Every element's role and name, one a line (for failure messages).
    std::string dump() const;
    // Keeps what the application writes (standard output and error, still shown on the
    // test's own output) for output(); asked for before start().
    void keepOutput() { m_keepOutput = true; }
    QString output();
    // True while the application's process runs.
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QTemporaryDir m_home;
    QString m_homePath = m_home.path();
    QString m_program;
    QStringList m_arguments;
    QProcess m_process;
    AtspiElement m_application;
    bool m_keepOutput = false;
    QByteArray m_output;
};

}  // namespace qm::test
