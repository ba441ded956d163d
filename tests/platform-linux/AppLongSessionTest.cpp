// A long working session of the real quillmere binary stays flat in memory: after a warm-up
// of twenty previews and inserts into the project's test host, sixty more, and then sixteen
// thousand keys typed into the host while we sit idle, leave the application's memory where
// it was.
// Everything around us that the AT-SPI focus tracker hears (focus, caret and activation events
// of every program on the desktop) reaches the process all along.
// QM_SOAK_OPERATIONS=N runs N operations after the warm-up instead of sixty (a longer soak, by
// hand: 1,000 take some half an hour), with the figures shown at every checkpoint.
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include "SermonMaterials.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyboard.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>
#include <X11/keysym.h>
#include <algorithm>
#include <iostream>
#include <limits>

using namespace qm;
using namespace qm::test;

namespace {

// The process's anonymous memory in KiB (smaps_rollup): the heap and the threads' stacks,
// where a leak lands. The resident size also moves with library code and font files paged in
// on first use and with the images shared with the X server, which say nothing of a leak.
std::optional<qint64> anonymousKiB(int pid) {
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("Anonymous:")) return line.mid(10).trimmed().split(' ').value(0).toLongLong();
    return std::nullopt;
}

std::string join(const std::vector<qint64>& values) {
    std::string out;
    for (const qint64 v : values) out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

// Presses the passage's "미리보기" (its tab and field are as the last insert left them) and
// checks the status line it leaves.
void preview(AppUnderTest& app, const QString& found) {
    const auto before = app.statusLine();
    ASSERT_NE(before, found);
    ASSERT_TRUE(app.press(QString::fromUtf8("미리보기"))) << app.dump();
    const auto status = app.waitForStatus([&](const QString& s) { return s != before; }, 30s);
    ASSERT_TRUE(status) << "no status line";
    ASSERT_EQ(status->toStdString(), found.toStdString());
}

// Types the text into whichever window has the keyboard: lower-case letters, digits, spaces
// and line breaks.
bool typeKeys(XTestKeyboard& keyboard, const QString& text) {
    for (const QChar c : text)
        if (!keyboard.postKey(c == u'\n' ? XK_Return : c.unicode(), {})) return false;
    return true;
}

}  // namespace

TEST(AppLongSession, MemoryStaysFlatOverManyInsertsAndKeysTypedIntoTheHost) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer's allocator keeps its own records of every allocation (about 280 KiB per
    // operation here, with no leak), and the run takes twice as long: the figures would say
    // nothing of a leak. Its leak checker covers that build.
    GTEST_SKIP() << "memory figures are measured in a build without AddressSanitizer";
#endif
    DesktopLock lock;
    QElapsedTimer clock;
    clock.start();
    constexpr int kRoundsPerCheckpoint = 10;
    const int soakOperations = qEnvironmentVariableIntValue("QM_SOAK_OPERATIONS");
    const int kCheckpoints = std::max(3, soakOperations / (2 * kRoundsPerCheckpoint));
    TestHost host;
    TestHost::Options hostOptions;
    // A longer soak outlasts the host's usual five minutes: some four seconds an operation on
    // a loaded machine.
    if (soakOperations > 0) hostOptions.quitAfterSeconds += 5 * 2 * kRoundsPerCheckpoint * kCheckpoints;
    const auto hostError = host.start(hostOptions);
    ASSERT_FALSE(hostError) << hostError->toStdString();

    AppUnderTest app;
    startOnTheSermonScreenBesideTheTestHost(app);
    if (HasFatalFailure()) return;

    X11RunningApps desktop;
    const Material passage = materials(kTestHostName).front();
    const QString found = QString::fromUtf8("개역한글 성경구절 자료를 찾았습니다.");
    // One round: the passage put into the host with our window in front, then previewed.
    auto round = [&] {
        ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
        insert(app, passage);
        if (HasFatalFailure()) return;
        preview(app, found);
        if (HasFatalFailure()) return;
    };
    auto memory = [&] {
        const auto kib = anonymousKiB(app.pid());
        EXPECT_TRUE(kib) << "no /proc/" << app.pid() << "/smaps_rollup";
        return kib.value_or(0);
    };

    constexpr int kWarmUpRounds = 10;
    for (int i = 0; i < kWarmUpRounds; ++i) {
        round();
        if (HasFatalFailure()) return;
    }
    std::vector<qint64> operations{memory()};
    for (int c = 0; c < kCheckpoints; ++c) {
        for (int i = 0; i < kRoundsPerCheckpoint; ++i) {
            round();
            if (HasFatalFailure()) return;
        }
        operations.push_back(memory());
        if (soakOperations > 0)
            std::cout << "after " << (c + 1) * 2 * kRoundsPerCheckpoint << " operations: " << operations.back() << " KiB, "
                      << clock.elapsed() / 1000 << " s" << std::endl;
    }
    const qint64 operationsTime = clock.elapsed();

    // We sit idle while the user types into the host.
    ASSERT_TRUE(pumpUntil([&] { return desktop.activate(host.pid()) && desktop.frontmostPid() == host.pid(); }, 20s));
    auto keyboard = XTestKeyboard::open();
    ASSERT_TRUE(keyboard);
    constexpr int kKeysPerCheckpoint = 4000;
    constexpr int kKeyCheckpoints = 4;
    QStringList typed;
    std::vector<qint64> keys{memory()};
    for (int c = 0; c < kKeyCheckpoints; ++c) {
        QString chunk;
        for (int line = 0; chunk.size() < kKeysPerCheckpoint; ++line)
            chunk += QStringLiteral("\nsoak %1 line %2 abcdefghijklmnopqrstuvwxyz").arg(c).arg(line, 2, 10, QChar(u'0'));
        chunk.truncate(kKeysPerCheckpoint);
        ASSERT_TRUE(typeKeys(*keyboard, chunk));
        typed << chunk;
        // The host has taken every key when the chunk's end shows in its editor.
        const QString tail = chunk.right(20);
        ASSERT_TRUE(host.waitForEditorText([&](const QString& t) { return t.endsWith(tail); }, 60s)) << c;
        keys.push_back(memory());
    }
    const qint64 keysTime = clock.elapsed() - operationsTime;

    const std::string figures = "anonymous memory (KiB) after the warm-up and every " +
                                std::to_string(kRoundsPerCheckpoint * 2) + " operations: " + join(operations) +
                                "; before typing and every " + std::to_string(kKeysPerCheckpoint) +
                                " keys: " + join(keys) + "; operations " + std::to_string(operationsTime) +
                                " ms, keys " + std::to_string(keysTime) + " ms";
    std::cout << figures << std::endl;

    // No growth after the warm-up: later checkpoints against each other. Typing into the host
    // brings only focus and caret events of another program. A leak per event (about 100 bytes
    // a key) grows at every checkpoint, some 400 KiB each; the allocator takes its memory in
    // steps of a few hundred KiB, so memory stands still somewhere between the others.
    qint64 smallestStep = std::numeric_limits<qint64>::max();
    for (size_t i = 2; i < keys.size(); ++i) smallestStep = std::min(smallestStep, keys[i] - keys[i - 1]);
    EXPECT_LE(smallestStep, 128) << figures;
    EXPECT_LE(keys.back() - keys[1], 768) << figures;
    // Over a long soak the operations keep well under 1 KiB each (libatspi's table of the
    // objects that sent events is let go when it doubles, and Qt's style sheet style keeps
    // nothing of each preview card). This early window still carries the settling of the heap
    // (some 2.5 KiB an operation here) and may take one of the allocator's steps of a few
    // hundred KiB; a leak of a card or of its accessibility objects (10 KiB or more) does not fit.
    constexpr qint64 kKiBPerOperation = 10;
    EXPECT_LE(operations.back() - operations[1], kKiBPerOperation * 2 * kRoundsPerCheckpoint * (kCheckpoints - 1))
        << figures;

    // Every insert arrived, each in one piece, and after them every key typed.
    const auto html = host.dumpHtml();
    ASSERT_TRUE(html);
    QTextDocument document;
    document.setHtml(*html);
    const QString text = document.toPlainText();
    EXPECT_EQ(text.count(passage.lines.join(u'\n')), kWarmUpRounds + kCheckpoints * kRoundsPerCheckpoint);
    EXPECT_TRUE(text.endsWith(typed.join(QString()))) << text.right(200).toStdString();
}
