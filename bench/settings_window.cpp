// The settings window from construction to its first paint, beside bare widgets (as many
// QLabels in a scroll area); and the first opening of a font pop-up over every installed
// family (fontconfig read, sorted by label, filled, shown) beside fontconfig's own list of
// the families alone (floor); each pair alternately. Runs on any Qt platform (offscreen included).
#include "SideBySide.h"

#include "ai/AIRequestActivity.h"
#include "app/AppModel.h"
#include "app/ui/settings/DeferredFontFamilyPicker.h"
#include "app/ui/settings/SettingsView.h"
#include "platform/AppRuntime.h"
#include "platform/NotificationHub.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/MemoryUserDefaults.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/FakeUrlOpener.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

namespace {

using namespace qm;

// Stops the wait at the window's first paint.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

void showUntilPainted(QWidget& w) {
    FirstPaint probe;
    w.installEventFilter(&probe);
    w.show();
    QElapsedTimer limit;
    limit.start();
    while (!probe.painted && limit.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    w.removeEventFilter(&probe);
}

struct World {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults = makeMemoryUserDefaults(QStringLiteral("bench-settings-window"));
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppRuntime> runtime;
    NotificationHub hub;
    AIRequestActivity activity;
    FakeClock clock;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    FakeUrlOpener opener;
    World() {
        AppServices s;
        s.defaults = defaults.get();
        s.supportDirectory = dir.path() + QStringLiteral("/support");
        model = std::make_unique<AppModel>(s);
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/data"));
        runtime = std::make_unique<AppRuntime>(QStringList{QStringLiteral("quillmere")}, env);
    }
};

World& world() {
    static World w;
    return w;
}

// The floor: bare widgets, as many plain QLabels as the settings view has widgets, in a
// scroll area of the same size, built and shown until painted.
void BM_SettingsWindowFirstPaint_vs_BareWidgets(benchmark::State& state) {
    World& w = world();
    SettingsViewContext context;
    context.supportDirectory = w.dir.path() + QStringLiteral("/support");
    context.dialogs = w.dialogs;
    context.urlOpener = &w.opener;
    context.refreshVantorPackFromDisk = []() -> Task<void> { co_return; };
    qsizetype widgets = 0;
    QSize size;
    {
        SettingsView view(*w.model, *w.defaults, context);
        showUntilPainted(view);
        widgets = view.findChildren<QWidget*>().size();
        size = view.size();
    }
    bench::sideBySide(
        state, 6, "bare_widgets",
        [&] {
            SettingsView view(*w.model, *w.defaults, context);
            showUntilPainted(view);
        },
        [&] {
            QScrollArea area;
            auto* page = new QWidget;
            auto* layout = new QVBoxLayout(page);
            for (qsizetype i = 0; i < widgets; ++i) layout->addWidget(new QLabel(QStringLiteral("설정 %1").arg(i), page));
            area.setWidget(page);
            area.resize(size);
            showUntilPainted(area);
        });
    state.counters["widgets"] = double(widgets);
}
BENCHMARK(BM_SettingsWindowFirstPaint_vs_BareWidgets)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every installed family's name as fontconfig lists them, nothing sorted or shown.
int fontconfigFamilies() {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    const int n = set ? set->nfont : 0;
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return n;
}

void BM_FontPopUpFirstOpening_vs_Families(benchmark::State& state) {
    size_t count = 0;
    bench::sideBySide(
        state, 6, "families_floor",
        [&] {
            DeferredFontFamilyPicker picker(QString(), QStringLiteral("글꼴"), QStringLiteral("bench.font"), true, [] {
                return HeaderBibleFontPreference::sortedByLabel(HeaderBibleFontPreference::readInstalledFamilies());
            });
            picker.showPopup();
            picker.hidePopup();
            count = size_t(picker.count());
        },
        [&] { benchmark::DoNotOptimize(fontconfigFamilies()); });
    state.counters["families"] = double(count);
}
BENCHMARK(BM_FontPopUpFirstOpening_vs_Families)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
