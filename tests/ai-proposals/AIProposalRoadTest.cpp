// The AI road over a scripted host and a canned AI service, with a model of plain fields:
// the run's refusals and order, staging, the two writes and the choice among suggestions,
// asserting status, pending members, the record, the saved file and the host calls.
#include "AIProposalRoadWorld.h"
#include "ai-proposals/AIEditingPromptContract.h"
#include "ai-proposals/AIProposalActions.h"
#include "ai-proposals/AIProposalFormatter.h"
#include "ai-proposals/AISuggestionSupport.h"
#include "ai/AIRequestCancelled.h"
#include "foundation/Async.h"
#include "platform/Pasteboard.h"

#include <gtest/gtest.h>

#include <variant>

namespace qm {
namespace {

using namespace test;

// Builds the suggestion JSON that an inline answer is decoded from, one object per pair. A null
// second pointer makes a delete edit without a replacement key, so {" 사랑", nullptr} becomes
// {"original":" 사랑","action":"delete"}. The texts go in without JSON escaping, so callers must not
// pass quotes, backslashes or control characters.
QString roadSuggestions(std::initializer_list<std::pair<const char*, const char*>> edits) {
    QString items;
    for (const auto& [from, to] : edits) {
        if (!items.isEmpty()) items += roadText(",");
        // The two-argument arg() fills both places in one pass, so a "%2" inside the original text
        // would not be replaced by the second argument.
        items += to ? roadText(R"({"original":"%1","replacement":"%2","action":"replace"})").arg(roadText(from), roadText(to))
                    : roadText(R"({"original":"%1","action":"delete"})").arg(roadText(from));
    }
    return roadText(R"({"suggestions":[)") + items + roadText("]}");
}

// The status after a sentUnconfirmed write to a reviewed selection. It stands alone when the
// record is saved; when saving fails, a further sentence is appended to it, so the wording is
// shared by two tests.
const QString kSentToSelection =
    roadText("AI 결과를 보냈지만 문서 반영 여부는 확인하지 못했습니다. 결과는 앱에 보관했습니다. LibreOffice Writer에서 결과를 확인해 주세요.");

// The selection carries a review token and no document token, which sends the write through
// applyToReviewedCurrentSelection. One replacement and one deletion are used because they appear
// differently in the written text and in the result.
TEST(AIProposalRoad, ProofreadInlineThroughTheReviewedSelection) {
    Road r;
    r.select(roadText("믿음과 소망과 사랑"), false);
    r.answer = roadSuggestions({{"소망", "희망"}, {" 사랑", nullptr}});
    r.host->reviewed = {ScrivelWriteState::sentUnconfirmed, roadText("붙여넣기를 보냈습니다."), std::nullopt};
    r.run(AIToolKind::proofread);

    // The host receives the marked-up display text, not the finished result: "소망" is written as
    // "소망 (→ 희망)", and the deleted " 사랑" still stands in the plain text. Only the record's result
    // has both edits carried out, giving "믿음과 희망과".
    EXPECT_EQ(r.host->calls, QStringList({roadText("capture"), roadText("reviewed 믿음과 소망과 사랑→믿음과 소망 (→ 희망)과 사랑 local=no")}));
    EXPECT_EQ(r.model.statuses.mid(0, 2),
              QStringList({roadText("LibreOffice Writer의 선택 영역을 가져오는 중…"), roadText("AI가 오타·맞춤법 수정 작업을 처리하는 중…")}));
    EXPECT_EQ(r.model.m_status, kSentToSelection);
    ASSERT_TRUE(r.model.m_last);
    // An inline record keeps the state proposed even though the write was only sent. A translation
    // with the same outcome is recorded as sentUnconfirmed instead, as the test of the failing
    // save shows.
    EXPECT_EQ(r.model.m_last->state, AIProposalState::proposed);
    EXPECT_EQ(r.model.m_last->kind, AIProposalKind::inline_);
    EXPECT_EQ(r.model.m_last->result, roadText("믿음과 희망과"));
    // The scripted outcome has no range, so the record must not claim one, not even the captured
    // range at 10.
    EXPECT_FALSE(r.model.m_last->currentRange);
    ASSERT_EQ(r.saved.size(), 1u);
    EXPECT_EQ(r.saved[0], *r.model.m_last);
    EXPECT_EQ(r.model.m_history, std::nullopt);
    // The result stays open, blocked, and the tool is not marked as used.
    EXPECT_EQ(r.model.m_title, roadText("오타·맞춤법 수정"));
    ASSERT_TRUE(r.model.m_pending);
    EXPECT_TRUE(r.model.m_pending->applicationBlocked);
    EXPECT_FALSE(r.model.m_canApply);
    EXPECT_TRUE(r.marks.isEmpty());
    EXPECT_FALSE(r.model.m_isBusy);
    EXPECT_FALSE(r.model.m_request);
    // Blocked for good: another write does nothing.
    waitFor(r.actions->applyPendingAIToCurrentSelection());
    EXPECT_EQ(r.host->calls.size(), 2);
}

// A document token sends the write through replaceTrackedText, and a confirmed outcome with a
// range is what lets a title count as applied at once, with undo offered.
TEST(AIProposalRoad, TitlesConfirmedWithARangeAreAppliedWithUndo) {
    Road r;
    r.select(roadText("오늘의 말씀"), true);
    r.answer = roadText("은혜의 길");
    r.host->tracked = ScrivelWriteResult{ScrivelWriteState::confirmed, roadText("확인한 선택 영역에 적용했습니다."),
                                         text::Utf16Range{10, 19}};
    // Whole is asked for on purpose: titles ignore it, and the instruction compared at the end of
    // the test is the one built for inline_.
    r.run(AIToolKind::titles, AIProposalMode::whole);

    // The suggested title goes on its own line in front of the untouched original, and the write
    // is aimed at location 10, where the capture began.
    EXPECT_EQ(r.host->calls,
              QStringList({roadText("capture"), roadText("tracked 오늘의 말씀→(제목 추천: 은혜의 길)\n오늘의 말씀 at 10")}));
    ASSERT_TRUE(r.model.m_last);
    EXPECT_EQ(r.model.m_last->state, AIProposalState::applied);
    EXPECT_EQ(r.model.m_last->kind, AIProposalKind::title);
    // The range is the one the host reported. Its length of 19 differs from the 21 UTF-16 units of
    // the text sent, so a range computed from the text would fail here.
    EXPECT_EQ(r.model.m_last->currentRange, (DocumentTextRange{10, 19}));
    EXPECT_EQ(r.model.m_history, std::optional(AIApplicationHistoryMode::undo));
    EXPECT_EQ(r.model.m_status, roadText("AI 결과를 LibreOffice Writer에 넣었습니다."));
    // The usage mark is made for a confirmed write only; the unconfirmed and failed outcomes in
    // the other tests leave the list empty.
    EXPECT_EQ(r.marks, QStringList({roadText("ai:제목 추천 confirmed")}));
    EXPECT_EQ(r.saved.size(), 1u);
    // Dismissed, so the next run may start; the titles mode is never stored.
    EXPECT_TRUE(r.model.m_title.isEmpty());
    EXPECT_FALSE(r.model.m_pending);
    EXPECT_TRUE(r.savedModes.empty());
    EXPECT_EQ(r.instructions.size(), 1);
    EXPECT_EQ(r.instructions[0], AIEditingPromptContract::instruction(AIToolKind::titles, defaultPrompt(AIToolKind::titles),
                                                                      defaultOption(AIToolKind::titles),
                                                                      AIProposalMode::inline_));
}

// A step of the road failing with something of no known kind.
TEST(AIProposalRoad, AFailureOfNoKnownKindIsWorded) {
    // An int is thrown because it matches no exception class, so only the catch-all wording can
    // answer.
    EXPECT_EQ(AIProposalActions::errorText(std::make_exception_ptr(7)), roadText("알 수 없는 오류가 발생했습니다."));
}

// Each row ends the same way: the result is kept open but blocked, and nothing is recorded, saved
// or marked. A confirmation without a range belongs here too, because the road then has no place
// in the document to record.
TEST(AIProposalRoad, TrackedOutcomesAsTabled) {
    struct Row {
        const char* name;
        // A ScrivelWriteResult is returned by the scripted host; a QString is thrown as a
        // LocalEditingHostError with that message.
        std::variant<ScrivelWriteResult, QString> outcome;
        QString status;
    };
    const Row rows[] = {
        {"confirmed without a range", ScrivelWriteResult{ScrivelWriteState::confirmed, roadText("적용했습니다."), std::nullopt},
         roadText("자동 적용을 중단했습니다. 결과는 앱에 보관했습니다. 적용했습니다.")},
        {"sent, unconfirmed", ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, roadText("확인 못 함"), std::nullopt},
         roadText("적용 명령을 보냈지만 결과를 확인하지 못했습니다. 결과는 앱에 보관했습니다. 확인 못 함")},
        {"failed", ScrivelWriteResult{ScrivelWriteState::failed, roadText("문서가 바뀜"), std::nullopt},
         roadText("자동 적용을 중단했습니다. 결과는 앱에 보관했습니다. 문서가 바뀜")},
        {"thrown", roadText("스크리벨이 응답하지 않습니다."),
         roadText("자동 적용을 중단했습니다. 결과는 앱에 보관했습니다. 스크리벨이 응답하지 않습니다.")},
    };
    // A new Road is needed for each row, since the blocked result stays open and would make the
    // next run refuse.
    for (const Row& row : rows) {
        Road r;
        r.select(roadText("원문"), true);
        r.answer = roadText("새 글");
        r.host->tracked = row.outcome;
        r.run(AIToolKind::polish);
        EXPECT_EQ(r.model.m_status, row.status) << row.name;
        ASSERT_TRUE(r.model.m_pending) << row.name;
        EXPECT_TRUE(r.model.m_pending->applicationBlocked) << row.name;
        EXPECT_FALSE(r.model.m_canApply) << row.name;
        EXPECT_FALSE(r.model.m_last) << row.name;
        EXPECT_TRUE(r.saved.empty()) << row.name;
        EXPECT_TRUE(r.marks.isEmpty()) << row.name;
        EXPECT_FALSE(r.model.m_isBusy) << row.name;
    }
    // A proposed whole record confirmed with a range: no undo, the confirm message.
    Road r;
    // The same tool and text as in the rows, so the range in the confirmation is what turns a
    // stopped application into a shown proposal. The record stays proposed, because the user has
    // yet to accept it.
    r.select(roadText("원문"), true);
    r.answer = roadText("새 글");
    r.host->tracked = ScrivelWriteResult{ScrivelWriteState::confirmed, roadText("적용"), text::Utf16Range{10, 5}};
    r.run(AIToolKind::polish);
    EXPECT_EQ(r.model.m_status, roadText("AI 제안을 LibreOffice Writer에 표시했습니다. 적용 버튼으로 확정할 수 있습니다."));
    EXPECT_EQ(r.model.m_history, std::nullopt);
    EXPECT_EQ(r.model.m_last->state, AIProposalState::proposed);
    EXPECT_EQ(r.model.m_last->result, roadText("새 글"));
    // For a whole proposal the document gets the original, a line feed and the new text, so both
    // can be compared in place. The record's result holds the new text alone.
    EXPECT_EQ(r.host->calls.last(), roadText("tracked 원문→원문\n새 글 at 10"));
}

// The two passes stop the road at different points. With the token cancelled, the canned service
// itself throws AIRequestCancelled. With only the flag set, the service still returns its answer,
// and the road must notice the flag before staging or writing. Both must end in the same clean
// state.
TEST(AIProposalRoad, CancelDuringTheRequestAndAfterTheAnswer) {
    for (bool afterAnswer : {false, true}) {
        Road r;
        r.select(roadText("원문"), false);
        r.answer = roadText("새 글");
        // The status bar's stop: the flag and the held request.
        r.duringRequest = [&r, afterAnswer] {
            r.model.m_cancelled = true;
            // The model holds the token only while a request is in flight, so it is checked before
            // use. Cancelling it reaches the copy that was handed to the service.
            if (!afterAnswer && r.model.m_request) r.model.m_request->cancel();
        };
        r.run(AIToolKind::polish);
        EXPECT_EQ(r.model.m_status, roadText("작업을 취소했습니다.")) << afterAnswer;
        EXPECT_TRUE(r.model.m_title.isEmpty());
        EXPECT_FALSE(r.model.m_pending);
        EXPECT_FALSE(r.model.m_isBusy);
        EXPECT_FALSE(r.model.m_request);
        // The reviewed selection no proposal holds is forgotten; nothing is written.
        EXPECT_EQ(r.host->calls, QStringList({roadText("capture"), roadText("forget")}));
    }
}

// An answer that is not suggestion JSON leaves title, original and raw text on view but no
// proposal, so there is nothing to apply. The open title alone is enough to refuse the next run.
TEST(AIProposalRoad, AnInvalidInlineAnswerStaysOpenAndRefusesTheNextRun) {
    Road r;
    r.select(roadText("믿음과 소망"), true);
    r.answer = roadText("고칠 곳: 소망");
    r.run(AIToolKind::proofread);
    EXPECT_EQ(r.model.m_status, roadText("AI가 수정 제안 형식을 올바르게 만들지 못했습니다. 다시 실행해 주세요."));
    EXPECT_EQ(r.model.m_title, roadText("오타·맞춤법 수정"));
    EXPECT_EQ(r.model.m_original, roadText("믿음과 소망"));
    EXPECT_EQ(r.model.m_text, roadText("고칠 곳: 소망"));
    EXPECT_FALSE(r.model.m_pending);
    EXPECT_FALSE(r.model.m_canApply);
    EXPECT_FALSE(r.model.m_isBusy);

    // The second answer would decode well, so the refusal can only come from the open result. The
    // single instruction and single capture show that the run stopped before reaching the host or
    // the service.
    r.answer = roadSuggestions({{"소망", "희망"}});
    r.run(AIToolKind::proofread);
    EXPECT_EQ(r.model.m_status, roadText("열린 AI 결과를 먼저 확인하거나 닫아 주세요."));
    EXPECT_EQ(r.instructions.size(), 1);
    EXPECT_EQ(r.host->calls, QStringList({roadText("capture")}));
}

// An empty suggestion list means opposite things by tool. Proofreading reads it as nothing to
// correct, closes the result and gives up the review token. Titles take the answer as plain text,
// even when inline_ is asked for.
TEST(AIProposalRoad, NoSuggestionDismissesAndTitlesNeverDecode) {
    Road r;
    r.select(roadText("평안"), false);
    r.answer = roadText(R"({"suggestions":[]})");
    r.run(AIToolKind::proofread);
    EXPECT_EQ(r.model.m_status, roadText("수정할 부분이 없습니다. 원문을 유지했습니다."));
    EXPECT_TRUE(r.model.m_title.isEmpty());
    EXPECT_EQ(r.host->calls, QStringList({roadText("capture"), roadText("forget")}));

    // The same answer for titles is the title itself.
    Road t;
    t.select(roadText("평안"), false);
    t.answer = roadText(R"({"suggestions":[]})");
    // A failed write does not block by itself here: while the host still holds the review, the
    // user may try again.
    t.host->reviewed = {ScrivelWriteState::failed, roadText("선택이 바뀌었습니다."), std::nullopt};
    t.run(AIToolKind::titles, AIProposalMode::inline_);
    ASSERT_TRUE(t.model.m_pending);
    EXPECT_EQ(t.model.m_pending->record.displayedText, roadText("(제목 추천: {\"suggestions\":[]})\n평안"));
    // Any other outcome over a review still held leaves the proposal applicable.
    EXPECT_EQ(t.model.m_status, roadText("선택이 바뀌었습니다."));
    EXPECT_FALSE(t.model.m_pending->applicationBlocked);
    EXPECT_TRUE(t.model.m_canApply);
    // With the review gone, the token can no longer vouch for the selection, so the next attempt
    // blocks the proposal for good.
    t.host->reviewHeld = false;
    waitFor(t.actions->applyPendingAIToCurrentSelection());
    EXPECT_TRUE(t.model.m_pending->applicationBlocked);
    EXPECT_FALSE(t.model.m_canApply);
}

// An empty answer to a whole rewrite would delete the selection. It is staged so the user can see
// it, but canApply stays off and the host sees nothing beyond the capture.
TEST(AIProposalRoad, AnEmptyWholeAnswerIsNeverWritten) {
    Road r;
    r.select(roadText("지울 문장"), true);
    r.answer = QString();
    r.run(AIToolKind::polish);
    EXPECT_EQ(r.model.m_status, roadText("전체 삭제 제안입니다. 원문 보호를 위해 자동 적용하지 않습니다."));
    ASSERT_TRUE(r.model.m_pending);
    EXPECT_TRUE(r.model.m_pending->record.result.isEmpty());
    EXPECT_FALSE(r.model.m_canApply);
    EXPECT_EQ(r.host->calls, QStringList({roadText("capture")}));
    r.model.m_canApply = true;  // even so, the gate's text check stops it
    waitFor(r.actions->applyPendingAIResult());
    EXPECT_EQ(r.host->calls, QStringList({roadText("capture")}));
}

// Staging is called directly, so no capture or request is recorded and an empty call list proves
// that nothing was written.
TEST(AIProposalRoad, TickingSuggestions) {
    Road t;
    CaptureResult c;
    c.text = roadText("가 나 다 라 마");
    c.documentToken = kDocument;
    t.actions->stageAIEditingResult(AIToolKind::proofread, AIProposalMode::inline_, c,
                                    roadSuggestions({{"가", "A"}, {"나", "B"}, {"다", "C"}, {"라", "D"}, {"마", "E"}}));
    EXPECT_EQ(t.model.m_status, roadText("AI 결과가 준비되었습니다. 원문과 비교한 뒤 LibreOffice Writer에 제안을 표시하세요."));
    // Staging starts with the suggestions ticked. Clearing them must switch canApply off, and
    // applying then must not reach the host, since the text would equal the original.
    t.actions->selectAllPendingAISuggestions(false);
    EXPECT_EQ(t.model.m_status, roadText("선택한 수정 제안이 없습니다. 원문을 유지하며 LibreOffice Writer에 적용하지 않습니다."));
    EXPECT_FALSE(t.model.m_canApply);
    waitFor(t.actions->applyPendingAIResult());
    EXPECT_TRUE(t.host->calls.isEmpty());
    for (int i : {0, 2, 4}) t.actions->setPendingAISuggestionSelected(true, i);
    // With five suggestions the valid indices are 0 to 4. The neighbours -1 and 5 must be ignored,
    // otherwise the count in the status would not be 3.
    t.actions->setPendingAISuggestionSelected(true, -1);
    t.actions->setPendingAISuggestionSelected(true, 5);
    EXPECT_EQ(t.model.m_status, roadText("수정 제안 3개를 선택했습니다. 결과를 확인한 뒤 LibreOffice Writer에 표시하세요."));
    EXPECT_TRUE(t.model.m_canApply);
    // Ticked edits are carried out and unticked ones keep the original, so 0, 2 and 4 give "A 나 C
    // 라 E". The record's suggestion list shrinks to the three ticked ones, and the display text
    // shows marks for those alone.
    EXPECT_EQ(t.model.m_text, roadText("A 나 C 라 E"));
    EXPECT_EQ(t.model.m_pending->record.result, roadText("A 나 C 라 E"));
    EXPECT_EQ(t.model.m_pending->record.inlineSuggestions->size(), 3u);
    EXPECT_EQ(t.model.m_pending->attributedText.string(), roadText("가 (→ A) 나 다 (→ C) 라 마 (→ E)"));
}

TEST(AIProposalRoad, ATickKeepsWhatTheItemsReadBack) {
    // The items read back with LF for CR LF: the result text is what they say, tick after tick.
    Road t;
    CaptureResult c;
    c.text = roadText("가\r\n나 다");
    c.documentToken = kDocument;
    t.actions->stageAIEditingResult(AIToolKind::proofread, AIProposalMode::inline_, c,
                                    roadSuggestions({{"가", "A"}, {"다", "C"}}));
    // The captured text has CR LF, yet the result has LF, because it is taken from what the
    // encoded items read back as.
    EXPECT_EQ(t.model.m_text, roadText("A\n나 C"));
    t.actions->setPendingAISuggestionSelected(false, 1);
    EXPECT_EQ(t.model.m_text, roadText("A\n나 다"));
    EXPECT_EQ(t.model.m_pending->record.result, roadText("A\n나 다"));
    EXPECT_FALSE(t.model.m_pending->applicationBlocked);
    t.actions->setPendingAISuggestionSelected(false, 0);
    // Even with nothing ticked the text keeps LF rather than returning to the captured CR LF.
    // Comparing it with the raw capture would therefore find a difference where no edit remains.
    EXPECT_EQ(t.model.m_text, roadText("가\n나 다"));
    EXPECT_TRUE(t.model.m_status.startsWith(roadText("선택한 수정 제안이 없습니다.")));
}

// Before writing, the items are checked against the proposal's text. Items that disagree are made
// again from the attributed text; if that cannot be done, the write is stopped and the proposal
// blocked, so stale content never reaches the document.
TEST(AIProposalRoad, StaleItemsAreReencodedOrTheProposalIsBlocked) {
    for (bool encodable : {true, false}) {
        Road r;
        CaptureResult c;
        c.text = roadText("원문");
        c.documentToken = kDocument;
        r.actions->stageAIEditingResult(AIToolKind::polish, AIProposalMode::whole, c, roadText("새 글"));
        PendingAIProposal p = *r.model.m_pending;
        // Items that no longer say the proposal's text.
        p.pasteboardItems = {StoredPasteboardItem({{pasteboard_types::plainText, QByteArray("다른 글")}})};
        if (!encodable) p.attributedText = AttributedText(roadText("원문\n새\uFFFC글"));  // needs a rendition we cannot make
        r.model.m_pending = p;
        r.host->tracked = ScrivelWriteResult{ScrivelWriteState::confirmed, roadText("적용"), text::Utf16Range{0, 6}};
        waitFor(r.actions->applyPendingAIResult());
        if (encodable) {
            ASSERT_EQ(r.host->calls.size(), 1);
            ASSERT_EQ(r.host->lastItems.size(), 1u);
            // The fresh items must carry the display text, original and new together, in place of
            // the planted "다른 글". Rich text must be there as well, or the formatting would be
            // lost.
            EXPECT_EQ(r.host->lastItems[0].dataByType.at(pasteboard_types::plainText), roadText("원문\n새 글").toUtf8());
            EXPECT_TRUE(r.host->lastItems[0].dataByType.count(pasteboard_types::rtf));
        } else {
            EXPECT_TRUE(r.host->calls.isEmpty());
            EXPECT_EQ(r.model.m_status,
                      roadText("AI 결과 서식을 다시 준비하지 못해 적용을 중단했습니다. 결과를 복사해 사용해 주세요."));
            EXPECT_TRUE(r.model.m_pending->applicationBlocked);
            EXPECT_FALSE(r.model.m_canApply);
        }
        EXPECT_FALSE(r.model.m_isBusy);
    }
}

// The checks run before the capture and the request, so each refusal must leave both the host
// calls and the instructions empty. Some rows break two rules at once to fix the order: an open
// result with a blank option reports the open result.
TEST(AIProposalRoad, RunRefusals) {
    struct Row {
        const char* name;
        AIToolKind tool;
        std::function<void(FakeAIModel&)> setUp;
        QString status;  // empty: silent
    };
    const Row rows[] = {
        {"busy", AIToolKind::polish, [](FakeAIModel& m) { m.m_isBusy = true; }, QString()},
        {"open result before the option", AIToolKind::translate,
         [](FakeAIModel& m) { m.m_title = roadText("오타·맞춤법 수정"); m.m_options[AIToolKind::translate] = roadText(" "); },
         roadText("열린 AI 결과를 먼저 확인하거나 닫아 주세요.")},
        {"typed language blank", AIToolKind::translate,
         [](FakeAIModel& m) { m.m_options[AIToolKind::translate] = roadText("직접 입력"); m.m_customLanguage = roadText(" \n"); },
         roadText("번역할 언어를 입력해 주세요.")},
        {"custom request of spaces", AIToolKind::custom, [](FakeAIModel& m) { m.m_options[AIToolKind::custom] = roadText("   "); },
         roadText("직접 요청 내용을 입력해 주세요.")},
        {"prompt of white space", AIToolKind::polish, [](FakeAIModel& m) { m.m_prompts[AIToolKind::polish] = roadText(" \n "); },
         roadText("프롬프트를 입력하거나 처음 설정으로 복원해 주세요.")},
        {"prompt only the option, option blank", AIToolKind::polish,
         [](FakeAIModel& m) {
             // The blank check looks at the prompt after the option is put in: "{option}" with an
             // option of two spaces becomes white space and is refused, although the template
             // itself is not blank.
             m.m_prompts[AIToolKind::polish] = roadText("{option}");
             m.m_options[AIToolKind::polish] = roadText("  ");
         },
         roadText("프롬프트를 입력하거나 처음 설정으로 복원해 주세요.")},
    };
    for (const Row& row : rows) {
        Road r;
        r.select(roadText("원문"), true);
        row.setUp(r.model);
        // The busy row expects silence, so its status is compared with the one from before the
        // run.
        const QString before = r.model.m_status;
        r.run(row.tool);
        EXPECT_EQ(r.model.m_status, row.status.isEmpty() ? before : row.status) << row.name;
        EXPECT_TRUE(r.host->calls.isEmpty()) << row.name;
        EXPECT_TRUE(r.instructions.isEmpty()) << row.name;
    }
    // A configuration failure ends the run before the host is touched.
    Road r;
    r.select(roadText("원문"), true);
    r.model.m_configurationFails = true;
    r.run(AIToolKind::polish);
    EXPECT_EQ(r.model.m_status, roadText("설정 실패"));
    EXPECT_TRUE(r.host->calls.isEmpty());
    EXPECT_FALSE(r.model.m_isBusy);
}

// The first half shows that translation builds its instruction for inline_ and stores no mode,
// though whole was passed. The second shows that polish does store the mode it is given.
TEST(AIProposalRoad, ModesAndTheUnreplacedTemplate) {
    Road r;
    r.select(roadText("원문"), true);
    r.answer = roadText("새 글");
    r.model.m_options[AIToolKind::translate] = roadText("직접 입력");
    r.model.m_customLanguage = roadText(" 스와힐리어 ");
    r.model.m_prompts[AIToolKind::translate] = roadText("{option}로 번역: {option}");
    r.run(AIToolKind::translate, AIProposalMode::whole);
    ASSERT_EQ(r.instructions.size(), 1);
    // The contract gets the template with both "{option}" places intact and the option beside it.
    // The typed language is trimmed first, so " 스와힐리어 " arrives as "스와힐리어".
    EXPECT_EQ(r.instructions[0], AIEditingPromptContract::instruction(AIToolKind::translate, roadText("{option}로 번역: {option}"),
                                                                      roadText("스와힐리어"), AIProposalMode::inline_));
    EXPECT_TRUE(r.savedModes.empty());

    Road p;
    p.select(roadText("원문"), true);
    p.answer = roadSuggestions({{"원문", "본문"}});
    p.run(AIToolKind::polish, AIProposalMode::inline_);
    ASSERT_EQ(p.savedModes.size(), 1u);
    EXPECT_EQ(p.savedModes[0], (AIToolModeMap{{AIToolKind::polish, AIProposalMode::inline_}}));
    EXPECT_EQ(p.model.m_modes.at(AIToolKind::polish), AIProposalMode::inline_);
    EXPECT_EQ(p.model.m_pending->record.kind, AIProposalKind::inline_);
}

// The write comes before the save, so a failed save cannot take it back: the record stays in the
// model and the status warns the user. The result also stays open, and closing it later is what
// releases the review token.
TEST(AIProposalRoad, PersistingFailsLoudlyAndDismissalDropsTheReceipt) {
    Road r;
    r.select(roadText("오늘의 말씀"), false);
    r.answer = roadText("Today's word");
    r.saveFails = true;
    r.host->reviewed = {ScrivelWriteState::sentUnconfirmed, roadText("보냄"), std::nullopt};
    r.run(AIToolKind::translate);
    EXPECT_EQ(r.model.m_status,
              kSentToSelection + roadText(" 다만 기록을 저장하지 못했습니다. 앱을 종료하기 전에 적용 결과를 확인해 주세요."));
    ASSERT_TRUE(r.model.m_last);
    EXPECT_EQ(r.model.m_last->state, AIProposalState::sentUnconfirmed);
    r.actions->dismissPendingAIResultAfterOperation();
    EXPECT_EQ(r.host->calls.last(), roadText("forget"));
    EXPECT_TRUE(r.model.m_title.isEmpty());
    EXPECT_FALSE(r.model.m_pending);
}

// Two pasteboard items stand for a structure that one rewritten text cannot be fitted into. Their
// texts join to exactly the captured "첫째 둘째", so the refusal is not caused by a mismatch in the
// text.
TEST(AIProposalRoad, ProtectedStructureRefusesWholeKinds) {
    Road r;
    CaptureResult c;
    c.text = roadText("첫째 둘째");
    c.documentToken = kDocument;
    c.pasteboardItems = std::vector<StoredPasteboardItem>{
        StoredPasteboardItem({{pasteboard_types::plainText, roadText("첫째 ").toUtf8()}}),
        StoredPasteboardItem({{pasteboard_types::plainText, roadText("둘째").toUtf8()}})};
    for (AIToolKind tool : {AIToolKind::polish, AIToolKind::translate, AIToolKind::titles, AIToolKind::deliveryFeedback}) {
        // Cleared so that the title found after the throw was surely set by this pass. Staging
        // sets the title before formatting, and the proposal only after it.
        r.model.m_title.clear();
        EXPECT_THROW(r.actions->stageAIEditingResult(tool, AIProposalMode::whole, c, roadText("답")),
                     AIProposalFormatter::FormattingError);
        EXPECT_EQ(r.model.m_title, rawValue(tool));
        EXPECT_FALSE(r.model.m_pending);
    }
}

}  // namespace
}  // namespace qm
