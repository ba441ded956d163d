// Every road into the document LibreOffice Writer was started with, as a double-click on a
// sermon file starts it on a Debian desktop (the document below a parentless frame): the real
// quillmere binary with empty settings, one Writer and one run of ours for all the roads (a
// selection saved as a template and pasted back, at the start of a line, inside a bold run and
// at the end of a heading, a one-line and a many-line local tool, the
// passage, the reading and the hymn at the cursor, the passage and a tool in a table cell, and,
// once the user opened a data pack, a quotation from its sermon collection; last, the passage
// into a second document opened in the same Writer). Each road is checked in Writer's own
// report of its paragraphs (texts, and weights where a run is bold) and in our status line.
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include "SermonMaterials.h"
#include "WriterUnderTest.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyboard.h"
#include <QTimer>
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QStandardPaths>
#include <X11/keysym.h>

using namespace qm;
using namespace qm::test;

namespace {

QStringList textsOf(const std::vector<WriterParagraph>& paragraphs) {
    QStringList out;
    for (const auto& p : paragraphs) out << p.text;
    return out;
}

struct Roads {
    WriterUnderTest& writer;
    AppUnderTest& app;
    X11RunningApps desktop;

    void bringUsForward() {
        ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
    }
    // The user's own text on the clipboard, our run started on the sermon screen, the caret on
    // Writer's second (empty) line and our window in front.
    void startOnTheSermonScreenAtTheEmptyLine() {
        QGuiApplication::clipboard()->setText(kUsersClipboard);
        const auto appError = app.start();
        ASSERT_FALSE(appError) << appError->toStdString();
        openSermonScreen(app);
        if (::testing::Test::HasFatalFailure()) return;
        putCaret(1, false);
        bringUsForward();
    }
    // The caret on paragraph `index` (counted from the top), the whole paragraph selected
    // when asked.
    void putCaret(int index, bool selectLine) {
        ASSERT_TRUE(writer.activate());
        // From inside a table cell Control+Home goes to the cell's start, then the table's,
        // then the document's; elsewhere the extra presses stay at the document's start.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(writer.key(XK_Home, true));
        for (int i = 0; i < index; ++i) ASSERT_TRUE(writer.key(XK_Down));
        ASSERT_TRUE(writer.key(XK_Home));
        if (selectLine) { ASSERT_TRUE(writer.key(XK_End, false, true)); }
    }
    QString statusAfter(const std::function<void()>& act, const QString& expected) {
        return app.statusAfter(act, expected, 90s);
    }
    void pictures(const QString& name) {
        if (qEnvironmentVariableIsEmpty("QM_SCREENSHOT_DIR")) return;
        bringUsForward();
        screenshot(name + QStringLiteral("-status"));
        ASSERT_TRUE(writer.activate());
        screenshot(name + QStringLiteral("-document"));
    }
    QString weightAt(size_t paragraph, int offset) const {
        return writer.attributesAt(paragraph, offset).value_or(QMap<QString, QString>{}).value(QStringLiteral("weight"));
    }
    std::vector<WriterParagraph> waitForTexts(const QStringList& expected) const {
        return writer.waitForParagraphs([&](const auto& ps) { return textsOf(ps) == expected; });
    }
    // The template's card pressed with Writer's caret where it is; the first paragraph then
    // reads `first`.
    void pasteTemplate(QStringList& expected, const QString& first) {
        bringUsForward();
        if (::testing::Test::HasFatalFailure()) return;
        const QString pasted = QString::fromUtf8("축도 · 문서에서 삽입 결과를 확인해 주세요.");
        EXPECT_EQ(statusAfter([&] { ASSERT_TRUE(app.press(QString::fromUtf8("축도, LibreOffice Writer에 템플릿 붙이기"))); }, pasted)
                      .toStdString(),
                  pasted.toStdString());
        expected[0] = first;
        ASSERT_EQ(textsOf(waitForTexts(expected)), expected);
    }
};

// Two presses of the real pointer's left button on `at`, `gap` seconds apart, as a user's
// double-click (xdotool, a separate process, so that our event loop keeps turning meanwhile).
bool doubleClickAt(QPoint at, double gap) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("sleep"),
                   QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("sleep"),
                   QString::number(gap), QStringLiteral("click"), QStringLiteral("1")});
    if (!xdotool.waitForStarted(5000)) return false;
    return pumpUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 30s) && xdotool.exitCode() == 0;
}

}  // namespace

TEST(AppInWriter, EveryRoadWorksInTheDocumentWriterWasStartedWith) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!WriterUnderTest::installed()) GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
    DesktopLock lock;

    QTemporaryDir folder;
    const QString file = folder.filePath(QString::fromUtf8("설교.fodt"));
    ASSERT_TRUE(WriterUnderTest::writeDocument(
        file, {QStringLiteral("Grace and **peace**"), QStringLiteral("Grace  and\t\tpeace"),
               QStringLiteral("One. Two? Three!"), QString(), QStringLiteral("|Left cell||Right  cell|"),
               QStringLiteral("After the hymn.")}));
    WriterUnderTest writer;
    const auto writerError = writer.startWith(file);
    ASSERT_FALSE(writerError) << writerError->toStdString();
    QStringList expected{QStringLiteral("Grace and peace"), QStringLiteral("Grace  and\t\tpeace"),
                         QStringLiteral("One. Two? Three!"), QString(), QStringLiteral("After the hymn.")};
    ASSERT_EQ(textsOf(writer.waitForParagraphs([&](const auto& ps) { return textsOf(ps) == expected; })), expected);
    const auto detached = writer.notBelowAParentlessFrame();
    ASSERT_FALSE(detached) << "not the state a desktop start leaves: " << detached->toStdString();

    QGuiApplication::clipboard()->setText(kUsersClipboard);
    AppUnderTest app;
    const auto appError = app.start();
    ASSERT_FALSE(appError) << appError->toStdString();
    app.dismissFirstRunGuide();
    Roads roads{writer, app, {}};
    const auto clipboardIsTheUsers = [] {
        return pumpUntil([] { return QGuiApplication::clipboard()->text() == kUsersClipboard; }, 10s);
    };

    // The bold word saved as a template, and pasted back at the start of its line.
    {
        SCOPED_TRACE("template");
        roads.putCaret(0, false);
        ASSERT_TRUE(writer.key(XK_End));
        ASSERT_TRUE(writer.key(XK_Left, true, true));
        const QString normal = roads.weightAt(0, 0);
        const QString bold = roads.weightAt(0, 10);
        ASSERT_GT(bold.toInt(), normal.toInt()) << "the file's bold run: " << bold.toStdString();
        roads.bringUsForward();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app.press(QString::fromUtf8("선택 영역 저장"), 60s)) << app.dump();
        ASSERT_TRUE(app.setText(QString::fromUtf8("템플릿 이름"), QString::fromUtf8("축도")));
        const QString saved = QString::fromUtf8("✅ 축도에 선택 영역과 서식을 저장했습니다.");
        EXPECT_EQ(roads.statusAfter([&] { ASSERT_TRUE(app.press(QString::fromUtf8("저장"))); }, saved).toStdString(),
                  saved.toStdString());
        EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();

        roads.putCaret(0, false);
        roads.pasteTemplate(expected, QStringLiteral("peaceGrace and peace"));
        if (HasFatalFailure()) return;
        // The pasted word arrives bold; the user's own words keep their weights.
        EXPECT_EQ(roads.weightAt(0, 0).toStdString(), bold.toStdString());
        EXPECT_EQ(roads.weightAt(0, 5).toStdString(), normal.toStdString());
        EXPECT_EQ(roads.weightAt(0, 15).toStdString(), bold.toStdString());
        EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();
        roads.pictures(QStringLiteral("roads-template"));
    }

    // The same template with the caret inside the bold run, then at the end of the paragraph
    // once it is a heading (Control+1): it arrives bold there too, the words around keep theirs.
    {
        SCOPED_TRACE("template inside a run, at a heading's end");
        const QString bold = roads.weightAt(0, 0);
        const QString normal = roads.weightAt(0, 5);
        roads.putCaret(0, false);
        ASSERT_TRUE(writer.key(XK_Right));
        ASSERT_TRUE(writer.key(XK_Right));
        roads.pasteTemplate(expected, QStringLiteral("pepeaceaceGrace and peace"));
        if (HasFatalFailure()) return;
        for (int offset : {0, 2, 6, 9}) EXPECT_EQ(roads.weightAt(0, offset).toStdString(), bold.toStdString()) << offset;
        EXPECT_EQ(roads.weightAt(0, 10).toStdString(), normal.toStdString());
        EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();

        roads.putCaret(0, false);
        const QString bodySize = writer.attributesAt(0, 10).value_or(QMap<QString, QString>{}).value(QStringLiteral("size"));
        ASSERT_TRUE(writer.key(XK_1, true));
        ASSERT_TRUE(pumpUntil(
            [&] {
                const QString size = writer.attributesAt(0, 10).value_or(QMap<QString, QString>{}).value(QStringLiteral("size"));
                return !size.isEmpty() && size != bodySize;
            },
            30s))
            << "the paragraph did not become a heading";
        ASSERT_TRUE(writer.key(XK_End));
        roads.pasteTemplate(expected, QStringLiteral("pepeaceaceGrace and peacepeace"));
        if (HasFatalFailure()) return;
        EXPECT_EQ(roads.weightAt(0, 25).toStdString(), bold.toStdString());
        EXPECT_EQ(roads.weightAt(0, 29).toStdString(), bold.toStdString());
        EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();
        roads.pictures(QStringLiteral("roads-template-heading"));
    }

    // A one-line local tool, from the menu item's shortcut.
    {
        SCOPED_TRACE("duplicate spaces");
        roads.putCaret(1, true);
        roads.bringUsForward();
        if (HasFatalFailure()) return;
        auto keyboard = XTestKeyboard::open();
        ASSERT_TRUE(keyboard);
        const QString done = QString::fromUtf8("✅ 중복 공백 정리 완료");
        EXPECT_EQ(roads.statusAfter([&] { ASSERT_TRUE(keyboard->postKey(XK_l, {true, false, true})); }, done).toStdString(),
                  done.toStdString());
        expected[1] = QStringLiteral("Grace and peace");
        ASSERT_EQ(textsOf(roads.waitForTexts(expected)), expected);
        EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();
        roads.pictures(QStringLiteral("roads-spaces"));
    }

    // A local tool whose result has several lines, from its card: one paragraph becomes three.
    {
        SCOPED_TRACE("sentences");
        ASSERT_TRUE(app.press(QString::fromUtf8("수정 도구"))) << app.dump();
        // A folder row of the paragraph tools where the screen lists folders.
        app.press(QString::fromUtf8("문단"), 2s);
        roads.putCaret(2, true);
        roads.bringUsForward();
        if (HasFatalFailure()) return;
        const QString done = QString::fromUtf8("✅ 문장마다 줄바꿈 완료");
        EXPECT_EQ(roads.statusAfter([&] { ASSERT_TRUE(app.press(QString::fromUtf8("문장마다 줄바꿈"))) << app.dump(); }, done)
                      .toStdString(),
                  done.toStdString());
        expected.removeAt(2);
        expected.insert(2, QStringLiteral("Three!"));
        expected.insert(2, QStringLiteral("Two?"));
        expected.insert(2, QStringLiteral("One."));
        ASSERT_EQ(textsOf(roads.waitForTexts(expected)), expected);
        EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();
        roads.pictures(QStringLiteral("roads-sentences"));
    }

    // The passage, the reading and the hymn on the empty paragraph above the last.
    {
        SCOPED_TRACE("materials");
        ASSERT_TRUE(app.press(QString::fromUtf8("예배 준비 도우미"))) << app.dump();
        ASSERT_TRUE(app.waitFor(ax::role::TextField, QString::fromUtf8("성경구절"), 60s));
        roads.putCaret(int(expected.size()) - 2, false);
        QStringList inserted;
        for (const Material& m : materials(kWriterName)) {
            roads.bringUsForward();
            if (HasFatalFailure()) return;
            insert(app, m);
            if (HasFatalFailure()) return;
            inserted += m.lines;
            QStringList now = expected;
            for (qsizetype i = 0; i < inserted.size(); ++i) now.insert(expected.size() - 2 + i, inserted[i]);
            const auto paragraphs = roads.waitForTexts(now);
            ASSERT_EQ(textsOf(paragraphs), now) << describe(paragraphs);
            roads.pictures(QStringLiteral("roads-") + m.tab);
        }
    }

    // The passage with the caret in the table's empty cell, then a one-line tool on the next
    // cell's text: each lands in its own cell, the other cells and the paragraphs unchanged.
    {
        SCOPED_TRACE("table cell");
        std::vector<QStringList> cells{{QStringLiteral("Left cell")}, {QString()}, {QStringLiteral("Right  cell")}};
        ASSERT_EQ(writer.tableCells(), cells);
        // The table stands between the empty line and the last paragraph.
        const QStringList paragraphs = textsOf(writer.paragraphs());
        ASSERT_EQ(paragraphs.mid(paragraphs.size() - 2), (QStringList{QString(), QStringLiteral("After the hymn.")}));
        roads.putCaret(int(paragraphs.size()) - 2, false);
        ASSERT_TRUE(writer.key(XK_Down));  // into the first cell
        ASSERT_TRUE(writer.key(XK_End));
        ASSERT_TRUE(writer.key(XK_Right));  // on into the empty one
        roads.bringUsForward();
        if (HasFatalFailure()) return;
        insert(app, materials(kWriterName).front());
        if (HasFatalFailure()) return;
        cells[1] = kPassage + QStringList{QString()};
        const auto waitForCells = [&] {
            std::vector<QStringList> now;
            pumpUntil([&] { return (now = writer.tableCells()) == cells; }, 30s);
            return now;
        };
        ASSERT_EQ(waitForCells(), cells);
        EXPECT_EQ(textsOf(writer.paragraphs()), paragraphs);

        // The caret stayed after the passage, on the cell's empty line; on into the last cell.
        ASSERT_TRUE(writer.activate());
        ASSERT_TRUE(writer.key(XK_End));
        ASSERT_TRUE(writer.key(XK_Right));
        ASSERT_TRUE(writer.key(XK_End, false, true));
        roads.bringUsForward();
        if (HasFatalFailure()) return;
        auto keyboard = XTestKeyboard::open();
        ASSERT_TRUE(keyboard);
        const QString done = QString::fromUtf8("✅ 중복 공백 정리 완료");
        EXPECT_EQ(roads.statusAfter([&] { ASSERT_TRUE(keyboard->postKey(XK_l, {true, false, true})); }, done).toStdString(),
                  done.toStdString());
        cells[2] = QStringList{QStringLiteral("Right cell")};
        ASSERT_EQ(waitForCells(), cells);
        EXPECT_EQ(textsOf(writer.paragraphs()), paragraphs);
        EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();
        roads.pictures(QStringLiteral("roads-table-cell"));
    }

#ifdef QM_GENERATED_PACK
    // The user opens the data pack (tools/vantor_pack_gen.py small), finds a sentence of sermon 1
    // in its collection by its words, and quotes it on the empty line above the last: the
    // sentence in the sermon font, then the citation under it.
    {
        SCOPED_TRACE("corwell");
        ASSERT_TRUE(app.openWithRunningApp(QStringLiteral(QM_GENERATED_PACK)));
        const QString installed = QString::fromUtf8("반토르 팩을 가져왔습니다. 교회력과 교리 자료는 앱을 다시 열면 사용할 수 있습니다.");
        ASSERT_EQ(app.waitForStatus([&](const QString& s) { return s == installed; }, 90s).value_or(QString()).toStdString(),
                  installed.toStdString());
        roads.bringUsForward();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app.press(QString::fromUtf8("코웰 설교"))) << app.dump();
        ASSERT_TRUE(app.setText(QString::fromUtf8("코웰 설교 검색어"), QString::fromUtf8("코웰 설교 1편 3쪽")));
        // The search finds the words in many sermons; the page's own sentence comes first.
        const QString found = roads.statusAfter([&] { ASSERT_TRUE(app.press(QString::fromUtf8("내용 검색"))) << app.dump(); },
                                                QString());
        EXPECT_TRUE(found.startsWith(QString::fromUtf8("코웰 설교 본문에서 ")) &&
                    found.endsWith(QString::fromUtf8("개의 결과를 찾았습니다.")))
            << found.toStdString();
        // The caret on the empty line above the last one.
        const QString lastLine = QStringLiteral("After the hymn.");
        const QStringList before = textsOf(writer.paragraphs());
        ASSERT_GE(before.size(), 2);
        ASSERT_EQ(before.mid(before.size() - 2), (QStringList{QString(), lastLine}));
        roads.putCaret(int(before.size()) - 2, false);
        roads.bringUsForward();
        if (HasFatalFailure()) return;
        const QString sent =
            QString::fromUtf8("선택한 코웰 설교 인용을 기본서식으로 입력을 요청했습니다. 문서에서 삽입 결과를 확인해 주세요.");
        EXPECT_EQ(roads.statusAfter([&] { ASSERT_TRUE(app.press(QString::fromUtf8("LibreOffice Writer에 인용"), 60s)) << app.dump(); }, sent)
                      .toStdString(),
                  sent.toStdString());
        // Like every material, it ends with its own paragraph mark: the empty line stays under it.
        const QStringList quoted{QString::fromUtf8("코웰 설교 1편 3쪽 본문 자리입니다."),
                                 QString::fromUtf8("[코웰설교 1번 <코웰 설교 1편 제목 자리(요 3:16)>]"), QString(), lastLine};
        const auto last = [&](const std::vector<WriterParagraph>& ps) { return textsOf(ps).mid(qsizetype(ps.size()) - 4); };
        const auto shown = writer.waitForParagraphs([&](const auto& ps) { return last(ps) == quoted; });
        ASSERT_EQ(last(shown), quoted) << describe(shown);
        EXPECT_EQ(shown[shown.size() - 4].attributes.value(QStringLiteral("family-name")).toStdString(), kFont.toStdString());
        EXPECT_TRUE(clipboardIsTheUsers()) << QGuiApplication::clipboard()->text().toStdString();
        roads.pictures(QStringLiteral("roads-corwell"));
    }
#endif

    // A second document opened in the same Writer and in front: the passage lands there, at
    // its caret, and the first document stays as it was.
    {
        SCOPED_TRACE("second window");
        const QString firstWindow = WriterUnderTest::windowTitle(file);
        const QStringList first = textsOf(writer.paragraphs(firstWindow));
        ASSERT_FALSE(first.isEmpty());
        const QString other = folder.filePath(QString::fromUtf8("주보.fodt"));
        QStringList second{QStringLiteral("Announcements"), QString(), QStringLiteral("Amen.")};
        ASSERT_TRUE(WriterUnderTest::writeDocument(other, second));
        const auto openError = writer.open(other);
        ASSERT_FALSE(openError) << openError->toStdString();
        const QString secondWindow = WriterUnderTest::windowTitle(other);
        const auto secondTexts = [&] {
            QStringList now;
            pumpUntil([&] { return (now = textsOf(writer.paragraphs(secondWindow))) == second; }, 30s);
            return now;
        };
        ASSERT_EQ(secondTexts(), second);
        ASSERT_TRUE(writer.activate(secondWindow));
        ASSERT_TRUE(writer.key(XK_Home, true));
        ASSERT_TRUE(writer.key(XK_Down));
        roads.bringUsForward();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app.press(QString::fromUtf8("예배 준비 도우미"))) << app.dump();
        insert(app, materials(kWriterName).front());
        if (HasFatalFailure()) return;
        second = QStringList{second.front()} + kPassage + QStringList{QString(), second.back()};
        ASSERT_EQ(secondTexts(), second);
        EXPECT_EQ(textsOf(writer.paragraphs(firstWindow)), first);
        if (!qEnvironmentVariableIsEmpty("QM_SCREENSHOT_DIR")) {
            roads.bringUsForward();
            screenshot(QStringLiteral("roads-second-window-status"));
            ASSERT_TRUE(writer.activate(secondWindow));
            screenshot(QStringLiteral("roads-second-window-document"));
        }
    }
}

// A document opened read-only: the passage is refused with that reason, our window comes
// forward over Writer to show it, the document stays as it was and the user's clipboard is
// theirs again.
TEST(AppInWriter, AReadOnlyDocumentIsRefusedWithItsReason) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!WriterUnderTest::installed()) GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
    DesktopLock lock;

    QTemporaryDir folder;
    const QString file = folder.filePath(QString::fromUtf8("주보.fodt"));
    const QStringList expected{QStringLiteral("Grace and peace"), QStringLiteral("After the hymn.")};
    ASSERT_TRUE(WriterUnderTest::writeDocument(file, expected));
    WriterUnderTest writer;
    const auto writerError = writer.startReadOnly(file);
    ASSERT_FALSE(writerError) << writerError->toStdString();
    ASSERT_EQ(textsOf(writer.waitForParagraphs([&](const auto& ps) { return textsOf(ps) == expected; })), expected);

    AppUnderTest app;
    Roads roads{writer, app, {}};
    roads.startOnTheSermonScreenAtTheEmptyLine();
    if (HasFatalFailure()) return;
    const Material passage = materials(kWriterName).front();
    ASSERT_TRUE(app.setText(passage.field, passage.input));
    const QString refused = QString::fromUtf8(
        "현재 LibreOffice Writer 문서가 읽기 전용으로 열려 있어 입력하지 않았습니다. 편집할 수 있게 연 뒤 다시 실행해 주세요.");
    // The road brings Writer forward; once refused, our window comes back over it, so that
    // the reason in the status line is seen.
    // Writer may be in front only briefly: watched often, not only between status reads.
    bool writerCameForward = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        writerCameForward = writerCameForward || roads.desktop.frontmostPid() == writer.pid();
    });
    watch.start();
    ASSERT_TRUE(app.press(passage.button(0)));
    const QString status = app.waitForStatus(
                                  [&](const QString& s) {
                                      writerCameForward = writerCameForward || roads.desktop.frontmostPid() == writer.pid();
                                      return s.contains(refused);
                                  },
                                  90s)
                               .value_or(QStringLiteral("<no status line>"));
    watch.stop();
    EXPECT_TRUE(status.contains(refused)) << status.toStdString();
    ASSERT_TRUE(writerCameForward) << "the road never brought Writer to the front";
    EXPECT_TRUE(pumpUntil([&] { return roads.desktop.frontmostPid() == app.pid(); }, 20s))
        << "Writer stays in front of the refusal: front " << roads.desktop.frontmostPid().value_or(-1);
    screenshot(QStringLiteral("roads-read-only-refused"));
    EXPECT_EQ(textsOf(writer.paragraphs()), expected);
    EXPECT_TRUE(pumpUntil([] { return QGuiApplication::clipboard()->text() == kUsersClipboard; }, 10s))
        << QGuiApplication::clipboard()->text().toStdString();
    roads.pictures(QStringLiteral("roads-read-only"));
}

// Writer maximised under our window and the insert button double-clicked: the first click
// inserts, the second reaches our busy button (never Writer, which the insert brings forward),
// so the passage arrives once, the status is the success and the user's clipboard is theirs.
TEST(AppInWriter, ADoubleClickOnInsertPutsThePassageInOnce) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!WriterUnderTest::installed()) GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    DesktopLock lock;

    QTemporaryDir folder;
    const QString file = folder.filePath(QString::fromUtf8("설교.fodt"));
    const QStringList lines{QStringLiteral("Grace and peace"), QString(), QStringLiteral("After the hymn.")};
    ASSERT_TRUE(WriterUnderTest::writeDocument(file, lines));
    WriterUnderTest writer;
    const auto writerError = writer.startWith(file);
    ASSERT_FALSE(writerError) << writerError->toStdString();
    ASSERT_EQ(textsOf(writer.waitForParagraphs([&](const auto& ps) { return textsOf(ps) == lines; })), lines);
    const auto detached = writer.notBelowAParentlessFrame();
    ASSERT_FALSE(detached) << "not the state a desktop start leaves: " << detached->toStdString();
    ASSERT_TRUE(writer.maximise());

    AppUnderTest app;
    Roads roads{writer, app, {}};
    roads.startOnTheSermonScreenAtTheEmptyLine();
    if (HasFatalFailure()) return;
    const Material passage = materials(kWriterName).front();
    ASSERT_TRUE(app.press(passage.tab)) << app.dump();
    ASSERT_TRUE(app.setText(passage.field, passage.input));
    const auto button = app.waitFor(ax::role::Button, passage.button(0));
    ASSERT_TRUE(button) << app.dump();
    const AtspiElement element = button->element;
    const auto box = atspiCall([element](const Deadline&) { return atspi::extents(element); }).value_or(std::nullopt);
    ASSERT_TRUE(box && !box->isEmpty());

    const QString status =
        roads.statusAfter([&] { ASSERT_TRUE(doubleClickAt(box->center(), 0.2)); }, passage.sent);
    EXPECT_EQ(status.toStdString(), passage.sent.toStdString());
    const QStringList once{lines[0], kPassage[0], kPassage[1], QString(), lines[2]};
    const auto paragraphs = roads.waitForTexts(once);
    EXPECT_EQ(textsOf(paragraphs), once) << describe(paragraphs);
    EXPECT_TRUE(pumpUntil([] { return QGuiApplication::clipboard()->text() == kUsersClipboard; }, 10s))
        << QGuiApplication::clipboard()->text().toStdString();
    roads.pictures(QStringLiteral("roads-double-click"));
}
