// Reading the host selection and writing over it on a real desktop, against the project's
// test host: a capture through accessibility replaced under checks and read back.
#include "DesktopSession.h"
#include "app/HostAutomationSetup.h"
#include "host-automation/ScrivelSelectionCapture.h"
#include "host-automation/ScrivelTrackedReplacement.h"
#include "platform/Pasteboard.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>

using namespace qm;
using namespace qm::test;

namespace {

const QString kDocument = QString::fromUtf8("태초에 하나님이 천지를 창조하시니라");
const QString kUsers = QString::fromUtf8("사용자가 복사한 글");

std::vector<StoredPasteboardItem> plainItems(const QString& text) {
    return {StoredPasteboardItem({{pasteboard_types::plainText, text.toUtf8()}})};
}

}  // namespace

TEST(HostSelectionRoundTrip, ACapturedSelectionIsReplacedAndReadBack) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    TestHost host;
    TestHostOptions options;
    options.text = kDocument;
    options.selectFrom = 4;
    options.selectTo = 8;
    const auto error = host.start(options);
    ASSERT_FALSE(error) << error->toStdString();
    auto setup = HostAutomationSetup::linuxDesktop(ScrivelHostProfile::testHost());
    ASSERT_TRUE(setup.trust->isTrusted(false)) << "the accessibility bus is not enabled";
    auto pasteboard = makeQtPasteboard();
    ASSERT_TRUE(pasteboard->replaceItems({{{pasteboard_types::plainText, kUsers.toUtf8()}}}));
    ASSERT_TRUE(pumpUntil([&] { return setup.automation->scrivelTarget().has_value(); }, 15s));

    const CaptureResult c = waitFor(captureSelectionImplementation(*setup.automation, false, false, true));
    EXPECT_EQ(c.text, QString::fromUtf8("하나님이"));
    EXPECT_EQ(c.method, scrivel_capture::accessibilityMethod());
    EXPECT_EQ(c.selectionRange, (DocumentTextRange{4, 4}));
    ASSERT_TRUE(c.documentToken);

    const QString replacement = QString::fromUtf8("여호와께서");
    const ScrivelWriteResult r = waitFor(replaceTrackedTextThrowing(*setup.automation, c.text, c.selectionRange, replacement,
                                                                    plainItems(replacement), c.documentToken));
    EXPECT_EQ(r.state, ScrivelWriteState::confirmed) << r.message.toStdString();
    EXPECT_EQ(r.resultingRange, (text::Utf16Range{4, 5}));
    const QString expected = QString::fromUtf8("태초에 여호와께서 천지를 창조하시니라");
    EXPECT_EQ(host.waitForEditorText([&](const QString& t) { return t == expected; }), expected);
    EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::clipboard()->text() == kUsers; }, 5s))
        << QGuiApplication::clipboard()->text().toStdString();
}
