// The last-proposal commands through the application model with its real last-proposal file:
// a confirm and an undo saved to "LastAIProposal.json", nothing offered after a restart,
// and deleting the history whatever stands at the file's path.
#include "AIProposalRoadWorld.h"
#include "AppModelWorld.h"
#include "ai-proposals/AIProposalHistoryStore.h"
#include "platform/Pasteboard.h"

#include <QDir>

namespace qm {
namespace {

using test::roadText;

const QString kFile = QStringLiteral("LastAIProposal.json");
const QString kCleared =
    roadText("저장된 최근 AI 기록과 앱의 되돌리기 기록을 삭제했습니다. 이미 변경된 LibreOffice Writer 문서는 그대로입니다.");

// The id and the time are fixed, so records differ only in their state. The range fits
// displayedText: it begins at 3 and covers ten UTF-16 units, three for the shared first word and
// its space, three for the old word, one space and three for the new word.
AIProposalRecord modelRecord(AIProposalState state) {
    AIProposalRecord r;
    r.id = QUuid("{0F0E0D0C-0B0A-4908-8706-050403020100}");
    r.tool = AIToolKind::polish;
    r.kind = AIProposalKind::whole;
    r.state = state;
    r.original = roadText("빛이 있으라");
    r.result = roadText("빛이 생겨라");
    r.displayedText = roadText("빛이 있으라 생겨라");
    r.currentRange = DocumentTextRange{3, 10};
    r.originalPasteboardItems = {StoredPasteboardItem({{pasteboard_types::plainText, r.original.toUtf8()}})};
    r.resultPasteboardItems = std::vector{StoredPasteboardItem({{pasteboard_types::plainText, r.result.toUtf8()}})};
    // The token ties the record to the document in memory; the restart below shows that it does
    // not come back from the file.
    r.documentToken = test::kDocument;
    r.createdAt = QDateTime(QDate(2026, 12, 16), QTime(8, 0), Qt::UTC);
    return r;
}

// The host is shared with the test, which scripts its answers and reads its calls. The files
// belong to world, so a second model started on the same world finds what the first one saved.
std::unique_ptr<AppModel> startWithHost(test::AppModelWorld& world, std::shared_ptr<test::ScriptedAIHost> host) {
    AppServices services = world.services();
    services.aiProposalHost = std::move(host);
    return std::make_unique<AppModel>(std::move(services));
}

TEST(AILastProposalModel, ConfirmAndUndoAreSavedAndARestartOffersNoUndo) {
    test::AppModelWorld world;
    auto host = std::make_shared<test::ScriptedAIHost>();
    auto model = startWithHost(world, host);
    model->setLastAIProposal(modelRecord(AIProposalState::proposed));

    // The scripted answer reports the range after the write: still at 3, but six units long, since
    // the ten displayed units gave way to the six of the result. It is set again before the undo,
    // where the original is six units long as well.
    host->tracked = ScrivelWriteResult{ScrivelWriteState::confirmed, roadText("됨"), text::Utf16Range{3, 6}};
    waitFor(model->applyLastProposal(AIProposalKind::whole));
    EXPECT_EQ(model->status(), roadText("AI 제안을 원문에 적용했습니다."));
    EXPECT_EQ(model->aiHistoryMode(), AIApplicationHistoryMode::undo);
    // Reads the raw file, so the new state has to be on disk by the time the command's task has
    // finished.
    EXPECT_TRUE(world.readSupportFile(kFile).contains(R"("state":"applied")"));
    EXPECT_FALSE(model->isBusy());

    host->tracked = ScrivelWriteResult{ScrivelWriteState::confirmed, roadText("됨"), text::Utf16Range{3, 6}};
    waitFor(model->toggleLastAIApplication());
    EXPECT_EQ(model->status(), roadText("✅ 마지막 AI 제안을 되돌렸습니다."));
    EXPECT_EQ(model->aiHistoryMode(), AIApplicationHistoryMode::redo);
    EXPECT_TRUE(world.readSupportFile(kFile).contains(R"("state":"undone")"));
    // The apply replaces the displayed text, with old and new word side by side, by the result.
    // The undo replaces the result by the original. Both writes start at 3.
    EXPECT_EQ(host->calls, QStringList({roadText("tracked 빛이 있으라 생겨라→빛이 생겨라 at 3"),
                                        roadText("tracked 빛이 생겨라→빛이 있으라 at 3")}));

    // After a restart the record is back, without its token and without an undo to offer.
    model.reset();
    // A fresh host keeps the calls of the second model apart from the two above.
    auto host2 = std::make_shared<test::ScriptedAIHost>();
    auto again = startWithHost(world, host2);
    ASSERT_TRUE(again->lastAIProposal());
    EXPECT_EQ(again->lastAIProposal()->state, AIProposalState::undone);
    EXPECT_FALSE(again->lastAIProposal()->documentToken);
    EXPECT_EQ(again->aiHistoryMode(), std::nullopt);
    // With no history mode the toggle has to return without a trace: the status stays as it was
    // and the host is not called, although the loaded record says undone.
    const QString before = again->status();
    waitFor(again->toggleLastAIApplication());
    EXPECT_EQ(again->status(), before);
    EXPECT_TRUE(host2->calls.isEmpty());
}

TEST(AILastProposalModel, ClearingTheHistoryWhateverStandsAtThePath) {
    // Ends in a space because the reason for the failure is appended to it.
    const QString kFailed = roadText("AI 기록을 삭제하지 못했습니다. 앱 기록과 되돌리기 상태를 유지했습니다. ");
    // Each row puts something at the file's path and names the status and outcome expected from
    // the clearing. A missing or damaged file counts as cleared, since nothing has to be readable
    // to be deleted; only a folder is refused.
    const struct {
        const char* name;
        std::function<void(test::AppModelWorld&)> prepare;
        QString status;
        bool cleared;
    } rows[] = {
        {"a saved record", [](test::AppModelWorld& w) {
             w.writeSupportFile(kFile, AIProposalHistoryStore::encode(modelRecord(AIProposalState::applied)));
         },
         kCleared, true},
        {"no file", [](test::AppModelWorld&) {}, kCleared, true},
        {"a damaged file", [](test::AppModelWorld& w) { w.writeSupportFile(kFile, "{not json"); }, kCleared, true},
        {"a folder at the path", [](test::AppModelWorld& w) { QDir().mkpath(w.support + QLatin1Char('/') + kFile); }, kFailed + roadText("AI 기록 저장 위치가 일반 파일이 아닙니다. 해당 항목을 변경하지 않았습니다."), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::AppModelWorld world;
        // Has to run before the model is built, so that the model meets the prepared path when it
        // starts.
        row.prepare(world);
        auto model = startWithHost(world, std::make_shared<test::ScriptedAIHost>());
        // Gives each row the same state in memory, whatever could be loaded, so that the checks
        // below show what the clearing alone changed.
        model->setLastAIProposal(modelRecord(AIProposalState::applied));
        model->setAiHistoryMode(AIApplicationHistoryMode::undo);
        model->setPendingAITitle(roadText("윤문"));
        model->clearAIHistory();
        EXPECT_EQ(model->status(), row.status);
        EXPECT_EQ(model->lastAIProposal().has_value(), !row.cleared);
        // The explicit std::optional gives both branches a common type; std::nullopt and a bare
        // enum value have none.
        EXPECT_EQ(model->aiHistoryMode(),
                  row.cleared ? std::nullopt : std::optional(AIApplicationHistoryMode::undo));
        // The pending title is not part of the history and survives in both outcomes.
        EXPECT_EQ(model->pendingAITitle(), roadText("윤문"));
        const QFileInfo at(world.support + QLatin1Char('/') + kFile);
        if (row.cleared) {
            EXPECT_FALSE(at.exists());
            // For the damaged file this also shows that no load error is left once the file is
            // gone.
            EXPECT_EQ(model->services().proposalHistoryStore->lastLoadErrorMessage(), std::nullopt);
        } else {
            EXPECT_TRUE(at.isDir());
        }
    }
}

TEST(AILastProposalModel, ClearingWhileBusyDoesNothing) {
    test::AppModelWorld world;
    // The file is written before the start, so here the model gets its record by loading it. The
    // undo mode is not restored by a load and has to be set by hand.
    world.writeSupportFile(kFile, AIProposalHistoryStore::encode(modelRecord(AIProposalState::applied)));
    auto model = startWithHost(world, std::make_shared<test::ScriptedAIHost>());
    model->setAiHistoryMode(AIApplicationHistoryMode::undo);
    model->setIsBusy(true);
    // A status of the test's own, so that any message from clearAIHistory would show up as a
    // change.
    model->setStatus(roadText("작업 중"));
    model->clearAIHistory();
    EXPECT_EQ(model->status(), roadText("작업 중"));
    EXPECT_TRUE(model->lastAIProposal());
    EXPECT_EQ(model->aiHistoryMode(), AIApplicationHistoryMode::undo);
    EXPECT_FALSE(world.readSupportFile(kFile).isEmpty());
}

}  // namespace
}  // namespace qm
