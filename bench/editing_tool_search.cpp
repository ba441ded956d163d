// One search keystroke on the editing tools' contents over the whole catalogue (57 local and
// 17 AI tools in the standard layout, section "전체 도구"), offscreen: the query typed one
// character at a time and cleared again, each keystroke timed until its relayout and repaint
// are done (p50 and p95 beside one 60 Hz frame, 16.7 ms). Nothing is written to disk.
// Two ways of painting: as the program does (the event loop paints what changed, after the
// posted layout requests), and a forced repaint of the whole view before the queue drains,
// which paints the cards that moved a second time when the queue is then drained.
#include "app/AppModel.h"
#include "app/ui/editing-tools/EditingToolContents.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "platform/testing/MemoryUserDefaults.h"
#include "templates/LibraryUsageStore.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace qm;

double toolSearchPercentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

struct ToolScreen {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults = makeMemoryUserDefaults(QStringLiteral("bench"));
    std::unique_ptr<Clock> clock = makeSystemClock();
    std::unique_ptr<AppModel> model;
    std::unique_ptr<EditingToolsWorkspace> workspace;
    std::unique_ptr<EditingToolContents> view;
    ToolScreen() {
        AppServices s;
        s.defaults = defaults.get();
        s.supportDirectory = dir.path();
        model = std::make_unique<AppModel>(std::move(s.completed()));
        workspace = std::make_unique<EditingToolsWorkspace>(*model, *model->services().libraryUsageStore, *clock,
                                                            [] { return QPointF(); });
        workspace->setSelectedSection(EditingLibrarySection::all());
        view = std::make_unique<EditingToolContents>(*model, *workspace, *clock, [] { return QPoint(); });
        view->resize(1100, 760);
        view->show();
        settle();
    }
    void settle(bool forcedRepaint = false) {
        for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (forcedRepaint) view->repaint();
        QApplication::processEvents();
    }
};

void BM_search_keystroke_74_tools(benchmark::State& state) {
    const bool forcedRepaint = state.range(0) != 0;
    ToolScreen s;
    size_t tools = s.workspace->allToolResults().size();
    // Typed and taken back: hits shrink from many to few, then every card comes back.
    const QString typed = QStringLiteral("공백 정리");
    std::vector<double> samples;
    for (auto _ : state) {
        for (qsizetype i = 0; i <= typed.size() * 2; ++i) {
            const qsizetype length = i <= typed.size() ? i : typed.size() * 2 - i;
            const auto t0 = std::chrono::steady_clock::now();
            s.workspace->setSearchText(typed.left(length));
            s.settle(forcedRepaint);
            samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    state.counters["tools"] = double(tools);
    state.counters["p50_ms"] = toolSearchPercentile(samples, 0.5);
    state.counters["p95_ms"] = toolSearchPercentile(samples, 0.95);
    state.counters["frame_60Hz_ms"] = 16.7;
}

}  // namespace

// 0: painted by the event loop, as in the program; 1: a forced repaint of the whole view.
BENCHMARK(BM_search_keystroke_74_tools)->Arg(0)->Arg(1)->ArgName("forced_repaint")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
