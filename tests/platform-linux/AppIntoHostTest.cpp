// The main road as a user walks it: the real quillmere binary, started with empty settings,
// puts a Bible passage, a responsive reading and a hymn's lyrics into the user's document at
// the cursor, with the host behind our window. Everything is done through what the two
// programs publish over AT-SPI: our buttons are pressed, our fields are given text, our status
// line is read, and the host's document is read back (text, order, font, size, line height),
// as is the clipboard the user had before.
#include "AppUnderTest.h"
#include "SermonMaterials.h"
#include "DesktopSession.h"
#include "WriterUnderTest.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyboard.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <X11/keysym.h>

using namespace qm;
using namespace qm::test;


TEST(AppIntoHost, MaterialsArriveInWriterAtTheCursorWithTheUsersClipboardBack) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!WriterUnderTest::installed()) GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
    DesktopLock lock;

    WriterUnderTest writer;
    const auto writerError = writer.start();
    ASSERT_FALSE(writerError) << writerError->toStdString();
    ASSERT_TRUE(writer.activate());
    // The user's own text, with the cursor on an empty paragraph between two others, in the
    // body text style (Control+0), whose line spacing is not single.
    ASSERT_TRUE(writer.type(QStringLiteral("Before the passage.\n\nAfter the hymn.")));
    ASSERT_TRUE(writer.key(XK_Up));
    ASSERT_TRUE(writer.key(XK_0, true));
    auto typed = writer.waitForParagraphs([](const auto& ps) {
        return ps.size() == 3 && ps[1].attributes.value("line-height") == QStringLiteral("115%");
    });
    ASSERT_EQ(typed.size(), 3u) << describe(typed);
    // The user's own paragraphs' family is whatever this Writer gives them (its default
    // font depends on the fonts installed); they must keep it.
    const QString firstFamily = typed.front().attributes.value("family-name");
    const QString lastFamily = typed.back().attributes.value("family-name");
    ASSERT_FALSE(firstFamily.isEmpty()) << describe(typed);
    ASSERT_FALSE(lastFamily.isEmpty()) << describe(typed);

    QGuiApplication::clipboard()->setText(kUsersClipboard);
    const std::vector<Material> rows = materials(kWriterName);
    AppUnderTest app;
    const auto appError = app.start();
    ASSERT_FALSE(appError) << appError->toStdString();
    openSermonScreen(app);
    X11RunningApps desktop;
    // The empty line keeps the body text style under each insert, so the hymn, put in with no
    // style given again, follows its 115% too.
    const InWriter steps[] = {{false, false, QStringLiteral("115%")},
                              {true, false, QStringLiteral("115%")},
                              {false, true, QStringLiteral("115%")}};
    for (size_t i = 0; i < rows.size(); ++i) {
        if (steps[i].bodyTextStyle) {
            ASSERT_TRUE(writer.activate());
            ASSERT_TRUE(writer.key(XK_0, true));
        }
        if (steps[i].minimised) {
            ASSERT_TRUE(writer.minimise());
        }
        // Our window is in front when the button is pressed.
        ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
        insert(app, rows[i]);
        if (HasFatalFailure()) return;
        if (!qEnvironmentVariableIsEmpty("QM_SCREENSHOT_DIR")) {
            // The insertion left Writer in front: each program in turn, for the pictures.
            ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
            screenshot(QStringLiteral("writer-%1-status").arg(i + 1));
            ASSERT_TRUE(writer.activate());
            screenshot(QStringLiteral("writer-%1-document").arg(i + 1));
        }
    }

    QStringList expected{QStringLiteral("Before the passage.")};
    for (const Material& m : rows) expected += m.lines;
    // The paragraph the cursor was on stays, empty, below what was inserted.
    expected << QString() << QStringLiteral("After the hymn.");
    const auto paragraphs = writer.waitForParagraphs([&](const auto& ps) { return int(ps.size()) >= expected.size(); });
    QStringList texts;
    for (const auto& p : paragraphs) texts << p.text;
    ASSERT_EQ(texts, expected) << describe(paragraphs);

    // Each inserted paragraph in the sermon font and size, at the line height it followed.
    size_t at = 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        for (const QString& line : rows[i].lines) {
            const WriterParagraph& p = paragraphs[at++];
            if (line.isEmpty()) continue;
            SCOPED_TRACE(p.text.toStdString());
            EXPECT_EQ(p.attributes.value("family-name").toStdString(), kFont.toStdString());
            EXPECT_EQ(p.attributes.value("size").toStdString(), "11");
            EXPECT_EQ(p.attributes.value("line-height").toStdString(), steps[i].lineHeight.toStdString());
        }
    }
    // The user's own paragraphs are as they were.
    ASSERT_FALSE(paragraphs.empty());
    EXPECT_EQ(paragraphs.front().attributes.value("family-name").toStdString(), firstFamily.toStdString());
    EXPECT_EQ(paragraphs.back().attributes.value("family-name").toStdString(), lastFamily.toStdString());
}

// The project's test host, made as hard as Writer: our window in front when a button is
// pressed, 2,000 paragraphs with the cursor after the 1,500th, and the editor published after
// a panel of 450 buttons, so that no search of 400 elements from the window would reach it.
// Numbered verses need RTF's tab stops, which the test host does not read: the passage arrives
// as plain text, the reading and the hymn as HTML with their formatting.
TEST(AppIntoHost, MaterialsArriveInAHostAsHardAsWriter) {
    const std::vector<Material> rows = materials(kTestHostName);
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    TestHost host;
    TestHostOptions options;
    options.paragraphs = 2000;
    options.caretParagraph = 1500;
    options.panelButtons = 450;
    const auto hostError = host.start(options);
    ASSERT_FALSE(hostError) << hostError->toStdString();

    AppUnderTest app;
    startOnTheSermonScreenBesideTheTestHost(app);
    if (HasFatalFailure()) return;

    X11RunningApps desktop;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            // The user starts a new paragraph after the last insertion and comes back to us.
            ASSERT_TRUE(pumpUntil([&] { return desktop.activate(host.pid()) && desktop.frontmostPid() == host.pid(); }, 20s));
            auto keyboard = XTestKeyboard::open();
            ASSERT_TRUE(keyboard && keyboard->postKey(XK_Return, {}));
        }
        ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
        insert(app, rows[i]);
        if (HasFatalFailure()) return;
        if (!qEnvironmentVariableIsEmpty("QM_SCREENSHOT_DIR")) {
            ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
            screenshot(QStringLiteral("test-host-%1-status").arg(i + 1));
        }
    }

    // Copying the preview puts it on the user's clipboard (the application's clipboard writer).
    const auto before = app.statusLine();
    ASSERT_TRUE(app.press(QString::fromUtf8("가사 복사")));
    const auto copied = app.waitForStatus([&](const QString& s) { return s != before; }, 30s);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->toStdString(), "설교작성 도우미의 미리보기를 복사했습니다.");
    EXPECT_TRUE(pumpUntil([] { return QGuiApplication::clipboard()->text() == kHymn.join(u'\n'); }, 10s))
        << QGuiApplication::clipboard()->text().toStdString();

    const auto html = host.dumpHtml();
    ASSERT_TRUE(html);
    QTextDocument document;
    document.setHtml(*html);
    std::vector<QTextBlock> blocks;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) blocks.push_back(b);
    QStringList expected;
    for (int i = 1; i <= 1500; ++i) expected << QString::fromUtf8("본문 %1번째 문단입니다.").arg(i);
    // In the HTML rendition a blank line holds a no-break space, so that it keeps its height.
    for (const Material& m : rows)
        for (const QString& line : m.lines) expected << (line.isEmpty() ? QString(QChar(0xA0)) : line);
    for (int i = 1501; i <= 2000; ++i) expected << QString::fromUtf8("본문 %1번째 문단입니다.").arg(i);
    QStringList texts;
    for (const QTextBlock& b : blocks) texts << b.text();
    ASSERT_EQ(texts.size(), expected.size());
    for (qsizetype i = 0; i < texts.size(); ++i) ASSERT_EQ(texts[i].toStdString(), expected[i].toStdString()) << "block " << i;

    // The reading and the hymn in the sermon font and size, at the document's 160 %.
    qsizetype at = 1500 + rows[0].lines.size();
    for (size_t i = 1; i < rows.size(); ++i) {
        for (const QString& line : rows[i].lines) {
            const QTextBlock& b = blocks[size_t(at++)];
            if (line.isEmpty()) continue;
            SCOPED_TRACE(b.text().toStdString());
            EXPECT_EQ(b.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
            EXPECT_EQ(b.blockFormat().lineHeight(), 160.0);
            const QTextCharFormat f = b.begin().fragment().charFormat();
            EXPECT_EQ(f.fontFamilies().toStringList().value(0).toStdString(), kFont.toStdString());
            EXPECT_EQ(f.fontPointSize(), 11.0);
        }
    }
}
