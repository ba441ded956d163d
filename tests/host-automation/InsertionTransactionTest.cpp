// The insertion transaction over a scripted driver: limits, token life and the order of checks.
#include "host-automation/ScrivelInsertionTransaction.h"
#include <gtest/gtest.h>
#include <QStringList>

using namespace qm;

namespace {

// The expired, unavailable and clipboard texts repeat those expected of localizedDescription in
// the host value tests, so a new wording has to be made in both places.
const QString kExpired = QStringLiteral("이미 사용했거나 취소된 문서 미리보기입니다. 새 미리보기를 준비해 주세요.");
const QString kUnavailable =
    QStringLiteral("문서 전문·선택 위치·편집 가능 상태를 확인하지 못했습니다. 인용 복사를 사용해 주세요.");
const QString kClipboard = QStringLiteral("붙여넣을 내용을 준비하지 못해 문서 입력을 중단했습니다.");
const QString kBusy = QStringLiteral("다른 LibreOffice Writer 작업이 진행 중입니다. 작업이 끝나면 다시 실행해 주세요.");
const QString kSent = QStringLiteral("문서에서 삽입 결과를 확인해 주세요.");

// The context is the index of the capture; every call is logged.
struct ScriptedDriver : ScrivelInsertionDriver<int> {
    QStringList calls;
    // busy plays an operation owned by someone else. running belongs to this driver:
    // beginOperation sets it and endOperation clears it, so a path that forgets to end makes the
    // next begin throw.
    bool busy = false;
    bool running = false;
    int captured = 0;
    // The template for the next capture. Tests change its fields before preparing, and the changes
    // stay until they are set again. The empty range at 0 fits a document of any length.
    ScrivelInsertionCapture<int> next{0, QStringLiteral("본문"), DocumentTextRange{0, 0}, true,
                                      QStringLiteral("설교.odt"), QStringLiteral("현재 커서 위치에 삽입")};
    bool validFails = false;
    bool ownedAfterInstall = true;
    std::function<void()> duringActivate;
    std::vector<StoredPasteboardItem> installedItems;

    Task<void> beginOperation() override {
        // Logged before the busy check, so a refused begin also appears in the calls.
        calls << "begin";
        if (busy || running) throw AutomationFailure(AutomationError::operationInProgress);
        running = true;
        co_return;
    }
    void endOperation() override {
        calls << "end";
        running = false;
    }
    Task<ScrivelInsertionCapture<int>> capture() override {
        calls << "capture";
        auto c = next;
        // The context is replaced by a running number, so "activate 0" in the log proves that a
        // commit used the context of the first capture and not a newer one.
        c.context = captured++;
        co_return c;
    }
    Task<void> activate(const int& context) override {
        calls << QStringLiteral("activate %1").arg(context);
        // Lets a test change something while the transaction is waiting for the host to come
        // forward.
        if (duringActivate) duringActivate();
        co_return;
    }
    Task<void> validate(const int&) override {
        calls << "validate";
        if (validFails) throw AutomationFailure(AutomationError::insertionPositionChanged);
        co_return;
    }
    ScrivelInstalledClipboard install(const std::vector<StoredPasteboardItem>& items) override {
        calls << "install";
        installedItems = items;
        // The first callback reads the flag when it is called, not when the clipboard is
        // installed. Both hold a pointer to the driver, which must outlive them.
        return {[this] { return ownedAfterInstall; }, [this] { calls << "restore"; }};
    }
    void paste(const int& context) override { calls << QStringLiteral("paste %1").arg(context); }
    Task<void> settleAfterPaste() override {
        calls << "settle";
        co_return;
    }
};

struct InsertionTransactionTest : ::testing::Test {
    ScriptedDriver driver;
    VirtualSleeper sleeper;
    // Declared last because it is built from the driver and the sleeper, and members are
    // initialised in the order of their declaration.
    ScrivelInsertionTransaction<ScriptedDriver> transaction{driver, sleeper};

    ScrivelPreparedInsertion prepareDocument(int64_t units) {
        // The length counts UTF-16 units. It stays in the driver's template after the call, along
        // with the other fields.
        driver.next.document = QString(units, QLatin1Char('a'));
        return waitFor(transaction.prepare());
    }
    static std::vector<StoredPasteboardItem> payload() {
        return {StoredPasteboardItem({{QStringLiteral("public.utf8-plain-text"), QByteArray("인용")}})};
    }
    ScrivelWriteResult commit(ScrivelInsertionToken token) {
        return waitFor(transaction.commit(token, [] { return payload(); }));
    }
};

QString thrownMessage(const std::function<void()>& run) {
    try {
        run();
    } catch (...) {
        return insertionFailureMessage(std::current_exception());
    }
    // A marker instead of an empty string, so a run that throws nothing cannot pass for a real
    // message.
    return QStringLiteral("(nothing thrown)");
}

}  // namespace

TEST_F(InsertionTransactionTest, ASuccessfulCommitPastesUnconfirmedAndGivesThePasteboardBackAfterTheHold) {
    const ScrivelPreparedInsertion prepared = prepareDocument(10);
    EXPECT_EQ(prepared.documentSummary, QStringLiteral("설교.odt"));
    EXPECT_EQ(prepared.selectionSummary, QStringLiteral("현재 커서 위치에 삽입"));
    EXPECT_EQ(prepared.replacementRange, (DocumentTextRange{0, 0}));
    // Drops the calls made by the preparation, so that the list below holds the commit alone.
    driver.calls.clear();

    const ScrivelWriteResult result = commit(prepared.token);
    EXPECT_EQ(result, (ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, kSent, std::nullopt}));
    // The order is the contract. The host is validated twice before the pasteboard is written and
    // once more between install and paste, so a change in the meantime still stops the key. The
    // pasteboard is restored before the operation ends, so that no other operation starts while it
    // holds our content.
    EXPECT_EQ(driver.calls, (QStringList{"begin", "activate 0", "validate", "validate", "install", "validate",
                                         "paste 0", "settle", "restore", "end"}));
    // The hold is a single 450ms wait on the virtual sleeper; the driver's own settle step adds
    // none.
    EXPECT_EQ(sleeper.waits(), (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(450)}));
    EXPECT_EQ(driver.installedItems, payload());
    EXPECT_FALSE(driver.running);
}

TEST_F(InsertionTransactionTest, ATokenIsConsumedByItsFirstCommitAndTheSecondTouchesNothing) {
    const auto token = prepareDocument(10).token;
    driver.validFails = true;  // the first commit fails, and still consumes the token
    EXPECT_EQ(commit(token).state, ScrivelWriteState::failed);
    driver.validFails = false;
    driver.calls.clear();
    EXPECT_EQ(commit(token), (ScrivelWriteResult{ScrivelWriteState::failed, kExpired, std::nullopt}));
    // Not even "begin" is logged: an expired token is refused before the driver is asked for
    // anything.
    EXPECT_TRUE(driver.calls.isEmpty());
    // For a token that is no longer held, revalidation answers false instead of throwing.
    EXPECT_FALSE(waitFor(transaction.revalidate(token)));
}

TEST_F(InsertionTransactionTest, The25thPreparationEvictsTheOldest) {
    std::vector<ScrivelInsertionToken> tokens;
    for (int i = 0; i < 25; ++i) tokens.push_back(prepareDocument(1).token);
    EXPECT_FALSE(transaction.holds(tokens[0]));
    // At most 24 preparations are held, oldest first. The 25th pushes out tokens[0] only, and
    // tokens[1] can still be committed.
    EXPECT_EQ(transaction.order(), std::vector<ScrivelInsertionToken>(tokens.begin() + 1, tokens.end()));
    EXPECT_EQ(commit(tokens[0]).message, kExpired);
    EXPECT_EQ(commit(tokens[1]).message, kSent);
}

TEST_F(InsertionTransactionTest, HeldCharactersAreBoundedOldestFirst) {
    const auto older = prepareDocument(3'000'000).token;
    const auto newer = prepareDocument(500'000).token;
    const auto added = prepareDocument(1'000'000).token;
    // The limit is 4,000,000 units over all held documents. 3,000,000 + 500,000 + 1,000,000 is too
    // much, and dropping the oldest leaves 1,500,000.
    EXPECT_EQ(transaction.order(), (std::vector<ScrivelInsertionToken>{newer, added}));

    // A document of exactly the limit is accepted but leaves room for no other: 5,500,000 falls to
    // 5,000,000 and then to 4,000,000 as both older ones go.
    const auto whole = prepareDocument(4'000'000).token;
    EXPECT_EQ(transaction.order(), (std::vector<ScrivelInsertionToken>{whole}));
    (void)older;
}

TEST_F(InsertionTransactionTest, CapturesOfTheWrongShapeAreRefusedAndNothingHeldChanges) {
    const auto kept = prepareDocument(5).token;
    struct Case {
        const char* name;
        std::optional<QString> document;
        std::optional<DocumentTextRange> range;
        bool editable;
    };
    // Five syllables are five UTF-16 units, so {3, 3} would end at 6 and {6, 0} starts beyond the
    // end.
    const QString five = QStringLiteral("가나다라마");
    const Case cases[] = {
        {"no range", five, std::nullopt, true},
        {"range past the end", five, DocumentTextRange{3, 3}, true},
        {"location past the end", five, DocumentTextRange{6, 0}, true},
        {"negative location", five, DocumentTextRange{-1, 1}, true},
        {"negative length", five, DocumentTextRange{1, -1}, true},
        {"no document", std::nullopt, DocumentTextRange{0, 0}, true},
        {"not editable", five, DocumentTextRange{0, 0}, false},
        {"4,000,001 units", QString(4'000'001, QLatin1Char('a')), DocumentTextRange{0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three fields are set for each case, so nothing carries over from the one before.
        driver.next.document = c.document;
        driver.next.range = c.range;
        driver.next.isEditable = c.editable;
        EXPECT_EQ(thrownMessage([&] { waitFor(transaction.prepare()); }), kUnavailable);
        EXPECT_FALSE(driver.running);
        // The refusal has to come before any eviction: even the document of 4,000,001 units must
        // not push out the one already held.
        EXPECT_EQ(transaction.order(), (std::vector<ScrivelInsertionToken>{kept}));
    }
    driver.next.document = five;
    // The end of the document is a legal place to insert: location 5 with length 0 just fits.
    driver.next.range = DocumentTextRange{5, 0};
    driver.next.isEditable = true;
    EXPECT_NO_THROW(waitFor(transaction.prepare()));
}

TEST_F(InsertionTransactionTest, WhileAnotherOperationRunsACommitFailsBusyAndTheTokenIsGone) {
    const auto token = prepareDocument(10).token;
    driver.busy = true;
    EXPECT_EQ(commit(token).message, kBusy);
    // The token is consumed before the operation is asked for, so a busy host costs the user the
    // preview. Keeping it would allow a second commit with the same token.
    EXPECT_FALSE(transaction.holds(token));
    EXPECT_FALSE(driver.calls.contains("install"));
}

TEST_F(InsertionTransactionTest, WhileAnotherOperationRunsARevalidationFailsBusyAndDropsTheToken) {
    const auto token = prepareDocument(10).token;
    driver.busy = true;
    // Unlike commit, which reports being busy in its result, revalidate throws.
    EXPECT_EQ(thrownMessage([&] { waitFor(transaction.revalidate(token)); }), kBusy);
    EXPECT_FALSE(transaction.holds(token));
}

TEST_F(InsertionTransactionTest, RevalidationHoldsAChangedHostDropsAndAnInvalidationDuringActivationGivesFalse) {
    const auto token = prepareDocument(10).token;
    // A successful revalidation leaves the token in place, so it can still be committed.
    EXPECT_TRUE(waitFor(transaction.revalidate(token)));
    EXPECT_TRUE(transaction.holds(token));

    // The token disappears while revalidate is suspended in activate. It must be looked up again
    // afterwards, and the answer is false, not an error.
    driver.duringActivate = [&] { transaction.invalidate(token); };
    EXPECT_FALSE(waitFor(transaction.revalidate(token)));
    EXPECT_FALSE(driver.running);
    driver.duringActivate = nullptr;

    const auto changed = prepareDocument(10).token;
    // A host that no longer matches is an error here, and the token goes with it; in both cases
    // the operation is ended.
    driver.validFails = true;
    EXPECT_NE(thrownMessage([&] { waitFor(transaction.revalidate(changed)); }), QStringLiteral("(nothing thrown)"));
    EXPECT_FALSE(transaction.holds(changed));
    EXPECT_FALSE(driver.running);
}

TEST_F(InsertionTransactionTest, AnotherProgramWritingThePasteboardStopsThePasteKey) {
    const auto token = prepareDocument(10).token;
    driver.ownedAfterInstall = false;
    EXPECT_EQ(commit(token), (ScrivelWriteResult{ScrivelWriteState::failed, kClipboard, std::nullopt}));
    // The filter matches substrings, so it finds "paste 0" whatever the context number.
    EXPECT_FALSE(driver.calls.filter("paste").size());
    // Restore is still called after ownership is lost, so the installed clipboard is released on
    // the failing path too.
    EXPECT_TRUE(driver.calls.contains("restore"));
    EXPECT_FALSE(driver.running);
}

TEST_F(InsertionTransactionTest, AFailingPayloadBuilderPutsNothingOnThePasteboard) {
    const auto token = prepareDocument(10).token;
    // The payload is built before install is called, so a throwing builder leaves the user's
    // pasteboard untouched. Its own message reaches the result.
    const ScrivelWriteResult result = waitFor(transaction.commit(token, []() -> std::vector<StoredPasteboardItem> {
        throw ScrivelInsertionFailure(ScrivelInsertionError::unresolvedFormatting);
    }));
    EXPECT_EQ(result.message, QStringLiteral("검토한 인용 서식을 그대로 적용할 수 없어 문서 입력을 중단했습니다."));
    EXPECT_FALSE(driver.calls.contains("install"));
    EXPECT_FALSE(driver.running);
}

TEST_F(InsertionTransactionTest, ACancelledCommitStopsBeforeTheHostAndSaysSo) {
    const auto token = prepareDocument(10).token;
    driver.calls.clear();
    CancellationToken cancelled;
    cancelled.cancel();
    const ScrivelWriteResult result = waitFor(transaction.commit(
        token, [] { return payload(); }, cancelled));
    EXPECT_EQ(result.message, QStringLiteral("작업을 취소했습니다."));
    // Cancellation is noticed after the operation has begun but before activation, so the host is
    // not brought forward and the begin is still paired with an end.
    EXPECT_EQ(driver.calls, (QStringList{"begin", "end"}));
}
