// quillmere_test_host: the word processor stand-in for desktop tests.
//   --dump <file>         write the document HTML to <file> (mode 0600, atomically) on SIGUSR1
//                         and when the host quits (SIGTERM, SIGINT, window closed)
//   --text <text>         initial plain text; --select <from>:<to> selects in UTF-16 positions
//   --line-spacing <n>    line spacing of new paragraphs in percent (default 160)
//   --paragraphs <n>      initial text of n numbered paragraphs ("본문 1번째 문단입니다." …), with
//   --caret-paragraph <k> the caret on an empty paragraph after paragraph k (1-based)
//   --panel <n>           n buttons in a side panel published before the editor
//   --detached-frame      the editor's ancestors lead to a parentless copy of the window
//   --twin-window         a second, empty window with the same title
//   --quit-after <s>      quit after s seconds, so a forgotten host never lingers
// The host also quits when the process that started it dies.
#include "RichPasteEdit.h"
#include "TestHostWindow.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int sig) {
    const char c = sig == SIGUSR1 ? 'd' : 'q';
    [[maybe_unused]] auto n = ::write(g_signalPipe[0], &c, 1);
}

bool writeDump(const QString& path, const QString& html) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(html.toUtf8());
    return file.commit();
}
}  // namespace

int main(int argc, char** argv) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("QuillmereTestHost"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption dumpOpt("dump", "Document HTML file.", "file");
    const QCommandLineOption textOpt("text", "Initial plain text.", "text");
    const QCommandLineOption selectOpt("select", "Initial selection from:to (UTF-16).", "range");
    const QCommandLineOption spacingOpt("line-spacing", "Default line spacing (%).", "percent", "160");
    const QCommandLineOption quitOpt("quit-after", "Quit after this many seconds.", "seconds", "0");
    const QCommandLineOption paragraphsOpt("paragraphs", "Initial numbered paragraphs.", "count", "0");
    const QCommandLineOption caretOpt("caret-paragraph", "Caret at the end of this paragraph.", "index", "1");
    const QCommandLineOption panelOpt("panel", "Buttons in a side panel.", "count", "0");
    const QCommandLineOption boldOpt("bold", "Characters set in bold from:to (UTF-16).", "range");
    const QCommandLineOption detachedOpt("detached-frame", "Publish the editor below a parentless copy of the window.");
    const QCommandLineOption twinOpt("twin-window", "Show a second, empty window with the same title.");
    parser.addOptions({dumpOpt, textOpt, selectOpt, spacingOpt, quitOpt, paragraphsOpt, caretOpt, panelOpt, boldOpt,
                       detachedOpt, twinOpt});
    parser.process(app);

    TestHostLayout layout;
    layout.defaultLineSpacing = parser.value(spacingOpt).toInt();
    layout.panelButtons = parser.value(panelOpt).toInt();
    layout.detachedFrame = parser.isSet(detachedOpt);
    TestHostWindow window(layout);
    if (const int paragraphs = parser.value(paragraphsOpt).toInt(); paragraphs > 0) {
        QStringList lines;
        int caret = 0, length = 0;
        const int caretParagraph = qBound(1, parser.value(caretOpt).toInt(), paragraphs);
        for (int i = 1; i <= paragraphs; ++i) {
            lines << QStringLiteral("본문 %1번째 문단입니다.").arg(i);
            length += int(lines.back().size()) + (i > 1 ? 1 : 0);
            if (i == caretParagraph) {
                lines << QString();  // where the user pressed Return
                caret = length + 1;
                length += 1;
            }
        }
        window.setInitialText(lines.join(u'\n'), caret, caret);
    } else if (parser.isSet(textOpt)) {
        const QStringList range = parser.value(selectOpt).split(':');
        const int from = range.value(0).toInt();
        const int to = range.size() > 1 ? range.value(1).toInt() : from;
        window.setInitialText(parser.value(textOpt), from, to);
        if (parser.isSet(boldOpt)) {
            const QStringList bold = parser.value(boldOpt).split(':');
            window.setBold(bold.value(0).toInt(), bold.value(1).toInt());
        }
    }
    // The empty twin first, so that the document window is shown last and has the focus.
    QMainWindow twin;  // published as a window, as the document window is
    if (parser.isSet(twinOpt)) {
        twin.setWindowTitle(window.windowTitle());
        twin.resize(300, 200);
        twin.show();
    }
    window.show();

    const QString dumpPath = parser.value(dumpOpt);
    auto dump = [&] {
        if (!dumpPath.isEmpty() && !writeDump(dumpPath, window.documentHtml()))
            qWarning("quillmere_test_host: cannot write %s", qPrintable(dumpPath));
    };
    QObject::connect(&app, &QCoreApplication::aboutToQuit, dump);

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return 1;
    QSocketNotifier notifier(g_signalPipe[1], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char c = 0;
        if (::read(g_signalPipe[1], &c, 1) != 1) return;
        if (c == 'd')
            dump();
        else
            app.quit();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGUSR1, SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);

    if (const int seconds = parser.value(quitOpt).toInt(); seconds > 0)
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
