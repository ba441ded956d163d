/*
 * Drives a real LibreOffice Writer for tests: starts it on a private profile, finds its process
 * and document, sends it keys, and reads paragraphs, tables and saved files back. The start
 * methods fill m_pid, and waitForDocument also fills m_application; the later calls build on these
 * two. Accessibility reads run inside atspiCall and fall back to an empty result when no answer
 * comes, while changes of state are polled with pumpUntil. Elements are looked up afresh from
 * m_application instead of being kept. Keys go to the focused window, so activate() has to succeed
 * before key() or type().
 */
#include "WriterUnderTest.h"
#include "platform/linux/AtspiFocusTracker.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyboard.h"
#include <QFile>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <atspi/atspi-constants.h>
#include <atspi/atspi.h>
#include <csignal>
#include <algorithm>
#include <deque>

namespace qm::test {

namespace {

// Writer's document: the "document text" below its window (menus and toolbars skipped).
AtspiElement findDocument(const AtspiElement& application, const Deadline& deadline) {
    // Breadth first, so a document near the window is met before the deep parts of the tree. The
    // visit limit and the deadline bound the search; an empty element means nothing was found in
    // time.
    std::deque<AtspiElement> queue{application};
    for (int visited = 0; !queue.empty() && visited < 3000 && !deadline.expired(); ++visited) {
        AtspiElement e = std::move(queue.front());
        queue.pop_front();
        const auto role = atspi::role(e);
        // An element whose role can't be read, for instance because it has just vanished, is
        // passed over together with its subtree.
        if (!role) continue;
        if (*role == ATSPI_ROLE_DOCUMENT_TEXT) return e;
        if (*role == ATSPI_ROLE_MENU_BAR || *role == ATSPI_ROLE_TOOL_BAR || *role == ATSPI_ROLE_MENU) continue;
        for (AtspiElement& child : atspi::children(e)) queue.push_back(std::move(child));
    }
    return {};
}

// The application's top-level window with this title.
AtspiElement windowTitled(const AtspiElement& application, const QString& title) {
    // The title must match in full; the first window that has it wins.
    for (AtspiElement& window : atspi::children(application))
        if (atspi::name(window) == title) return window;
    return {};
}

// The X client window of this process with this title.
std::optional<X11Desktop::Window> clientWindowTitled(const X11Desktop& desktop, const QString& title) {
    // A client list that can't be read counts as an empty one, so polling callers simply try
    // again.
    for (const X11Desktop::Window w : desktop.clientWindows().value_or(std::vector<X11Desktop::Window>{}))
        if (desktop.windowTitle(w) == title) return w;
    return std::nullopt;
}

AtspiElement findWriter(const Deadline&) {
    for (const AtspiElement& app : atspi::applications()) {
        // The application name alone is not enough, since other windows can belong to soffice too.
        // The title is compared at its end because the document's name stands before it, as in
        // "a.odt - LibreOffice Writer".
        if (atspi::name(app) != QStringLiteral("soffice")) continue;
        for (const AtspiElement& window : atspi::children(app))
            if (atspi::name(window).value_or(QString()).endsWith(QStringLiteral("LibreOffice Writer"))) return app;
    }
    return {};
}

}  // namespace

// The m_pid > 0 checks matter: kill() with pid 0 would signal the test's whole process group.
WriterUnderTest::~WriterUnderTest() {
    // The launcher hands over to soffice.bin, which must go as well.
    if (m_pid > 0) ::kill(m_pid, SIGTERM);
    // The second launcher is stopped and waited for as well, because a QProcess must not be
    // destroyed while its program still runs.
    if (m_opener.state() != QProcess::NotRunning) {
        m_opener.kill();
        m_opener.waitForFinished(3000);
    }
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // Ten seconds to leave after the polite request, then a kill. The wait after it lets
        // QProcess collect the exit.
        if (!m_process.waitForFinished(10000)) m_process.kill();
        m_process.waitForFinished(3000);
    }
    if (m_pid > 0) {
        // Signal 0 sends nothing and just tells whether the process exists. The loop gives it up
        // to 100 x 50 ms, 5 seconds, before SIGKILL.
        for (int i = 0; i < 100 && ::kill(m_pid, 0) == 0; ++i) QThread::msleep(50);
        ::kill(m_pid, SIGKILL);
    }
}

bool WriterUnderTest::installed() { return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty(); }

// Serves both the first process and the later opener. Both get the same profile directory, which
// is what lets a second soffice hand its file to the one already running.
void WriterUnderTest::launch(QProcess& process, const QStringList& extra) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // As a Debian 12 session starts every program: libatk-adaptor sets GTK_MODULES there
    // (/etc/environment.d/90atk-adaptor.conf), so GTK loads the bridge as a module. A private
    // profile keeps the first-start dialogs and the developer's settings away.
    env.insert("SAL_USE_VCLPLUGIN", "gtk3");
    env.insert("GTK_MODULES", "gail:atk-bridge");
    // If this variable is inherited with the value 1, GTK leaves the accessibility bridge out and
    // Writer would not appear over AT-SPI.
    env.remove("NO_AT_BRIDGE");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("soffice"),
                  QStringList{"--writer", "--norestore", "--nologo", "--nofirststartwizard",
                              "-env:UserInstallation=" + QUrl::fromLocalFile(m_profile.path()).toString()} +
                      extra);
}

// As with the other start methods, an empty result means success and a string says what failed.
std::optional<QString> WriterUnderTest::start() {
    launch(m_process, {});
    // This confirms merely that the launcher runs; whether Writer came up with a document is
    // settled by waitForDocument.
    if (!m_process.waitForStarted(20000)) return "soffice did not start: " + m_process.errorString();
    return waitForDocument();
}

std::optional<QString> WriterUnderTest::start(const QString& documentPath) {
    launch(m_process, {documentPath});
    if (!m_process.waitForStarted(20000)) return "soffice did not start: " + m_process.errorString();
    return waitForDocument();
}

std::optional<QString> WriterUnderTest::startReadOnly(const QString& documentPath) {
    // --view opens the document read-only.
    launch(m_process, {QStringLiteral("--view"), documentPath});
    if (!m_process.waitForStarted(20000)) return "soffice did not start: " + m_process.errorString();
    return waitForDocument();
}

// The order is the point: Writer's window is already up before waitForDocument takes this process
// onto the accessibility bus.
std::optional<QString> WriterUnderTest::startWith(const QString& file) {
    if (auto error = startUnasked(file)) return error;
    return waitForDocument();
}

// Waits through the X client list alone and so keeps this process off the accessibility bus. It
// sets m_pid but not m_application, so document() and the readers built on it have nothing to
// start from until waitForDocument has run.
std::optional<QString> WriterUnderTest::startUnasked(const QString& file) {
    // A process on the accessibility bus asks every application that starts for its objects.
    if (atspi_is_initialized())
        return QStringLiteral("this process is on the accessibility bus already, so Writer would not start as on a "
                              "desktop: run the test in a process of its own (as ctest does)");
    launch(m_process, {file});
    if (!m_process.waitForStarted(20000)) return "soffice did not start: " + m_process.errorString();
    auto desktop = X11Desktop::open();
    if (!desktop) return QStringLiteral("no X server");
    const QString title = windowTitle(file);
    // A first start of a profile takes a while, longer on a loaded machine.
    const bool shown = pumpUntil(
        [&] {
            const auto w = clientWindowTitled(*desktop, title);
            // The pid comes from the window, not from m_process, because the launcher and the
            // process that owns the window differ. It falls back to 0 on each failed try, so no
            // stale value ends the wait.
            m_pid = w ? desktop->windowPid(*w).value_or(0) : 0;
            return m_pid > 0;
        },
        180s);
    if (!shown) return "no window \"" + title + "\" in the X client list";
    return std::nullopt;
}

// "/tmp/a.odt" gives "a.odt - LibreOffice Writer"; the directory does not count, so two open files
// of the same name would share a title.
QString WriterUnderTest::windowTitle(const QString& file) {
    return QFileInfo(file).fileName() + QStringLiteral(" - LibreOffice Writer");
}

// Needs a Writer that is already running, with m_pid known, and opens the file in that same
// process.
std::optional<QString> WriterUnderTest::open(const QString& file) {
    launch(m_opener, {file});
    if (!m_opener.waitForStarted(20000)) return "the second soffice did not start: " + m_opener.errorString();
    auto desktop = X11Desktop::open();
    if (!desktop) return QStringLiteral("no X server");
    const QString title = windowTitle(file);
    const bool shown = pumpUntil(
        [&] {
            const auto w = clientWindowTitled(*desktop, title);
            // The owner of the new window must be the known process; a window of a separate
            // soffice would not count.
            return w && desktop->windowPid(*w) == m_pid;
        },
        120s);
    if (!shown) return "no window \"" + title + "\" of Writer's process in the X client list";
    // The X window can be there before its document is published over AT-SPI, hence a second wait.
    if (!pumpUntil([&] { return bool(document(title)); }, 60s))
        return "the document of \"" + title + "\" did not appear on the accessibility bus";
    return std::nullopt;
}

std::optional<QString> WriterUnderTest::waitForDocument() {
    const bool published = pumpUntil(
        [&] {
            // Looked up anew in each round, since Writer may join the bus, or gain its window,
            // between two tries.
            m_application = atspiCall([](const Deadline& d) { return findWriter(d); }, 10s).value_or(AtspiElement{});
            if (!m_application) return false;
            const AtspiElement app = m_application;
            m_pid = atspiCall([app](const Deadline&) { return atspi::processId(app); }).value_or(std::nullopt).value_or(0);
            // document() starts from m_application, so it can be asked only after the assignment
            // above.
            return m_pid > 0 && bool(document());
        },
        180s);
    if (!published) return QStringLiteral("Writer's document did not appear on the accessibility bus");
    return std::nullopt;
}

// An empty result confirms that the focused paragraph's topmost ancestor is a window without a
// parent that the application does not list among its children. Any other outcome comes back as
// text, with the chain of ancestors and the listed windows for the failure message.
std::optional<QString> WriterUnderTest::notBelowAParentlessFrame() {
    // The paragraph with the caret as Writer's caret events name it, which is how a program
    // that listens learns it (a walk down from the application meets other copies of the same
    // objects, below the listed window). One step right and back moves the caret for them;
    // Writer opens a document at its start.
    const int pid = m_pid;
    // Taken before any key is sent, so that focus events from before this call can be told from
    // those it causes.
    const auto since = atspiCall([](const Deadline&) { return AtspiFocusTracker::instance().sequence(); });
    if (!since) return QStringLiteral("no accessibility bus");
    if (!activate()) return QStringLiteral("Writer's document did not take the keyboard focus");
    if (!key(XK_Right) || !key(XK_Left)) return QStringLiteral("no keys for Writer");
    AtspiElement focused;
    pumpUntil(
        [&] {
            focused = atspiCall([pid, since = *since](const Deadline&) {
                          // Events that have arrived but are still queued must be dispatched
                          // first, or the tracker would go on giving its old answer.
                          AtspiWorker::shared()->pumpEvents();
                          const auto seen = AtspiFocusTracker::instance().lastTextFocus(pid);
                          // A focus with a sequence at or below the starting one is older than the
                          // key presses and does not count.
                          return seen && seen->sequence > since ? seen->element : AtspiElement{};
                      })
                          .value_or(AtspiElement{});
            return bool(focused);
        },
        30s);
    if (!focused) return QStringLiteral("Writer named no paragraph in its caret events");
    const AtspiElement app = m_application;
    return atspiCall(
               [focused, app](const Deadline&) -> std::optional<QString> {
                   const auto describe = [](const AtspiElement& e) {
                       const QRect box = atspi::extents(e).value_or(QRect());
                       return QStringLiteral("%1 \"%2\" (%3, %4, %5, %6)")
                           .arg(atspi::role(e).value_or(-1))
                           .arg(atspi::name(e).value_or(QString()))
                           .arg(box.x())
                           .arg(box.y())
                           .arg(box.width())
                           .arg(box.height());
                   };
                   AtspiElement top = focused;
                   QStringList chain{describe(top)};
                   // The bound ends the climb even if parents form a loop. If it stops there, top
                   // still has a parent and the check below refuses it.
                   for (int steps = 0; steps < 40; ++steps) {
                       AtspiElement parent = atspi::parent(top);
                       if (!parent) break;
                       top = std::move(parent);
                       chain << describe(top);
                   }
                   QStringList windows;
                   bool listed = false;
                   for (const AtspiElement& w : atspi::children(app)) {
                       windows << describe(w);
                       // Compares the elements themselves, as a title or position could be the
                       // same for two copies of one window.
                       listed = listed || w == top;
                   }
                   const auto role = atspi::role(top);
                   // All three must hold. A chain that goes on up to the application does not end
                   // in a window role, and a listed window is not detached.
                   if (role && atspi::isWindowRole(*role) && !atspi::parent(top) && !listed) return std::nullopt;
                   return "the focused paragraph's ancestors are " + chain.join(QStringLiteral(" < ")) +
                          "; the application lists " + windows.join(QStringLiteral(", "));
               },
               20s)
        .value_or(QStringLiteral("Writer did not answer over AT-SPI"));
}

// Turns a small markup into a flat ODF file: "# " starts a heading, "|a|b|" is a table row, and
// "**" switches bold. Everything else becomes a plain paragraph.
bool WriterUnderTest::writeDocument(const QString& path, const QStringList& paragraphs) {
    // Spaces after the first and tabs are elements in ODF; "**" opens and closes a bold run.
    const auto content = [](const QString& text) {
        QString out;
        bool bold = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // At the last character mid() returns one character, so a single star at the end stays
            // text. The markers must come in pairs within one paragraph or cell, because the span
            // has to close inside it.
            if (text.mid(i, 2) == QStringLiteral("**")) {
                out += bold ? QStringLiteral("</text:span>") : QStringLiteral("<text:span text:style-name=\"B\">");
                bold = !bold;
                // Steps over the second star; the loop's own increment passes the first.
                ++i;
            } else if (c == u'\t') {
                out += QStringLiteral("<text:tab/>");
            } else if (c == u' ' && i > 0 && text[i - 1] == u' ') {
                // ODF collapses runs of spaces, so "a", two spaces, "b" becomes "a", one space,
                // this element, "b".
                out += QStringLiteral("<text:s/>");
            } else {
                // Escapes the characters that are special in XML. A surrogate pair goes through as
                // its two halves in order and so stays whole.
                out += QString(c).toHtmlEscaped();
            }
        }
        return out;
    };
    QString body;
    bool inTable = false;
    for (const QString& p : paragraphs) {
        // The size check keeps a lone "|", which both starts and ends with a bar, from counting as
        // a row.
        const bool row = p.startsWith(u'|') && p.endsWith(u'|') && p.size() > 1;
        // A table opens or closes where rows and other paragraphs meet, so neighbouring rows share
        // one table. Its column count comes from the first row: "|a|b|" has 3 bars, hence 2
        // columns.
        if (row != inTable) {
            body += row ? QStringLiteral("<table:table table:name=\"T\"><table:table-column "
                                         "table:number-columns-repeated=\"%1\"/>\n")
                              .arg(p.count(u'|') - 1)
                        : QStringLiteral("</table:table>\n");
            inTable = row;
        }
        if (row) {
            QString cells;
            // Without its outer bars "|a|b|" is "a|b", which splits into two cells; splitting the
            // whole row would add an empty one at either end.
            for (const QString& cell : p.mid(1, p.size() - 2).split(u'|'))
                cells += QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>")
                             .arg(content(cell));
            body += QStringLiteral("<table:table-row>%1</table:table-row>\n").arg(cells);
        } else if (p.startsWith(QStringLiteral("# ")))
            body += QStringLiteral("<text:h text:outline-level=\"1\">%1</text:h>\n").arg(content(p.mid(2)));
        else
            body += QStringLiteral("<text:p>%1</text:p>\n").arg(content(p));
    }
    // A table in last place meets no later paragraph that would close it.
    if (inTable) body += QStringLiteral("</table:table>\n");
    // The body goes in through a single arg(), and inserted text is not scanned again, so a "%1"
    // in a paragraph stays as written.
    const QString xml = QStringLiteral(
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                            "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                            "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.3\" "
                            "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
                            "<office:automatic-styles><style:style style:name=\"B\" style:family=\"text\">"
                            "<style:text-properties fo:font-weight=\"bold\"/></style:style></office:automatic-styles>\n"
                            "<office:body><office:text>\n%1</office:text></office:body></office:document>\n")
                            .arg(body);
    QFile out(path);
    // QFile buffers its writes; the flush makes a failure to get the data out part of the result.
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(xml.toUtf8()) > 0 && out.flush();
}

// With no title any window of the process will do; with one, exactly that window is brought
// forward. Either way success also requires the focus to be in the document.
bool WriterUnderTest::activate(const QString& window) {
    if (window.isEmpty()) {
        X11RunningApps apps;
        if (!pumpUntil([&] { return apps.activate(m_pid); }, 20s)) return false;
        // A request that was accepted does not mean the window is in front yet, so that is awaited
        // separately.
        if (!pumpUntil([&] { return apps.frontmostPid() == m_pid; }, 20s)) return false;
    } else {
        auto desktop = X11Desktop::open();
        if (!desktop) return false;
        // Looked up once, without waiting: the window has to be listed already, as it is after
        // open() has succeeded.
        const auto w = clientWindowTitled(*desktop, window);
        if (!w) return false;
        // The request is repeated in each round, so one that the window manager dropped does not
        // use up the whole wait.
        if (!pumpUntil([&] { return desktop->requestActivation(*w) && desktop->activeWindow() == w; }, 20s)) return false;
    }
    // Keys go where the keyboard focus is: wait until a paragraph of the document has it.
    const AtspiElement doc = document(window);
    return pumpUntil(
        [&] {
            return atspiCall([doc](const Deadline&) {
                       for (const AtspiElement& p : atspi::children(doc))
                           if (const auto s = atspi::states(p); s && s->focused) return true;
                       return false;
                   })
                .value_or(false);
        },
        30s);
}

bool WriterUnderTest::minimise() {
    auto desktop = X11Desktop::open();
    if (!desktop) return false;
    // Acts on the process's top window, so with several documents open it is the uppermost one.
    const auto window = desktop->topWindowOfPid(m_pid);
    if (!window) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Status sent = XIconifyWindow(display, *window, DefaultScreen(display));
    XFlush(display);
    XCloseDisplay(display);
    X11RunningApps apps;
    // A sent request proves little; the method succeeds once another process, or none, is in
    // front.
    return sent && pumpUntil([&] { return apps.frontmostPid() != m_pid; }, 20s);
}

bool WriterUnderTest::maximise() {
    auto desktop = X11Desktop::open();
    if (!desktop) return false;
    const auto window = desktop->topWindowOfPid(m_pid);
    if (!window) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom vertical = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom horizontal = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    // A pager's request to add both states (EWMH: action 1, source 2).
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = *window;
    event.xclient.message_type = state;
    // Format 32 means the data is read as longs, whatever their size on this machine.
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;
    event.xclient.data.l[1] = long(vertical);
    event.xclient.data.l[2] = long(horizontal);
    event.xclient.data.l[3] = 2;
    // EWMH wants such requests sent to the root window with these two masks, which is how they
    // reach the window manager and not Writer itself.
    const Status sent = XSendEvent(display, DefaultRootWindow(display), False,
                                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    const auto has = [](const std::vector<unsigned long>& atoms, Atom a) {
        return std::find(atoms.begin(), atoms.end(), a) != atoms.end();
    };
    return sent && pumpUntil(
                       [&] {
                           // The property is read back until both states are in it. The request
                           // adds and does not toggle, so a window already maximised passes as
                           // well.
                           const auto now = topLevelWindowProperty(m_pid, "_NET_WM_STATE");
                           return has(now, vertical) && has(now, horizontal);
                       },
                       20s);
}

// The key goes to the focused window, whichever that is, so callers bring Writer to the front
// first.
bool WriterUnderTest::key(unsigned long keysym, bool control, bool shift) {
    auto keyboard = XTestKeyboard::open();
    return keyboard && keyboard->postKey(keysym, {control, shift, false});
}

bool WriterUnderTest::type(const QString& text) {
    auto keyboard = XTestKeyboard::open();
    if (!keyboard) return false;
    for (const QChar c : text) {
        // Capitals are sent as the lower-case key with Shift: 'C' is 'A' + 2, so it becomes XK_a +
        // 2, which is XK_c.
        const ushort u = c.unicode();
        bool ok = false;
        if (c == u'\n') ok = keyboard->postKey(XK_Return, {});
        else if (u >= 'A' && u <= 'Z') ok = keyboard->postKey(XK_a + (u - 'A'), {false, true, false});
        else if (u >= 0x20 && u < 0x7f) ok = keyboard->postKey(u, {});  // Latin-1 keysyms equal the code
        // A character outside newline and printable ASCII ends the call with false; what came
        // before it has already been typed.
        if (!ok) return false;
    }
    return true;
}

AtspiElement WriterUnderTest::document(const QString& window) const {
    // A local copy, so the lambda captures the element itself and not this object.
    const AtspiElement app = m_application;
    return atspiCall(
               [app, window](const Deadline& d) {
                   if (window.isEmpty()) return findDocument(app, d);
                   const AtspiElement frame = windowTitled(app, window);
                   return frame ? findDocument(frame, d) : AtspiElement{};
               },
               20s)
        .value_or(AtspiElement{});
}

// Reads the direct children of the document, so paragraphs inside table cells are left out.
// Without a document the list is empty.
std::vector<WriterParagraph> WriterUnderTest::paragraphs(const QString& window) const {
    const AtspiElement doc = document(window);
    return atspiCall(
               [doc](const Deadline&) {
                   std::vector<WriterParagraph> out;
                   for (const AtspiElement& p : atspi::children(doc)) {
                       const auto role = atspi::role(p);
                       if (role != ATSPI_ROLE_PARAGRAPH && role != ATSPI_ROLE_HEADING) continue;
                       WriterParagraph paragraph;
                       // An unreadable text becomes an empty one and the paragraph stays in the
                       // list, so the ones after it keep their index.
                       paragraph.text = atspi::text(p).value_or(QString());
                       // These are the attributes of the first character; attributesAt reads any
                       // other offset.
                       paragraph.attributes = atspi::textAttributes(p, 0).value_or(QMap<QString, QString>{});
                       out.push_back(std::move(paragraph));
                   }
                   return out;
               },
               20s)
        .value_or(std::vector<WriterParagraph>{});
}

// Gives one entry per cell in the order of the table's children, with no division into rows; an
// entry holds the texts of that cell's children.
std::vector<QStringList> WriterUnderTest::tableCells() const {
    const AtspiElement doc = document();
    return atspiCall(
               [doc](const Deadline&) {
                   std::vector<QStringList> out;
                   for (const AtspiElement& table : atspi::children(doc)) {
                       if (atspi::role(table) != ATSPI_ROLE_TABLE) continue;
                       for (const AtspiElement& cell : atspi::children(table)) {
                           QStringList texts;
                           for (const AtspiElement& p : atspi::children(cell)) texts << atspi::text(p).value_or(QString());
                           out.push_back(texts);
                       }
                       // Ends after the first table, so cells of later ones are not mixed in.
                       break;
                   }
                   return out;
               },
               20s)
        .value_or(std::vector<QStringList>{});
}

// Counts paragraphs and headings just as paragraphs() does, so an index into that list names the
// same paragraph here.
std::optional<QMap<QString, QString>> WriterUnderTest::attributesAt(size_t paragraph, int utf16Offset) const {
    const AtspiElement doc = document();
    return atspiCall(
               [doc, paragraph, utf16Offset](const Deadline&) -> std::optional<QMap<QString, QString>> {
                   size_t at = 0;
                   for (const AtspiElement& p : atspi::children(doc)) {
                       const auto role = atspi::role(p);
                       if (role != ATSPI_ROLE_PARAGRAPH && role != ATSPI_ROLE_HEADING) continue;
                       // The index is compared before it is raised: paragraph 0 matches the first
                       // heading or paragraph met.
                       if (at++ == paragraph) return atspi::textAttributes(p, utf16Offset);
                   }
                   return std::nullopt;
               },
               20s)
        .value_or(std::nullopt);
}

// Returns the last reading even if accept() never agreed, so a caller can show what was there; it
// has to check the content itself.
std::vector<WriterParagraph> WriterUnderTest::waitForParagraphs(
    const std::function<bool(const std::vector<WriterParagraph>&)>& accept, std::chrono::milliseconds timeout) const {
    std::vector<WriterParagraph> last;
    pumpUntil(
        [&] {
            last = paragraphs();
            return accept(last);
        },
        timeout);
    return last;
}


namespace {

// A push button whose name starts with this in one of Writer's dialogs (an alert or a dialog
// window of its application, looked up afresh: a dialog is a new window).
AtspiElement writerDialogButton(int pid, const QString& prefix) {
    for (const AtspiElement& app : atspi::applications()) {
        if (atspi::processId(app) != pid) continue;
        // What this process knows of the application's windows may predate the dialog.
        atspi_accessible_clear_cache(app.get());
        for (const AtspiElement& window : atspi::children(app)) {
            const auto role = atspi::role(window);
            if (role != ATSPI_ROLE_ALERT && role != ATSPI_ROLE_DIALOG) continue;
            std::deque<AtspiElement> queue{window};
            // The limit applies to each dialog window on its own, with a fresh queue.
            for (int visited = 0; !queue.empty() && visited < 400; ++visited) {
                AtspiElement e = std::move(queue.front());
                queue.pop_front();
                if (atspi::role(e) == ATSPI_ROLE_PUSH_BUTTON && atspi::name(e).value_or(QString()).startsWith(prefix)) return e;
                for (AtspiElement& child : atspi::children(e)) queue.push_back(std::move(child));
            }
        }
    }
    return {};
}

}  // namespace

// Sends Control+S and watches the file's time stamp. For a .docx file Writer's question about the
// format must be answered as well. The file is then read back; on failure the reason goes to why,
// if one was passed.
std::optional<SavedDocument> WriterUnderTest::save(const QString& file, QString* why) {
    const auto fail = [why](const QString& reason) -> std::optional<SavedDocument> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const QFileInfo before(file);
    // Taken before the first key press; each later look at the file is compared with it.
    const QDateTime stamp = before.lastModified();
    const bool word = file.endsWith(QLatin1String(".docx"));
    const int pid = m_pid;
    // Other formats raise no question here, so they count as answered from the start.
    bool answered = !word;
    QElapsedTimer sinceKey;
    // Control+S again while nothing shows of it: a key that came while Writer was still busy
    // with its start is not seen (saving twice saves the same).
    const bool saved = pumpUntil(
        [&] {
            const bool unchanged = QFileInfo(file).lastModified() == stamp;
            // The first round always sends the key. Later ones repeat it after 15 seconds if the
            // file is unchanged, but no longer once the Word question has been answered, since the
            // save is then under way.
            if (!sinceKey.isValid() || (unchanged && (!word || !answered) && sinceKey.elapsed() > 15000)) {
                if (!activate() || !key(XK_s, true)) return false;
                sinceKey.start();
            }
            if (!answered) {
                answered = atspiCall([pid](const Deadline&) {
                               // The dialog is a new window: the events that announce it update
                               // what this process knows of Writer's windows.
                               AtspiWorker::shared()->pumpEvents();
                               const AtspiElement button = writerDialogButton(pid, QStringLiteral("Use Word"));
                               // Writer saves before it answers the press: the call can time out
                               // though the button was pressed. The file on disk tells.
                               if (button) atspi::press(button);
                               return bool(button);
                           })
                               .value_or(false);
            }
            // Only an answered question lets Writer write a Word file: a change on disk is the
            // answer, whether or not the press itself came back in time.
            const QFileInfo now(file);
            // An empty file has been created or truncated but not yet written, so a new time stamp
            // alone is not enough.
            return now.lastModified() != stamp && now.size() > 0;
        },
        120s);
    if (!saved) return fail(answered ? QStringLiteral("the file did not change on disk")
                                     : QStringLiteral("Writer did not ask whether to keep the Word format"));
    // Writer writes the file whole, but give it the moment a slow disk takes to settle.
    std::optional<SavedDocument> read;
    QString reason;
    // Retried for up to 30 seconds, since a file still being written may not parse; reason keeps
    // what the latest attempt reported.
    pumpUntil([&] { return bool(read = SavedDocument::read(file, &reason)); }, 30s);
    if (!read) return fail(reason);
    return read;
}

// Saves until two saves in a row agree and returns the later one. If the first and second differ
// but the third equals the second, the third is returned. The limit is five saves: one here and up
// to four in the loop.
std::optional<SavedDocument> WriterUnderTest::saveSettled(const QString& file, QString* why) {
    auto last = save(file, why);
    for (int i = 0; last && i < 4; ++i) {
        auto next = save(file, why);
        // save() has already put its reason into why.
        if (!next) return next;
        if (partDifferences(*last, *next).isEmpty()) return next;
        last = std::move(next);
    }
    // An empty last means that the very first save failed; its own reason must not be overwritten.
    if (why && last) *why = QStringLiteral("five saves in a row, each a different document");
    return std::nullopt;
}

// Goes down into tables too, unlike paragraphs(). A focused empty paragraph gives an empty string,
// while no focused paragraph gives no value.
std::optional<QString> WriterUnderTest::focusedParagraph() const {
    const AtspiElement doc = document();
    return atspiCall(
               [doc](const Deadline&) -> std::optional<QString> {
                   std::deque<AtspiElement> queue{doc};
                   for (int visited = 0; !queue.empty() && visited < 3000; ++visited) {
                       AtspiElement e = std::move(queue.front());
                       queue.pop_front();
                       const auto role = atspi::role(e);
                       if (role == ATSPI_ROLE_PARAGRAPH || role == ATSPI_ROLE_HEADING) {
                           if (const auto s = atspi::states(e); s && s->focused) return atspi::text(e).value_or(QString());
                           // Paragraphs are the leaves of this search; nothing below them is
                           // visited.
                           continue;
                       }
                       for (AtspiElement& child : atspi::children(e)) queue.push_back(std::move(child));
                   }
                   return std::nullopt;
               },
               20s)
        .value_or(std::nullopt);
}

// Walks down from the document's start until the focused paragraph's text equals text. The
// parameter first is the text of the opening paragraph, which shows that the caret has arrived
// there; limit is how many paragraphs are compared, the first included.
bool WriterUnderTest::caretToParagraph(const QString& text, const QString& first, int limit) {
    if (!activate()) return false;
    // From inside a table Control+Home goes to the cell's start, then the table's, then the
    // document's; elsewhere the extra presses stay at the document's start.
    for (int i = 0; i < 3; ++i)
        if (!key(XK_Home, true)) return false;
    // The focus follows each key a moment later: the next key only once it has moved, so that
    // a slow read never lets the caret pass the paragraph.
    std::optional<QString> now;
    if (!pumpUntil([&] { return (now = focusedParagraph()) == first; }, 20s)) return false;
    for (int i = 0; i < limit; ++i) {
        // Checked before moving on, so a target that is the first paragraph needs no step down.
        if (now == text) return key(XK_Home);
        const std::optional<QString> before = now;
        if (!key(XK_Down, true)) return false;
        // A move is recognised by a change of text, so neighbouring paragraphs on the way must
        // differ; between two equal ones the wait would run out and the method return false.
        if (!pumpUntil([&] { return (now = focusedParagraph()).has_value() && now != before; }, 20s)) return false;
    }
    return false;
}

}  // namespace qm::test
