// A local tool end to end through the application model: the selection read from the
// scripted host's editor, the tool's result written back and read again, the status line
// and the usage record in the run's defaults.
#include "AppModelWorld.h"
#include "LiveEditorWorld.h"
#include "app/ScrivelLocalEditingHost.h"
#include "host-automation/richtext/OdfClipboardDocument.h"
#include "host-automation/richtext/RichPasteboardTypes.h"

namespace qm {
namespace {

using namespace test;

struct LocalToolWorld {
    LiveEditorWorld desk;
    AppModelWorld app;
    std::unique_ptr<AppModel> model;

    LocalToolWorld(const QString& text, int64_t location, int64_t length) : desk(text, location, length) {
        app.trusted = true;
        AppServices services = app.services();
        // Not owned: the desk outlives the model.
        services.hostAutomation = std::shared_ptr<ScrivelAutomation>(std::shared_ptr<void>(), &desk.automation());
        model = std::make_unique<AppModel>(std::move(services));
    }
    void run(LocalEditingTool tool) { waitFor(model->runLocalEditingTool(tool)); }
    QStringList recentTools() const {
        const auto bytes = app.stored(LibraryUsageStore::key);
        if (!bytes) return {};
        const json::JsonValue record = json::parse(bytes->toData());
        QStringList out;
        for (const auto& id : json::JsonNode(record)[QStringLiteral("recentToolIDs")].elements()) out << id.toString();
        return out;
    }
};

TEST(LocalToolRoad, DuplicateSpacesInTheHostSelectionAreCollapsed) {
    LocalToolWorld w(QStringLiteral("서론. 은혜가  충만한\t 하루"), 4, 12);
    // A name the user gave the tool is not the status text's.
    w.model->setEditingToolNames(StringMap{{QStringLiteral("local.collapseSpaces"), QStringLiteral("내 공백 도구")}});
    w.run(LocalEditingTool::collapseSpaces);
    EXPECT_EQ(w.model->status(), QStringLiteral("✅ 중복 공백 정리 완료")) << w.model->status().toStdString();
    EXPECT_EQ(w.desk.editor.text(), QStringLiteral("서론. 은혜가 충만한 하루"));
    EXPECT_EQ(w.desk.host.pasteboardText(), w.desk.userClipboard());
    EXPECT_FALSE(w.model->isBusy());
    EXPECT_EQ(w.recentTools(), QStringList{QStringLiteral("local:collapseSpaces")});
}

TEST(LocalToolRoad, AnUnconfirmedWriteShowsItsMessageAndRecordsNothing) {
    LocalToolWorld w(QStringLiteral("은혜가  충만한 하루"), 0, 11);
    w.desk.hostPastes = false;
    w.run(LocalEditingTool::collapseSpaces);
    EXPECT_EQ(w.model->status(),
              QStringLiteral("붙여넣기 결과를 확인하지 못했습니다. 중복 적용하지 말고 LibreOffice Writer 문서를 확인한 뒤 원문을 다시 가져와 주세요."));
    EXPECT_TRUE(w.recentTools().isEmpty());
    EXPECT_FALSE(w.model->isBusy());
}

TEST(LocalToolRoad, AReportIsShownAndTheToolMarkedRecent) {
    LocalToolWorld w(QStringLiteral("말씀 요 3:16 묵상"), 0, 12);
    w.run(LocalEditingTool::auditBibleReferences);
    EXPECT_TRUE(w.model->showEditingReport());
    EXPECT_EQ(w.model->editingReportTitle(), QStringLiteral("인용 성경구절 찾기·검사"));
    EXPECT_EQ(w.model->editingReportBody(), QStringLiteral("찾은 성경구절 1개\n\n1. 요 3:16"));
    EXPECT_EQ(w.model->status(), QStringLiteral("✅ 인용 성경구절 찾기·검사 결과를 만들었습니다.")) << w.model->status().toStdString();
    EXPECT_EQ(w.desk.editor.text(), QStringLiteral("말씀 요 3:16 묵상"));
    EXPECT_EQ(w.recentTools(), QStringList{QStringLiteral("local:auditBibleReferences")});
}

// The revision goes back in the attributes the host's copy gave each character: Writer's
// Hangul family and weight (after \dbch) and the run's colour; no unnamed font anywhere.
TEST(LocalToolRoad, TheRevisionKeepsEachCharactersAttributesFromTheHostsCopy) {
    CaptureResult capture;
    capture.text = QStringLiteral("은혜  와 굵게");
    const QByteArray writerCopy =
        "{\\rtf1\\ansi\\deff3{\\fonttbl{\\f3\\froman\\fprq2\\fcharset0 DejaVu Serif;}"
        "{\\f8\\fnil\\fprq2\\fcharset0 Noto Serif CJK KR;}}"
        "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;}"
        "\\plain \\hich\\af3\\loch\\cf0\\f3\\fs24\\dbch\\af8{\\dbch \\u51008\\'3f\\u54812\\'3f  \\u50752\\'3f }"
        "{\\loch\\cf2\\dbch\\ab\\dbch \\u44405\\'3f\\u44172\\'3f}}";
    capture.pasteboardItems = std::vector<StoredPasteboardItem>{StoredPasteboardItem(
        {{pasteboard_types::rtf, writerCopy}, {pasteboard_types::plainText, capture.text.toUtf8()}})};
    ScrivelLocalEditingHost host(nullptr);
    const auto items = host.encodedItems(QStringLiteral("은혜 와 굵게"), capture);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].dataByType.at(pasteboard_types::rtf).toStdString(),
              "{\\rtf1\\ansi\\ansicpg1252\\uc1\n{\\fonttbl{\\f1\\fnil Noto Serif CJK KR;}}\n"
              "{\\colortbl;\\red192\\green0\\blue0;}\n"
              "\\pard\\li0\\fi0\\sb0\\sa0 {\\plain\\fs24\\cf0\\hich\\af1\\dbch\\af1\\loch\\f1 \\u-14528?\\u-10724? \\u-14784? }"
              "{\\plain\\fs24\\b\\cf1\\hich\\af1\\dbch\\af1\\loch\\f1 \\u-21131?\\u-21364?}\n}");
    EXPECT_EQ(items[0].dataByType.at(pasteboard_types::plainText), QStringLiteral("은혜 와 굵게").toUtf8());
    // Without a rich copy the text goes as it is, naming no font.
    capture.pasteboardItems.reset();
    EXPECT_EQ(host.encodedItems(QStringLiteral("a"), capture)[0].dataByType.at(pasteboard_types::rtf).toStdString(),
              "{\\rtf1\\ansi\\ansicpg1252\\uc1\n{\\fonttbl}\n{\\colortbl;}\n\\pard {\\plain\\cf0 a}\n}");
}

// A selection reviewed by copying goes back as plain text, unless the copy was Writer's own
// document: then as an edit of it, which keeps every paragraph's style.
TEST(LocalToolRoad, AReviewedSelectionGoesBackAsPlainTextOrAsWritersOwnDocument) {
    CaptureResult capture;
    capture.text = QStringLiteral("첫째  문단\n둘째  문단");
    capture.currentSelectionToken = QUuid::createUuid();
    capture.pasteboardItems = std::vector<StoredPasteboardItem>{
        StoredPasteboardItem({{pasteboard_types::plainText, capture.text.toUtf8()}})};
    ScrivelLocalEditingHost host(nullptr);
    const QString revised = QStringLiteral("첫째 문단\n둘째 문단");
    auto items = host.encodedItems(revised, capture);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].dataByType, (std::map<QString, QByteArray>{{pasteboard_types::plainText, revised.toUtf8()}}));

    const QByteArray document = OdfClipboardDocument::written(AttributedText(capture.text), nullptr);
    capture.pasteboardItems = std::vector<StoredPasteboardItem>{StoredPasteboardItem(
        {{pasteboard_type::officeDocument, document}, {pasteboard_types::plainText, capture.text.toUtf8()}})};
    items = host.encodedItems(revised, capture);
    ASSERT_EQ(items.size(), 1u);
    const auto written = OdfClipboardDocument::read(items[0].dataByType.at(pasteboard_type::officeDocument));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->text().string(), revised);
    EXPECT_EQ(items[0].dataByType.at(pasteboard_type::officeDescriptor), OdfClipboardDocument::objectDescriptor());
}

TEST(LocalToolRoad, WithoutTheHostAutomationTheRunSaysSo) {
    AppModelWorld app;
    auto model = app.start();
    waitFor(model->runLocalEditingTool(LocalEditingTool::collapseSpaces));
    EXPECT_EQ(model->status(), QStringLiteral("LibreOffice Writer 연결을 사용할 수 없습니다."));
    EXPECT_FALSE(model->isBusy());
}

}  // namespace
}  // namespace qm
