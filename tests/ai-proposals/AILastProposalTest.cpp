// The last proposal after its review: confirming it, undoing and redoing the applied result,
// and deleting the saved record, over the scripted host and the model of plain fields. Each
// row starts from a record and an undo mode and checks state, mode, status, the saved file,
// the usage mark and the host calls.
#include "AIProposalRoadWorld.h"
#include "ai-proposals/AIProposalFormatter.h"
#include "platform/Pasteboard.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace test;

// A fixed id lets the checks after a command tell that the record was updated in place and not
// swapped for a new one.
const QUuid kRecordID("{12345678-1234-4234-8234-123456789ABC}");
// The original and the result are each seven UTF-16 units long (three, a space, three). The shown
// text adds a space and the new word, which makes eleven. The range lengths used below follow from
// these counts.
const QString kOriginal = roadText("은혜를 받았다");
const QString kResult = roadText("은혜를 누렸다");
const QString kShown = roadText("은혜를 받았다 누렸다");
// The proposal as shown starts at 10 and covers the 11 units of kShown. A row that still expects
// this range after its command says that the record's place was left alone.
const DocumentTextRange kShownRange{10, 11};

StoredPasteboardItem plainItem(const QString& text) {
    return StoredPasteboardItem({{pasteboard_types::plainText, text.toUtf8()}});
}

// Chooses what the record holds as ready-made result items. The valid ones carry kResult, the
// stale ones carry a different text and must stop the command before the host is called, and none
// leaves the field empty so that the items have to be rebuilt.
enum class Items { valid,
                   stale,
                   none };

// Builds a record whose texts, ranges and items agree with each other unless stale items are asked
// for. The token decides the road of a confirmation: with it the write goes to the tracked place,
// without it to the remembered preceding proposal.
AIProposalRecord lastRecord(AIProposalKind kind, AIProposalState state, bool tracked, Items items = Items::valid) {
    AIProposalRecord r;
    r.id = kRecordID;
    r.tool = kind == AIProposalKind::whole ? AIToolKind::polish : AIToolKind::proofread;
    r.kind = kind;
    r.state = state;
    r.original = kOriginal;
    r.result = kResult;
    r.displayedText = kShown;
    // The original and the shown proposal begin at the same place, 10, and differ only in length,
    // 7 against 11. That is why a confirmation is expected to look at 10 for the longer text.
    r.originalRange = DocumentTextRange{10, 7};
    r.currentRange = kShownRange;
    r.originalPasteboardItems = {plainItem(kOriginal)};
    if (items == Items::valid) r.resultPasteboardItems = std::vector{plainItem(kResult)};
    if (items == Items::stale) r.resultPasteboardItems = std::vector{plainItem(roadText("은혜를 잃었다"))};
    if (tracked) r.documentToken = kDocument;
    r.createdAt = QDateTime(QDate(2026, 12, 16), QTime(8, 0), Qt::UTC);
    return r;
}

// The two confirmations are separate commands because each accepts only a record of its own kind.
// The toggle has no kind and follows the undo mode held in the model.
enum class Command { confirmWhole,
                     confirmInline,
                     toggle };

using HostAnswer = std::variant<ScrivelWriteResult, QString>;  // a result, or the message of a refusal thrown

// The place given back is 7 units at 10, which fits kResult as well as kOriginal, so the same
// answer can serve a confirmation, an undo and a redo.
const ScrivelWriteResult kConfirmedAt{ScrivelWriteState::confirmed, roadText("확인한 선택 영역에 적용했습니다."),
                                      text::Utf16Range{10, 7}};
// The write is confirmed but its place is unknown. At the tracked place this is not enough: the
// rows expect the message to be shown while state, mode, range and saved file stay as they were.
const ScrivelWriteResult kConfirmedNoRange{ScrivelWriteState::confirmed, roadText("확인한 선택 영역에 적용했습니다."),
                                           std::nullopt};
// The host cannot say whether the text arrived. Without a token the record then moves to
// sentUnconfirmed and is saved, which blocks a second send. With a token the record stays as it
// was before the command.
const ScrivelWriteResult kSent{ScrivelWriteState::sentUnconfirmed,
                               roadText("확인한 제안 부분에 수정 결과를 보냈지만 반영 여부는 확인하지 못했습니다. 중복 "
                                        "적용하지 말고 LibreOffice Writer 문서에서 결과를 확인해 주세요."),
                               std::nullopt};
const ScrivelWriteResult kPrecedingConfirmed{ScrivelWriteState::confirmed, roadText("제안을 바꿨습니다."), std::nullopt};
const ScrivelWriteResult kFailed{ScrivelWriteState::failed,
                                 roadText("선택한 글이 최근 AI 제안과 다릅니다. 원래 문서에서 제안 전체를 선택한 뒤 다시 "
                                          "실행해 주세요. AI 결과는 앱에 보관했습니다."),
                                 std::nullopt};
const QString kThrown = roadText("스크리벨 문서에서 원문을 찾지 못했습니다.");

const QString kBefore = roadText("이전 상태");
const QString kApplied = roadText("AI 제안을 원문에 적용했습니다.");
const QString kUndone = roadText("✅ 마지막 AI 제안을 되돌렸습니다.");
const QString kRedone = roadText("✅ 마지막 AI 제안을 다시 적용했습니다.");
const QString kNoPurple = roadText("적용할 최근 보라색 제안이 없습니다.");
const QString kNoRed = roadText("적용할 최근 빨간색 괄호 제안이 없습니다.");
const QString kDuplicate = roadText("이미 적용 명령을 보냈지만 문서 반영 여부는 확인하지 못했습니다. 중복 적용하지 말고 "
                                    "LibreOffice Writer에서 결과를 확인해 주세요. AI 결과는 앱에 보관했습니다.");
const QString kConfirmPayload = roadText("적용 결과의 원본 서식을 안전하게 만들지 못해 중단했습니다.");
const QString kUndoPayload = roadText("되돌릴 원본 서식과 글자를 안전하게 확인하지 못해 중단했습니다.");
const QString kRedoPayload = roadText("다시 적용할 서식 결과를 안전하게 만들지 못했습니다.");

// Entries the scripted host logs for a write at a tracked place: the text looked for, the text put
// there, and the start. Confirming looks for the shown text, undo looks for the result and writes
// the original, and redo does the reverse.
const QString kTrackedConfirm = roadText("tracked 은혜를 받았다 누렸다→은혜를 누렸다 at 10");
const QString kTrackedUndo = roadText("tracked 은혜를 누렸다→은혜를 받았다 at 10");
const QString kTrackedRedo = roadText("tracked 은혜를 받았다→은혜를 누렸다 at 10");
// The entry for the road without a token carries no position, since that write finds the proposal
// by its text alone.
const QString kPreceding = roadText("preceding 은혜를 받았다 누렸다→은혜를 누렸다");

using Mode = std::optional<AIApplicationHistoryMode>;
// With no mode there is nothing to undo or redo, and the toggle must then leave the model alone.
constexpr Mode kNone = std::nullopt;
constexpr Mode kUndo = AIApplicationHistoryMode::undo;
constexpr Mode kRedo = AIApplicationHistoryMode::redo;

// Each branch waits for its command to end, because the checks read the model directly afterwards.
void runCommand(Road& r, Command command) {
    switch (command) {
    case Command::confirmWhole: waitFor(r.actions->applyLastProposal(AIProposalKind::whole)); break;
    case Command::confirmInline: waitFor(r.actions->applyLastProposal(AIProposalKind::inline_)); break;
    case Command::toggle: waitFor(r.actions->toggleLastAIApplication()); break;
    }
}

// Runs one command for each row on a fresh world and compares the whole outcome. For example, a
// tracked whole proposal confirmed at {10, 7} must log one tracked write, become applied, switch
// the mode to undo, be saved once, mark the tool and take the new range.
TEST(AILastProposal, StateTableRowByRow) {
    using S = AIProposalState;
    using K = AIProposalKind;
    const struct Row {
        const char* name;
        std::optional<AIProposalRecord> record;
        Mode mode;
        // Says that the model is already occupied before the command. Such a row expects no host
        // call and must find the model still occupied afterwards, as the flag belongs to other
        // work.
        bool busy;
        Command command;
        // For rows that expect no calls this is an answer that must not be used. A success is
        // scripted there, so a command that wrongly went ahead would show up as a changed record.
        HostAnswer host;
        // expected
        QStringList calls;
        // Empty exactly when the row starts without a record. A command must neither create a
        // record nor drop one.
        std::optional<S> state;
        // A confirmation at the tracked place opens undo, and each successful toggle flips the
        // mode. A confirmation without a token makes the record applied but leaves no mode, so it
        // cannot be undone from here.
        Mode modeAfter;
        QString status;
        // True where the record changed, which includes the sentUnconfirmed state reached without
        // a token. Failures and guarded commands must not write the file.
        bool saved;
        // Usage is marked once for a confirmation that changed the record, with the tool's label
        // and the write state. Undo and redo expect an empty list.
        QStringList marks;
        // The record takes the host's range only when a tracked write succeeds. On the road
        // without a token it keeps {10, 11} even after the state has become applied.
        std::optional<DocumentTextRange> range;
    } rows[] = {
        // confirming through the remembered proposal (no token)
        {"no token, confirmed", lastRecord(K::whole, S::proposed, false), kNone, false, Command::confirmWhole, kPrecedingConfirmed, {kPreceding}, S::applied, kNone, kPrecedingConfirmed.message, true, {roadText("ai:윤문 confirmed")}, kShownRange},
        {"no token, sent unconfirmed", lastRecord(K::inline_, S::proposed, false), kNone, false, Command::confirmInline, kSent, {kPreceding}, S::sentUnconfirmed, kNone, kSent.message, true, {roadText("ai:오타·맞춤법 수정 sentUnconfirmed")}, kShownRange},
        {"no token, failed", lastRecord(K::whole, S::proposed, false), kNone, false, Command::confirmWhole, kFailed, {kPreceding}, S::proposed, kNone, kFailed.message, false, {}, kShownRange},
        // confirming at the tracked place
        {"token, confirmed with a range", lastRecord(K::whole, S::proposed, true), kNone, false, Command::confirmWhole, kConfirmedAt, {kTrackedConfirm}, S::applied, kUndo, kApplied, true, {roadText("ai:윤문 confirmed")}, DocumentTextRange{10, 7}},
        {"token, sent unconfirmed", lastRecord(K::whole, S::proposed, true), kNone, false, Command::confirmWhole, kSent, {kTrackedConfirm}, S::proposed, kNone, kSent.message, false, {}, kShownRange},
        {"token, failed", lastRecord(K::inline_, S::proposed, true), kNone, false, Command::confirmInline, kFailed, {kTrackedConfirm}, S::proposed, kNone, kFailed.message, false, {}, kShownRange},
        {"token, refused", lastRecord(K::whole, S::proposed, true), kNone, false, Command::confirmWhole, kThrown, {kTrackedConfirm}, S::proposed, kNone, kThrown, false, {}, kShownRange},
        {"token, confirmed without a range", lastRecord(K::whole, S::proposed, true), kNone, false, Command::confirmWhole, kConfirmedNoRange, {kTrackedConfirm}, S::proposed, kNone, kConfirmedNoRange.message, false, {}, kShownRange},
        {"stored result items that fail", lastRecord(K::whole, S::proposed, true, Items::stale), kNone, false, Command::confirmWhole, kConfirmedAt, {}, S::proposed, kNone, kConfirmPayload, false, {}, kShownRange},
        // the guards
        {"sent unconfirmed, same kind", lastRecord(K::whole, S::sentUnconfirmed, false), kNone, false, Command::confirmWhole, kPrecedingConfirmed, {}, S::sentUnconfirmed, kNone, kDuplicate, false, {}, kShownRange},
        {"sent unconfirmed, other kind", lastRecord(K::whole, S::sentUnconfirmed, false), kNone, false, Command::confirmInline, kPrecedingConfirmed, {}, S::sentUnconfirmed, kNone, kNoRed, false, {}, kShownRange},
        {"no last proposal", std::nullopt, kNone, false, Command::confirmWhole, kConfirmedAt, {}, std::nullopt, kNone, kNoPurple, false, {}, std::nullopt},
        {"purple button on an inline record", lastRecord(K::inline_, S::proposed, true), kNone, false, Command::confirmWhole, kConfirmedAt, {}, S::proposed, kNone, kNoPurple, false, {}, kShownRange},
        {"red button on a whole record", lastRecord(K::whole, S::proposed, true), kNone, false, Command::confirmInline, kConfirmedAt, {}, S::proposed, kNone, kNoRed, false, {}, kShownRange},
        {"applied record", lastRecord(K::whole, S::applied, true), kUndo, false, Command::confirmWhole, kConfirmedAt, {}, S::applied, kUndo, kNoPurple, false, {}, kShownRange},
        {"undone record", lastRecord(K::inline_, S::undone, true), kRedo, false, Command::confirmInline, kConfirmedAt, {}, S::undone, kRedo, kNoRed, false, {}, kShownRange},
        {"busy model", lastRecord(K::whole, S::proposed, true), kNone, true, Command::confirmWhole, kConfirmedAt, {}, S::proposed, kNone, kNoPurple, false, {}, kShownRange},
        {"busy model, sent unconfirmed", lastRecord(K::inline_, S::sentUnconfirmed, false), kNone, true, Command::confirmInline, kConfirmedAt, {}, S::sentUnconfirmed, kNone, kNoRed, false, {}, kShownRange},
        // undo and redo
        {"undo", lastRecord(K::whole, S::applied, true), kUndo, false, Command::toggle, kConfirmedAt, {kTrackedUndo}, S::undone, kRedo, kUndone, true, {}, DocumentTextRange{10, 7}},
        {"redo", lastRecord(K::whole, S::undone, true), kRedo, false, Command::toggle, kConfirmedAt, {kTrackedRedo}, S::applied, kUndo, kRedone, true, {}, DocumentTextRange{10, 7}},
        {"undo goes by the mode alone", lastRecord(K::title, S::sentUnconfirmed, true), kUndo, false, Command::toggle, kConfirmedAt, {kTrackedUndo}, S::undone, kRedo, kUndone, true, {}, DocumentTextRange{10, 7}},
        {"undo, sent unconfirmed", lastRecord(K::whole, S::applied, true), kUndo, false, Command::toggle, kSent, {kTrackedUndo}, S::applied, kUndo, kSent.message, false, {}, kShownRange},
        {"undo, refused", lastRecord(K::whole, S::applied, true), kUndo, false, Command::toggle, kThrown, {kTrackedUndo}, S::applied, kUndo, kThrown, false, {}, kShownRange},
        {"redo, confirmed without a range", lastRecord(K::whole, S::undone, true), kRedo, false, Command::toggle, kConfirmedNoRange, {kTrackedRedo}, S::undone, kRedo, kConfirmedNoRange.message, false, {}, kShownRange},
        {"redo with stored result items that fail", lastRecord(K::whole, S::undone, true, Items::stale), kRedo, false, Command::toggle, kConfirmedAt, {}, S::undone, kRedo, kRedoPayload, false, {}, kShownRange},
        {"toggle after a restart", lastRecord(K::whole, S::applied, false), kNone, false, Command::toggle, kConfirmedAt, {}, S::applied, kNone, kBefore, false, {}, kShownRange},
        {"toggle while busy", lastRecord(K::whole, S::applied, true), kUndo, true, Command::toggle, kConfirmedAt, {}, S::applied, kUndo, kBefore, false, {}, kShownRange},
        {"toggle without a record", std::nullopt, kUndo, false, Command::toggle, kConfirmedAt, {}, std::nullopt, kUndo, kBefore, false, {}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Road r;
        r.model.m_last = row.record;
        r.model.m_history = row.mode;
        r.model.m_isBusy = row.busy;
        // A status text that no command produces, so a row expecting it back proves that the
        // command said nothing at all.
        r.model.m_status = kBefore;
        // The request handle and the cancel flag are set to leftovers of earlier work. A command
        // that starts must clear both and one that is turned away must not, so the final checks
        // can tell the two cases apart.
        r.model.m_request = std::make_shared<CancellationToken>();
        r.model.m_cancelled = true;
        // A result is scripted for both roads at once, so it is the call log and not the answer
        // that shows which road the command took. A refusal is scripted for the tracked road, the
        // one that the refusing rows use.
        if (const auto* result = std::get_if<ScrivelWriteResult>(&row.host)) {
            r.host->tracked = *result;
            r.host->preceding = *result;
        } else {
            r.host->tracked = std::get<QString>(row.host);
        }
        runCommand(r, row.command);

        EXPECT_EQ(r.host->calls, row.calls);
        // The presence is checked first because the fields below can be read only when both the
        // model and the row have a record.
        EXPECT_EQ(r.model.m_last.has_value(), row.state.has_value());
        if (r.model.m_last && row.state) {
            EXPECT_EQ(r.model.m_last->state, *row.state);
            EXPECT_EQ(r.model.m_last->currentRange, row.range);
            EXPECT_EQ(r.model.m_last->id, kRecordID);
        }
        EXPECT_EQ(r.model.m_history, row.modeAfter);
        EXPECT_EQ(r.model.m_status, row.status);
        if (row.saved) {
            ASSERT_EQ(r.saved.size(), 1u);
            // The saved copy must equal the record left in the model in full, so saving before the
            // state or the range was updated would fail here.
            EXPECT_EQ(r.saved[0], *r.model.m_last);
        } else {
            EXPECT_TRUE(r.saved.empty());
        }
        EXPECT_EQ(r.marks, row.marks);
        // A command that started ends with the request handle gone and the model free;
        // one that never started leaves both, and the cancel flag, alone.
        const bool started = !row.calls.isEmpty() || row.status == kConfirmPayload || row.status == kRedoPayload;
        EXPECT_EQ(r.model.m_isBusy, row.busy);
        EXPECT_EQ(r.model.m_request == nullptr, started);
        EXPECT_EQ(r.model.m_cancelled, !started);
    }
}

// The first press leaves the record in sentUnconfirmed. The second is stopped by that state, so
// the host log and the list of saves both stay at one entry while the status changes to the
// duplicate warning.
TEST(AILastProposal, ASecondPressAfterAnUnconfirmedSendSendsNothing) {
    Road r;
    r.model.m_last = lastRecord(AIProposalKind::whole, AIProposalState::proposed, false);
    r.host->preceding = kSent;
    waitFor(r.actions->applyLastProposal(AIProposalKind::whole));
    EXPECT_EQ(r.model.m_status, kSent.message);
    waitFor(r.actions->applyLastProposal(AIProposalKind::whole));
    EXPECT_EQ(r.model.m_status, kDuplicate);
    EXPECT_EQ(r.host->calls, QStringList({kPreceding}));
    EXPECT_EQ(r.model.m_last->state, AIProposalState::sentUnconfirmed);
    EXPECT_EQ(r.saved.size(), 1u);
}

// An open review and the last proposal can be the same record. Confirming it from the
// last-proposal command must then stop the review from applying it a second time, while a review
// of another record stays usable.
TEST(AILastProposal, AConfirmBlocksTheOpenReviewOfTheSameRecordOnly) {
    for (const bool sameRecord : {true, false}) {
        SCOPED_TRACE(sameRecord ? "same record" : "another record");
        Road r;
        r.model.m_last = lastRecord(AIProposalKind::whole, AIProposalState::proposed, false);
        PendingAIProposal pending;
        pending.record = *r.model.m_last;
        // Only the id is changed and the rest of the copy stays equal, so the match has to be made
        // by id and not by text or range.
        if (!sameRecord) pending.record.id = QUuid("{00000000-0000-4000-8000-000000000001}");
        r.model.m_pending = pending;
        // Starts as true so that the same-record case can show it being withdrawn.
        r.model.m_canApply = true;
        r.host->preceding = kPrecedingConfirmed;
        waitFor(r.actions->applyLastProposal(AIProposalKind::whole));
        ASSERT_TRUE(r.model.m_pending);
        EXPECT_EQ(r.model.m_pending->applicationBlocked, sameRecord);
        EXPECT_EQ(r.model.m_canApply, !sameRecord);
    }
}

// The open review holds the same record as the last proposal, which is the case where a
// confirmation would block it. Undo and redo must leave it usable all the same.
TEST(AILastProposal, UndoAndRedoNeverTouchTheOpenReviewNorMarkTheTool) {
    Road r;
    r.model.m_last = lastRecord(AIProposalKind::whole, AIProposalState::applied, true);
    r.model.m_history = AIApplicationHistoryMode::undo;
    PendingAIProposal pending;
    pending.record = *r.model.m_last;
    r.model.m_pending = pending;
    r.model.m_canApply = true;
    // The answers name places other than 10 on purpose. Undo looks at 10 and is told 30, redo must
    // therefore look at 30 and is told 31, and 31 is what the record keeps.
    r.host->tracked = ScrivelWriteResult{ScrivelWriteState::confirmed, roadText("됨"), text::Utf16Range{30, 7}};
    waitFor(r.actions->toggleLastAIApplication());
    r.host->tracked = ScrivelWriteResult{ScrivelWriteState::confirmed, roadText("됨"), text::Utf16Range{31, 7}};
    waitFor(r.actions->toggleLastAIApplication());
    EXPECT_EQ(r.model.m_pending, pending);
    EXPECT_TRUE(r.model.m_canApply);
    EXPECT_TRUE(r.marks.isEmpty());
    // Each step looks for the text where the previous one put it.
    EXPECT_EQ(r.host->calls, QStringList({kTrackedUndo, roadText("tracked 은혜를 받았다→은혜를 누렸다 at 30")}));
    EXPECT_EQ(r.model.m_last->currentRange, (DocumentTextRange{31, 7}));
    EXPECT_EQ(r.model.m_last->state, AIProposalState::applied);
    EXPECT_EQ(r.model.m_history, AIApplicationHistoryMode::undo);
    // Both steps are saved, in order, so the file follows the document after each toggle and not
    // just after the last one.
    ASSERT_EQ(r.saved.size(), 2u);
    EXPECT_EQ(r.saved[0].state, AIProposalState::undone);
    EXPECT_EQ(r.saved[1].state, AIProposalState::applied);
}

// Looks at the items handed to the host, which the state table does not check. Each block has a
// world of its own, so no payload carries over.
TEST(AILastProposal, PayloadsSentToTheHost) {
    // Stored result items go as they are.
    {
        Road r;
        r.model.m_last = lastRecord(AIProposalKind::whole, AIProposalState::proposed, true);
        r.host->tracked = kConfirmedAt;
        waitFor(r.actions->applyLastProposal(AIProposalKind::whole));
        EXPECT_EQ(r.host->lastItems, std::vector{plainItem(kResult)});
    }
    // Without them the final text is rebuilt and must decode to exactly the result.
    {
        Road r;
        r.model.m_last = lastRecord(AIProposalKind::whole, AIProposalState::proposed, true, Items::none);
        r.host->tracked = kConfirmedAt;
        waitFor(r.actions->applyLastProposal(AIProposalKind::whole));
        EXPECT_EQ(r.model.m_status, kApplied);
        ASSERT_EQ(r.host->lastItems.size(), 1u);
        // Only the plain text of the rebuilt item is fixed here, so the check does not depend on
        // which other formats the item carries.
        EXPECT_EQ(r.host->lastItems[0].dataByType.at(pasteboard_types::plainText), kResult.toUtf8());
    }
    // Undo writes the original's own items back.
    {
        Road r;
        r.model.m_last = lastRecord(AIProposalKind::whole, AIProposalState::applied, true);
        r.model.m_history = AIApplicationHistoryMode::undo;
        r.host->tracked = kConfirmedAt;
        waitFor(r.actions->toggleLastAIApplication());
        EXPECT_EQ(r.host->lastItems, std::vector{plainItem(kOriginal)});
    }
    // An original whose items no longer give its text cannot be put back.
    {
        Road r;
        r.model.m_last = lastRecord(AIProposalKind::whole, AIProposalState::applied, true);
        // The items now hold another text while the record's original is unchanged. Writing them
        // back would put the wrong words into the document, so the undo has to stop before the
        // host is called.
        r.model.m_last->originalPasteboardItems = {plainItem(roadText("전혀 다른 글"))};
        r.model.m_history = AIApplicationHistoryMode::undo;
        r.host->tracked = kConfirmedAt;
        waitFor(r.actions->toggleLastAIApplication());
        EXPECT_EQ(r.model.m_status, kUndoPayload);
        EXPECT_TRUE(r.host->calls.isEmpty());
        // The mode stays at undo and the model is free again, so the failed attempt does not use
        // up the undo.
        EXPECT_EQ(r.model.m_history, AIApplicationHistoryMode::undo);
        EXPECT_FALSE(r.model.m_isBusy);
    }
}

// The host has already changed the document by the time the save fails. The model must follow the
// document, to undone and redo, because staying at applied would make the next toggle look for
// text that is gone.
TEST(AILastProposal, ASaveFailureWarnsButKeepsTheNewStateInTheApp) {
    Road r;
    r.saveFails = true;
    r.model.m_last = lastRecord(AIProposalKind::whole, AIProposalState::applied, true);
    r.model.m_history = AIApplicationHistoryMode::undo;
    r.host->tracked = kConfirmedAt;
    waitFor(r.actions->toggleLastAIApplication());
    // The warning is added after the normal success message and does not replace it, as the undo
    // itself did work.
    EXPECT_EQ(r.model.m_status,
              kUndone + roadText(" 다만 기록을 저장하지 못했습니다. 앱을 종료하기 전에 적용 결과를 확인해 주세요."));
    EXPECT_EQ(r.model.m_last->state, AIProposalState::undone);
    EXPECT_EQ(r.model.m_history, AIApplicationHistoryMode::redo);
}

// Deleting is all or nothing: the record and the undo mode leave the model only if the file was
// removed. On an error both stay and the status joins the general message with the reason.
TEST(AILastProposal, ClearingTheHistory) {
    const QString kCleared =
        roadText("저장된 최근 AI 기록과 앱의 되돌리기 기록을 삭제했습니다. 이미 변경된 LibreOffice Writer 문서는 그대로입니다.");
    const QString kClearFailed = roadText("AI 기록을 삭제하지 못했습니다. 앱 기록과 되돌리기 상태를 유지했습니다. ");
    const struct {
        const char* name;
        bool busy;
        std::optional<AIHistoryErrorKind> error;
        QString status;
        bool cleared;
    } rows[] = {
        {"removed", false, std::nullopt, kCleared, true},
        {"busy", true, std::nullopt, kBefore, false},
        {"something else at the path", false, AIHistoryErrorKind::unexpectedItem,
         kClearFailed + roadText("AI 기록 저장 위치가 일반 파일이 아닙니다. 해당 항목을 변경하지 않았습니다."), false},
        {"removal refused", false, AIHistoryErrorKind::removeFailed,
         kClearFailed + roadText("최근 AI 기록을 삭제하지 못했습니다. 저장 위치의 접근 권한을 확인해 주세요."), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Road r;
        r.model.m_status = kBefore;
        r.model.m_isBusy = row.busy;
        // With no error set the removal succeeds. The busy row sets none either, so its untouched
        // status and zero removals come from the guard alone.
        r.removeError = row.error;
        r.model.m_last = lastRecord(AIProposalKind::whole, AIProposalState::applied, true);
        r.model.m_history = AIApplicationHistoryMode::undo;
        PendingAIProposal pending;
        pending.record = *r.model.m_last;
        r.model.m_pending = pending;
        r.model.m_title = roadText("윤문");
        r.actions->clearAIHistory();
        EXPECT_EQ(r.model.m_status, row.status);
        // The count stays at zero when the removal fails, so it counts removals that went through
        // and not attempts.
        EXPECT_EQ(r.removals, row.cleared ? 1 : 0);
        EXPECT_EQ(r.model.m_last.has_value(), !row.cleared);
        EXPECT_EQ(r.model.m_history, row.cleared ? kNone : kUndo);
        // An open result is never touched.
        EXPECT_EQ(r.model.m_pending, pending);
        EXPECT_EQ(r.model.m_title, roadText("윤문"));
    }
}

}  // namespace
}  // namespace qm
