#pragma once
// Shared pieces of the desktop round trips: whether a desktop is there, a lock so that test
// processes running in parallel never share focus and clipboard, AT-SPI calls that keep the
// Qt event loop turning (the host reads our clipboard while we wait), and the test host.
#include "platform/linux/AtspiClient.h"
#include "platform/linux/AtspiWorker.h"
#include <QCoreApplication>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace qm::test {

using namespace std::chrono_literals;

// Set by scripts/with-desktop.sh; QM_DESKTOP_TESTS=1 allows a real X11 session.
bool desktopRequested();
bool xServerAnswers();
// Why the desktop tests cannot run here; empty when they can.
QString desktopUnavailableReason();

// Holds an exclusive lock per X display for its lifetime.
class DesktopLock {
public:
    DesktopLock();
    ~DesktopLock();
    DesktopLock(const DesktopLock&) = delete;
    DesktopLock& operator=(const DesktopLock&) = delete;

private:
    int m_fd = -1;
};

// The 32-bit values of a property of the process's top-level window that has it (the window
// manager's client list, read through the X server); empty when no such window has it.
std::vector<unsigned long> topLevelWindowProperty(int64_t pid, const char* property);

// The X screen's size, and the part of it windows may take (the window manager's work area,
// the screen less its panels); none without an X server.
std::optional<QSize> screenSize();
std::optional<QRect> workArea();
// The process's top-level window with the frame the window manager draws around it (its
// title bar and borders), in screen coordinates; none when it has no managed window.
std::optional<QRect> framedWindow(int64_t pid, const QRect& clientArea);

// With QM_SCREENSHOT_DIR set, saves the whole screen there as <name>.png (for looking at).
void screenshot(const QString& name);

// Turns the event loop until `done` holds or `timeout` passes; returns `done()`.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// Runs `job` on the accessibility worker while the event loop keeps turning.
template <class F>
auto atspiCall(F job, std::chrono::milliseconds budget = 5s) {
    auto future = std::async(std::launch::async, [job = std::move(job), budget]() mutable {
        return AtspiWorker::shared()->call(std::move(job), budget);
    });
    while (future.wait_for(0ms) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(2ms);
    }
    return future.get();
}

struct TestHostOptions {
    QString text;        // initial plain text
    int selectFrom = 0;  // initial selection, UTF-16 positions
    int selectTo = 0;
    int lineSpacing = 160;
    // As hard as Writer: this many numbered paragraphs with the caret on an empty one after
    // paragraph caretParagraph, and a panel of buttons published before the editor.
    int paragraphs = 0;
    int caretParagraph = 1;
    int panelButtons = 0;
    // Characters set in bold, UTF-16 positions (none when boldTo <= boldFrom).
    int boldFrom = 0;
    int boldTo = 0;
    // The editor's ancestors end at a parentless copy of the window, 25 px shorter, as in the
    // document LibreOffice Writer was started with on a Debian desktop.
    bool detachedFrame = false;
    // A second, empty window with the window's title.
    bool twinWindow = false;
    // The host ends by itself after this long, so that no test leaves it behind.
    int quitAfterSeconds = 300;
};

// One running quillmere_test_host, found on the accessibility bus.
class TestHost {
public:
    using Options = TestHostOptions;
    TestHost() = default;
    ~TestHost();

    // Starts the host and waits until its editor and toolbar are published; on failure
    // returns the reason.
    std::optional<QString> start(const Options& options = Options());
    int pid() const { return static_cast<int>(m_process.processId()); }

    // The host's tree as published over AT-SPI (depth 12, 3000 elements).
    atspi::WalkResult tree() const;
    // The first element of the tree with this role (and name, when given).
    AtspiElement find(const QString& axRole, const QString& name = {}) const;
    AtspiElement application() const { return m_application; }
    AtspiElement editor() const { return m_editor; }

    // The document as HTML, written by the host on request (SIGUSR1).
    std::optional<QString> dumpHtml();
    // The editor's text over AT-SPI once it satisfies `accept`, or the last text read.
    std::optional<QString> waitForEditorText(const std::function<bool(const QString&)>& accept,
                                             std::chrono::milliseconds timeout = 15s);

private:
    QProcess m_process;
    QTemporaryDir m_dir;
    AtspiElement m_application;
    AtspiElement m_editor;
};

}  // namespace qm::test
