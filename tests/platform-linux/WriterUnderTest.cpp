#include "WriterUnderTest.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyboard.h"
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <atspi/atspi-constants.h>
#include <csignal>
#include <deque>

namespace qm::test {

namespace {

// Writer's document: the "document text" below its window (menus and toolbars skipped).
AtspiElement findDocument(const AtspiElement& application, const Deadline& deadline) {
    std::deque<AtspiElement> queue{application};
    for (int visited = 0; !queue.empty() && visited < 3000 && !deadline.expired(); ++visited) {
        AtspiElement e = std::move(queue.front());
        queue.pop_front();
        const auto role = atspi::role(e);
        if (!role) continue;
        if (*role == ATSPI_ROLE_DOCUMENT_TEXT) return e;
        if (*role == ATSPI_ROLE_MENU_BAR || *role == ATSPI_ROLE_TOOL_BAR || *role == ATSPI_ROLE_MENU) continue;
        for (AtspiElement& child : atspi::children(e)) queue.push_back(std::move(child));
    }
    return {};
}

AtspiElement findWriter(const Deadline&) {
    for (const AtspiElement& app : atspi::applications()) {
        if (atspi::name(app) != QStringLiteral("soffice")) continue;
        for (const AtspiElement& window : atspi::children(app))
            if (atspi::name(window).value_or(QString()).endsWith(QStringLiteral("LibreOffice Writer"))) return app;
    }
    return {};
}

}  // namespace

WriterUnderTest::~WriterUnderTest() {
    // The launcher hands over to soffice.bin, which must go as well.
    if (m_pid > 0) ::kill(m_pid, SIGTERM);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) m_process.kill();
        m_process.waitForFinished(3000);
    }
    if (m_pid > 0) {
        for (int i = 0; i < 100 && ::kill(m_pid, 0) == 0; ++i) QThread::msleep(50);
        ::kill(m_pid, SIGKILL);
    }
}

bool WriterUnderTest::installed() { return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty(); }

void WriterUnderTest::launch(const QStringList& extra, bool asFromAFileManager) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // GTK publishes its widget tree only with the bridge loaded; a private profile keeps the
    // first-start dialogs and the developer's settings away. Started as from a file manager,
    // GTK loads the bridge itself, once the first window exists, rather than as a module.
    env.insert("SAL_USE_VCLPLUGIN", "gtk3");
    if (asFromAFileManager)
        env.remove("GTK_MODULES");
    else
        env.insert("GTK_MODULES", "gail:atk-bridge");
    env.remove("NO_AT_BRIDGE");
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("soffice"),
                    QStringList{"--writer", "--norestore", "--nologo", "--nofirststartwizard",
                                "-env:UserInstallation=" + QUrl::fromLocalFile(m_profile.path()).toString()} +
                        extra);
}

std::optional<QString> WriterUnderTest::start() {
    launch({}, false);
    if (!m_process.waitForStarted(20000)) return "soffice did not start: " + m_process.errorString();
    return waitForDocument();
}

std::optional<QString> WriterUnderTest::start(const QString& documentPath) {
    launch({documentPath}, false);
    if (!m_process.waitForStarted(20000)) return "soffice did not start: " + m_process.errorString();
    return waitForDocument();
}

std::optional<QString> WriterUnderTest::startReadOnly(const QString& documentPath) {
    launch({QStringLiteral("--view"), documentPath}, false);
    if (!m_process.waitForStarted(20000)) return "soffice did not start: " + m_process.errorString();
    return waitForDocument();
}

std::optional<QString> WriterUnderTest::startWith(const QString& file) {
    launch({file}, true);
    if (!m_process.waitForStarted(20000)) return "soffice did not start: " + m_process.errorString();
    auto desktop = X11Desktop::open();
    if (!desktop) return QStringLiteral("no X server");
    const QString title = QFileInfo(file).fileName() + QStringLiteral(" - LibreOffice Writer");
    // A first start of a profile takes a while, longer on a loaded machine.
    const bool shown = pumpUntil(
        [&] {
            for (const X11Desktop::Window w : desktop->clientWindows().value_or(std::vector<X11Desktop::Window>{}))
                if (desktop->windowTitle(w) == title) {
                    m_pid = desktop->windowPid(w).value_or(0);
                    return m_pid > 0;
                }
            return false;
        },
        180s);
    if (!shown) return "no window \"" + title + "\" in the X client list";
    return waitForDocument();
}

std::optional<QString> WriterUnderTest::waitForDocument() {
    const bool published = pumpUntil(
        [&] {
            m_application = atspiCall([](const Deadline& d) { return findWriter(d); }, 10s).value_or(AtspiElement{});
            if (!m_application) return false;
            const AtspiElement app = m_application;
            m_pid = atspiCall([app](const Deadline&) { return atspi::processId(app); }).value_or(std::nullopt).value_or(0);
            return m_pid > 0 && bool(document());
        },
        180s);
    if (!published) return QStringLiteral("Writer's document did not appear on the accessibility bus");
    return std::nullopt;
}

bool WriterUnderTest::writeDocument(const QString& path, const QStringList& paragraphs) {
    // Spaces after the first and tabs are elements in ODF; "**" opens and closes a bold run.
    const auto content = [](const QString& text) {
        QString out;
        bool bold = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (text.mid(i, 2) == QStringLiteral("**")) {
                out += bold ? QStringLiteral("</text:span>") : QStringLiteral("<text:span text:style-name=\"B\">");
                bold = !bold;
                ++i;
            } else if (c == u'\t') {
                out += QStringLiteral("<text:tab/>");
            } else if (c == u' ' && i > 0 && text[i - 1] == u' ') {
                out += QStringLiteral("<text:s/>");
            } else {
                out += QString(c).toHtmlEscaped();
            }
        }
        return out;
    };
    QString body;
    for (const QString& p : paragraphs) {
        if (p.startsWith(QStringLiteral("# ")))
            body += QStringLiteral("<text:h text:outline-level=\"1\">%1</text:h>\n").arg(content(p.mid(2)));
        else
            body += QStringLiteral("<text:p>%1</text:p>\n").arg(content(p));
    }
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.3\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
        "<office:automatic-styles><style:style style:name=\"B\" style:family=\"text\">"
        "<style:text-properties fo:font-weight=\"bold\"/></style:style></office:automatic-styles>\n"
        "<office:body><office:text>\n%1</office:text></office:body></office:document>\n").arg(body);
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(xml.toUtf8()) > 0 && out.flush();
}

bool WriterUnderTest::activate() {
    X11RunningApps apps;
    if (!pumpUntil([&] { return apps.activate(m_pid); }, 20s)) return false;
    if (!pumpUntil([&] { return apps.frontmostPid() == m_pid; }, 20s)) return false;
    // Keys go where the keyboard focus is: wait until a paragraph of the document has it.
    const AtspiElement doc = document();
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
    const auto window = desktop->topWindowOfPid(m_pid);
    if (!window) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Status sent = XIconifyWindow(display, *window, DefaultScreen(display));
    XFlush(display);
    XCloseDisplay(display);
    X11RunningApps apps;
    return sent && pumpUntil([&] { return apps.frontmostPid() != m_pid; }, 20s);
}

bool WriterUnderTest::key(unsigned long keysym, bool control, bool shift) {
    auto keyboard = XTestKeyboard::open();
    return keyboard && keyboard->postKey(keysym, {control, shift, false});
}

bool WriterUnderTest::type(const QString& text) {
    auto keyboard = XTestKeyboard::open();
    if (!keyboard) return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        bool ok = false;
        if (c == u'\n') ok = keyboard->postKey(XK_Return, {});
        else if (u >= 'A' && u <= 'Z') ok = keyboard->postKey(XK_a + (u - 'A'), {false, true, false});
        else if (u >= 0x20 && u < 0x7f) ok = keyboard->postKey(u, {});   // Latin-1 keysyms equal the code
        if (!ok) return false;
    }
    return true;
}

AtspiElement WriterUnderTest::document() const {
    const AtspiElement app = m_application;
    return atspiCall([app](const Deadline& d) { return findDocument(app, d); }, 20s).value_or(AtspiElement{});
}

std::vector<WriterParagraph> WriterUnderTest::paragraphs() const {
    const AtspiElement doc = document();
    return atspiCall(
               [doc](const Deadline&) {
                   std::vector<WriterParagraph> out;
                   for (const AtspiElement& p : atspi::children(doc)) {
                       const auto role = atspi::role(p);
                       if (role != ATSPI_ROLE_PARAGRAPH && role != ATSPI_ROLE_HEADING) continue;
                       WriterParagraph paragraph;
                       paragraph.text = atspi::text(p).value_or(QString());
                       paragraph.attributes = atspi::textAttributes(p, 0).value_or(QMap<QString, QString>{});
                       out.push_back(std::move(paragraph));
                   }
                   return out;
               },
               20s)
        .value_or(std::vector<WriterParagraph>{});
}

std::optional<QMap<QString, QString>> WriterUnderTest::attributesAt(size_t paragraph, int utf16Offset) const {
    const AtspiElement doc = document();
    return atspiCall(
               [doc, paragraph, utf16Offset](const Deadline&) -> std::optional<QMap<QString, QString>> {
                   size_t at = 0;
                   for (const AtspiElement& p : atspi::children(doc)) {
                       const auto role = atspi::role(p);
                       if (role != ATSPI_ROLE_PARAGRAPH && role != ATSPI_ROLE_HEADING) continue;
                       if (at++ == paragraph) return atspi::textAttributes(p, utf16Offset);
                   }
                   return std::nullopt;
               },
               20s)
        .value_or(std::nullopt);
}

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

}  // namespace qm::test
