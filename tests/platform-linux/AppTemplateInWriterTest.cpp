// A template made from a LibreOffice Writer selection and pasted back, through the application
// as its user runs it: a bold word is typed and selected in Writer, our window is brought
// forward, "선택 영역 저장" and the save sheet store it, the caret is put at the start of the
// line in Writer, and the template's card is pressed. Writer's paragraph is read back (text
// and weight of the pasted run), as is the clipboard the user had.
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include "WriterUnderTest.h"
#include "platform/linux/X11RunningApps.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <X11/keysym.h>

using namespace qm;
using namespace qm::test;

TEST(AppIntoHost, AWriterSelectionSavedAsATemplateIsPastedBackFromItsCard) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!WriterUnderTest::installed()) GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
    DesktopLock lock;

    WriterUnderTest writer;
    const auto writerError = writer.start();
    ASSERT_FALSE(writerError) << writerError->toStdString();
    ASSERT_TRUE(writer.activate());
    // "Grace and peace" with its last word selected (Control+Shift+Left) and made bold.
    const QString typed = QStringLiteral("Grace and peace");
    ASSERT_TRUE(writer.type(typed));
    ASSERT_TRUE(writer.key(XK_Left, true, true));
    ASSERT_TRUE(writer.key(XK_b, true));
    const auto weightAt = [&](int offset) {
        return writer.attributesAt(0, offset).value_or(QMap<QString, QString>{}).value(QStringLiteral("weight"));
    };
    // Writer reports weights as numbers (its bold is not 700 on every system): the word's own.
    QString normal;
    QString bold;
    ASSERT_TRUE(pumpUntil(
        [&] {
            normal = weightAt(0);
            bold = weightAt(10);
            return writer.paragraphs().size() == 1 && !normal.isEmpty() && !bold.isEmpty() && bold.toInt() > normal.toInt();
        },
        30s))
        << "the typed word did not turn bold: weights " << normal.toStdString() << " and " << bold.toStdString();
    ASSERT_EQ(writer.paragraphs().front().text.toStdString(), typed.toStdString());

    const QString users = QString::fromUtf8("사용자가 복사해 둔 글");
    QGuiApplication::clipboard()->setText(users);
    AppUnderTest app;
    const auto appError = app.start();
    ASSERT_FALSE(appError) << appError->toStdString();
    app.dismissFirstRunGuide();
    X11RunningApps desktop;
    ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
    // The window opens on the template screen with its first folder chosen.
    ASSERT_TRUE(app.press(QString::fromUtf8("선택 영역 저장"), 60s)) << app.dump();
    ASSERT_TRUE(app.setText(QString::fromUtf8("템플릿 이름"), QString::fromUtf8("축도")));
    ASSERT_TRUE(app.press(QString::fromUtf8("저장")));
    const QString saved = QString::fromUtf8("✅ 축도에 선택 영역과 서식을 저장했습니다.");
    const auto savedStatus = app.waitForStatus([&](const QString& s) { return s == saved || s.endsWith(u'.'); }, 90s);
    ASSERT_TRUE(savedStatus) << "no status line";
    ASSERT_EQ(savedStatus->toStdString(), saved.toStdString());
    EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::clipboard()->text() == users; }, 10s))
        << QGuiApplication::clipboard()->text().toStdString();
    if (!qEnvironmentVariableIsEmpty("QM_SCREENSHOT_DIR")) {
        ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
        screenshot(QStringLiteral("writer-template-saved"));
    }

    // The user clicks into Writer, puts the caret at the start of the line, before a word of
    // normal weight (so that the weight can only come from the template), and comes back.
    ASSERT_TRUE(writer.activate());
    ASSERT_TRUE(writer.key(XK_Home));
    ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
    const auto before = app.statusLine();
    ASSERT_TRUE(app.press(QString::fromUtf8("축도, LibreOffice Writer에 템플릿 붙이기"))) << app.dump();
    // Formatted content goes in by the host's paste, which the host does not confirm.
    const QString pasted = QString::fromUtf8("축도 · 문서에서 삽입 결과를 확인해 주세요.");
    const auto pastedStatus = app.waitForStatus(
        [&](const QString& s) { return s != before && s.startsWith(QString::fromUtf8("축도 · ")); }, 90s);
    ASSERT_TRUE(pastedStatus) << "no status line";
    EXPECT_EQ(pastedStatus->toStdString(), pasted.toStdString());

    const QString twice = QStringLiteral("peace") + typed;
    const auto after = writer.waitForParagraphs([&](const auto& ps) { return !ps.empty() && ps[0].text == twice; });
    ASSERT_FALSE(after.empty());
    ASSERT_EQ(after[0].text.toStdString(), twice.toStdString());
    // The pasted word arrives bold; the user's own words keep their weights.
    EXPECT_EQ(weightAt(0).toStdString(), bold.toStdString());
    EXPECT_EQ(weightAt(4).toStdString(), bold.toStdString());
    EXPECT_EQ(weightAt(5).toStdString(), normal.toStdString());
    EXPECT_EQ(weightAt(15).toStdString(), bold.toStdString());
    std::printf("Writer's paragraph after the paste: \"%s\", weights %s (pasted word), %s (\"Grace\")\n",
                qPrintable(after[0].text), qPrintable(weightAt(0)), qPrintable(weightAt(5)));
    if (!qEnvironmentVariableIsEmpty("QM_SCREENSHOT_DIR")) {
        ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
        screenshot(QStringLiteral("writer-template-pasted-status"));
        ASSERT_TRUE(writer.activate());
        screenshot(QStringLiteral("writer-template-pasted-document"));
    }
    EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::clipboard()->text() == users; }, 10s))
        << QGuiApplication::clipboard()->text().toStdString();
}
