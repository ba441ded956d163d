// The Codex client's reading of its child's output, each beside its floor: a strict JSON
// parse of the same bytes alone. One 16 MiB response line arriving in 4 KiB chunks, and
// 100,000 small notifications arriving in one chunk.
#include "ai/codex/CodexAppServerClient.h"
#include "foundation/Json.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace qm;

namespace {

// Answers the handshake at once; everything else goes nowhere.
class BenchTransport : public CodexRPCTransport {
public:
    void start(std::function<void(QByteArray)> onData, std::function<void()>) override { m_onData = std::move(onData); }
    void send(const QByteArray& bytes) override {
        if (bytes.contains("\"initialize\"")) m_onData(R"({"id":1,"result":{}})" "\n");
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
    std::vector<QByteArray> chunks;
    for (qsizetype at = 0; at < line.size(); at += 4096) chunks.push_back(line.mid(at, 4096));
    for (auto _ : state) {
        for (const QByteArray& c : chunks) client->receive(c, client->sessionID());
        if (!client->isConnected()) state.SkipWithError("connection ended");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * line.size());
}

void BM_Floor_ParseTheLineAlone(benchmark::State& state) {
    const QByteArray line = bigLine().chopped(1);
    for (auto _ : state) benchmark::DoNotOptimize(json::parse(line));
    state.SetBytesProcessed(int64_t(state.iterations()) * line.size());
}

void BM_Client_100000MessagesInOneChunk(benchmark::State& state) {
    auto client = connectedClient();
    for (auto _ : state) client->receive(manyMessages(), client->sessionID());
    state.SetBytesProcessed(int64_t(state.iterations()) * manyMessages().size());
}

void BM_Floor_ParseEachMessageAlone(benchmark::State& state) {
    const QList<QByteArray> lines = manyMessages().split('\n');
    for (auto _ : state)
        for (const QByteArray& l : lines)
            if (!l.isEmpty()) benchmark::DoNotOptimize(json::parse(l));
    state.SetBytesProcessed(int64_t(state.iterations()) * manyMessages().size());
}

}  // namespace

BENCHMARK(BM_Client_OneLineIn4KiBChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ParseTheLineAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Client_100000MessagesInOneChunk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_ParseEachMessageAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
