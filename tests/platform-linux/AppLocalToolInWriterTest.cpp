// The duplicate-space cleanup on a selection in LibreOffice Writer, through the application
// as its user runs it: text typed and selected in Writer, our window brought forward, the
// menu item's shortcut pressed, and Writer's paragraph read back. Other local tools run from
// their cards the same way.
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include "WriterRuns.h"
#include "WriterUnderTest.h"
#include "platform/linux/X11RunningApps.h"
#include "platform/linux/XTestKeyboard.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <X11/keysym.h>

using namespace qm;
using namespace qm::test;

namespace {

// Our window brought forward and the menu item "선택 영역 중복 공백 정리" run by its shortcut, as
// the user presses it; the status line the run ends with, or none.
std::optional<QString> runCleanupByShortcut(AppUnderTest& app, X11RunningApps& desktop) {
    if (!pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s))
        return std::nullopt;
    const auto before = app.statusLine();
    auto keyboard = XTestKeyboard::open();
    if (!keyboard || !keyboard->postKey(XK_l, {true, false, true})) return std::nullopt;
    return app.waitForStatus(
        [&](const QString& s) { return s != before && (s.startsWith(QStringLiteral("✅")) || s.endsWith(u'.')); }, 90s);
}

}  // namespace

TEST(AppIntoHost, DuplicateSpacesOfAWriterSelectionAreCollapsedThroughTheMenuShortcut) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!WriterUnderTest::installed()) GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
    DesktopLock lock;

    WriterUnderTest writer;
    const auto writerError = writer.start();
    ASSERT_FALSE(writerError) << writerError->toStdString();
    ASSERT_TRUE(writer.activate());
    // "Grace  and<Tab><Tab>peace", then the whole line selected from its end.
    ASSERT_TRUE(writer.type(QStringLiteral("Grace  and")));
    ASSERT_TRUE(writer.key(XK_Tab));
    ASSERT_TRUE(writer.key(XK_Tab));
    ASSERT_TRUE(writer.type(QStringLiteral("peace")));
    ASSERT_TRUE(writer.key(XK_Home, false, true));
    const QString typed = QStringLiteral("Grace  and\t\tpeace");
    auto before = writer.waitForParagraphs([&](const auto& ps) { return !ps.empty() && ps[0].text == typed; });
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before[0].text, typed);

    const QString users = QString::fromUtf8("사용자가 복사한 글");
    QGuiApplication::clipboard()->setText(users);
    AppUnderTest app;
    const auto appError = app.start();
    ASSERT_FALSE(appError) << appError->toStdString();
    app.dismissFirstRunGuide();
    X11RunningApps desktop;
    const auto status = runCleanupByShortcut(app, desktop);
    ASSERT_TRUE(status) << "no status line";
    EXPECT_EQ(status->toStdString(), "✅ 중복 공백 정리 완료");
    const auto after = writer.waitForParagraphs(
        [](const auto& ps) { return !ps.empty() && ps[0].text == QStringLiteral("Grace and peace"); });
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0].text.toStdString(), "Grace and peace");
    std::printf("Writer's paragraph after the cleanup: \"%s\"\n", qPrintable(after[0].text));
    if (!qEnvironmentVariableIsEmpty("QM_SCREENSHOT_DIR")) {
        // The run left Writer in front: each program in turn, for the pictures.
        ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
        screenshot(QStringLiteral("writer-cleanup-status"));
        ASSERT_TRUE(writer.activate());
        screenshot(QStringLiteral("writer-cleanup-document"));
    }
    EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::clipboard()->text() == users; }, 10s))
        << QGuiApplication::clipboard()->text().toStdString();
}

// The cleanup over a paragraph with a bold red word: every character left keeps the family,
// size, weight, slant, colour and underline Writer showed before.
TEST(AppIntoHost, DuplicateSpaceCleanupInWriterKeepsEachCharactersAttributes) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!WriterUnderTest::installed()) GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
    DesktopLock lock;
    QTemporaryDir folder;
    // One paragraph with a bold red word between two runs of doubled spaces.
    const QString sermon = writeSermonFile(
        folder.path(), QString::fromUtf8("은혜 <text:s/>와 <text:span text:style-name=\"BoldRed\">굵은빨강</text:span> 평강 "
                                         "<text:s/>1234567"));
    ASSERT_FALSE(sermon.isEmpty());

    AppUnderTest app;
    const auto appError = app.start();
    ASSERT_FALSE(appError) << appError->toStdString();
    app.dismissFirstRunGuide();
    WriterUnderTest writer;
    const auto writerError = writer.start(sermon);
    ASSERT_FALSE(writerError) << writerError->toStdString();
    ASSERT_TRUE(writer.activate());
    const QString original = QString::fromUtf8("은혜  와 굵은빨강 평강  1234567");
    const QString cleaned = QString::fromUtf8("은혜 와 굵은빨강 평강 1234567");
    auto shown = writer.waitForParagraphs([&](const auto& ps) { return !ps.empty() && ps[0].text == original; });
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown[0].text.toStdString(), original.toStdString());
    const auto read = characterAttributes(writer, 0, original.size());
    ASSERT_TRUE(read);
    const auto& before = *read;
    // The file's bold red word is what Writer shows.
    ASSERT_EQ(before[6].value(QStringLiteral("fg-color")), QStringLiteral("192,0,0"));
    ASSERT_NE(before[6].value(QStringLiteral("weight")), before[0].value(QStringLiteral("weight")));
    ASSERT_TRUE(writer.key(XK_Home, true));
    ASSERT_TRUE(writer.key(XK_End, false, true));

    X11RunningApps desktop;
    const auto status = runCleanupByShortcut(app, desktop);
    ASSERT_TRUE(status) << "no status line";
    EXPECT_EQ(status->toStdString(), "✅ 중복 공백 정리 완료");
    const auto after = writer.waitForParagraphs([&](const auto& ps) { return !ps.empty() && ps[0].text == cleaned; });
    ASSERT_FALSE(after.empty());
    ASSERT_EQ(after[0].text.toStdString(), cleaned.toStdString());

    // Only spaces went: each character left is paired with its place before.
    int old = 0;
    for (int i = 0; i < cleaned.size(); ++i, ++old) {
        while (original[old] != cleaned[i]) ++old;
        const auto a = writer.attributesAt(0, i);
        ASSERT_TRUE(a) << i;
        EXPECT_EQ(keptAttributes(*a), before[size_t(old)])
            << "character " << i << " '" << QString(cleaned[i]).toStdString() << "'";
    }
    if (!qEnvironmentVariableIsEmpty("QM_SCREENSHOT_DIR")) {
        screenshot(QStringLiteral("writer-cleanup-kept-attributes"));
        ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
        screenshot(QStringLiteral("writer-cleanup-kept-attributes-status"));
    }
}

// The Bible-reference and money-words tools run from their cards, each on one paragraph of a
// Writer document selected as the user selects it: a range across chapters written with 장 and
// 절 comes back in colon form without a stray 절, and an amount typed with the full-width won
// sign the Korean input method gives is written out in money words inside its sentence.
TEST(AppIntoHost, ReferenceAndMoneyToolsRewriteAWriterParagraphFromTheirCards) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!WriterUnderTest::installed()) GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
    DesktopLock lock;
    QTemporaryDir folder;
    // Two paragraphs; the book's name in the first is bold red.
    const QString sermon = writeSermonFile(
        folder.path(), QString::fromUtf8("<text:span text:style-name=\"BoldRed\">요한복음</text:span> 3장 16절-18절과 "
                                         "창세기 1장 1절~2장 3절을 읽자.</text:p><text:p>감사 헌금 ￦125,000"));
    ASSERT_FALSE(sermon.isEmpty());
    const struct {
        const char* folder;
        const char* tool;
        int paragraph;
        const char* before;
        const char* after;
    } rows[] = {
        {"설교 보조", "성경구절 표기 통일", 0, "요한복음 3장 16절-18절과 창세기 1장 1절~2장 3절을 읽자.",
         "요한복음 3:16-18과 창세기 1:1~2:3을 읽자."},
        {"숫자", "금액 한글화", 1, "감사 헌금 ￦125,000", "감사 헌금 금 십이만오천원정 (₩125,000)"},
    };

    AppUnderTest app;
    // A Korean pastor's desktop: amounts are grouped as the Korean locale groups them.
    const auto appError = app.start({QStringLiteral("LANG=ko_KR.UTF-8")});
    ASSERT_FALSE(appError) << appError->toStdString();
    app.dismissFirstRunGuide();
    ASSERT_TRUE(app.press(QString::fromUtf8("수정 도구"))) << app.dump();
    WriterUnderTest writer;
    const auto writerError = writer.start(sermon);
    ASSERT_FALSE(writerError) << writerError->toStdString();
    ASSERT_TRUE(writer.activate());
    const auto shown = writer.waitForParagraphs([&](const auto& ps) {
        return ps.size() >= 2 && ps[0].text == QString::fromUtf8(rows[0].before) &&
               ps[1].text == QString::fromUtf8(rows[1].before);
    });
    ASSERT_GE(shown.size(), 2u);
    ASSERT_EQ(shown[0].text.toStdString(), rows[0].before);
    ASSERT_EQ(shown[1].text.toStdString(), rows[1].before);

    X11RunningApps desktop;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tool);
        // The paragraph selected from its start to its end, then our window brought forward.
        ASSERT_TRUE(writer.activate());
        ASSERT_TRUE(writer.key(XK_Home, true));
        for (int i = 0; i < row.paragraph; ++i) ASSERT_TRUE(writer.key(XK_Down));
        ASSERT_TRUE(writer.key(XK_Home));
        ASSERT_TRUE(writer.key(XK_End, false, true));
        ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
        app.press(QString::fromUtf8(row.folder), 2s);  // the folder's row where the screen lists folders
        screenshot(QStringLiteral("cards-") + QString::fromUtf8(row.tool).replace(u' ', u'-'));
        const auto before = app.statusLine();
        ASSERT_TRUE(app.press(QString::fromUtf8(row.tool))) << app.dump();
        const auto status = app.waitForStatus(
            [&](const QString& s) { return s != before && (s.startsWith(QStringLiteral("✅")) || s.endsWith(u'.')); }, 90s);
        ASSERT_TRUE(status) << "no status line";
        EXPECT_EQ(status->toStdString(), std::string("✅ ") + row.tool + " 완료");
        const QString expected = QString::fromUtf8(row.after);
        const auto after = writer.waitForParagraphs([&](const auto& ps) {
            return ps.size() > size_t(row.paragraph) && ps[size_t(row.paragraph)].text == expected;
        });
        ASSERT_GT(after.size(), size_t(row.paragraph));
        EXPECT_EQ(after[size_t(row.paragraph)].text.toStdString(), row.after);
        ASSERT_TRUE(writer.activate());
        screenshot(QStringLiteral("writer-after-") + QString::fromUtf8(row.tool).replace(u' ', u'-'));
    }
}
