// The sermon assistant's main road on a real desktop: the app model over the generated
// built-in sermon data, the application's own desktop host automation and the X11 clipboard,
// inserting "요 3:16" in the default style into the project's test host. What the host's
// editor holds afterwards is read back over AT-SPI.
#include "DesktopSession.h"
#include "app/AppModel.h"
#include "app/HostAutomationSetup.h"
#include "platform/Pasteboard.h"
#include "platform/ResourceBundle.h"
#include "platform/UserDefaults.h"
#include "sermon-data/PackResourceLookup.h"
#include "sermon-data/SermonDataService.h"
#include "platform/testing/MemoryUserDefaults.h"
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace qm;
using namespace qm::test;

namespace {

const QString kSermonInsertFont = QStringLiteral("Noto Serif CJK KR");
const QString kReference = QString::fromUtf8("[개역한글 · 요한복음 3장 16절]");
const QString kVerse = QString::fromUtf8("요한복음 3장 16절 본문 자리");  // the generated built-in text
const QString kSent = QString::fromUtf8(
    "선택한 성경구절을 개역한글 역본으로 기본서식으로 입력을 요청했습니다. 문서에서 삽입 결과를 확인해 주세요.");

}  // namespace

// Numbered paragraphs go out as RTF and plain text only (the layout needs RTF's tab stops),
// and the test host reads no RTF: it takes the plain text, so only continuous text, which
// also carries HTML, arrives in the sermon font.
TEST(SermonInsertRoundTrip, BibleVerseInDefaultStyleArrivesInTheTestHost) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    struct Row {
        BibleBodyLayout layout;
        QString previewed;  // the model's preview
        QString inserted;   // the editor's text afterwards
        bool carriesFont;
    };
    const std::vector<Row> rows{
        {BibleBodyLayout::paragraphs, kReference + QStringLiteral("\n16. ") + kVerse, kReference + QStringLiteral("\n16.\t") + kVerse, false},
        {BibleBodyLayout::continuous, kReference + QStringLiteral("\n16절 ") + kVerse, kReference + QStringLiteral("\n16절 ") + kVerse, true},
    };
    DesktopLock lock;
    auto setup = HostAutomationSetup::linuxDesktop(ScrivelHostProfile::testHost());
    ASSERT_TRUE(setup.trust->isTrusted(false)) << "the accessibility bus is not enabled";
    auto pasteboard = makeQtPasteboard();

    for (const Row& row : rows) {
        SCOPED_TRACE(rawValue(row.layout).toStdString());
        TestHost host;
        const auto error = host.start();
        ASSERT_FALSE(error) << error->toStdString();

        QTemporaryDir support;
        const auto defaults = makeMemoryUserDefaults(QStringLiteral("sermon-insert-desktop"));
        AppServices services;
        services.defaults = defaults.get();
        services.supportDirectory = support.path();
        services.accessibilityTrust = setup.trust;
        services.hostAutomation = setup.automation;
        // The sermon font under its own family name, so that the test host can resolve it.
        services.fontCatalog = std::make_shared<ScrivelFontCatalog>(
            std::vector<ScrivelFontOption>{{kSermonInsertFont, kSermonInsertFont, QStringLiteral("NotoSerifCJKkr-Regular")}});
        services.sermonDataService = std::make_shared<SermonDataService>(
            ResourceBundle(QStringLiteral("built"), {QStringLiteral(QM_RESOURCES_BUILD_DIR)}),
            std::make_shared<NoPackResources>());
        AppModel model(std::move(services.completed()));
        model.setSermonDefaultFontName(kSermonInsertFont);
        model.setBibleBodyLayout(row.layout);
        waitFor(model.beginInitialSermonDataLoad());
        ASSERT_TRUE(model.isSermonMaterialReady(SermonMaterialKind::bible));

        // What the user had copied before.
        const QString users = QString::fromUtf8("사용자가 복사한 글");
        ASSERT_TRUE(pasteboard->replaceItems({{{pasteboard_types::plainText, users.toUtf8()}}}));
        ASSERT_TRUE(pumpUntil([&] { return setup.automation->scrivelTarget().has_value(); }, 15s))
            << "the test host's window is not in the client list";
        ASSERT_EQ(setup.automation->scrivelTarget()->pid, host.pid());

        model.setBibleReferenceInput(QStringLiteral("요 3:16"));
        model.previewSermonMaterial(SermonMaterialKind::bible);
        EXPECT_EQ(model.sermonPreviewText(), row.previewed) << model.sermonPreviewText().toStdString();

        waitFor(model.insertSermonMaterial(SermonMaterialKind::bible));
        EXPECT_EQ(model.status(), kSent);
        EXPECT_FALSE(model.isBusy());

        const auto text = host.waitForEditorText([](const QString& t) { return t.contains(kVerse); });
        ASSERT_TRUE(text) << "the editor's text could not be read over AT-SPI";
        EXPECT_EQ(*text, row.inserted) << text->toStdString();

        // The user's clipboard is back, for this program and for everyone else on the desktop.
        EXPECT_EQ(pasteboard->string(), users);
        EXPECT_TRUE(pumpUntil([&] { return QGuiApplication::clipboard()->text() == users; }, 5s))
            << QGuiApplication::clipboard()->text().toStdString();

        const auto html = host.dumpHtml();
        ASSERT_TRUE(html);
        QTextDocument document;
        document.setHtml(*html);
        EXPECT_EQ(document.toPlainText(), *text);
        if (!row.carriesFont) continue;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            ASSERT_TRUE(block.begin() != block.end()) << html->toStdString();
            for (auto it = block.begin(); !it.atEnd(); ++it)
                EXPECT_EQ(it.fragment().charFormat().fontFamilies().toStringList().value(0), kSermonInsertFont)
                    << it.fragment().text().toStdString() << "\n"
                    << html->toStdString();
        }
    }
}
