// Templates on a real desktop: the app model over the application's own host automation and
// the X11 clipboard saves a bold word selected in the project's test host as a template and
// pastes it at the end of the document; the editor is read back over AT-SPI (its text and the
// weight of the pasted word), as are the usage record and the user's clipboard.
#include "DesktopSession.h"
#include "app/AppModel.h"
#include "app/HostAutomationSetup.h"
#include "platform/Pasteboard.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace qm;
using namespace qm::test;

namespace {

// The weight AT-SPI reports for the character at the offset ("bold" for bold).
QString weightAt(const AtspiElement& editor, int offset) {
    const auto attributes = atspiCall([editor, offset](const Deadline&) { return atspi::textAttributes(editor, offset); });
    if (!attributes || !*attributes) return QStringLiteral("(none)");
    return (*attributes)->value(QStringLiteral("weight"), QStringLiteral("(normal)"));
}

}  // namespace

TEST(TemplateRoundTrip, ABoldWordSavedAsATemplateIsPastedAtTheEndWithItsWeight) {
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
    const auto error = host.start(options);
    ASSERT_FALSE(error) << error->toStdString();

    auto setup = HostAutomationSetup::linuxDesktop(ScrivelHostProfile::testHost());
    ASSERT_TRUE(setup.trust->isTrusted(false)) << "the accessibility bus is not enabled";
    auto pasteboard = makeQtPasteboard();
    const QString users = QString::fromUtf8("사용자가 복사한 글");
    ASSERT_TRUE(pasteboard->replaceItems({{{pasteboard_types::plainText, users.toUtf8()}}}));
    ASSERT_TRUE(pumpUntil([&] { return setup.automation->scrivelTarget().has_value(); }, 15s))
        << "the test host's window is not in the client list";

    QTemporaryDir support;
    const auto defaults = makeMemoryUserDefaults(QStringLiteral("template-desktop"));
    AppServices services;
    services.defaults = defaults.get();
    services.supportDirectory = support.path();
    services.accessibilityTrust = setup.trust;
    services.hostAutomation = setup.automation;
    AppModel model(std::move(services.completed()));
    ASSERT_FALSE(model.folders().empty());
    const QUuid folder = model.folders().front().id;

    waitFor(model.templates().saveTemplate(QString::fromUtf8("주보"), folder));
    ASSERT_EQ(model.status(), QString::fromUtf8("✅ 주보에 선택 영역과 서식을 저장했습니다.")) << model.status().toStdString();
    ASSERT_EQ(model.folders().front().templates.size(), 1u);
    const SavedTemplate saved = model.folders().front().templates.front();
    EXPECT_EQ(saved.text, QString::fromUtf8("주일"));
    EXPECT_EQ(saved.preview, QString::fromUtf8("주일"));
    // Stored under the pasteboard layer's own names, so the library moves between desktops.
    ASSERT_FALSE(saved.pasteboardItems.empty());
    EXPECT_TRUE(saved.pasteboardItems.front().dataByType.count(pasteboard_types::html));
    EXPECT_TRUE(saved.pasteboardItems.front().dataByType.count(pasteboard_types::plainText));

    // The cursor to the end of the document, as a click there would put it.
    const AtspiElement editor = host.editor();
    ASSERT_EQ(atspiCall([editor, end = before.size()](const Deadline&) {
                  return atspi::setSelectedRange(editor, atspi::Utf16Range{int(end), 0});
              }),
              std::optional<bool>(true));
    waitFor(model.templates().pasteTemplateContent(saved));
    EXPECT_EQ(model.status(), QString::fromUtf8("주보 · 문서에서 삽입 결과를 확인해 주세요.")) << model.status().toStdString();
    EXPECT_FALSE(model.isBusy());
    const QString twice = before + QString::fromUtf8("주일");
    const auto text = host.waitForEditorText([&](const QString& t) { return t == twice; });
    ASSERT_TRUE(text) << "the editor's text could not be read over AT-SPI";
    EXPECT_EQ(*text, twice) << text->toStdString();
    EXPECT_EQ(weightAt(editor, int(before.size())), QStringLiteral("bold"));
    EXPECT_NE(weightAt(editor, 3), QStringLiteral("bold"));
    // Not confirmed in the document: not recorded as used.
    EXPECT_TRUE(model.services().libraryUsageStore->recentTemplateIDs().isEmpty());

    // A text-only template is set through accessibility and confirmed: the most recent one.
    const SavedTemplate amen{QUuid(QStringLiteral("4F2C0C2E-0000-4000-8000-0000000000AA")), QString::fromUtf8("아멘"), QString::fromUtf8("아멘"), QString::fromUtf8(" 아멘"), {}, {}};
    waitFor(model.templates().pasteTemplateContent(amen));
    EXPECT_EQ(model.status(), QString::fromUtf8("아멘 · 접근성 API로 현재 선택 영역에 적용하고 결과를 확인했습니다."))
        << model.status().toStdString();
    const auto last = host.waitForEditorText([&](const QString& t) { return t == twice + QString::fromUtf8(" 아멘"); });
    ASSERT_TRUE(last);
    EXPECT_EQ(*last, twice + QString::fromUtf8(" 아멘")) << last->toStdString();
    EXPECT_EQ(model.services().libraryUsageStore->recentTemplateIDs(),
              QStringList{QStringLiteral("4f2c0c2e-0000-4000-8000-0000000000aa")});

    // The user's clipboard is back, for this program and for everyone else on the desktop.
    EXPECT_EQ(pasteboard->string(), users);
    EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::clipboard()->text() == users; }, 5s))
        << QGuiApplication::clipboard()->text().toStdString();
}
