/*
 * Runs the application as a child process and drives it through its accessibility tree. start()
 * builds the environment, launches the process and keeps its root element in m_application, from
 * which the searches behind waitFor(), press(), setText(), statusLine() and dump() set out, so a
 * successful start() comes first. Elements are looked up anew on each try, with pumpUntil()
 * repeating the search until it succeeds or its time is up. The destructor ends a process that
 * still runs and turns a sanitizer's exit code into a test failure.
 */
#include "AppUnderTest.h"
#include <QRegularExpression>
#include <atspi/atspi.h>
#include <csignal>
#include <deque>
#include <iostream>

namespace qm::test {

namespace {

// The roles press() accepts, so a plain label with the same name as a button is passed over.
bool isPressable(const QString& role) {
    return role == ax::role::Button || role == QLatin1String("AXCheckBox") || role == QLatin1String("AXRadioButton") ||
           role == ax::role::PopUpButton;
}

}  // namespace

// The whole walk shares one 20 s limit. An empty result can therefore mean no match, maxNodes
// reached, time run out or a failed call, and callers cannot tell these apart.
std::optional<FoundElement> findElement(const AtspiElement& root,
                                        const std::function<bool(const QString&, const QString&)>& match, int maxNodes) {
    return atspiCall(
               [root, match, maxNodes](const Deadline& deadline) -> std::optional<FoundElement> {
                   std::deque<AtspiElement> queue{root};
                   // Elements without a readable role count towards maxNodes too, as each pass
                   // takes one off the queue.
                   for (int visited = 0; !queue.empty() && visited < maxNodes && !deadline.expired(); ++visited) {
                       AtspiElement e = std::move(queue.front());
                       queue.pop_front();
                       const auto role = atspi::axRole(e);
                       // Children are queued only at the end of a pass, so an unreadable role
                       // drops the element's whole subtree.
                       if (!role) continue;
                       const QString name = atspi::name(e).value_or(QString());
                       // Matching comes before the menu test: a menu itself can be found, its
                       // contents cannot.
                       if (match(role->role, name)) return FoundElement{e, role->role, name};
                       if (role->role == ax::role::Menu || role->role == ax::role::MenuBar) continue;
                       for (AtspiElement& child : atspi::children(e)) queue.push_back(std::move(child));
                   }
                   return std::nullopt;
               },
               20s)
        .value_or(std::nullopt);
}

// Counts the direct children of the application's element; a call that gives no result reads as 0.
int windowsOf(const AtspiElement& application) {
    return atspiCall([application](const Deadline&) { return atspi_accessible_get_child_count(application.get(), nullptr); })
        .value_or(0);
}

bool isChecked(const AtspiElement& element) {
    return atspiCall([element](const Deadline&) {
               // The state set is a reference we own and must release; a null one reads as not
               // checked.
               AtspiStateSet* states = atspi_accessible_get_state_set(element.get());
               const bool checked = states && atspi_state_set_contains(states, ATSPI_STATE_CHECKED);
               if (states) g_object_unref(states);
               return checked;
           })
        .value_or(false);
}

// Only a process that ends here on SIGTERM has its exit code judged. One that ended earlier, or
// had to be killed after 10 s, is left without a verdict.
AppUnderTest::~AppUnderTest() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
        return;
    }
    // In a sanitizer build a report (a leak found at exit among them) ends the application with
    // the exit code its options name; the report itself is on the test's output.
    static const QRegularExpression exitCodeOption(QStringLiteral("(?:^|:)exitcode=(\\d+)"));
    // For example "detect_leaks=1:exitcode=23" gives 23; without an exitcode option nothing is
    // reported.
    const QRegularExpressionMatch option = exitCodeOption.match(qEnvironmentVariable("ASAN_OPTIONS"));
    // The exit code means something only after a normal exit, not after a crash.
    if (option.hasMatch() && m_process.exitStatus() == QProcess::NormalExit &&
        m_process.exitCode() == option.captured(1).toInt())
        reportAppFailure(QStringLiteral("the application's sanitizer reported (exit code %1)").arg(m_process.exitCode()));
}

std::optional<QString> AppUnderTest::start(const QStringList& environment) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    // These two switch Qt's accessibility bridge on even when no assistive technology is announced
    // on the desktop; without it there may be no tree to search.
    env.insert("QT_ACCESSIBILITY", "1");
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    // Empty settings: nothing of an earlier run, nothing of the developer's own.
    env.insert("XDG_CONFIG_HOME", homePath("config"));
    env.insert("XDG_DATA_HOME", homePath("data"));
    env.insert("XDG_CACHE_HOME", homePath("cache"));
    // In a sanitizer build the application keeps the address and undefined-behaviour checks but
    // not the leak check: Qt's accessibility bridge keeps its copy of every key event whose
    // AT-SPI listeners never answer (inside libQt6Gui, under frames the checker cannot unwind).
    if (env.contains(QStringLiteral("ASAN_OPTIONS")))
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    // Removed before the caller's pairs go in, so a test can still set either one on purpose.
    env.remove("QUILLMERE_HOST_PROFILE");
    env.remove("QUILLMERE_SCREENSHOT_SECTION");
    // Split at the first equals sign, so "A=b=c" sets A to "b=c". Each entry needs one. These come
    // last and override everything set above.
    for (const QString& pair : environment) {
        const qsizetype eq = pair.indexOf(u'=');
        env.insert(pair.left(eq), pair.mid(eq + 1));
    }
    m_process.setProcessEnvironment(env);
    // output() reads standard output only, so standard error has to be merged into it when output
    // is kept.
    m_process.setProcessChannelMode(m_keepOutput ? QProcess::MergedChannels : QProcess::ForwardedChannels);
    if (m_keepOutput)
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] { output(); });
    // QM_APP_RUN_COMMAND: start it as its user does, through the README's run command (which
    // ends by replacing itself with the application, so the process stays the same).
    const QString runCommand = qEnvironmentVariable("QM_APP_RUN_COMMAND");
    // A program from setCommand() wins over QM_APP_RUN_COMMAND. The latter is passed as a program
    // name with no arguments, so it must be a single executable, not a shell line.
    if (!m_program.isEmpty())
        m_process.start(m_program, m_arguments);
    else
        m_process.start(runCommand.isEmpty() ? QStringLiteral(QM_APP_BINARY) : runCommand, {});
    if (!m_process.waitForStarted(10000)) return "the application did not start: " + m_process.errorString();

    // Read only after waitForStarted(), as there is no process id before that.
    const int appPid = pid();
    // Being on the bus is not enough: a window must be among the first 50 elements. The limit is
    // 60 s, or 600 s when QM_APP_RUN_COMMAND is set.
    const bool published = pumpUntil(
        [&] {
            auto app = atspiCall([appPid](const Deadline&) { return atspi::applicationForPid(appPid); });
            // The first test is for a failed call, the second for an application not on the bus
            // yet; both lead to another try.
            if (!app || !*app) return false;
            m_application = *app;
            return findElement(
                       m_application, [](const QString& role, const QString&) { return role == ax::role::Window; },
                       50)
                .has_value();
        },
        runCommand.isEmpty() ? 60s : 600s);
    if (!published) return QStringLiteral("the application (pid %1) did not appear on the accessibility bus").arg(appPid);
    return std::nullopt;
}

bool AppUnderTest::terminate(std::chrono::milliseconds limit) {
    if (m_process.state() == QProcess::NotRunning) return true;
    ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
    return m_process.waitForFinished(int(limit.count()));
}

// The state is tested first because waitForFinished() returns false for a process that has already
// finished.
bool AppUnderTest::ended(std::chrono::milliseconds limit) {
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(int(limit.count()));
}

// Waits for the end so that a later start can take over the folders; the destructor then finds
// nothing left to do.
void AppUnderTest::kill() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(30000);
}

std::optional<FoundElement> AppUnderTest::waitFor(const QString& role, const QString& name,
                                                  std::chrono::milliseconds timeout) {
    std::optional<FoundElement> found;
    const AtspiElement app = m_application;
    pumpUntil(
        [&] {
            found = findElement(app, [&](const QString& r, const QString& n) { return r == role && n == name; });
            return found.has_value();
        },
        timeout);
    return found;
}

// The timeout covers the search only; the press is tried once. The name must match in full: "저장"
// does not press "선택 영역 저장".
bool AppUnderTest::press(const QString& name, std::chrono::milliseconds timeout) {
    std::optional<FoundElement> found;
    const AtspiElement app = m_application;
    pumpUntil(
        [&] {
            found = findElement(app, [&](const QString& r, const QString& n) { return isPressable(r) && n == name; });
            return found.has_value();
        },
        timeout);
    if (!found) return false;
    const AtspiElement button = found->element;
    return atspiCall([button](const Deadline&) { return atspi::press(button); }).value_or(false);
}

bool AppUnderTest::setText(const QString& fieldName, const QString& text) {
    const auto field = waitFor(ax::role::TextField, fieldName);
    if (!field) return false;
    const AtspiElement e = field->element;
    return atspiCall([e, text](const Deadline&) { return atspi::setTextContents(e, text); }).value_or(false);
}

// Finds the cancel button, then goes through its parent's children in order, remembering the
// latest static text. With the children "A", "B", button, the result is "B".
std::optional<QString> AppUnderTest::statusLine() const {
    const auto cancel = findElement(m_application, [](const QString& role, const QString& name) {
        return role == ax::role::Button && name == QStringLiteral("작업 취소");
    });
    if (!cancel) return std::nullopt;
    const AtspiElement button = cancel->element;
    return atspiCall([button](const Deadline&) -> std::optional<QString> {
               std::optional<QString> last;
               for (const AtspiElement& sibling : atspi::children(atspi::parent(button))) {
                   if (sibling == button) return last;
                   if (const auto role = atspi::axRole(sibling); role && role->role == ax::role::StaticText)
                       last = atspi::name(sibling);
               }
               // Reached when the button is no longer among its parent's children, as when the
               // window changed after the search.
               return std::nullopt;
           })
        .value_or(std::nullopt);
}

// The folders must stay the same as in start(), or the second process would not share the first
// one's settings and data. Extra variables given to start() are not repeated here.
QProcessEnvironment AppUnderTest::secondStartEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_CONFIG_HOME", homePath("config"));
    env.insert("XDG_DATA_HOME", homePath("data"));
    env.insert("XDG_CACHE_HOME", homePath("cache"));
    env.remove("QUILLMERE_HOST_PROFILE");
    return env;
}

// Starts the binary directly, whatever setCommand() named. A second process still running after 60
// s counts as a failure and is killed when `second` is destroyed.
bool AppUnderTest::openWithRunningApp(const QString& file) {
    QProcess second;
    second.setProcessEnvironment(secondStartEnvironment());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(QM_APP_BINARY), {file});
    return second.waitForFinished(60000) && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
}

// A returned text is no proof that `accept` took it, so callers compare it themselves. A last try
// that finds no line gives an empty result, even if earlier tries read one.
std::optional<QString> AppUnderTest::waitForStatus(const std::function<bool(const QString&)>& accept,
                                                   std::chrono::milliseconds timeout) {
    std::optional<QString> status;
    pumpUntil(
        [&] {
            status = statusLine();
            return status && accept(*status);
        },
        timeout);
    return status;
}

QString AppUnderTest::statusAfter(const std::function<void()>& act, const QString& expected,
                                  std::chrono::milliseconds limit) {
    // Read before acting, or a quick change would be taken for the old line.
    const auto before = statusLine();
    act();
    const auto status = waitForStatus(
        [&](const QString& s) {
            // The expected text counts even if it already stood there, as when the same tool runs
            // twice. Any other text must be new and look finished: "✅ 숫자 천 단위 쉼표 완료" passes by its
            // mark, while progress text with neither ending nor mark is waited through.
            return s == expected || (s != before && (s.endsWith(u'.') || s.startsWith(QStringLiteral("✅"))));
        },
        limit);
    return status.value_or(QStringLiteral("<no status line>"));
}

// Each read yields only new bytes, which are shown and appended; the result is everything so far.
// Decoding the whole buffer keeps a character split between two reads intact.
QString AppUnderTest::output() {
    const QByteArray more = m_process.readAllStandardOutput();
    if (!more.isEmpty()) {
        std::cerr << more.toStdString() << std::flush;
        m_output += more;
    }
    return QString::fromUtf8(m_output);
}

// Uses a match that accepts nothing, so the walk visits all it can; menu contents and whatever
// lies beyond findElement()'s limits are absent.
std::string AppUnderTest::dump() const {
    std::string out;
    findElement(m_application, [&](const QString& role, const QString& name) {
        out += role.toStdString() + " \"" + name.toStdString() + "\"\n";
        return false;
    });
    return out;
}

// Looks once without waiting, so a guide that appears later stays open.
void AppUnderTest::dismissFirstRunGuide() {
    const AtspiElement app = m_application;
    const auto later = findElement(app, [](const QString& role, const QString& name) {
        return role == ax::role::Button && name == QStringLiteral("나중에");
    });
    if (!later) return;
    const AtspiElement button = later->element;
    atspiCall([button](const Deadline&) { return atspi::press(button); });
    // The press result is not used; the button's disappearance shows that the guide closed. After
    // 10 s the test goes on either way.
    pumpUntil([&] { return !findElement(app, [](const QString& role, const QString& name) {
                                return role == ax::role::Button && name == QStringLiteral("나중에");
                            }).has_value(); },
              10s);
}

}  // namespace qm::test
