// The local tool runner over a scripted host and a model of plain fields: the order of its
// steps, its status texts, usage marks, and the busy flag and receipt on every end.
#include "EngineTestSupport.h"
#include "editing-engine/LocalEditingToolActions.h"
#include "foundation/Async.h"
#include "platform/testing/FakeClock.h"
#include "platform/Pasteboard.h"
#include <variant>

namespace qm::test {
namespace {

using T = LocalEditingTool;

// Plain fields stand behind the interface, so a test can preset them before a run and read them
// after it. Only the statuses list keeps the progress text, since the final status overwrites it
// in m_status.
struct FakeModel : LocalEditingModel {
    QString m_status = u("준비됨");
    bool m_isBusy = false;
    NumericDateFormat m_format = NumericDateFormat::dottedShortWeekday;
    QString reportTitle, reportBody;
    bool showReport = false;
    bool cancelled = false;
    // Counted rather than flagged, so a run that was refused can be told (0) from one that went
    // through its ending (at least 1).
    int clearedRequests = 0;
    QStringList statuses;  // every status set, in order

    const QString& status() const override { return m_status; }
    void setStatus(const QString& v) override {
        m_status = v;
        statuses << v;
    }
    const bool& isBusy() const override { return m_isBusy; }
    void setIsBusy(const bool& v) override { m_isBusy = v; }
    const NumericDateFormat& numericDateFormat() const override { return m_format; }
    void setEditingReportTitle(const QString& v) override { reportTitle = v; }
    void setEditingReportBody(const QString& v) override { reportBody = v; }
    void setShowEditingReport(const bool& v) override { showReport = v; }
    bool isOperationCancelled() const override { return cancelled; }
    void setOperationCancelled(bool v) override { cancelled = v; }
    void clearActiveAIRequest() override { ++clearedRequests; }
};

// Answers what the scenario says and writes down every call.
struct ScriptedHost : LocalEditingHost {
    using Outcome = std::variant<ScrivelWriteResult, QString>;  // a result, or the message thrown
    // Holding a QString here makes the capture throw that message instead of answering.
    std::variant<CaptureResult, QString> capture = CaptureResult{};
    Outcome applied = ScrivelWriteResult{};
    ScrivelWriteResult reviewed;
    Outcome tracked = ScrivelWriteResult{};
    // When set, encodedItems throws this text, which stops a run between capture and write.
    std::optional<QString> encodeFailure;
    // Runs inside captureSelection before it answers, which lets a test change the model while the
    // run is under way. Left empty, it is skipped.
    std::function<void()> afterCapture;
    QStringList calls;
    // Overwritten by each write that carries items. applyText has none and leaves it alone.
    std::vector<StoredPasteboardItem> lastItems;

    // Turns a scripted outcome into a return or a throw. The callers are coroutines, so the
    // exception leaves through the Task's promise, as a real host's failure during its work would.
    static ScrivelWriteResult take(const Outcome& o) {
        if (const auto* message = std::get_if<QString>(&o)) throw LocalEditingHostError(*message);
        return std::get<ScrivelWriteResult>(o);
    }
    Task<CaptureResult> captureSelection() override {
        calls << u("capture");
        if (afterCapture) afterCapture();
        if (const auto* message = std::get_if<QString>(&capture)) throw LocalEditingHostError(*message);
        // Copied into a local so that co_return cannot move the scripted answer out of the host.
        const CaptureResult answer = std::get<CaptureResult>(capture);
        co_return answer;
    }
    Task<ScrivelWriteResult> applyText(QString text) override {
        // The call is logged before the outcome is taken, so a write that throws still shows up in
        // calls.
        calls << u("applyText ") + text;
        co_return take(applied);
    }
    Task<ScrivelWriteResult> applyToReviewedCurrentSelection(QUuid token, QString expected, QString replacement,
                                                             std::vector<StoredPasteboardItem> items,
                                                             bool isLocalEditing) override {
        // The multi-argument arg() substitutes in one pass, so a percent sign followed by a digit
        // in the document's text is not mistaken for a placeholder.
        calls << u("reviewed %1 %2→%3 local=%4").arg(token.toString(QUuid::WithoutBraces), expected, replacement, isLocalEditing ? u("yes") : u("no"));
        lastItems = items;
        const ScrivelWriteResult answer = reviewed;  // g++ 12 would move a member named in co_return
        co_return answer;
    }
    Task<ScrivelWriteResult> replaceTrackedText(QString expected, std::optional<DocumentTextRange> range, QString replacement,
                                                std::vector<StoredPasteboardItem> items,
                                                std::optional<QUuid> token) override {
        // A missing range is logged as -1+-1 and a missing token as none, so the log line keeps
        // its shape and absent values stay visible.
        calls << u("tracked %1→%2 at %3+%4 token %5")
                     .arg(expected, replacement, QString::number(range ? range->location : -1),
                          QString::number(range ? range->length : -1),
                          token ? token->toString(QUuid::WithoutBraces) : u("none"));
        lastItems = items;
        co_return take(tracked);
    }
    // Not a coroutine, unlike the writes, so a failure is thrown straight at the caller. The call
    // is logged first and therefore appears even when encoding fails.
    std::vector<StoredPasteboardItem> encodedItems(const QString& text, const CaptureResult&) override {
        calls << u("encode ") + text;
        if (encodeFailure) throw LocalEditingHostError(*encodeFailure);
        // The RTF bytes are fixed and unrelated to the text. Finding them in lastItems proves that
        // the runner passed on the host's items instead of building its own.
        return {StoredPasteboardItem({{u("public.rtf"), QByteArray("{\\rtf1 x}")}, {pasteboard_types::plainText, text.toUtf8()}})};
    }
    void removeCurrentSelectionReceipt(const QUuid& token) override {
        calls << u("forget ") + token.toString(QUuid::WithoutBraces);
    }
};

// The two tokens differ so that the call log shows which one was handed over. QUuid prints
// hexadecimal letters in lower case, which is why the document token is expected as
// aaaaaaaa-bbbb-….
const QUuid kReviewToken("{11111111-2222-4333-8444-555555555555}");
const QUuid kDocumentToken("{AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE}");
const QString kConfirmedMessage = u("확인한 선택 영역에 적용했습니다.");
const QString kSentMessage = u("문서에서 삽입 결과를 확인해 주세요.");

// Wires a runner to the fakes. The services hold a pointer to the clock and callbacks that capture
// this, so a world must stay where it was built. actions is declared last and so is destroyed
// first, while the model, clock and marks still exist.
struct RunnerWorld {
    FakeModel model;
    std::shared_ptr<ScriptedHost> host = std::make_shared<ScriptedHost>();
    FakeClock clock;
    QStringList marks;  // every usage mark the runner asked for
    std::unique_ptr<LocalEditingToolActions> actions;

    explicit RunnerWorld(bool withHost = true) {
        clock.current = QDateTime(QDate(2026, 9, 9), QTime(1, 0), Qt::UTC);  // 10:00 in Seoul, a Wednesday
        LocalEditingServices services;
        // Without this the services carry no host, though the world's own host object still exists
        // and can be inspected.
        if (withHost) services.host = host;
        services.clock = &clock;
        // Every request is logged, whatever the state, but only a confirmed write reports the tool
        // as used. Tests can thus see that the runner asked even when the answer was no.
        services.markUsedWhen = [this](LocalEditingTool tool, const ScrivelWriteResult& r) {
            marks << rawValue(tool) + u(" when ") + rawValue(r.state);
            return r.state == ScrivelWriteState::confirmed;
        };
        // Logged with a different prefix from markUsedWhen, so a mark shows which of the two
        // callbacks the runner chose.
        services.markToolUsed = [this](const QString& id) {
            marks << u("recent ") + id;
            return true;
        };
        actions = std::make_unique<LocalEditingToolActions>(model, std::move(services));
    }
    // Blocks until the task has finished, so checks after run() see the final state.
    void run(LocalEditingTool tool) { waitFor(actions->runLocalEditingTool(tool)); }
    // Sets exactly one of the two tokens, and that decides the path. With a review token the
    // runner writes through applyToReviewedCurrentSelection and later forgets the receipt. With
    // the document token it writes through replaceTrackedText and there is no receipt to forget.
    void selection(const QString& text, std::optional<QUuid> reviewToken = std::nullopt) {
        CaptureResult c;
        c.text = text;
        c.method = u("접근성 API로 선택 영역을 가져왔습니다.");
        // The length is in UTF-16 units, as QString counts. The ten units of "  은혜\r\n 평안 " appear
        // in the log as 4+10.
        c.selectionRange = DocumentTextRange{4, text.size()};
        if (reviewToken) c.currentSelectionToken = reviewToken;
        else c.documentToken = kDocumentToken;
        host->capture = c;
    }
    // Holds for success, failure and cancel alike. A run that left the busy flag set would make
    // the model refuse every later one.
    void expectEnded() {
        EXPECT_FALSE(model.isBusy());
        EXPECT_GE(model.clearedRequests, 1);
    }
};

// The busy flag belongs to the operation already running, so a refused call must neither clear it
// nor touch the status, the host or the active request.
TEST(LocalToolRunner, ABusyModelIgnoresTheCall) {
    RunnerWorld w;
    w.model.m_isBusy = true;
    w.model.m_status = u("다른 작업 중");
    w.run(T::collapseSpaces);
    EXPECT_EQ(w.model.status(), u("다른 작업 중"));
    EXPECT_TRUE(w.model.statuses.isEmpty());
    EXPECT_TRUE(w.host->calls.isEmpty());
    EXPECT_TRUE(w.model.isBusy());
    EXPECT_EQ(w.model.clearedRequests, 0);
}

// Date tools need no source text, so applyText is the only host call. Their status puts the tool's
// title before the host's message, and a thrown message is shown the same way and marked as
// failed.
TEST(LocalToolRunner, DateToolsInsertWithoutCapturing) {
    const struct {
        ScriptedHost::Outcome outcome;
        const char* status;
        const char* mark;
    } rows[] = {
        {ScrivelWriteResult{ScrivelWriteState::confirmed, u("접근성 API로 현재 선택 영역에 적용하고 결과를 확인했습니다."), {}},
         "오늘 날짜 · 접근성 API로 현재 선택 영역에 적용하고 결과를 확인했습니다.", "todayDate when confirmed"},
        {ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, kSentMessage, {}},
         "오늘 날짜 · 문서에서 삽입 결과를 확인해 주세요.", "todayDate when sentUnconfirmed"},
        {u("다른 LibreOffice Writer 작업이 진행 중입니다. 작업이 끝나면 다시 실행해 주세요."),
         "오늘 날짜 · 다른 LibreOffice Writer 작업이 진행 중입니다. 작업이 끝나면 다시 실행해 주세요.", "todayDate when failed"},
    };
    for (const auto& row : rows) {
        RunnerWorld w;
        w.host->applied = row.outcome;
        w.run(T::todayDate);
        EXPECT_EQ(w.host->calls, QStringList{u("applyText 2026. 09. 09. (수)")});
        // The capturing text appears first even though nothing is captured, because the progress
        // status is set for date tools as well.
        EXPECT_EQ(w.model.statuses, (QStringList{u("LibreOffice Writer의 선택 영역을 가져오는 중…"), u(row.status)}));
        EXPECT_EQ(w.marks, QStringList{u(row.mark)});
        w.expectEnded();
    }
}

// The clock stands at Wednesday 2026-09-09, so the upcoming Sunday is the 13th, written in the
// model's format rather than the default one.
TEST(LocalToolRunner, TheUsersDateFormatIsInserted) {
    RunnerWorld w;
    w.model.m_format = NumericDateFormat::yearMonthDayWeekday;
    w.run(T::upcomingSunday);
    EXPECT_EQ(w.host->calls, QStringList{u("applyText 2026년 09월 13일 일요일")});
}

// The selection carries a document token, so capture is the only host call and no forget follows.
// With no write result to judge, the use is recorded through markToolUsed.
TEST(LocalToolRunner, AReportOpensTheSheetAndWritesNothing) {
    RunnerWorld w;
    w.selection(u("요 3:16, 롬 8:28"));
    w.run(T::auditBibleReferences);
    EXPECT_EQ(w.host->calls, QStringList{u("capture")});
    EXPECT_EQ(w.model.reportTitle, u("인용 성경구절 찾기·검사"));
    EXPECT_EQ(w.model.reportBody, u("찾은 성경구절 2개\n\n1. 요 3:16\n2. 롬 8:28"));
    EXPECT_TRUE(w.model.showReport);
    EXPECT_EQ(w.model.status(), u("✅ 인용 성경구절 찾기·검사 결과를 만들었습니다."));
    EXPECT_EQ(w.marks, QStringList{u("recent local:auditBibleReferences")});
    w.expectEnded();
}

// The text has no doubled spaces, so the result equals the input and the run stops before
// encoding. The review receipt is still dropped, and an unchanged text does not count as a use.
TEST(LocalToolRunner, NothingToChangeWritesNothing) {
    RunnerWorld w;
    w.selection(u("은혜가 충만합니다"), kReviewToken);
    w.run(T::collapseSpaces);
    EXPECT_EQ(w.model.status(), u("변경할 부분을 찾지 못했습니다."));
    EXPECT_EQ(w.host->calls, (QStringList{u("capture"), u("forget 11111111-2222-4333-8444-555555555555")}));
    EXPECT_TRUE(w.marks.isEmpty());
    w.expectEnded();
}

// The host says which items a reviewed selection gets back (plain text, or its own document
// when its copy was one).
TEST(LocalToolRunner, AReviewedSelectionGetsTheHostsItemsForIt) {
    RunnerWorld w;
    w.selection(u("은혜가  충만합니다"), kReviewToken);
    w.host->reviewed = {ScrivelWriteState::sentUnconfirmed,
                        u("현재 선택한 원문에 수정 결과를 보냈습니다. LibreOffice Writer에서 결과를 확인해 주세요. 되돌리기는 LibreOffice Writer의 실행 취소를 사용하세요."),
                        {}};
    w.run(T::collapseSpaces);
    // The order matters: items are encoded before the write that carries them, and the receipt is
    // forgotten last because the write still needs its token.
    EXPECT_EQ(w.host->calls,
              (QStringList{u("capture"), u("encode 은혜가 충만합니다"),
                           u("reviewed 11111111-2222-4333-8444-555555555555 은혜가  충만합니다→은혜가 충만합니다 local=yes"),
                           u("forget 11111111-2222-4333-8444-555555555555")}));
    ASSERT_EQ(w.host->lastItems.size(), 1u);
    // Comparing the whole map also catches an extra or missing type, not just wrong bytes.
    EXPECT_EQ(w.host->lastItems[0].dataByType,
              (std::map<QString, QByteArray>{{u("public.rtf"), QByteArray("{\\rtf1 x}")},
                                             {u("public.utf8-plain-text"), u("은혜가 충만합니다").toUtf8()}}));
    EXPECT_EQ(w.model.status(), w.host->reviewed.message);  // the message alone, no title
    EXPECT_EQ(w.marks, QStringList{u("collapseSpaces when sentUnconfirmed")});
    w.expectEnded();
}

// Items that cannot be made for a reviewed selection end the run with the reason; nothing is written.
TEST(LocalToolRunner, AReviewedSelectionWhoseItemsCannotBeMadeIsNotWritten) {
    RunnerWorld w;
    w.selection(u("은혜가  충만합니다"), kReviewToken);
    w.host->encodeFailure = u("표·첨부 개체를 포함한 결과의 서식을 안전하게 만들지 못해 적용을 중단했습니다.");
    w.run(T::collapseSpaces);
    // The receipt is forgotten on this failing path too, with no reviewed call before it.
    EXPECT_EQ(w.host->calls, (QStringList{u("capture"), u("encode 은혜가 충만합니다"),
                                          u("forget 11111111-2222-4333-8444-555555555555")}));
    EXPECT_EQ(w.model.status(), *w.host->encodeFailure);
    w.expectEnded();
}

// Only a confirmed write earns the completion text with the tool's title. An unconfirmed or failed
// one shows the host's message alone, and all three ask for a usage mark with their state.
TEST(LocalToolRunner, TrackedTextIsReplacedWithTheEncodedItems) {
    const struct {
        ScriptedHost::Outcome outcome;
        const char* status;
        QStringList marks;
    } rows[] = {
        {ScrivelWriteResult{ScrivelWriteState::confirmed, kConfirmedMessage, text::Utf16Range{4, 7}},
         "✅ 줄 앞뒤 공백 제거 완료",
         {u("trimLines when confirmed")}},
        {ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, u("붙여넣기 결과를 확인하지 못했습니다."), {}},
         "붙여넣기 결과를 확인하지 못했습니다.",
         {u("trimLines when sentUnconfirmed")}},
        {u("원문 위치가 유효하지 않거나 같은 내용이 여러 곳에 있어 안전하게 적용할 수 없습니다."),
         "원문 위치가 유효하지 않거나 같은 내용이 여러 곳에 있어 안전하게 적용할 수 없습니다.",
         {u("trimLines when failed")}},
    };
    for (const auto& row : rows) {
        RunnerWorld w;
        w.selection(u("  은혜\r\n 평안 "));
        w.host->tracked = row.outcome;
        w.run(T::trimLines);
        // The expected text keeps its original CRLF and spaces, since it must match what is in the
        // document, while the replacement has the LF that line tools produce.
        EXPECT_EQ(w.host->calls, (QStringList{u("capture"), u("encode 은혜\n평안"),
                                              u("tracked   은혜\r\n 평안 →은혜\n평안 at 4+10 token "
                                                "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee")}));
        ASSERT_EQ(w.host->lastItems.size(), 1u);
        EXPECT_EQ(w.host->lastItems[0].dataByType.at(u("public.rtf")), QByteArray("{\\rtf1 x}"));
        EXPECT_EQ(w.model.status(), u(row.status));
        EXPECT_EQ(w.marks, row.marks);
        w.expectEnded();
    }
}

TEST(LocalToolRunner, AnItemThatCannotBeMadeStopsBeforeTheHost) {
    RunnerWorld w;
    w.selection(u("a  b"));
    w.host->encodeFailure = u("표·첨부 개체를 포함한 결과의 서식을 안전하게 만들지 못해 적용을 중단했습니다.");
    w.run(T::collapseSpaces);
    EXPECT_EQ(w.host->calls, (QStringList{u("capture"), u("encode a b")}));
    EXPECT_EQ(w.model.status(), *w.host->encodeFailure);
    // An encoding failure on the tracked path is marked as a failed write, although
    // replaceTrackedText was never reached.
    EXPECT_EQ(w.marks, QStringList{u("collapseSpaces when failed")});
    w.expectEnded();
}

// A capture that throws ends the run before there is any write to judge, so no usage mark is
// requested, unlike a failure while encoding or writing tracked text.
TEST(LocalToolRunner, AFailedCaptureShowsItsMessageAlone) {
    RunnerWorld w;
    w.host->capture = u("선택된 텍스트가 없습니다. 스크리벨에서 내용을 선택해 주세요.");
    w.run(T::removeEmoji);
    EXPECT_EQ(w.model.status(), u("선택된 텍스트가 없습니다. 스크리벨에서 내용을 선택해 주세요."));
    EXPECT_TRUE(w.marks.isEmpty());
    w.expectEnded();
}

TEST(LocalToolRunner, ACancelBetweenCaptureAndWriteWritesNothing) {
    // One tool that writes and one that reports, because the cancel check has to stand before both
    // the write and the opening of the sheet.
    for (const T tool : {T::collapseSpaces, T::estimateSermonTime}) {
        RunnerWorld w;
        w.model.cancelled = true;  // left over from an earlier operation: cleared at the start
        w.selection(u("a  b"), kReviewToken);
        // Capturing w by reference is sound because run() waits for the task, so the hook cannot
        // outlive this iteration.
        w.host->afterCapture = [&] {
            EXPECT_FALSE(w.model.cancelled);
            w.model.cancelled = true;  // the status bar's cancel while the host works
        };
        w.run(tool);
        EXPECT_EQ(w.model.status(), u("작업을 취소했습니다."));
        // No encode follows the capture, yet the receipt is released as on the other endings.
        EXPECT_EQ(w.host->calls, (QStringList{u("capture"), u("forget 11111111-2222-4333-8444-555555555555")}));
        EXPECT_FALSE(w.model.showReport);
        EXPECT_TRUE(w.marks.isEmpty());
        w.expectEnded();
    }
}

// A missing host is reported as an ordinary status rather than a crash. The date tool prefixes its
// title to the message as it does for other failures, and the text tool shows the message bare.
TEST(LocalToolRunner, WithoutAHostEveryRunSaysSo) {
    for (const T tool : {T::collapseSpaces, T::todayDate}) {
        RunnerWorld w(false);
        w.run(tool);
        const QString expected = tool == T::todayDate ? u("오늘 날짜 · LibreOffice Writer 연결을 사용할 수 없습니다.")
                                                      : u("LibreOffice Writer 연결을 사용할 수 없습니다.");
        EXPECT_EQ(w.model.status(), expected);
        w.expectEnded();
    }
}

}  // namespace
}  // namespace qm::test
