/*
 * Gives the desktop tests their session: it decides whether they can run, serializes them on one
 * display, starts the test host and reads it through AT-SPI, and asks the X server for window
 * facts. `TestHost::start` must succeed first, since it sets the application element from which
 * `tree` and `find` walk and the editor that `waitForEditorText` reads. Polling goes through
 * `pumpUntil`, which keeps this process's event loop turning. The window and screen queries use
 * short-lived X connections of their own and return an empty result if there is no server.
 */
#include "DesktopSession.h"
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qm::test {

bool desktopRequested() {
    return !qEnvironmentVariableIsEmpty("QM_IN_DESKTOP") || qEnvironmentVariable("QM_DESKTOP_TESTS") == "1";
}

bool xServerAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    XCloseDisplay(d);
    return true;
}

QString desktopUnavailableReason() {
    if (!desktopRequested())
        return "no desktop session: run through scripts/with-desktop.sh (or QM_DESKTOP_TESTS=1 on X11)";
    if (QGuiApplication::platformName() != "xcb") return "no X display ($DISPLAY does not answer)";
    // Asked on the session bus, not through libatspi: a process connected to the
    // accessibility bus asks every application that starts for its objects, and a test that
    // starts Writer as a desktop does must be the first to ask, after Writer's window shows.
    QDBusMessage address = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(address, QDBus::Block, 30000);
    // An error reply and an empty address both count as no bus; value(0) gives an invalid variant,
    // and so an empty string, when the reply has no arguments.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().value(0).toString().isEmpty())
        return "no accessibility bus (org.a11y.Bus)";
    return {};
}

std::vector<unsigned long> topLevelWindowProperty(int64_t pid, const char* property) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return {};
    // Format 32 values arrive as longs, whatever the property's type.
    auto read = [d](Window w, Atom name, Atom type, long length) {
        std::vector<unsigned long> values;
        Atom actual;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length is counted in 32-bit units. A property of another type than asked for still
        // returns Success, but with no values, so nothing is copied.
        if (XGetWindowProperty(d, w, name, 0, length, False, type, &actual, &format, &count, &after, &data) == Success &&
            data && format == 32)
            values.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
        if (data) XFree(data);
        return values;
    };
    std::vector<unsigned long> found;
    const Atom wanted = XInternAtom(d, property, False);
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    for (const unsigned long w : read(DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), XA_WINDOW, 4096)) {
        const auto owner = read(w, pidAtom, XA_CARDINAL, 1);
        if (owner.empty() || static_cast<int64_t>(owner.front()) != pid) continue;
        found = read(w, wanted, AnyPropertyType, 1L << 20);
        // A process can have several top-level windows, so the search goes on until one of them
        // carries the property.
        if (!found.empty()) break;
    }
    XCloseDisplay(d);
    return found;
}

std::optional<QSize> screenSize() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return std::nullopt;
    const QSize size(DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
    XCloseDisplay(d);
    return size;
}

std::optional<QRect> workArea() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return std::nullopt;
    std::optional<QRect> area;
    Atom actual;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WORKAREA", False), 0, 4, False, XA_CARDINAL,
                           &actual, &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 4) {
        const auto* v = reinterpret_cast<const unsigned long*>(data);
        // _NET_WORKAREA holds x, y, width and height for each virtual desktop; the first four
        // values are those of the first.
        area = QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
    }
    if (data) XFree(data);
    XCloseDisplay(d);
    return area;
}

std::optional<QRect> framedWindow(int64_t pid, const QRect& clientArea) {
    // Left, right, top and bottom: what the window manager adds around the window.
    const auto frame = topLevelWindowProperty(pid, "_NET_FRAME_EXTENTS");
    if (frame.size() != 4) return std::nullopt;
    // The property gives left, right, top, bottom but adjusted() takes left, top, right, bottom,
    // hence the order 0, 2, 1, 3. With {1, 1, 30, 1} around a 400 by 300 client area at (100,
    // 100), the result starts at (99, 70) and is 402 by 331.
    return clientArea.adjusted(-int(frame[0]), -int(frame[2]), int(frame[1]), int(frame[3]));
}

DesktopLock::DesktopLock() {
    QString display = qEnvironmentVariable("DISPLAY");
    display.replace('/', '_');
    const QByteArray path = QStringLiteral("/tmp/quillmere-desktop-%1-%2.lock").arg(getuid()).arg(display).toLocal8Bit();
    // O_CLOEXEC matters: a flock belongs to the open file, so a test host that inherited the
    // descriptor would keep the lock after this process closed its own.
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
}

DesktopLock::~DesktopLock() {
    // Closing the descriptor releases the lock; the file stays, so that waiting processes all lock
    // the same one.
    if (m_fd >= 0) ::close(m_fd);
}

void screenshot(const QString& name) {
    const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    pumpUntil([] { return false; }, 300ms);  // let both programs repaint
    QProcess::execute(QStringLiteral("import"), {"-window", "root", dir + u'/' + name + QStringLiteral(".png")});
}

// The condition is tested before the deadline, so it runs at least once and also after the last
// sleep. One turn takes about 20 to 40 ms, or longer if a handler does, and the wait can overrun
// `timeout` by that much.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

TestHost::~TestHost() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

std::optional<QString> TestHost::start(const Options& options) {
    QStringList args{"--quit-after", QString::number(options.quitAfterSeconds), "--dump", m_dir.filePath("document.html"), "--line-spacing",
                     QString::number(options.lineSpacing)};
    if (!options.text.isEmpty())
        args << "--text" << options.text << "--select"
             << QStringLiteral("%1:%2").arg(options.selectFrom).arg(options.selectTo);
    if (options.paragraphs > 0)
        args << "--paragraphs" << QString::number(options.paragraphs) << "--caret-paragraph"
             << QString::number(options.caretParagraph);
    if (options.panelButtons > 0) args << "--panel" << QString::number(options.panelButtons);
    if (options.detachedFrame) args << "--detached-frame";
    if (options.twinWindow) args << "--twin-window";
    if (options.boldTo > options.boldFrom)
        args << "--bold" << QStringLiteral("%1:%2").arg(options.boldFrom).arg(options.boldTo);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(QStringLiteral(QM_TEST_HOST), args);
    if (!m_process.waitForStarted(10000)) return "the test host did not start: " + m_process.errorString();

    const int hostPid = pid();
    // Wait until the host is registered and its editor is published.
    const bool found = pumpUntil(
        [&] {
            auto app = atspiCall([hostPid](const Deadline&) { return atspi::applicationForPid(hostPid); });
            if (!app || !*app) return false;
            // Set before `find`, which walks from `m_application`. The host can be registered
            // while its editor is not yet published, so both are looked up again on each try.
            m_application = *app;
            m_editor = find("AXTextArea");
            return bool(m_editor);
        },
        30s);
    if (!found) return QStringLiteral("the test host (pid %1) did not appear on the accessibility bus").arg(hostPid);
    return std::nullopt;
}

atspi::WalkResult TestHost::tree() const {
    AtspiElement app = m_application;
    // Wider than the application's own searches: the test looks wherever the host publishes.
    return atspiCall([app](const Deadline& d) { return atspi::walk(app, 12, 3000, d); }, 20s)
        .value_or(atspi::WalkResult{});
}

// Each call walks the tree afresh, and the first match in walk order wins. An empty name matches
// any element of the role.
AtspiElement TestHost::find(const QString& axRole, const QString& name) const {
    for (const atspi::ElementInfo& e : tree().elements)
        if (e.ax.role == axRole && (name.isEmpty() || e.name == name)) return e.element;
    return {};
}

std::optional<QString> TestHost::dumpHtml() {
    const QString path = m_dir.filePath("document.html");
    // The old dump has to go before the signal is sent, or the wait below would end at once on
    // stale content.
    QFile::remove(path);
    ::kill(m_process.processId(), SIGUSR1);
    // The host writes a temporary file and renames it, so the file appears complete.
    if (!pumpUntil([&] { return QFileInfo::exists(path); }, 10s)) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

std::optional<QString> TestHost::waitForEditorText(const std::function<bool(const QString&)>& accept,
                                                   std::chrono::milliseconds timeout) {
    std::optional<QString> last;
    AtspiElement editor = m_editor;
    pumpUntil(
        [&] {
            // The outer optional is for the call and the inner one for the text; value_or folds
            // them, so a failed read clears `last` instead of keeping older text.
            last = atspiCall([editor](const Deadline&) { return atspi::text(editor); }).value_or(std::nullopt);
            return last && accept(*last);
        },
        timeout);
    // On a time-out this is the last text read, accepted or not, so the caller has to check it.
    return last;
}

}  // namespace qm::test
