// From the press of "LibreOffice Writer에 입력" to the passage in LibreOffice Writer's document, next to
// its peer: a plain Ctrl+V of the same text in Writer. The real application (empty settings,
// Writer behind our window) against a document of 1 and of 1,000 paragraphs, the cursor at the
// end. The press is a real mouse click (XTest) on the button; the text counts as arrived when
// Writer's document, read over AT-SPI every few milliseconds, holds it. Each insertion is undone
// before the next, so the document keeps its size.
//
// Ours and the peer alternate, seven of each per document size (minimum and median of each).
// Also reported: press to the end of the operation (the insert button usable again), which
// includes the design's fixed holds (100 ms before the paste key, 450 ms after it, and the
// activation's checks 50 ms apart).
//
// Runs inside a desktop session (Xvfb, D-Bus, the accessibility bus):
//   scripts/with-desktop.sh build/bench/bench_host_insert_writer
#include "AppUnderTest.h"
#include "SideBySide.h"
#include "WriterUnderTest.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyboard.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <atspi/atspi.h>
#include <thread>
#include <csignal>
#include <iostream>
#include <memory>

using namespace qm;
using namespace qm::test;
using Clock = std::chrono::steady_clock;

namespace {

const QString kMarker = QString::fromUtf8("요한복음 3장 16절 본문 자리");
const QString kPlain = QString::fromUtf8("[개역한글 · 요한복음 3장 16절]\n16.\t요한복음 3장 16절 본문 자리\n");

// --- when the text is in Writer's document ---
// Writer sends no text event for a paste, so its document is read: the paragraphs it
// publishes (those on screen) every few milliseconds, on the accessibility worker.
bool documentHasMarker(const AtspiElement& document) {
    return atspiCall([document](const Deadline&) {
               for (const AtspiElement& p : atspi::children(document))
                   if (atspi::text(p).value_or(QString()).contains(kMarker)) return true;
               return false;
           })
        .value_or(false);
}

// Seconds from `since` until the document holds the passage; negative when it never does.
double secondsUntilInserted(const AtspiElement& document, Clock::time_point since, std::chrono::milliseconds timeout) {
    const auto until = since + timeout;
    while (Clock::now() < until) {
        if (documentHasMarker(document)) return std::chrono::duration<double>(Clock::now() - since).count();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

// --- the desktop ---
bool click(const AtspiElement& button) {
    const auto centre = atspiCall([button](const Deadline&) -> std::optional<std::pair<int, int>> {
                            AtspiComponent* c = atspi_accessible_get_component_iface(button.get());
                            if (!c) return std::nullopt;
                            GError* error = nullptr;
                            AtspiRect* r = atspi_component_get_extents(c, ATSPI_COORD_TYPE_SCREEN, &error);
                            g_object_unref(c);
                            if (error || !r) {
                                if (error) g_error_free(error);
                                g_free(r);
                                return std::nullopt;
                            }
                            std::pair<int, int> p{r->x + r->width / 2, r->y + r->height / 2};
                            g_free(r);
                            return p;
                        })
                            .value_or(std::nullopt);
    if (!centre) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    XTestFakeMotionEvent(d, -1, centre->first, centre->second, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}

bool enabled(const AtspiElement& e) {
    return atspiCall([e](const Deadline&) { return atspi::states(e).value_or(atspi::ElementStates{}).enabled; })
        .value_or(false);
}

QString documentFile(int paragraphs, const QString& folder) {
    const QString path = folder + QStringLiteral("/sermon-%1.fodt").arg(paragraphs);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text>
)");
    for (int i = 1; i <= paragraphs; ++i)
        f.write(QStringLiteral("<text:p>설교 원고 %1번째 문단입니다. 본문을 묵상하며 적어 내려간 문장입니다.</text:p>\n")
                    .arg(i)
                    .toUtf8());
    f.write("</office:text></office:body></office:document>\n");
    return path;
}

// One Writer with its document and one application, kept for all repetitions of a size.
struct World {
    QTemporaryDir folder;
    WriterUnderTest writer;
    AppUnderTest app;
    X11RunningApps desktop;
    AtspiElement insertButton;
    AtspiElement document;
    QString error;

    explicit World(int paragraphs) {
        if (auto e = writer.start(documentFile(paragraphs, folder.path()))) {
            error = *e;
            return;
        }
        document = writer.documentElement();
        // The cursor at the end, on an empty paragraph of its own.
        if (!writer.activate() || !writer.key(XK_End, true) || !writer.key(XK_Return)) {
            error = QStringLiteral("Writer did not take the keys");
            return;
        }
        if (auto e = app.start()) {
            error = *e;
            return;
        }
        app.dismissFirstRunGuide();
        if (!app.press(QString::fromUtf8("예배 준비 도우미")) || !app.setText(QString::fromUtf8("성경구절"), QStringLiteral("요 3:16"))) {
            error = QStringLiteral("the sermon screen did not open");
            return;
        }
        const auto button = app.waitFor(ax::role::Button, QString::fromUtf8("LibreOffice Writer에 입력"));
        if (!button || !pumpUntil([&] { return enabled(button->element); }, 60s)) {
            error = QStringLiteral("the insert button never became usable");
            return;
        }
        insertButton = button->element;
    }

    bool frontmost(int pid) {
        return pumpUntil([&] { return desktop.activate(pid) && desktop.frontmostPid() == pid; }, 20s);
    }
    // Ctrl+Z in Writer takes the last paste back.
    bool undo() {
        return writer.activate() && writer.key(XK_z, true) &&
               pumpUntil(
                   [&] {
                       return !documentHasMarker(document);
                   },
                   20s);
    }
};

// One Writer and one application at a time, kept while the document size stays the same
// (and closed before the Qt application ends).
std::unique_ptr<World> g_world;
int g_worldSize = -1;

World& world(int paragraphs) {
    if (g_worldSize != paragraphs) {
        g_world.reset();
        g_world = std::make_unique<World>(paragraphs);
        g_worldSize = paragraphs;
    }
    return *g_world;
}

// One press of our button: milliseconds to the text in the document and to the end of the
// operation, or an error; the insertion is undone afterwards.
QString pressOnce(World& w, double& toText, double& toDone) {
    if (!w.frontmost(w.app.pid())) return QStringLiteral("our window did not come to the front");
    const auto pressed = Clock::now();
    if (!click(w.insertButton)) return QStringLiteral("the button could not be clicked");
    const double seconds = secondsUntilInserted(w.document, pressed, 30s);
    if (seconds < 0) return QStringLiteral("the passage never arrived");
    toText = seconds * 1000;
    // The operation ends after the hold: the button is usable again.
    pumpUntil([&] { return !enabled(w.insertButton); }, 5s);
    pumpUntil([&] { return enabled(w.insertButton); }, 30s);
    toDone = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
    if (!w.undo()) return QStringLiteral("the insertion could not be undone");
    return {};
}

// One Ctrl+V of the same text in Writer: milliseconds to the text in the document.
QString pasteOnce(World& w, double& toText) {
    QGuiApplication::clipboard()->setText(kPlain);
    if (!w.writer.activate()) return QStringLiteral("Writer did not come to the front");
    const auto pressed = Clock::now();
    if (!w.writer.key(XK_v, true)) return QStringLiteral("no Ctrl+V");
    const double seconds = secondsUntilInserted(w.document, pressed, 30s);
    if (seconds < 0) return QStringLiteral("the text never arrived");
    toText = seconds * 1000;
    if (!w.undo()) return QStringLiteral("the paste could not be undone");
    return {};
}

// Ours and a plain Ctrl+V alternately, `rounds` of each, the order swapped every round.
void BM_PressToText_BesideCtrlV(benchmark::State& state) {
    World& w = world(int(state.range(0)));
    if (!w.error.isEmpty()) return state.SkipWithError(w.error.toStdString().c_str());
    const int rounds = 7;
    qm::bench::Samples ours, paste, done;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            double text = 0, end = 0, peer = 0;
            QString error;
            if (r % 2) {
                error = pasteOnce(w, peer);
                if (error.isEmpty()) error = pressOnce(w, text, end);
            } else {
                error = pressOnce(w, text, end);
                if (error.isEmpty()) error = pasteOnce(w, peer);
            }
            if (!error.isEmpty()) return state.SkipWithError(error.toStdString().c_str());
            ours.add(text);
            done.add(end);
            paste.add(peer);
        }
    }
    qm::bench::report(state, ours, paste, "ctrl_v");
    state.counters["press_to_done_ms_min"] = done.min();
    state.counters["press_to_done_ms_med"] = done.median();
    // The floor the design sets: the hold before the paste key on the way to the text, and
    // both holds on the way to the end (activation adds its 50 ms checks to each).
    state.counters["holds_to_text_ms"] = 100;
    state.counters["holds_to_done_ms"] = 550;
}

// A finding about the application (its sanitizer reported) fails the run.
bool g_appFailed = false;

}  // namespace

void qm::test::reportAppFailure(const QString& message) {
    std::cerr << message.toStdString() << "\n";
    g_appFailed = true;
}

BENCHMARK(BM_PressToText_BesideCtrlV)->Arg(1)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication qt(argc, argv);
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) {
        std::cerr << reason.toStdString() << "\n";
        return 1;
    }
    if (!WriterUnderTest::installed()) {
        std::cerr << "LibreOffice Writer is not installed (scripts/install-deps.sh)\n";
        return 1;
    }
    DesktopLock lock;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_world.reset();
    return g_appFailed ? 1 : 0;
}
