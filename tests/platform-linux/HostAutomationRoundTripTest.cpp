// The host operations themselves, over the real desktop services the application builds at
// start-up (connected on their first call), against the project's test host: a styled Korean passage goes in through the
// styled insertion path, arrives with its text and paragraph formatting, and the user's
// clipboard is theirs again afterwards.
#include "DesktopSession.h"
#include "app/HostAutomationSetup.h"
#include "host-automation/ScrivelStyledTextInsertion.h"
#include "platform/Pasteboard.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

using namespace qm;
using namespace qm::test;

namespace {

const QString kRoundTripFirst = QString::fromUtf8("여호와는 나의 목자시니 내게 부족함이 없으리로다");
const QString kRoundTripSecond = QString::fromUtf8("그가 나를 푸른 풀밭에 누이시며 쉴 만한 물 가로 인도하시는도다");

// The host's own dialect carries fonts, sizes, line spacing and indents (Qt's HTML reader,
// and so the test host, drops indents given in points): a 14 pt first paragraph and a
// 12 pt second one, both at 180 % line spacing.
AttributedText passage() {
    ParagraphStyle spaced;
    spaced.lineHeightMultiple = 1.8;
    TextAttributes heading;
    heading.font = TextFont{QStringLiteral("Noto Serif CJK KR"), 14, false, false};
    heading.paragraphStyle = spaced;
    TextAttributes body = heading;
    body.font->pointSize = 12;

    AttributedText text;
    text.appendText(kRoundTripFirst + u'\n', heading);
    text.appendText(kRoundTripSecond, body);
    return text;
}

}  // namespace

TEST(HostAutomationRoundTrip, StyledPassageArrivesInTheTestHostAndTheClipboardComesBack) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    TestHost host;
    const auto error = host.start();
    ASSERT_FALSE(error) << error->toStdString();

    // As the application makes them: connected late. Nothing here prepares them, so the
    // trust is the bus's own answer and the operation's first calls connect each backend.
    auto setup = HostAutomationSetup::linuxDesktop(ScrivelHostProfile::testHost(), {},
                                                   HostAutomationSetup::Connect::onPrepare);
    ASSERT_TRUE(setup.trust->isTrusted(false)) << "the accessibility bus is not enabled";

    // What the user had copied before.
    auto pasteboard = makeQtPasteboard();
    const QString users = QString::fromUtf8("사용자가 복사한 글");
    ASSERT_TRUE(pasteboard->replaceItems({{{pasteboard_types::plainText, users.toUtf8()}}}));

    ASSERT_TRUE(pumpUntil([&] { return setup.automation->scrivelTarget().has_value(); }, 15s))
        << "the test host's window is not in the client list";
    EXPECT_EQ(setup.automation->scrivelTarget()->pid, host.pid());

    auto insert = applyThrowing(*setup.automation, passage(), QStringLiteral("Noto Serif CJK KR"), false);
    ScrivelWriteResult result;
    try {
        result = qm::waitFor(std::move(insert));
    } catch (const AutomationFailure& f) {
        FAIL() << "automation failure " << int(f.error());
    } catch (const ScrivelInsertionFailure& f) {
        FAIL() << "insertion failure " << int(f.error());
    }
    EXPECT_EQ(result.state, ScrivelWriteState::sentUnconfirmed);

    const auto text = host.waitForEditorText([](const QString& t) { return t.contains(kRoundTripSecond); });
    ASSERT_TRUE(text) << "the editor's text could not be read over AT-SPI";
    EXPECT_EQ(*text, kRoundTripFirst + "\n" + kRoundTripSecond);

    // The user's clipboard is back, for this program and for everyone else on the desktop.
    EXPECT_EQ(pasteboard->string(), users);
    EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::clipboard()->text() == users; }, 5s))
        << QGuiApplication::clipboard()->text().toStdString();

    const auto html = host.dumpHtml();
    ASSERT_TRUE(html);
    QTextDocument document;
    document.setHtml(*html);
    ASSERT_EQ(document.blockCount(), 2) << html->toStdString();
    const QTextBlock first = document.begin();
    const QTextBlock second = first.next();
    EXPECT_EQ(first.text(), kRoundTripFirst);
    EXPECT_EQ(second.text(), kRoundTripSecond);
    for (const QTextBlock& block : {first, second}) {
        EXPECT_EQ(block.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight) << html->toStdString();
        EXPECT_EQ(block.blockFormat().lineHeight(), 180.0) << html->toStdString();
        EXPECT_EQ(block.begin().fragment().charFormat().fontFamilies().toStringList().value(0),
                  QStringLiteral("Noto Serif CJK KR"));
    }
    EXPECT_EQ(first.begin().fragment().charFormat().fontPointSize(), 14.0);
    EXPECT_EQ(second.begin().fragment().charFormat().fontPointSize(), 12.0);
}
