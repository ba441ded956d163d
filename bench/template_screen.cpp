// The template screen over 100,000 templates in 100 folders, offscreen: the first paint of
// "전체 템플릿" and a section switch, each alternately beside bare widgets (one QLabel per live
// card in a scroll area); a search keystroke until its results are drawn (p50 and p95 beside a
// 200 ms ceiling) and a scroll frame (p50 and p95 beside one 60 Hz frame, 16.7 ms), each with
// a floor measured alternately in the same run: a bare code-unit search of every text, and
// the same scroll step over bare widgets. Peak memory of the first paint in a child process of
// its own. Nothing is written to disk: the library is handed to the model.
#include "SideBySide.h"
#include "app/AppModel.h"
#include "app/ui/templates/TemplateCardList.h"
#include "app/ui/templates/TemplateLibraryView.h"
#include "platform/testing/MemoryUserDefaults.h"
#include "templates/LibraryUsageStore.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>

namespace {

using namespace qm;

constexpr int kTemplates = 100000;
constexpr int kFolders = 100;

TemplateFolderList bigLibrary() {
    TemplateFolderList folders;
    const QString body = QStringLiteral("주일 예배 광고와 기도 제목입니다. 다음 주 성가대 연습은 토요일 오후입니다.");
    for (int f = 0; f < kFolders; ++f) {
        folders.push_back({QUuid::createUuid(), QStringLiteral("폴더 %1").arg(f, 3, 10, QLatin1Char('0')), {}});
        for (int i = 0; i < kTemplates / kFolders; ++i) {
            const int n = f * (kTemplates / kFolders) + i;
            folders.back().templates.push_back({QUuid::createUuid(), QStringLiteral("템플릿 %1").arg(n), body, body + QStringLiteral(" %1").arg(n), {}, QDateTime::fromSecsSinceEpoch(1772356530, QTimeZone::utc())});
        }
    }
    return folders;
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class F> double timed(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return ms(std::chrono::steady_clock::now() - t0);
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

struct Screen {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults = makeMemoryUserDefaults(QStringLiteral("bench"));
    std::unique_ptr<AppModel> model;
    std::unique_ptr<TemplateLibraryView> view;
    Screen() {
        AppServices s;
        s.defaults = defaults.get();
        s.supportDirectory = dir.path();
        model = std::make_unique<AppModel>(std::move(s.completed()));
        model->setFolders(bigLibrary());
    }
    void build() {
        view = std::make_unique<TemplateLibraryView>(*model, *model->services().libraryUsageStore, nullptr);
        view->resize(1100, 760);
    }
    void paint() {
        view->repaint();
        QApplication::processEvents();
    }
    // The screen built, shown and laid out, for a benchmark run on its own.
    void ready() {
        if (view) return;
        build();
        view->show();
        paint();
    }
};

// Made on first use and closed before the application object goes.
std::unique_ptr<Screen> g_screen;

Screen& screen() {
    if (!g_screen) g_screen = std::make_unique<Screen>();
    return *g_screen;
}

// The floor of a screen: bare widgets, one QLabel card per card the view keeps alive, with
// the same names, in a grid inside a scroll area; built, shown and painted.
struct BareScreen {
    std::unique_ptr<QScrollArea> area;
    std::vector<QLabel*> cards;
    void build(const TemplateFolderList& folders, int live, int folder) {
        area = std::make_unique<QScrollArea>();
        auto* grid = new QWidget;
        auto* layout = new QGridLayout(grid);
        cards.clear();
        for (int i = 0; i < live; ++i) {
            auto* card = new QLabel(grid);
            layout->addWidget(card, i / 3, i % 3);
            cards.push_back(card);
        }
        fill(folders, folder);
        area->setWidget(grid);
        area->setWidgetResizable(true);
        area->resize(1100, 760);
        area->show();
        paint();
    }
    void fill(const TemplateFolderList& folders, int folder) {
        const auto& list = folders[size_t(folder)].templates;
        for (size_t i = 0; i < cards.size(); ++i) cards[i]->setText(list[i % list.size()].name + u'\n' + list[i % list.size()].preview);
    }
    void paint() {
        area->repaint();
        QApplication::processEvents();
    }
};

void BM_first_paint_all(benchmark::State& state) {
    // Memory first, in a child of its own: the library handed over, the screen built and painted.
    qm::bench::reportPeakRss(state, [] {
        Screen s;
        s.ready();
    });
    Screen& s = screen();
    s.ready();
    const int live = std::max(1, s.view->cardList()->liveCardCount());
    BareScreen bare;
    qm::bench::sideBySide(
        state, 3, "bare_widgets",
        [&] {
            s.build();
            s.view->show();
            s.paint();
        },
        [&] { bare.build(s.model->folders(), live, 0); });
    state.counters["templates"] = kTemplates;
    state.counters["live_cards"] = live;
}

void BM_section_switch(benchmark::State& state) {
    Screen& s = screen();
    s.ready();
    const int live = std::max(1, s.view->cardList()->liveCardCount());
    const QUuid folder = s.model->folders()[kFolders / 2].id;
    BareScreen bare;
    bare.build(s.model->folders(), live, 0);
    bool toFolder = true, bareToFolder = true;
    qm::bench::sideBySide(
        state, 10, "bare_widgets",
        [&] {
            s.view->selectSection(toFolder ? TemplateLibrarySection::folder(folder) : TemplateLibrarySection::all());
            s.paint();
            toFolder = !toFolder;
        },
        [&] {
            bare.fill(s.model->folders(), bareToFolder ? kFolders / 2 : 0);
            bare.paint();
            bareToFolder = !bareToFolder;
        });
}

void BM_search_keystroke(benchmark::State& state) {
    Screen& s = screen();
    s.ready();
    s.view->selectSection(TemplateLibrarySection::all());
    const QString typed = QStringLiteral("템플릿 9999");
    // Every template's four texts in a plain list, copied out before the timing.
    std::vector<std::array<QString, 4>> texts;
    for (const TemplateFolder& f : s.model->folders())
        for (const SavedTemplate& t : f.templates) texts.push_back({t.name, t.preview, t.text, f.name});
    std::vector<double> samples;
    std::vector<double> floor;
    size_t found = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        for (qsizetype i = 1; i <= typed.size(); ++i) {
            const auto ours = [&] {
                samples.push_back(timed([&] {
                    s.view->setSearchText(typed.left(i));
                    s.paint();
                }));
            };
            // The floor: one exact code-unit search of every template's four texts, no folding,
            // no list and no drawing.
            const QString needle = typed.left(i).trimmed();
            const auto bare = [&] {
                floor.push_back(timed([&] {
                    for (const auto& four : texts)
                        found += four[0].contains(needle) || four[1].contains(needle) || four[2].contains(needle) ||
                                 four[3].contains(needle);
                }));
            };
            if (oursFirst) {
                ours();
                bare();
            } else {
                bare();
                ours();
            }
            oursFirst = !oursFirst;
        }
        s.view->setSearchText(QString());
    }
    benchmark::DoNotOptimize(found);
    state.counters["p50_ms"] = percentile(samples, 0.5);
    state.counters["p95_ms"] = percentile(samples, 0.95);
    state.counters["floor_p50_ms"] = percentile(floor, 0.5);
    state.counters["floor_p95_ms"] = percentile(floor, 0.95);
    state.counters["ceiling_ms"] = 200;
}

void BM_scroll_frame(benchmark::State& state) {
    Screen& s = screen();
    s.ready();
    s.view->setSearchText(QString());
    s.view->selectSection(TemplateLibrarySection::all());
    QScrollBar* bar = s.view->cardList()->verticalScrollBar();
    // The floor: bare widgets, a QLabel per template of the first folders in a grid inside a
    // scroll area of the same size, scrolled by the same step and repainted.
    const int live = std::max(1, s.view->cardList()->liveCardCount());
    BareScreen bare;
    bare.build(s.model->folders(), std::max(live, 3 * 400), 0);
    QScrollBar* bareBar = bare.area->verticalScrollBar();
    std::vector<double> samples;
    std::vector<double> floor;
    for (auto _ : state) {
        for (int frame = 0; frame < 120; ++frame) {
            const auto ours = [&] {
                samples.push_back(timed([&] {
                    bar->setValue(bar->value() + 37);  // a wheel's worth of pixels per frame
                    s.view->cardList()->viewport()->repaint();
                }));
            };
            const auto plain = [&] {
                floor.push_back(timed([&] {
                    bareBar->setValue(bareBar->value() + 37 > bareBar->maximum() ? 0 : bareBar->value() + 37);
                    bare.area->viewport()->repaint();
                }));
            };
            qm::bench::inRoundOrder(frame, ours, plain);
        }
    }
    state.counters["p50_ms"] = percentile(samples, 0.5);
    state.counters["p95_ms"] = percentile(samples, 0.95);
    state.counters["floor_p50_ms"] = percentile(floor, 0.5);
    state.counters["floor_p95_ms"] = percentile(floor, 0.95);
    state.counters["frame_60Hz_ms"] = 16.7;
    state.counters["live_cards"] = s.view->cardList()->liveCardCount();
}

}  // namespace

BENCHMARK(BM_first_paint_all)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_section_switch)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_search_keystroke)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_scroll_frame)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_screen.reset();
    return 0;
}
