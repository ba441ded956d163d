// The template screen as a user walks it: the real quillmere binary, started with empty
// settings, opens on "템플릿"; a bold word selected in the project's test host is saved with
// "선택 영역 저장" and the save sheet, and pasted back at the end of the document by clicking
// its card. Everything goes through what the two programs publish over AT-SPI; the host's
// document is read back (text and bold), as is the clipboard the user had.
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include "platform/linux/X11RunningApps.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace qm;
using namespace qm::test;

TEST(TemplateScreenDesktop, ABoldWordIsSavedAndPastedBackFromItsCard) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    const QString before = QString::fromUtf8("주일 예배 순서");
    TestHost host;
    TestHostOptions options;
    options.text = before;
    options.selectFrom = 0;
    options.selectTo = 2;
    options.boldFrom = 0;
    options.boldTo = 2;
    const auto hostError = host.start(options);
    ASSERT_FALSE(hostError) << hostError->toStdString();

    const QString users = QString::fromUtf8("사용자가 복사해 둔 글");
    QGuiApplication::clipboard()->setText(users);
    AppUnderTest app;
    const auto appError = app.start({QStringLiteral("QUILLMERE_HOST_PROFILE=test-host")});
    ASSERT_FALSE(appError) << appError->toStdString();
    app.dismissFirstRunGuide();
    // The window opens on the template screen.
    ASSERT_TRUE(app.waitFor(ax::role::Button, QString::fromUtf8("선택 영역 저장"), 60s)) << app.dump();
    ASSERT_TRUE(app.waitFor(ax::role::StaticText, QString::fromUtf8("저장된 템플릿이 없습니다"), 10s)) << app.dump();
    screenshot(QStringLiteral("templates-empty"));

    ASSERT_TRUE(app.press(QString::fromUtf8("선택 영역 저장")));
    ASSERT_TRUE(app.waitFor(ax::role::TextField, QString::fromUtf8("템플릿 이름"), 20s)) << app.dump();
    ASSERT_TRUE(app.setText(QString::fromUtf8("템플릿 이름"), QString::fromUtf8("주보")));
    screenshot(QStringLiteral("templates-save-sheet"));
    ASSERT_TRUE(app.press(QString::fromUtf8("저장")));
    const QString saved = QString::fromUtf8("✅ 주보에 선택 영역과 서식을 저장했습니다.");
    const auto savedStatus = app.waitForStatus([&](const QString& s) { return s == saved; }, 60s);
    ASSERT_TRUE(savedStatus);
    ASSERT_EQ(savedStatus->toStdString(), saved.toStdString());
    EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::clipboard()->text() == users; }, 10s))
        << QGuiApplication::clipboard()->text().toStdString();

    // The user clicks at the end of the document, then on the card.
    const AtspiElement editor = host.editor();
    ASSERT_EQ(atspiCall([editor, end = before.size()](const Deadline&) {
                  return atspi::setSelectedRange(editor, atspi::Utf16Range{int(end), 0});
              }),
              std::optional<bool>(true));
    X11RunningApps desktop;
    ASSERT_TRUE(pumpUntil([&] { return desktop.activate(app.pid()) && desktop.frontmostPid() == app.pid(); }, 20s));
    screenshot(QStringLiteral("templates-card"));
    ASSERT_TRUE(app.press(QString::fromUtf8("주보, Quillmere Test Host에 템플릿 붙이기"))) << app.dump();
    const QString pasted = QString::fromUtf8("주보 · 문서에서 삽입 결과를 확인해 주세요.");
    const auto pastedStatus = app.waitForStatus([&](const QString& s) { return s == pasted || s.startsWith(QString::fromUtf8("주보 · ")); }, 60s);
    ASSERT_TRUE(pastedStatus);
    EXPECT_EQ(pastedStatus->toStdString(), pasted.toStdString());

    const QString twice = before + QString::fromUtf8("주일");
    const auto text = host.waitForEditorText([&](const QString& t) { return t == twice; });
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toStdString(), twice.toStdString());
    const auto html = host.dumpHtml();
    ASSERT_TRUE(html);
    QTextDocument document;
    document.setHtml(*html);
    QTextCursor end(&document);
    end.setPosition(int(twice.size()) - 1);
    end.setPosition(int(twice.size()), QTextCursor::KeepAnchor);
    EXPECT_EQ(end.charFormat().fontWeight(), QFont::Bold) << html->toStdString();
    EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::clipboard()->text() == users; }, 10s))
        << QGuiApplication::clipboard()->text().toStdString();
}
