// A generated data pack dropped on the running application's main window, the way a file
// manager drops it (the X drag-and-drop protocol, offering text/uri-list): the pack is
// installed in the application's support folder and the status line says so.
#include "DesktopSession.h"
#include "foundation/Plist.h"
#include "platform/linux/AtspiAccessibility.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <array>
#include <deque>
#include <thread>

using namespace qm;
using namespace qm::test;

namespace {

// The drag source: a window of our own that owns the drag selection and answers the drop
// target's request for the file list.
class DragSource {
public:
    DragSource() : m_display(XOpenDisplay(nullptr)) {
        if (!m_display) return;
        m_root = DefaultRootWindow(m_display);
        m_window = XCreateSimpleWindow(m_display, m_root, 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(m_display, m_window, PropertyChangeMask);
    }
    ~DragSource() {
        if (!m_display) return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    bool ok() const { return m_display != nullptr; }

    // The application's top-level window that takes drops.
    Window findTarget(int64_t pid) {
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, m_root, atom("_NET_CLIENT_LIST"), 0, 4096, False, XA_WINDOW, &type, &format, &count,
                               &after, &data) != Success ||
            !data)
            return None;
        Window found = None;
        const auto* windows = reinterpret_cast<const Window*>(data);
        for (unsigned long i = 0; i < count && found == None; ++i)
            if (cardinal(windows[i], "_NET_WM_PID") == pid && cardinal(windows[i], "XdndAware")) found = windows[i];
        XFree(data);
        return found;
    }

    // Whether the window, mapped and laid out, takes a file dragged over its middle; the
    // drag then leaves again.
    bool accepts(Window target) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, target, &attributes) || attributes.map_state != IsViewable) return false;
        const bool accepted = enterAtTheMiddle(target);
        send(target, "XdndLeave", {long(m_window), 0, 0, 0, 0});
        return accepted;
    }

    // Enter, move to the window's middle, drop; serve the file list; true once the target
    // reports the drop finished and accepted.
    bool drop(Window target, const QUrl& file, QString& why) {
        const Atom uriList = atom("text/uri-list");
        if (!enterAtTheMiddle(target)) {
            why = "the window did not accept the drag";
            return false;
        }
        send(target, "XdndDrop", {long(m_window), 0, CurrentTime, 0, 0});
        const QByteArray list = file.toEncoded() + "\r\n";
        const auto finished = waitFor("XdndFinished", [&](XEvent& e) {
            if (e.type != SelectionRequest) return;
            XSelectionRequestEvent& request = e.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.display = request.display;
            reply.requestor = request.requestor;
            reply.selection = request.selection;
            reply.target = request.target;
            reply.time = request.time;
            reply.property = None;
            if (request.target == uriList) {
                XChangeProperty(m_display, request.requestor, request.property, uriList, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.constData()), int(list.size()));
                reply.property = request.property;
            }
            XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
            XFlush(m_display);
        });
        if (!finished) {
            why = "the drop did not finish";
            return false;
        }
        return true;
    }

private:
    Atom atom(const char* name) { return XInternAtom(m_display, name, False); }

    // Enter with a file list and move to the window's middle: true when the window accepts.
    bool enterAtTheMiddle(Window target) {
        const Atom uriList = atom("text/uri-list");
        XSetSelectionOwner(m_display, atom("XdndSelection"), m_window, CurrentTime);
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, target, &attributes);
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(m_display, target, m_root, attributes.width / 2, attributes.height / 2, &x, &y, &child);
        send(target, "XdndEnter", {long(m_window), long(5) << 24, long(uriList), 0, 0});
        send(target, "XdndPosition", {long(m_window), 0, (long(x) << 16) | long(y), CurrentTime, long(atom("XdndActionCopy"))});
        const auto status = waitFor("XdndStatus");
        return status && (status->xclient.data.l[1] & 1);
    }

    std::optional<long> cardinal(Window w, const char* name) {
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, w, atom(name), 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
                Success ||
            !data || count == 0) {
            if (data) XFree(data);
            return std::nullopt;
        }
        const long value = *reinterpret_cast<const long*>(data);
        XFree(data);
        return value;
    }

    void send(Window target, const char* message, std::array<long, 5> values) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.display = m_display;
        e.xclient.window = target;
        e.xclient.message_type = atom(message);
        e.xclient.format = 32;
        for (int i = 0; i < 5; ++i) e.xclient.data.l[i] = values[size_t(i)];
        XSendEvent(m_display, target, False, NoEventMask, &e);
        XFlush(m_display);
    }

    // The next client message of this kind (ten seconds at most), handing every other event
    // to `other` meanwhile.
    std::optional<XEvent> waitFor(const char* message, const std::function<void(XEvent&)>& other = {}) {
        const Atom wanted = atom(message);
        for (int i = 0; i < 1000; ++i) {
            while (XPending(m_display)) {
                XEvent e;
                XNextEvent(m_display, &e);
                if (e.type == ClientMessage && e.xclient.message_type == wanted) return e;
                if (other) other(e);
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

    Display* m_display = nullptr;
    Window m_root = None;
    Window m_window = None;
};

// The first element with this title below `root`, breadth-first.
AxElement findTitled(Accessibility& ax, const AxElement& root, const QString& title) {
    std::deque<AxElement> queue{root};
    for (int visited = 0; !queue.empty() && visited < 3000; ++visited) {
        AxElement e = std::move(queue.front());
        queue.pop_front();
        if (ax.stringAttribute(e, ax::attr::Title).optional() == title) return e;
        for (AxElement& child : ax.elementListAttribute(e, ax::attr::Children).optional().value_or(std::vector<AxElement>{}))
            queue.push_back(std::move(child));
    }
    return {};
}

TEST(PackDropDesktop, APackDroppedOnTheWindowIsInstalled) {
    if (const QString why = desktopUnavailableReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    DesktopLock lock;
    QTemporaryDir home;
    // A returning user: no first-run guide over the window.
    QDir().mkpath(home.filePath("config/Quillmere"));
    QFile defaults(home.filePath("config/Quillmere/kr.quillmere.Quillmere.plist"));
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    defaults.write(plist::serialize(plist::PlistValue::dictionary({{"firstRunGuide.completed", true}}), plist::Format::Binary));
    defaults.close();

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_ACCESSIBILITY", "1");
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(QStringLiteral(QM_APP_BINARY), {});
    ASSERT_TRUE(app.waitForStarted(10000));
    struct Stop {
        QProcess& p;
        ~Stop() {
            p.terminate();
            if (!p.waitForFinished(5000)) p.kill();
        }
    } stop{app};

    DragSource source;
    ASSERT_TRUE(source.ok());
    Window target = None;
    ASSERT_TRUE(pumpUntil([&] { return (target = source.findTarget(app.processId())) != None; }, 15s));
    ASSERT_TRUE(pumpUntil([&] { return source.accepts(target); }, 30s)) << "the window never took the drag";
    QString why;
    ASSERT_TRUE(source.drop(target, QUrl::fromLocalFile(QStringLiteral(QM_GENERATED_PACK)), why)) << why.toStdString();

    const QString active = home.filePath("data/Quillmere/VantorPacks/active.plist");
    ASSERT_TRUE(pumpUntil([&] { return QFile::exists(active); }, 30s));

    // The status line, read over the accessibility bus.
    const QString done = QStringLiteral("반토르 팩을 가져왔습니다. 교회력과 교리 자료는 앱을 다시 열면 사용할 수 있습니다.");
    AtspiAccessibility ax;
    AxElement application;
    ASSERT_TRUE(pumpUntil([&] { return bool(application = ax.applicationElement(app.processId())); }, 30s));
    EXPECT_TRUE(pumpUntil([&] { return bool(findTitled(ax, application, done)); }, 20s));
    // With QM_SCREENSHOT_DIR set, the screen after the drop is kept for a person to look at.
    if (const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR"); !dir.isEmpty())
        QProcess::execute("import", {"-window", "root", dir + "/pack-dropped.png"});
}

}  // namespace
