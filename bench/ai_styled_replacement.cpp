// The style-keeping replacement of one range (grapheme split, keys, shortest edit script and
// the attributed result) at 1,000 and 10,000 graphemes with 10 % and 100 % of them changed,
// beside Qt's own grapheme split of the same old and new text (the floor: every replacement
// must at least find the characters), and the same characters in reverse order. Peak memory
// is the rise of the resident set over one call, after returning free heap pages to the system.
#include "SideBySide.h"
#include "ai-proposals/AIStyleKeepingReplacement.h"

#include <QTextBoundaryFinder>
#include <benchmark/benchmark.h>

#include <QFile>

#include <malloc.h>

using namespace qm;

namespace {

// Korean sermon prose with a change of font every few words, as a styled selection has.
AttributedText styledOld(int graphemes) {
    static const QString words[] = {QStringLiteral("하나님의 "), QStringLiteral("은혜가 "), QStringLiteral("우리 "),
                                    QStringLiteral("모두에게 "), QStringLiteral("넘치기를 "), QStringLiteral("바랍니다. "),
                                    QStringLiteral("말씀 "), QStringLiteral("안에서 "), QStringLiteral("함께 "),
                                    QStringLiteral("걸어갑시다. ")};
    AttributedText t;
    for (int i = 0; t.length() < graphemes; ++i) {
        TextAttributes a;
        a.font = TextFont{QStringLiteral("Noto Serif CJK KR"), 11.0 + (i % 3), i % 4 == 0, i % 5 == 0};
        t.appendText(words[i % 10], a);
    }
    return t.substring({0, graphemes});  // all characters here are one code unit
}

// Every tenth (or every) syllable moved to another one; spaces stay.
QString changed(const QString& old, int everyNth) {
    QString s = old;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (i % everyNth != 0) continue;
        s[i] = (u >= 0xAC00 && u <= 0xD7A3) ? QChar(char16_t(0xAC00 + (u - 0xAC00 + 28 * 37) % 11172)) : QChar(u'·');
    }
    return s;
}

qint64 statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Resident-set rise over one call of f, in KiB; -1 where the system cannot say.
template <class F> qint64 peakRiseKb(F&& f) {
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return -1;
    clear.close();
    const qint64 before = statusKb("VmRSS:");
    f();
    const qint64 peak = statusKb("VmHWM:");
    return before < 0 || peak < 0 ? -1 : peak - before;
}

void BM_StyledReplacement(benchmark::State& state) {
    const int graphemes = int(state.range(0));
    // 10 and 100: every tenth or every syllable moved to another; 101: the same characters
    // in reverse order (rewritten throughout with the old text's own letters, the search's
    // hard case).
    const int mode = int(state.range(1));
    const AttributedText rich = styledOld(graphemes);
    QString newText;
    if (mode == 101) {
        for (qsizetype i = rich.length() - 1; i >= 0; --i) newText += rich.string()[i];
    } else {
        newText = changed(rich.string(), mode == 100 ? 1 : 10);
    }
    const TextRange range{0, rich.length()};
    if (AIProposalFormatter::styledReplacement(newText, range, rich).string() != newText) {
        state.SkipWithError("result differs from the new text");
        return;
    }
    auto ours = [&] { benchmark::DoNotOptimize(AIProposalFormatter::styledReplacement(newText, range, rich)); };
    // Qt's own grapheme boundaries of both texts.
    auto split = [&] {
        for (const QString& t : {rich.string(), newText}) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, t);
            qsizetype n = 0;
            while (finder.toNextBoundary() >= 0) ++n;
            benchmark::DoNotOptimize(n);
        }
    };
    state.counters["peak_kb"] = double(peakRiseKb(ours));
    state.counters["split_peak_kb"] = double(peakRiseKb(split));
    qm::bench::sideBySide(state, graphemes > 5000 ? 5 : 15, "split", ours, split);
    state.counters["graphemes"] = graphemes;
    state.counters["changed_pct"] = mode == 101 ? 100 : mode;
    state.counters["reversed"] = mode == 101;
}
BENCHMARK(BM_StyledReplacement)
    ->Args({1000, 10})
    ->Args({1000, 100})
    ->Args({10000, 10})
    ->Args({10000, 100})
    ->Args({1000, 101})
    ->Args({10000, 101})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
