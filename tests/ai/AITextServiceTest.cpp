// The front end of every AI rewrite: refusals before the indicator moves, the routing to
// the ChatGPT rewriter or the OpenAI service, one busy span per request, and failures that
// pass through unchanged.
#include "OpenAITestWorld.h"
#include "ai/AIConnectionFailure.h"
#include "ai/AIRequestActivity.h"
#include "ai/AITextService.h"
#include "ai/ChatGPTRewriter.h"
#include "platform/testing/FakeClock.h"
#include <QCoroTimer>
#include <QTimer>

namespace qm {
namespace {

using test::LoopbackHttpServer;
using test::OpenAIWorld;
using Response = LoopbackHttpServer::Response;

// The text has a space on both sides and the API-key rows expect it back as "답", so this answer
// also shows that the OpenAI route trims its result, while the ChatGPT route hands its text back
// untouched.
const QByteArray kAnswer = R"({"status":"completed","output":[{"content":[{"type":"output_text","text":" 답 "}]}]})";

// Records each turn; answers, fails or waits for cancellation as the test says. The clock
// moves while a turn runs, so a span's length shows when it ended.
class FakeChatGPT : public ChatGPTRewriter {
public:
    // Keeps a reference to the clock, so the clock must outlive the fake.
    explicit FakeChatGPT(FakeClock& clock) : m_clock(clock) {}
    // The arguments are taken by value because the body can suspend: a reference could dangle by
    // the time the coroutine resumes.
    Task<QString> rewrite(QString text, QString instruction, AIRequestConfiguration configuration,
                          CancellationToken cancellation) override {
        // Recorded before the failure and cancellation branches, so a turn that throws still
        // counts as a call.
        calls.push_back({text, instruction, configuration});
        // Sampled at the start of the turn, which proves that the span opens before the back end
        // is entered. It reads false when no activity is attached.
        runningDuringCall = activity && activity->isRunning();
        // Advancing ahead of the branches below gives a failing or cancelled turn the same 3 s as
        // an answered one. A span that closed too early would measure 0.
        m_clock.advance(3);
        // Throws a copy, so the failure stays set and later turns on this fake fail the same way.
        if (failure) throw *failure;
        // Polls every 10 ms and leaves solely through cancellation. A test that sets this flag
        // must cancel the token, or its wait never ends.
        if (waitForCancellation) {
            while (!cancellation.isCancelled()) co_await QCoro::sleepFor(std::chrono::milliseconds(10));
            throw AIRequestCancelled();
        }
        co_return answer;
    }
    struct Call {
        QString text, instruction;
        AIRequestConfiguration configuration;
    };
    std::vector<Call> calls;
    QString answer = QStringLiteral("그대로 돌려준 답 ");
    std::optional<AIConnectionFailure> failure;
    bool waitForCancellation = false;
    bool runningDuringCall = false;
    // Not owned. FrontEndWorld points it at its own activity.
    AIRequestActivity* activity = nullptr;

private:
    FakeClock& m_clock;
};

// One front end with its surroundings under test control: a clock moved by hand, a private
// activity, a fake ChatGPT client and an OpenAI session on a loopback server. Each test builds its
// own world, so spans and recorded calls don't leak between tests.
struct FrontEndWorld {
    FrontEndWorld() : openAI([](const LoopbackHttpServer::Request&) { return Response::json(200, kAnswer); }) {
        chatGPT->activity = &activity;
    }
    // Every call builds a new service over the same activity, clock and back ends, so state seen
    // through the world spans several services.
    AITextService service() {
        AITextService::Services s;
        s.activity = &activity;
        // The aliasing constructor shares ownership with the fake clock while exposing it as a
        // const Clock, so the service can read the time but the test alone moves it.
        s.clock = std::shared_ptr<const Clock>(clock, &*clock);
        // Reads the flag when asked, not when the service is made. It captures the world, which
        // must therefore outlive the service.
        s.isIsolated = [this] { return isolated; };
        s.openAI = openAI.session();
        s.chatGPT = chatGPT;
        return AITextService(std::move(s));
    }
    // Runs one request to its end and returns the outcome, whether text, failure or cancellation,
    // so callers compare values instead of catching exceptions.
    test::Outcome rewrite(AIProvider provider, std::optional<QString> key, CancellationToken token = {}) {
        const AIRequestConfiguration configuration{provider, QStringLiteral("gpt-5.4-mini"), QStringLiteral("low"),
                                                   QStringLiteral("/opt/codex")};
        // A named local keeps the service alive while the request is awaited on the next line.
        AITextService s = service();
        return test::Outcome::of(s.rewrite(QStringLiteral("원문"), QStringLiteral("지시"), configuration, key, token));
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    AIRequestActivity activity;
    // Must stay below clock: members are initialised in declaration order and this initialiser
    // dereferences it.
    std::shared_ptr<FakeChatGPT> chatGPT = std::make_shared<FakeChatGPT>(*clock);
    OpenAIWorld openAI;
    // The front end's own isolation flag. The OpenAI session has a separate one in
    // openAI.isolated, and the key test sets just that one.
    bool isolated = false;
};

// Isolation and prior cancellation are both checked before a span opens. The second row is
// isolated and cancelled at once and expects the isolation message, which fixes the order of the
// two checks.
TEST(AITextService, RefusalsBeforeTheIndicatorMoves) {
    const struct {
        const char* name;
        AIProvider provider;
        bool isolated;
        bool cancelled;
        QString expected;
    } rows[] = {
        {"isolated, API key", AIProvider::apiKey, true, false,
         QString::fromUtf8("connection:디자인 미리보기에서는 AI 계정이나 서버에 연결하지 않습니다.")},
        {"isolated, ChatGPT", AIProvider::chatGPT, true, true,
         QString::fromUtf8("connection:디자인 미리보기에서는 AI 계정이나 서버에 연결하지 않습니다.")},
        {"cancelled, API key", AIProvider::apiKey, false, true, QStringLiteral("cancelled")},
        {"cancelled, ChatGPT", AIProvider::chatGPT, false, true, QStringLiteral("cancelled")},
    };
    for (const auto& row : rows) {
        FrontEndWorld world;
        world.isolated = row.isolated;
        // Fails on the signal itself, so a span that opened and closed again within the call is
        // caught too, though isRunning would read false afterwards.
        QObject::connect(&world.activity, &AIRequestActivity::changed, [&] { ADD_FAILURE() << row.name; });
        CancellationToken token;
        // The token is passed on by value, and its copies share one cancelled state.
        if (row.cancelled) token.cancel();
        EXPECT_EQ(world.rewrite(row.provider, QStringLiteral("sk-1"), token).describe(), row.expected) << row.name;
        // Tests that no start time exists at all; a start at 0 would still count as present.
        EXPECT_FALSE(world.activity.startedAt()) << row.name;
        EXPECT_TRUE(world.chatGPT->calls.empty()) << row.name;
        EXPECT_EQ(world.openAI.server.connections(), 0) << row.name;
    }
}

// A missing or empty key is refused by the front end, a key of spaces by the service behind it.
// Both give the same missingKey text, so serviceRefuses tells them apart: with it set, reaching
// the service gives previewDisabled instead.
TEST(AITextService, ApiKeyRequestsGoToTheOpenAIServiceWithTheKeyUnchanged) {
    const struct {
        const char* name;
        std::optional<QString> key;
        bool serviceRefuses;  // the service's own isolation check answers first, if reached
        QString expected;
        QByteArray authorization;  // empty: nothing sent
    } rows[] = {
        {"key", QStringLiteral("sk-1"), false, QString::fromUtf8("text:답"), "Bearer sk-1"},
        {"spaced key", QStringLiteral("  sk-2 "), false, QString::fromUtf8("text:답"), "Bearer sk-2"},
        // Only spaces is a key to the front end: it reaches the service.
        {"key of spaces", QStringLiteral("   "), true, test::failureLine(OpenAIFailure::previewDisabled), ""},
        {"key of spaces, sent", QStringLiteral("   "), false, test::failureLine(OpenAIFailure::missingKey), ""},
        {"empty key", QString(), true, test::failureLine(OpenAIFailure::missingKey), ""},
        {"no key", std::nullopt, true, test::failureLine(OpenAIFailure::missingKey), ""},
    };
    for (const auto& row : rows) {
        FrontEndWorld world;
        world.openAI.isolated = row.serviceRefuses;
        EXPECT_EQ(world.rewrite(AIProvider::apiKey, row.key).describe(), row.expected) << row.name;
        EXPECT_TRUE(world.chatGPT->calls.empty());
        EXPECT_FALSE(world.activity.isRunning()) << row.name;
        // Holds for the refused rows as well: unlike isolation, a missing key is found after the
        // span has opened at the fake clock's 1000.
        EXPECT_EQ(world.activity.startedAt(), 1000.0) << row.name;
        EXPECT_EQ(world.activity.finishedDuration(), 0.0) << row.name;  // the fake clock stood still
        if (row.authorization.isEmpty()) {
            EXPECT_TRUE(world.openAI.server.requests().empty()) << row.name;
        } else {
            ASSERT_EQ(world.openAI.server.requests().size(), 1u) << row.name;
            const auto& request = world.openAI.server.requests()[0];
            EXPECT_EQ(request.header("authorization"), row.authorization) << row.name;
            // Compared byte for byte, so key order counts. The effort comes from the
            // configuration, and the executable path in it must not be sent.
            EXPECT_EQ(request.body,
                      R"({"input":"원문","instructions":"지시","model":"gpt-5.4-mini","reasoning":{"effort":"low"},"store":false})");
        }
    }
}

TEST(AITextService, ChatGPTRequestsGoToTheSharedClientUnchanged) {
    FrontEndWorld world;
    EXPECT_EQ(world.rewrite(AIProvider::chatGPT, std::nullopt).describe(),
              QString::fromUtf8("text:그대로 돌려준 답 "));  // the back-end cleans its own output
    // Stops the test here if no call was recorded, since the lines below index the first one.
    ASSERT_EQ(world.chatGPT->calls.size(), 1u);
    EXPECT_EQ(world.chatGPT->calls[0].text, QString::fromUtf8("원문"));
    EXPECT_EQ(world.chatGPT->calls[0].instruction, QString::fromUtf8("지시"));
    EXPECT_EQ(world.chatGPT->calls[0].configuration,
              (AIRequestConfiguration{AIProvider::chatGPT, "gpt-5.4-mini", QStringLiteral("low"), "/opt/codex"}));
    EXPECT_TRUE(world.chatGPT->runningDuringCall);
    EXPECT_FALSE(world.activity.isRunning());
    EXPECT_EQ(world.activity.finishedDuration(), 3.0);  // ended when the turn returned
    EXPECT_EQ(world.openAI.server.connections(), 0);
}

TEST(AITextService, BackEndFailuresPassThroughAndEndTheSpan) {
    FrontEndWorld world;
    // The failure is thrown after the clock has moved, so the span must still measure 3 s, from
    // 1000 to 1003.
    world.chatGPT->failure = AIConnectionFailure::requestFailedWith(-32601);
    EXPECT_EQ(world.rewrite(AIProvider::chatGPT, std::nullopt).describe(),
              QString::fromUtf8("connection:ChatGPT 요청을 처리하지 못했습니다 (오류 -32601). 연결과 모델 설정을 확인해 주세요."));
    EXPECT_FALSE(world.activity.isRunning());
    EXPECT_EQ(world.activity.finishedDuration(), 3.0);

    // Replaces the handler in the same world. The ChatGPT failure is still set but doesn't matter,
    // because API-key requests never reach that client.
    world.openAI.server.setHandler([](const LoopbackHttpServer::Request&) { return Response::json(401, "{}"); });
    EXPECT_EQ(world.rewrite(AIProvider::apiKey, QStringLiteral("sk")).describe(),
              test::failureLine(OpenAIFailure::authentication));
    EXPECT_FALSE(world.activity.isRunning());
}

TEST(AITextService, CancellingWhileWaitingEndsTheSpanOnce) {
    FrontEndWorld world;
    world.chatGPT->waitForCancellation = true;
    world.openAI.server.setHandler([](const LoopbackHttpServer::Request&) { return Response::stalled(); });
    int ends = 0;
    // Adds 1 when the indicator stops and 0 when it starts, so the total counts ends alone.
    QObject::connect(&world.activity, &AIRequestActivity::isRunningChanged, [&] { ends += !world.activity.isRunning(); });
    for (AIProvider provider : {AIProvider::chatGPT, AIProvider::apiKey}) {
        CancellationToken token;
        // The timer fires from the event loop that runs while the request is awaited, so
        // cancellation arrives in mid-wait. The captured copy cancels the token the request holds.
        QTimer::singleShot(100, [token] { token.cancel(); });
        EXPECT_EQ(world.rewrite(provider, QStringLiteral("sk"), token).describe(), QStringLiteral("cancelled"));
        EXPECT_FALSE(world.activity.isRunning());
    }
    EXPECT_EQ(ends, 2);
}

TEST(AITextService, TwoRequestsAtOnceShareOneSpan) {
    FrontEndWorld world;
    world.chatGPT->waitForCancellation = true;
    AITextService service = world.service();
    CancellationToken first, second;
    const AIRequestConfiguration chat{AIProvider::chatGPT, "m", std::nullopt, ""};
    // Each task runs up to its first suspension as soon as it is called. The first starts at 1000
    // and moves the clock to 1003, the second moves it to 1006, and both are then waiting.
    auto a = service.rewrite("a", "i", chat, std::nullopt, first);
    auto b = service.rewrite("b", "i", chat, std::nullopt, second);
    EXPECT_TRUE(world.activity.isRunning());
    EXPECT_EQ(world.activity.startedAt(), 1000.0);
    first.cancel();
    EXPECT_TRUE(test::Outcome::of(std::move(a)).cancelled);
    EXPECT_TRUE(world.activity.isRunning());  // b still runs
    second.cancel();
    EXPECT_TRUE(test::Outcome::of(std::move(b)).cancelled);
    EXPECT_FALSE(world.activity.isRunning());
    // The span runs from the first start to the last end, 1006 - 1000; the second request alone
    // would give 3.
    EXPECT_EQ(world.activity.finishedDuration(), 6.0);  // both turns moved the clock 3 s
}

// The ChatGPT client is left null here, and the front end must turn that into the runtimeMissing
// failure instead of calling through it.
TEST(AITextService, ChatGPTWithoutAClientIsAMissingProgram) {
    FrontEndWorld world;
    AITextService::Services s;
    s.activity = &world.activity;
    s.clock = std::shared_ptr<const Clock>(world.clock, &*world.clock);
    s.isIsolated = [] { return false; };
    AITextService service(std::move(s));
    const auto outcome = test::Outcome::of(
        service.rewrite("t", "i", {AIProvider::chatGPT, "m", std::nullopt, ""}, std::nullopt));
    EXPECT_EQ(outcome.describe(), QStringLiteral("connection:") + AIConnectionFailure(AIConnectionFailure::runtimeMissing).errorDescription());
    EXPECT_FALSE(world.activity.isRunning());
}

}  // namespace
}  // namespace qm
