// The main road end to end: a typed reference, the preview, the styled paste into the
// scripted host under pasteboard custody, and the status line, all through the app model.
#include "AppModelWorld.h"
#include "InsertionWorld.h"
#include "host-automation/richtext/RtfReader.h"
#include "host-automation/richtext/ScrivelRichTextWriter.h"
#include "app/ScrivelSermonHostWriter.h"
#include "ai/AIRequestActivity.h"
#include "app/ui/shell/StatusBarView.h"
#include "platform/testing/FakeClock.h"
#include "sermon-data/SermonDataService.h"

#include <QImage>
#include <QPushButton>

namespace qm {
namespace {

using namespace test;
namespace pt = pasteboard_types;

const QString kFont = QStringLiteral("Noto Serif CJK KR");
const QString kReference = QStringLiteral("[개역한글 · 요한복음 3장 16절]");     // the rendered reference form
const QString kSermonRoadVerse = QStringLiteral("요한복음 3장 16절 본문 자리");  // generated built-in text
const QString kSent = QStringLiteral(
    "선택한 성경구절을 개역한글 역본으로 기본서식으로 입력을 요청했습니다. 문서에서 삽입 결과를 확인해 주세요.");

// The app model over the generated built-in sermon data, pasting into the scripted host.
struct SermonRoadWorld {
    InsertionWorld desk;
    AppModelWorld app;
    std::unique_ptr<AppModel> model;

    SermonRoadWorld() {
        app.fonts = {{kFont, QStringLiteral("본명조"), QStringLiteral("NotoSerifCJKkr-Regular")}};
        AppServices services = app.services();
        services.sermonDataService = std::make_shared<SermonDataService>(
            ResourceBundle(QStringLiteral("built"), {QStringLiteral(QM_RESOURCES_BUILD_DIR)}),
            std::make_shared<NoPackResources>());
        // Not owned: the desk outlives the model.
        services.hostAutomation = std::shared_ptr<ScrivelAutomation>(std::shared_ptr<void>(), &desk.automation());
        model = std::make_unique<AppModel>(std::move(services));
        model->setSermonDefaultFontName(kFont);
        model->setSermonDefaultLineSpacingMode(SermonLineSpacingMode::custom);
        waitFor(model->beginInitialSermonDataLoad());
    }
    void insertBible(const QString& input) {
        model->setBibleReferenceInput(input);
        waitFor(model->insertSermonMaterial(SermonMaterialKind::bible));
    }
};

QString itemText(const PasteboardItem& item, const QString& type) {
    const auto it = item.find(type);
    if (it == item.end()) return {};
    if (type == pt::plainText) return QString::fromUtf8(it->second);
    if (type == pt::html) return QString::fromUtf8(it->second);
    const auto text = RtfReader::read(it->second);
    return text ? text->string() : QStringLiteral("(unreadable)");
}

// Continuous text carries the host's XHTML and HTML; numbered paragraphs need the precise
// layout only RTF keeps, so they go without HTML.
TEST(SermonRoad, TypedReferenceIsPreviewedThenPastedIntoTheHost) {
    struct Row {
        BibleBodyLayout layout;
        QStringList types;
    };
    const QString xhtml = ScrivelRichTextWriter::scwXHTMLType();
    const std::vector<Row> rows{
        {BibleBodyLayout::continuous, {xhtml, pt::html, pt::plainText, pt::rtf}},
        {BibleBodyLayout::paragraphs, {pt::plainText, pt::rtf}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(rawValue(row.layout).toStdString());
        SermonRoadWorld w;
        w.model->setBibleBodyLayout(row.layout);
        ASSERT_TRUE(w.model->isSermonMaterialReady(SermonMaterialKind::bible));

        w.model->setBibleReferenceInput(QStringLiteral("요 3:16"));
        w.model->previewSermonMaterial(SermonMaterialKind::bible);
        EXPECT_TRUE(w.model->sermonPreviewText().startsWith(kReference)) << w.model->sermonPreviewText().toStdString();
        EXPECT_TRUE(w.model->sermonPreviewDisplayText().contains(kSermonRoadVerse));
        EXPECT_EQ(w.model->status(), QStringLiteral("개역한글 성경구절 자료를 찾았습니다."));
        EXPECT_TRUE(w.desk.host.keys.events.empty());  // a preview never touches the host

        waitFor(w.model->insertSermonMaterial(SermonMaterialKind::bible));

        EXPECT_TRUE(w.desk.pasteKeyPosted());
        ASSERT_EQ(w.desk.atPasteKey.size(), 1u);
        EXPECT_EQ(w.desk.atPasteKey[0].types(), row.types);
        for (const QString& type : {pt::plainText, pt::rtf, pt::html}) {
            if (!row.types.contains(type)) continue;
            SCOPED_TRACE(type.toStdString());
            const QString text = itemText(w.desk.atPasteKey[0], type);
            EXPECT_TRUE(text.contains(kReference)) << text.toStdString();
            EXPECT_TRUE(text.contains(kSermonRoadVerse)) << text.toStdString();
        }
        // The user's own copy is back after the hold.
        EXPECT_EQ(w.desk.host.pasteboard.items(), w.desk.userItems());
        EXPECT_EQ(w.model->status(), kSent);
        EXPECT_FALSE(w.model->isBusy());
    }
}

// A host that cannot take the text: its own message alone, the user's pasteboard untouched.
TEST(SermonRoad, HostFailuresBecomeTheStatusAlone) {
    struct Row {
        const char* name;
        std::function<void(InsertionWorld&)> arrange;
        QString status;
        bool userItemsKept = true;  // false: another program's copy stays
    };
    const std::vector<Row> rows{
        {"no host running", [](InsertionWorld& d) { d.host.apps.apps = {FakeHost::ownApp()}; },
         localizedDescription(AutomationError::noScrivel)},
        {"not trusted", [](InsertionWorld& d) { d.host.trust.trusted = false; },
         localizedDescription(AutomationError::accessibility)},
        {"cancelled during the hold before the key",
         [](InsertionWorld& d) {
             d.host.duringWait(ScrivelAutomation::kHoldBeforePaste, 1,
                               [&d] { d.automation().cancelCurrentOperation(); });
         },
         ScrivelSermonHostWriter::cancelledMessage()},
        {"user copies before the key",
         [](InsertionWorld& d) {
             d.host.duringWait(ScrivelAutomation::kHoldBeforePaste, 1, [&d] { d.host.userCopies("다른 글"); });
         },
         localizedDescription(AutomationError::copyFailed), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SermonRoadWorld w;
        row.arrange(w.desk);
        w.insertBible(QStringLiteral("요 3:16"));
        EXPECT_EQ(w.model->status(), row.status);
        EXPECT_FALSE(w.desk.pasteKeyPosted());
        EXPECT_FALSE(w.model->isBusy());
        if (row.userItemsKept) EXPECT_EQ(w.desk.host.pasteboard.items(), w.desk.userItems());
        else EXPECT_EQ(w.desk.host.pasteboardText(), QStringLiteral("다른 글"));
    }
}

// The user presses the status bar's "작업 취소" while the insertion holds before the paste
// key: the insertion stops at its check after the hold, no key reaches the host, the
// user's clipboard is back and the status says so.
TEST(SermonRoad, StatusBarCancelDuringTheHoldBeforeThePasteKeyStopsTheInsertion) {
    SermonRoadWorld w;
    AIRequestActivity activity;
    FakeClock clock;
    WindowContext context;
    context.model = w.model.get();
    context.aiActivity = &activity;
    context.clock = &clock;
    StatusBarView bar(context);
    bar.show();
    bool cancelOffered = false;
    QString statusAfterCancel;
    w.desk.host.duringWait(ScrivelAutomation::kHoldBeforePaste, 1, [&] {
        cancelOffered = bar.cancelButton()->isVisible();
        bar.cancelButton()->click();
        statusAfterCancel = w.model->status();
    });

    w.insertBible(QStringLiteral("요 3:16"));

    EXPECT_TRUE(cancelOffered);
    EXPECT_EQ(statusAfterCancel,
              QStringLiteral("작업을 중단하는 중입니다. 이미 전달된 내용은 LibreOffice Writer 문서에서 확인해 주세요."));
    EXPECT_TRUE(w.desk.host.keys.events.empty());
    EXPECT_EQ(w.desk.host.pasteboard.items(), w.desk.userItems());
    EXPECT_EQ(w.model->status(), QStringLiteral("작업을 취소했습니다."));
    EXPECT_FALSE(w.model->isBusy());
    EXPECT_FALSE(bar.cancelButton()->isVisible());
}

// The score image road of the adapter: a real picture is pasted, an unreadable file is
// refused in the user's words before the pasteboard is touched.
TEST(SermonRoad, HostWriterPastesScoreImagesAndNamesUnreadableFiles) {
    QTemporaryDir dir;
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString jpeg = dir.path() + QStringLiteral("/008.jpg");
    ASSERT_TRUE(image.save(jpeg, "JPEG"));

    // One scripted host at a time: each installs the process's log handler.
    {
        InsertionWorld desk;
        ScrivelSermonHostWriter writer(std::shared_ptr<ScrivelAutomation>(std::shared_ptr<void>(), &desk.automation()));
        const ScrivelWriteResult result = waitFor(writer.applyImage(jpeg));
        EXPECT_EQ(result.state, ScrivelWriteState::sentUnconfirmed);
        EXPECT_TRUE(desk.pasteKeyPosted());
        ASSERT_EQ(desk.atPasteKey.size(), 1u);
        EXPECT_TRUE(desk.atPasteKey[0].contains(QStringLiteral("public.tiff")));
        EXPECT_EQ(desk.host.pasteboard.items(), desk.userItems());
    }
    {
        InsertionWorld desk;
        ScrivelSermonHostWriter writer(std::shared_ptr<ScrivelAutomation>(std::shared_ptr<void>(), &desk.automation()));
        try {
            waitFor(writer.applyImage(dir.path() + QStringLiteral("/missing.jpg")));
            ADD_FAILURE() << "a missing file was pasted";
        } catch (const SermonLookupError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("찬송가 악보 이미지를 읽을 수 없습니다."));
        }
        EXPECT_FALSE(desk.pasteKeyPosted());
        EXPECT_EQ(desk.host.pasteboard.items(), desk.userItems());
    }
}

}  // namespace
}  // namespace qm
