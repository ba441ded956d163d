// One search keystroke on the editing tools' contents over the whole catalogue (57 local and
// 17 AI tools in the standard layout, section "전체 도구"), offscreen: the query typed one
// character at a time and cleared again, each keystroke timed until its relayout and repaint
// are done (p50 and p95 beside one 60 Hz frame, 16.7 ms), alternately beside bare widgets
// (a QLabel per tool, shown or hidden by a plain QString scan). Nothing is written to disk.
// Two ways of painting: as the program does (the event loop paints what changed, after the
// posted layout requests), and a forced repaint of the whole view before the queue drains,
// which paints the cards that moved a second time when the queue is then drained.
#include "SideBySide.h"
#include "app/AppModel.h"
#include "app/ui/editing-tools/EditingToolContents.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "platform/testing/MemoryUserDefaults.h"
#include "templates/LibraryUsageStore.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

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

// The floor: bare widgets, one QLabel per tool in a grid, shown or hidden after a plain
// case-insensitive QString scan of each tool's name, detail and folder, then painted.
struct BareToolScreen {
    QWidget window;
    std::vector<QLabel*> cards;
    std::vector<QStringList> texts;
    explicit BareToolScreen(const EditingToolsWorkspace& workspace) {
        auto* layout = new QGridLayout(&window);
        const EditingToolsModel& model = workspace.model();
        for (const auto& r : workspace.allToolResults()) {
            const auto* local = std::get_if<LocalEditingTool>(&r.kind);
            const QString name = local ? model.editingName(*local) : model.editingName(std::get<AIToolKind>(r.kind));
            const QString detail = local ? model.editingDetail(*local) : model.editingDetail(std::get<AIToolKind>(r.kind));
            texts.push_back({name, detail, r.folderName});
            auto* card = new QLabel(name + u'\n' + detail, &window);
            layout->addWidget(card, int(cards.size()) / 4, int(cards.size()) % 4);
            cards.push_back(card);
        }
        window.resize(1100, 760);
        window.show();
        QApplication::processEvents();
    }
    void search(const QString& query) {
        const QString q = query.trimmed();
        for (size_t i = 0; i < cards.size(); ++i) {
            bool hit = q.isEmpty();
            for (const QString& t : texts[i]) hit = hit || t.contains(q, Qt::CaseInsensitive);
            cards[i]->setVisible(hit);
        }
        for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
};

void BM_search_keystroke_74_tools(benchmark::State& state) {
    const bool forcedRepaint = state.range(0) != 0;
    ToolScreen s;
    size_t tools = s.workspace->allToolResults().size();
    BareToolScreen bare(*s.workspace);
    // Typed and taken back: hits shrink from many to few, then every card comes back.
    const QString typed = QStringLiteral("공백 정리");
    std::vector<double> samples, floor;
    bool oursFirst = true;
    for (auto _ : state) {
        for (qsizetype i = 0; i <= typed.size() * 2; ++i) {
            const qsizetype length = i <= typed.size() ? i : typed.size() * 2 - i;
            const auto ours = [&] {
                samples.push_back(qm::bench::timeMs([&] {
                    s.workspace->setSearchText(typed.left(length));
                    s.settle(forcedRepaint);
                }));
            };
            const auto bareOne = [&] {
                floor.push_back(qm::bench::timeMs([&] {
                    bare.search(typed.left(length));
                    if (forcedRepaint) bare.window.repaint();
                }));
            };
            if (oursFirst) {
                ours();
                bareOne();
            } else {
                bareOne();
                ours();
            }
            oursFirst = !oursFirst;
        }
    }
    state.counters["tools"] = double(tools);
    state.counters["p50_ms"] = toolSearchPercentile(samples, 0.5);
    state.counters["p95_ms"] = toolSearchPercentile(samples, 0.95);
    state.counters["bare_widgets_p50_ms"] = toolSearchPercentile(floor, 0.5);
    state.counters["bare_widgets_p95_ms"] = toolSearchPercentile(floor, 0.95);
    state.counters["x_bare_widgets_p50"] = state.counters["p50_ms"] / toolSearchPercentile(floor, 0.5);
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
