// A local tool end to end through the application model: the selection read from the
// scripted host's editor, the tool's result written back and read again, the status line
// and the usage record in the run's defaults.
#include "AppModelWorld.h"
#include "LiveEditorWorld.h"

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

TEST(LocalToolRoad, WithoutTheHostAutomationTheRunSaysSo) {
    AppModelWorld app;
    auto model = app.start();
    waitFor(model->runLocalEditingTool(LocalEditingTool::collapseSpaces));
    EXPECT_EQ(model->status(), QStringLiteral("LibreOffice Writer 연결을 사용할 수 없습니다."));
    EXPECT_FALSE(model->isBusy());
}

}  // namespace
}  // namespace qm
