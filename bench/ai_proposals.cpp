// Reading the model's inline edits over 100 KB of Korean text (100 and 500 edits), and
// loading a 20 MB last-proposal file, each beside Qt's own JSON parse of the same bytes
// alone (QJsonDocument::fromJson: what any reader of the file or answer must spend).
#include "SideBySide.h"
#include "ai-proposals/AIProposalHistoryStore.h"
#include "ai-proposals/AISuggestionSupport.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace qm;

namespace {

// About 100 KB of UTF-8: numbered sentences, so "제N문장" occurs exactly once.
const QString& sermonText() {
    static const QString text = [] {
        QString s;
        for (int n = 1; s.toUtf8().size() < 100 * 1024; ++n)
            s += QStringLiteral("우리는 제%1문장에서 하나님의 은혜와 사랑을 함께 나눕니다. ").arg(n);
        return s;
    }();
    return text;
}

int sentenceCount() { return int(sermonText().count(QStringLiteral("문장에서"))); }

QString answer(int edits) {
    QString items;
    const int step = sentenceCount() / edits;
    for (int i = 0; i < edits; ++i) {
        const int n = 1 + i * step;
        if (i) items += QLatin1Char(',');
        if (i % 3 == 2)
            items += QStringLiteral(R"({"original":"제%1문장에서 ","action":"delete"})").arg(n);
        else
            items += QStringLiteral(R"({"original":"제%1문장에서","replacement":"제%1문장을 통해","action":"replace"})").arg(n);
    }
    return QStringLiteral("```json\n{\"suggestions\":[") + items + QStringLiteral("]}\n```");
}

void BM_DecodeSuggestions(benchmark::State& state) {
    const QString reply = answer(int(state.range(0)));
    const QString& text = sermonText();
    if (AISuggestionSupport::decode(reply, text).size() != size_t(state.range(0))) {
        state.SkipWithError("edits lost");
        return;
    }
    qm::bench::sideBySide(
        state, 15, "QJsonDocument",
        [&] {
            const auto edits = AISuggestionSupport::decode(reply, text);
            benchmark::DoNotOptimize(AISuggestionSupport::validatedRanges(text, edits));
        },
        [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(reply.mid(8, reply.size() - 12).toUtf8())); });
    state.counters["text_kb"] = double(text.toUtf8().size()) / 1024;
}
BENCHMARK(BM_DecodeSuggestions)->Arg(100)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadRecord(benchmark::State& state) {
    QTemporaryDir dir;
    AIProposalHistoryStore store(dir.path());
    AIProposalRecord record;
    record.id = QUuid::createUuid();
    record.kind = AIProposalKind::whole;
    record.createdAt = QDateTime::currentDateTimeUtc();
    // Text, its proposal form and a rich copy: about 20 MB together.
    QString text = sermonText();
    while (text.toUtf8().size() < 4 * 1024 * 1024) text += text;
    // Four copies in text plus one in Base64 (4/3): 3.75 MB of text makes 20 MB.
    const double bytesPerUnit = double(text.toUtf8().size()) / double(text.size());
    text.truncate(qsizetype(3.75 * 1024 * 1024 / bytesPerUnit));
    record.original = text;
    record.result = text;
    record.displayedText = text + QLatin1Char('\n') + text;
    QByteArray rtf = text.toUtf8();
    record.originalPasteboardItems = {StoredPasteboardItem({{QStringLiteral("public.rtf"), rtf}})};
    store.save(record);
    state.counters["file_mb"] = double(QFile(store.path()).size()) / (1024 * 1024);
    // The peer reads the file too, as the load does.
    qm::bench::sideBySide(
        state, 9, "QJsonDocument", [&] { benchmark::DoNotOptimize(store.loadChecked()); },
        [&] {
            QFile f(store.path());
            if (!f.open(QIODevice::ReadOnly)) std::abort();
            benchmark::DoNotOptimize(QJsonDocument::fromJson(f.readAll()));
        });
}
BENCHMARK(BM_LoadRecord)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
