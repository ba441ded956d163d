// The OpenAI service against a loopback server that speaks the Responses API: the status
// table, the reading of answers, the request it sends, what it refuses before sending,
// redirects, time-outs, cancellation and bodies beyond the cap.
#include "OpenAITestWorld.h"
#include "ai/OpenAIResponseDecoder.h"
#include <QTimer>
#include <QTcpServer>

namespace qm {
namespace {

using test::failureLine;
using test::LoopbackHttpServer;
using test::OpenAIWorld;
using Response = LoopbackHttpServer::Response;
using F = OpenAIFailure;

// A finished answer whose text comes in two parts. The parts are joined with nothing between them,
// hence "text:AB" wherever this body is served and read as a rewrite.
const QByteArray kTwoParts =
    R"({"status":"completed","output":[{"type":"message","status":"completed","content":[{"type":"output_text","text":"A"},{"type":"output_text","text":"B"}]}]})";

// The status code chooses the outcome, and the body matters only for success and for 429. Codes
// 500 to 599 are server failures, while 600 falls back to the general refusal that names its
// number.
TEST(OpenAIService, EachHttpStatusEndsInItsOutcome) {
    const struct {
        const char* name;
        int status;
        // For 429 only the code "insufficient_quota" means that the quota is used up. Another
        // code, no code, an empty body or a code that is a number all count as a rate limit.
        QByteArray body;
        // In the form of describe(): "text:" with the result, "failure:" with the message, or
        // "cancelled". The 404 row spells its sentence out, so the words themselves are checked
        // once and not only compared through failureLine.
        QString expected;
    } rows[] = {
        {"200", 200, kTwoParts, QStringLiteral("text:AB")},
        {"201", 201, kTwoParts, QStringLiteral("text:AB")},
        {"401", 401, R"({"error":{"code":"invalid_api_key"}})", failureLine(F::authentication)},
        {"403", 403, "{}", failureLine(F::permission)},
        {"404", 404, R"({"error":{"code":"model_not_found"}})",
         QString::fromUtf8("failure:OpenAI 요청을 처리하지 못했습니다 (HTTP 404). 입력과 모델 설정을 확인해 주세요.")},
        {"400", 400, "{}", failureLine(F::invalidRequestWith(400))},
        {"429 quota", 429, R"({"error":{"code":"insufficient_quota","message":"x"}})", failureLine(F::quotaExceeded)},
        {"429 other code", 429, R"({"error":{"code":"rate_limit_exceeded"}})", failureLine(F::rateLimited)},
        {"429 no code", 429, R"({"error":{"message":"slow down"}})", failureLine(F::rateLimited)},
        {"429 empty body", 429, "", failureLine(F::rateLimited)},
        {"429 code not text", 429, R"({"error":{"code":7}})", failureLine(F::rateLimited)},
        {"500", 500, "", failureLine(F::server)},
        {"503", 503, "oops", failureLine(F::server)},
        {"599", 599, "", failureLine(F::server)},
        {"600", 600, "", failureLine(F::invalidRequestWith(600))},
    };
    for (const auto& row : rows) {
        // Each row gets a world of its own, so no connection or recorded request carries over. The
        // handler refers to row, which outlives the world.
        OpenAIWorld world([&](const LoopbackHttpServer::Request&) { return Response::json(row.status, row.body); });
        EXPECT_EQ(world.rewrite().describe(), row.expected) << row.name;
    }
}

// The rows fix which finding wins when several apply. An error member beats a refusal, even when
// it is an empty object; a refusal beats text beside it; and an unfinished status, of the answer
// or of one item, discards the text that did arrive.
TEST(OpenAIService, AnswersAreReadInTheirOrder) {
    const struct {
        const char* name;
        // Missing and null output both mean an empty answer, but output of another type is
        // malformed. In the same way an item may lack its type, yet a type that is not text is
        // malformed, and so is a content part without one.
        QByteArray body;
        // Unknown kinds of item and part are skipped, not refused. The text is also tidied: the
        // fenced row loses its code fence and the leading label, which leaves only the greeting.
        QString expected;
    } rows[] = {
        {"two text parts", kTwoParts, QStringLiteral("text:AB")},
        {"parts of several items, other kinds skipped",
         R"({"status":"completed","output":[{"type":"reasoning","summary":[]},{"content":[{"type":"output_text","text":"가"}]},{"content":[{"type":"annotation"},{"type":"output_text","text":"나"}]}]})",
         QString::fromUtf8("text:가나")},
        {"fenced and labelled",
         R"({"status":"completed","output":[{"content":[{"type":"output_text","text":"```markdown\n결과: 안녕\n```"}]}]})",
         QString::fromUtf8("text:안녕")},
        {"refusal beside text",
         R"({"status":"completed","output":[{"content":[{"type":"output_text","text":"A"},{"type":"refusal","refusal":"no"}]}]})",
         failureLine(F::refusal)},
        {"incomplete item with text",
         R"({"status":"completed","output":[{"status":"in_progress","content":[{"type":"output_text","text":"A"}]}]})",
         failureLine(F::incomplete)},
        {"no output", R"({"status":"completed"})", failureLine(F::empty)},
        {"null output", R"({"status":"completed","output":null})", failureLine(F::empty)},
        {"only white space", R"({"status":"completed","output":[{"content":[{"type":"output_text","text":" \n "}]}]})",
         failureLine(F::empty)},
        {"error member", R"({"status":"completed","error":{"code":"server_error"},"output":[]})",
         failureLine(F::generationFailed)},
        {"error before refusal",
         R"({"status":"completed","error":{},"output":[{"content":[{"type":"refusal"}]}]})",
         failureLine(F::generationFailed)},
        {"cancelled", R"({"status":"cancelled"})", QStringLiteral("cancelled")},
        {"incomplete", R"({"status":"incomplete","output":[{"content":[{"type":"output_text","text":"A"}]}]})",
         failureLine(F::incomplete)},
        {"unknown status", R"({"status":"queued"})", failureLine(F::generationFailed)},
        {"part without type", R"({"status":"completed","output":[{"content":[{"text":"A"}]}]})",
         failureLine(F::malformed)},
        {"text part without text", R"({"status":"completed","output":[{"content":[{"type":"output_text"}]}]})",
         failureLine(F::malformed)},
        {"text of the wrong type",
         R"({"status":"completed","output":[{"content":[{"type":"output_text","text":5}]}]})",
         failureLine(F::malformed)},
        {"output not a list", R"({"status":"completed","output":{}})", failureLine(F::malformed)},
        {"item type not text", R"({"status":"completed","output":[{"type":1,"content":[]}]})",
         failureLine(F::malformed)},
        {"no status", R"({"output":[]})", failureLine(F::malformed)},
        {"not JSON", "<html>", failureLine(F::malformed)},
        {"a JSON list", "[]", failureLine(F::malformed)},
    };
    for (const auto& row : rows) {
        // The status is 200 for each row, so the outcome comes from the body alone.
        OpenAIWorld world([&](const LoopbackHttpServer::Request&) { return Response::json(200, row.body); });
        EXPECT_EQ(world.rewrite().describe(), row.expected) << row.name;
    }
}

TEST(OpenAIService, RewriteSendsOneCompactRequestWithTheTrimmedKey) {
    const struct {
        const char* name;
        // Sent exactly as given: the last row keeps the spaces around the model name in the body,
        // although key and effort are trimmed.
        QString model;
        // Trimmed before it goes into the header, so "  sk-2\n" is sent as "Bearer sk-2".
        QString key;
        // No effort and a blank one both leave the reasoning member out. The word "none" is an
        // ordinary value and is sent.
        std::optional<QString> effort;
        // Compared byte for byte, which works because the members come in alphabetical order
        // without spaces between them. A new member in the request has to be added here in its
        // sorted place.
        QByteArray body;
        QByteArray authorization;
    } rows[] = {
        {"no effort", "gpt-5.4-mini", "sk-1", std::nullopt,
         R"({"input":"본문","instructions":"지시","model":"gpt-5.4-mini","store":false})", "Bearer sk-1"},
        {"blank effort", "gpt-5.4-mini", "sk-1", QStringLiteral(" \t "),
         R"({"input":"본문","instructions":"지시","model":"gpt-5.4-mini","store":false})", "Bearer sk-1"},
        {"spaced effort, spaced key", "gpt-5.6-sol", "  sk-2\n", QStringLiteral(" high\n"),
         R"({"input":"본문","instructions":"지시","model":"gpt-5.6-sol","reasoning":{"effort":"high"},"store":false})",
         "Bearer sk-2"},
        {"untrimmed model", " gpt-5.4-mini ", "sk-3", QStringLiteral("none"),
         R"({"input":"본문","instructions":"지시","model":" gpt-5.4-mini ","reasoning":{"effort":"none"},"store":false})",
         "Bearer sk-3"},
    };
    for (const auto& row : rows) {
        OpenAIWorld world([](const LoopbackHttpServer::Request&) { return Response::json(200, kTwoParts); });
        EXPECT_EQ(world.rewrite(row.model, row.key, row.effort).describe(), QStringLiteral("text:AB")) << row.name;
        // Must stop the test on failure, since the next line takes the first request.
        ASSERT_EQ(world.server.requests().size(), 1u) << row.name;
        const auto& request = world.server.requests()[0];
        EXPECT_EQ(request.method, "POST") << row.name;
        EXPECT_EQ(request.target, "/v1/responses") << row.name;
        EXPECT_EQ(request.body, row.body) << row.name;
        EXPECT_EQ(request.header("authorization"), row.authorization) << row.name;
        EXPECT_EQ(request.header("content-type"), "application/json") << row.name;
    }
}

// What is wrong with a request is found before anything is sent. The mixed rows fix the order:
// isolation and cancellation come before the key, and the key before the model.
TEST(OpenAIService, RefusalsReachNoSocket) {
    const struct {
        const char* name;
        QString model;
        // Trimming cannot remove a line break inside the key, and in a header it would end the
        // line early. Such a key is therefore reported like a missing one.
        QString key;
        bool isolated;
        bool cancelled;
        QString expected;
    } rows[] = {
        {"line feed inside the key", "gpt-5.4-mini", "sk-a\nb", false, false, failureLine(F::missingKey)},
        {"carriage return inside the key", "gpt-5.4-mini", "sk-a\rb", false, false, failureLine(F::missingKey)},
        {"blank key", "gpt-5.4-mini", " \n", false, false, failureLine(F::missingKey)},
        {"blank model", "  ", "sk-1", false, false, failureLine(F::invalidModel)},
        {"isolated run", "gpt-5.4-mini", "sk-1", true, false, failureLine(F::previewDisabled)},
        {"isolated before a bad key", "  ", "", true, false, failureLine(F::previewDisabled)},
        {"cancelled before a bad key", "gpt-5.4-mini", "", false, true, QStringLiteral("cancelled")},
        {"bad key before a bad model", " ", "", false, false, failureLine(F::missingKey)},
    };
    for (const auto& row : rows) {
        OpenAIWorld world([](const LoopbackHttpServer::Request&) { return Response::json(200, kTwoParts); });
        world.isolated = row.isolated;
        CancellationToken token;
        // The token is cancelled before the call starts, so this tests the check on entry and not
        // the abort of a running request.
        if (row.cancelled) token.cancel();
        EXPECT_EQ(world.rewrite(row.model, row.key, std::nullopt, token).describe(), row.expected) << row.name;
        // Lets the server accept a connection that may be waiting. Without this a count of 0 could
        // only mean that the event loop had not run yet.
        QCoreApplication::processEvents();
        EXPECT_EQ(world.server.connections(), 0) << row.name;
    }
}

TEST(OpenAIService, ModelIdOfTheConnectionTestIsOnePathSegment) {
    const struct {
        QString model;
        // The path as the server received it. Unescaped, "a/b" would name two segments, "?" would
        // start a query and "#" would cut off the rest; "%" is escaped too, so an id that looks
        // escaped is not decoded into something else.
        QByteArray target;
    } rows[] = {
        {"gpt-5.4-mini", "/v1/models/gpt-5.4-mini"},
        {"a/b", "/v1/models/a%2Fb"},
        {"a?b", "/v1/models/a%3Fb"},
        {"a#b", "/v1/models/a%23b"},
        {"50%", "/v1/models/50%25"},
        {QString::fromUtf8("모델"), "/v1/models/%EB%AA%A8%EB%8D%B8"},
        {"  ", "/v1/models/%20%20"},
        {"ft:gpt_x.y-z", "/v1/models/ft:gpt_x.y-z"},
        {"a~b", "/v1/models/a~b"},  // sent as %7E; Qt writes the unreserved "~" as itself, the same address
        {"...", "/v1/models/..."},
    };
    for (const auto& row : rows) {
        OpenAIWorld world(
            [](const LoopbackHttpServer::Request&) { return Response::json(200, R"({"id":"served-model"})"); });
        // The result is the id from the answer, not the one asked for, which is why the server
        // replies with a different name.
        EXPECT_EQ(world.testConnection(row.model, QStringLiteral(" sk-9 ")).describe(), QStringLiteral("text:served-model"))
            << qPrintable(row.model);
        ASSERT_EQ(world.server.requests().size(), 1u);
        EXPECT_EQ(world.server.requests()[0].target, row.target) << qPrintable(row.model);
        EXPECT_EQ(world.server.requests()[0].method, "GET");
        // The connection test trims the key as the rewrite does: " sk-9 " loses both spaces.
        EXPECT_EQ(world.server.requests()[0].header("authorization"), "Bearer sk-9");
    }
}

// Calls the encoder directly, so "~" shows as %7E here, before Qt writes the address. Letters
// outside ASCII are escaped byte by byte in UTF-8: "é" is C3 A9, and the emoji, two UTF-16 units,
// becomes the four bytes F0 9F 98 80.
TEST(OpenAIService, ModelPathSegmentEncodesAllButLettersDigitsAndFourMarks) {
    const struct {
        QString model;
        // nullopt means that no segment can be made. "." and ".." would be resolved away as path
        // steps, so that "/v1/models/.." would lead to "/v1/", and a lone surrogate has no UTF-8
        // form. Three dots are an ordinary name.
        std::optional<QString> segment;
    } rows[] = {
        {"gpt-5.4-mini", QStringLiteral("gpt-5.4-mini")},
        {"ft:a_b", QStringLiteral("ft:a_b")},
        {"a~b c", QStringLiteral("a%7Eb%20c")},
        {"a/b?c#d%e", QStringLiteral("a%2Fb%3Fc%23d%25e")},
        {QString::fromUtf8("é모"), QStringLiteral("%C3%A9%EB%AA%A8")},
        {QString::fromUtf8("😀"), QStringLiteral("%F0%9F%98%80")},
        {"...", QStringLiteral("...")},
        {".", std::nullopt},
        {"..", std::nullopt},
        {QString(QChar(0xDC00)) + "a", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(OpenAIService::modelPathSegment(row.model), row.segment) << qPrintable(row.model);
}

// Only this machine's loopback over plain http may stand in for the build's endpoint.
TEST(OpenAIService, ARunTimeEndpointIsTakenOnlyForTheLoopback) {
    const struct {
        // The match is strict and nothing is trimmed, so a space in front or a line feed behind is
        // enough to refuse an address. User names, queries and any path beyond a single "/" are
        // refused as well.
        QString address;
        std::optional<QString> origin;
    } rows[] = {
        {"http://127.0.0.1:8080", QStringLiteral("http://127.0.0.1:8080")},
        {"http://localhost:65535/", QStringLiteral("http://localhost:65535")},
        {"http://127.0.0.1:65536", std::nullopt},
        {"http://127.0.0.1", std::nullopt},
        {"http://127.0.0.1:080", std::nullopt},
        {"https://127.0.0.1:8443", std::nullopt},
        {"http://127.0.0.2:8080", std::nullopt},
        {"http://localhost.example.com:80", std::nullopt},
        {"http://user@127.0.0.1:8080", std::nullopt},
        {"http://127.0.0.1:8080/v1", std::nullopt},
        {"http://127.0.0.1:8080?x", std::nullopt},
        {"http://0x7f000001:8080", std::nullopt},
        {"http://[::1]:8080", std::nullopt},
        {" http://127.0.0.1:8080", std::nullopt},
        {"http://127.0.0.1:8080\n", std::nullopt},
        {"api.openai.com", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(OpenAIService::loopbackOrigin(row.address), row.origin) << qPrintable(row.address);
}

// Here an empty model is refused even before isolation is looked at, while the rewrite reports
// isolation first. Two spaces are not empty for this call, so in an isolated run they get the
// isolation message.
TEST(OpenAIService, ConnectionTestRefusesWhatCannotBeAPathAndChecksTheEmptyModelFirst) {
    const struct {
        const char* name;
        QString model;
        bool isolated;
        QString expected;
    } rows[] = {
        {"dot", ".", false, failureLine(F::invalidModel)},
        {"two dots", "..", false, failureLine(F::invalidModel)},
        {"lone surrogate", QString(QChar(0xD800)), false, failureLine(F::invalidModel)},
        {"empty, isolated", "", true, failureLine(F::invalidModel)},
        {"spaces, isolated", "  ", true, failureLine(F::previewDisabled)},
    };
    for (const auto& row : rows) {
        OpenAIWorld world;
        world.isolated = row.isolated;
        EXPECT_EQ(world.testConnection(row.model).describe(), row.expected) << row.name;
        EXPECT_EQ(world.server.connections(), 0) << row.name;
    }
}

// A status of 200 is not enough for the connection test to pass: the body must hold an id that is
// text and not empty. Otherwise a server that merely answers would look like a working model.
TEST(OpenAIService, ConnectionTestNeedsAModelIdInTheAnswer) {
    const struct {
        QByteArray body;
        QString expected;
    } rows[] = {
        {R"({"id":"gpt-5.4-mini","object":"model"})", QStringLiteral("text:gpt-5.4-mini")},
        {R"({"id":""})", failureLine(F::malformed)},
        {R"({"object":"model"})", failureLine(F::malformed)},
        {R"({"id":3})", failureLine(F::malformed)},
        {"", failureLine(F::malformed)},
    };
    for (const auto& row : rows) {
        OpenAIWorld world([&](const LoopbackHttpServer::Request&) { return Response::json(200, row.body); });
        EXPECT_EQ(world.testConnection(QStringLiteral("gpt-5.4-mini")).describe(), row.expected) << row.body.constData();
    }
}

TEST(OpenAIService, RedirectToAnotherOriginIsRefusedWithItsStatus) {
    // Same host but another port, which makes it another origin. It would answer with good text,
    // so a redirect that was followed would show as "text:AB".
    LoopbackHttpServer elsewhere([](const LoopbackHttpServer::Request&) { return Response::json(200, kTwoParts); });
    const QByteArray target = "http://127.0.0.1:" + QByteArray::number(elsewhere.port()) + "/v1/responses";
    // The status of the redirect itself is reported, so each of the four gives a message with its
    // own number.
    for (int status : {301, 302, 307, 308}) {
        OpenAIWorld world([&](const LoopbackHttpServer::Request&) { return Response::redirect(status, target); });
        EXPECT_EQ(world.rewrite().describe(), failureLine(F::invalidRequestWith(status))) << status;
        EXPECT_EQ(world.server.requests().size(), 1u);
    }
    QCoreApplication::processEvents();
    // One server stands for all four rounds, so 0 means that neither the key nor the text reached
    // the other origin in any of them.
    EXPECT_EQ(elsewhere.connections(), 0);
}

TEST(OpenAIService, RedirectWithinTheOriginIsFollowedWithTheKey) {
    // 307 and 308 repeat the request with its method and body. 302 and 303 turn the POST into a
    // GET without a body.
    const struct {
        int status;
        QByteArray method;
        QByteArray body;
    } rows[] = {
        {307, "POST", R"({"input":"본문","instructions":"지시","model":"gpt-5.4-mini","store":false})"},
        {308, "POST", R"({"input":"본문","instructions":"지시","model":"gpt-5.4-mini","store":false})"},
        {302, "GET", ""},
        {303, "GET", ""},
    };
    for (const auto& row : rows) {
        OpenAIWorld world([&](const LoopbackHttpServer::Request& r) {
            // Only the first path redirects, so the second request gets the answer. The location
            // has no host and is resolved against the address of the first request.
            if (r.target == "/v1/responses") return Response::redirect(row.status, "/v1/responses-moved");
            return Response::json(200, kTwoParts);
        });
        EXPECT_EQ(world.rewrite(QStringLiteral("gpt-5.4-mini"), QStringLiteral("sk-r")).describe(),
                  QStringLiteral("text:AB"))
            << row.status;
        const auto requests = world.server.requests();
        // Must stop the test on failure, because the checks below index the second request.
        ASSERT_EQ(requests.size(), 2u) << row.status;
        EXPECT_EQ(requests[0].target, "/v1/responses");
        EXPECT_EQ(requests[1].target, "/v1/responses-moved");
        EXPECT_EQ(requests[1].method, row.method) << row.status;
        EXPECT_EQ(requests[1].body, row.body) << row.status;
        // The origin has not changed, so the key goes along to the new path.
        EXPECT_EQ(requests[1].header("authorization"), "Bearer sk-r") << row.status;
    }
}

TEST(OpenAIService, RedirectLoopEndsWithItsStatus) {
    OpenAIWorld world([](const LoopbackHttpServer::Request& r) {
        // The first request, to /v1/responses, is sent to /v1/a, that one to /v1/b, and then back
        // and forth. No address ever redirects to itself, so only a limit on the number of
        // redirects can end the chain.
        return Response::redirect(307, r.target == "/v1/a" ? "/v1/b" : "/v1/a");
    });
    EXPECT_EQ(world.rewrite().describe(), failureLine(F::invalidRequestWith(307)));
    // The first request and fifty redirects followed, then no more.
    EXPECT_EQ(world.server.requests().size(), 51u);
}

TEST(OpenAIService, RedirectWithoutAPlaceIsRefusedWithItsStatus) {
    // An empty Location gives nowhere to go. The call ends with the redirect's own status and must
    // not ask the same address again.
    OpenAIWorld world([](const LoopbackHttpServer::Request&) { return Response::redirect(302, ""); });
    EXPECT_EQ(world.rewrite().describe(), failureLine(F::invalidRequestWith(302)));
    EXPECT_EQ(world.server.requests().size(), 1u);
}

TEST(OpenAIService, StallingServerTimesOutUnderTheIdleLimit) {
    OpenAIWorld world([](const LoopbackHttpServer::Request&) { return Response::stalled(); });
    auto session = world.session();
    // Short, so the test ends quickly. The session must be passed on to the call, because the
    // change is made to this copy alone.
    session.rewriteTimeout = std::chrono::milliseconds(300);
    EXPECT_EQ(world.rewrite(QStringLiteral("gpt-5.4-mini"), QStringLiteral("sk-1"), std::nullopt, {}, session).describe(),
              failureLine(F::timeout));
    // A time-out is final: the request is not sent a second time.
    EXPECT_EQ(world.server.requests().size(), 1u);
}

TEST(OpenAIService, ConnectionTestHasItsOwnIdleLimit) {
    OpenAIWorld world([](const LoopbackHttpServer::Request&) { return Response::stalled(); });
    auto session = world.session();
    // Only the limit of the connection test is shortened. A call that ran under rewriteTimeout by
    // mistake would not be ended by it.
    session.modelCheckTimeout = std::chrono::milliseconds(300);
    EXPECT_EQ(test::Outcome::of(OpenAIService::testConnection(QStringLiteral("m"), QStringLiteral("k"), session)).describe(),
              failureLine(F::timeout));
}

TEST(OpenAIService, CancellingWhileTheServerStallsAbortsTheRequest) {
    OpenAIWorld world([](const LoopbackHttpServer::Request&) { return Response::stalled(); });
    CancellationToken token;
    // The timer fires in the event loop that runs while the call waits. The lambda holds a copy of
    // the token, so this also relies on copies sharing one cancelled state.
    QTimer::singleShot(150, [token] { token.cancel(); });
    // The idle limit is far away: only the cancellation can end this call.
    EXPECT_EQ(world.rewrite(QStringLiteral("gpt-5.4-mini"), QStringLiteral("sk-1"), std::nullopt, token).describe(),
              QStringLiteral("cancelled"));
    EXPECT_EQ(world.server.requests().size(), 1u);

    // The aborted exchange is never picked up again: the next request gets its own
    // connection and its own answer.
    world.server.setHandler([](const LoopbackHttpServer::Request&) { return Response::json(200, kTwoParts); });
    EXPECT_EQ(world.rewrite().describe(), QStringLiteral("text:AB"));
    // One connection for the stalled request and one for the new request. A count of 1 would mean
    // that the aborted connection had been used again.
    EXPECT_EQ(world.server.connections(), 2);
}

TEST(OpenAIService, BodyBeyondTheCapIsNotRead) {
    // One byte more than the cap, the smallest body that must be refused.
    const QByteArray flood(qsizetype(OpenAIResponseDecoder::maxBodyBytes) + 1, ' ');
    const struct {
        // With 429 and 503 the status already settles the outcome, so an oversized error body does
        // not turn them into malformed answers. A 429 whose code cannot be read counts as a rate
        // limit, as in the status table.
        int status;
        QString expected;
    } rows[] = {
        {200, failureLine(F::malformed)},
        {429, failureLine(F::rateLimited)},
        {503, failureLine(F::server)},
    };
    for (const auto& row : rows) {
        OpenAIWorld world([&](const LoopbackHttpServer::Request&) { return Response::json(row.status, flood); });
        EXPECT_EQ(world.rewrite().describe(), row.expected) << row.status;
    }
}

TEST(OpenAIService, FailedLoadIsOfflineOnlyWhenTheProbeSaysSo) {
    // A port the system has just handed out and that is closed again when the block ends.
    // Connecting to it fails at once, unless another process takes it in the meantime.
    quint16 closedPort;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    // The load fails in the same way both times and only the probe's answer differs, so the
    // message can depend on nothing else.
    for (bool offline : {true, false}) {
        OpenAIWorld world;
        world.offline = offline;
        // Built by hand to aim at the closed port instead of the world's own server. The last
        // argument is the probe that says whether the machine is offline.
        auto session = OpenAIService::Session::forLoopbackTesting(world.network, closedPort, {}, [offline] { return offline; });
        EXPECT_EQ(world.rewrite(QStringLiteral("m"), QStringLiteral("k"), std::nullopt, {}, session).describe(),
                  failureLine(offline ? F::offline : F::network));
    }
}

TEST(OpenAIService, AnswerThatIsNotHttpIsABrokenConnection) {
    // The bytes hold no HTTP status line and the server closes after them, so there is no status
    // or body to judge. That is a network failure; "malformed" is kept for real HTTP answers with
    // an unusable body.
    OpenAIWorld world([](const LoopbackHttpServer::Request&) { return Response::rawBytes("SSH-2.0-OpenSSH\r\n\r\n"); });
    EXPECT_EQ(world.rewrite().describe(), failureLine(F::network));
}

}  // namespace
}  // namespace qm
