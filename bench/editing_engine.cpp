// Every local text tool over generated Korean sermon text of 10 KB, 100 KB and 1 MB (UTF-8),
// each alternately beside a plain QString copy of the same text. The ratios across the three
// sizes show whether a tool grows linearly with the text.
#include "SideBySide.h"
#include "editing-engine/LocalEditingEngine.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QStringList>
#include <map>

namespace {

using qm::LocalEditingTool;

// Paragraphs as a sermon manuscript has them: Hangul prose with double spaces and tabs,
// references in both forms, numbers, money, dates, telephone numbers, English sentences,
// brackets, ellipses, emoji and list markers; shuffled by a fixed sequence.
QString sermonText(qsizetype utf8Bytes) {
    static const char* const pieces[] = {
        "태초에 하나님이 천지를 창조하시니라.  땅이 혼돈하고 공허하며\t흑암이 깊음 위에 있고 ",
        "요한복음 3장 16절 말씀처럼 하나님이 세상을 이처럼 사랑하사 독생자를 주셨으니 ",
        "롬 8:28, 고전 13:4-7 그리고 시 23편을 함께 읽겠습니다. ",
        "올해 예산은 125000원에서 1,200,000원으로 늘었고 참석 인원은 25명입니다. ",
        "문의: 010-1234-5678 또는 0212345678 (2026-09-06 주일) ",
        "grace is enough. love remains! ",
        "（안내） 「믿음」과 『소망』… 정말입니까??? 잠시만...... ",
        "😊 은혜가 충만합니다 ",
        "• 기도\n• 말씀\n1) 찬양\n",
        "\n\n\n둘째 문단입니다.  ",
        "ＡＢＣ１２３ 全角 ",
        "\r\n",
    };
    const int count = int(std::size(pieces));
    QString out;
    qsizetype bytes = 0;
    quint32 x = 2463534242u;
    while (bytes < utf8Bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const char* piece = pieces[x % quint32(count)];
        out += QString::fromUtf8(piece);
        bytes += qsizetype(qstrlen(piece));
    }
    return out;
}

const QString& textOf(int64_t kilobytes) {
    static std::map<int64_t, QString> cache;
    auto& text = cache[kilobytes];
    if (text.isEmpty()) text = sermonText(kilobytes * 1024);
    return text;
}

// Each tool beside a plain QString pass over the same text: every character read and written
// into a fresh string (white space made a plain space), which any tool that rewrites the
// text must at least do.
void BM_Tool(benchmark::State& state, LocalEditingTool tool) {
    const QString& text = textOf(state.range(0));
    const bool reports = tool == LocalEditingTool::estimateSermonTime || tool == LocalEditingTool::auditBibleReferences;
    qm::bench::sideBySide(
        state, state.range(0) >= 1024 ? 5 : 15, "plain_copy",
        [&] {
            if (reports) benchmark::DoNotOptimize(qm::LocalEditingEngine::report(tool, text));
            else benchmark::DoNotOptimize(qm::LocalEditingEngine::transform(text, tool));
        },
        [&] {
            QString out;
            out.reserve(text.size());
            for (const QChar c : text) out.append(c.isSpace() ? QChar(u' ') : c);
            benchmark::DoNotOptimize(out);
        });
    state.counters["text_KB"] = double(state.range(0));
}

const bool kRegistered = [] {
    for (LocalEditingTool tool : qm::allLocalEditingTools()) {
        const int index = int(tool);
        if (index >= int(LocalEditingTool::todayDate) && index <= int(LocalEditingTool::nextMonthRange)) continue;
        benchmark::RegisterBenchmark(qm::rawValue(tool).toStdString().c_str(), BM_Tool, tool)
            ->Arg(10)
            ->Arg(100)
            ->Arg(1024)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
