// The Codex client's reading of its child's output, each beside its floor, alternately:
// Qt's JSON parse (QJsonDocument::fromJson) of the same bytes alone. One 16 MiB response
// line arriving in 4 KiB chunks, and 100,000 small notifications arriving in one chunk.
#include "SideBySide.h"
#include "ai/codex/CodexAppServerClient.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

using namespace qm;

namespace {

// Answers the handshake at once; everything else goes nowhere.
class BenchTransport : public CodexRPCTransport {
public:
    // The second callback is dropped, so this transport never reports an end of its own; only the
    // data callback is kept for replies.
    void start(std::function<void(QByteArray)> onData, std::function<void()>) override { m_onData = std::move(onData); }
    // The reply is delivered from inside send, before it returns, and always carries id 1, so it
    // answers a handshake request numbered 1. The closing quote in the pattern keeps a method
    // named "initialized" from matching and drawing a second reply.
    void send(const QByteArray& bytes) override {
        if (bytes.contains("\"initialize\"")) m_onData(R"({"id":1,"result":{}})"
                                                       "\n");
    }
    void stop() override {}
private:
    std::function<void(QByteArray)> m_onData;
};

std::unique_ptr<CodexAppServerClient> connectedClient() {
    CodexAppServerClient::Options o;
    o.transportFactory = [] { return std::make_unique<BenchTransport>(); };
    o.root = QStringLiteral("/nonexistent");
    auto client = std::make_unique<CodexAppServerClient>(std::move(o));
    qm::waitFor(client->connect(QStringLiteral("/bench/codex")));
    return client;
}

// A response line of exactly 16 MiB with its line feed, for an id nobody waits for.
const QByteArray& bigLine() {
    static const QByteArray line = [] {
        // The filler makes up the exact size: 28 bytes of head, 3 of tail and 1 line feed leave
        // 16,777,184 of the 16,777,216 bytes for the letter a.
        const QByteArray head = R"({"id":987654,"result":{"p":")";
        const QByteArray tail = "\"}}";
        return head + QByteArray(16 * 1024 * 1024 - head.size() - tail.size() - 1, 'a') + tail + '\n';
    }();
    return line;
}

const QByteArray& manyMessages() {
    static const QByteArray chunk = [] {
        QByteArray out;
        for (int i = 0; i < 100000; ++i)
            out += R"({"method":"item/started","params":{"threadId":"thr","n":)" + QByteArray::number(i) + "}}\n";
        return out;
    }();
    return chunk;
}

void BM_Client_OneLineIn4KiBChunks(benchmark::State& state) {
    auto client = connectedClient();
    const QByteArray& line = bigLine();
    const QByteArray alone = line.chopped(1);
    std::vector<QByteArray> chunks;
    // Cut before the timing into exactly 4096 chunks. The only line feed is the last byte of the
    // last chunk, so the line stays incomplete until then.
    for (qsizetype at = 0; at < line.size(); at += 4096) chunks.push_back(line.mid(at, 4096));
    qm::bench::sideBySide(
        state, 15, "QJsonDocument",
        [&] {
            for (const QByteArray& c : chunks) client->receive(c, client->sessionID());
        },
        [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(alone)); });
    // A client that disconnected midway would make the timings meaningless, so the run is marked
    // as an error.
    if (!client->isConnected()) state.SkipWithError("connection ended");
    state.counters["line_MiB"] = double(line.size()) / (1024 * 1024);
}

void BM_Client_100000MessagesInOneChunk(benchmark::State& state) {
    auto client = connectedClient();
    // This first call also builds the static text, keeping that cost out of the timed rounds. The
    // text ends in a line feed, so the split yields 100,001 items, the last one empty and skipped
    // below.
    const QList<QByteArray> lines = manyMessages().split('\n');
    qm::bench::sideBySide(
        state, 9, "QJsonDocument", [&] { client->receive(manyMessages(), client->sessionID()); },
        [&] {
            for (const QByteArray& l : lines)
                if (!l.isEmpty()) benchmark::DoNotOptimize(QJsonDocument::fromJson(l));
        });
    if (!client->isConnected()) state.SkipWithError("connection ended");
    state.counters["messages"] = 100000;
}

}  // namespace

BENCHMARK(BM_Client_OneLineIn4KiBChunks)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Client_100000MessagesInOneChunk)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
