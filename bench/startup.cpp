// Start-up of the application beside a bare Qt window: from exec to the first flushed
// paint of the main window, and the resident size once the program has idled after it.
// Both programs run with the same first-paint probe plugin (startup/FirstPaintProbe.cpp),
// alternately, with settings where the first-run guide is finished. Needs a display:
// run inside scripts/with-desktop.sh.
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Launches the application and a bare window as child processes and compares the figures a probe
// plugin leaves in a report file. One Launcher serves a whole benchmark: it prepares a temporary
// home, then every run spawns a program there, waits for it to exit and parses its report. The
// benchmarks discard their warm-up runs, launch the programs in turn and turn the collected
// samples into counters, giving up at the first failed measurement.
extern char** environ;

namespace {

// Negative values mean "not measured". A failed spawn, a timeout or an absent report leaves them
// at -1, which the benchmarks test before adding a sample.
struct Run {
    double paintMs = -1;
    double residentMB = -1;
};

// CLOCK_MONOTONIC counts from the same origin in every process on the machine, so a stamp taken
// here can be subtracted from one a child took, provided the child reads the same clock.
long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

class Launcher {
public:
    Launcher() {
        // A user who has finished the first-run guide.
        const QString config = m_home.path() + "/config/Quillmere";
        QDir().mkpath(config);
        QDir().mkpath(m_home.path() + "/data");
        QFile defaults(config + "/kr.quillmere.Quillmere.plist");
        if (defaults.open(QIODevice::WriteOnly))
            defaults.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                           "<plist version=\"1.0\"><dict><key>firstRunGuide.completed</key><true/></dict></plist>\n");
    }

    Run run(const char* program, int idleMs, const std::string& font = {}) {
        // The report path is reused, so the old file must go first: a program that dies before
        // painting would otherwise be credited with the previous run's figures.
        const QString report = m_home.path() + "/report";
        QFile::remove(report);
        std::vector<std::string> env;
        // Inherited settings are dropped before ours are appended. With duplicate names, getenv
        // commonly returns the first, so the caller's value would win.
        for (char** e = environ; *e; ++e)
            if (!replaced(*e)) env.push_back(*e);
        env.push_back("XDG_CONFIG_HOME=" + (m_home.path() + "/config").toStdString());
        env.push_back("XDG_DATA_HOME=" + (m_home.path() + "/data").toStdString());
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("QT_PLUGIN_PATH=" QM_PROBE_PLUGIN_PATH);
        env.push_back("QT_QPA_GENERIC_PLUGINS=qmfirstpaint");
        env.push_back("QM_FIRST_PAINT_REPORT=" + report.toStdString());
        env.push_back("QM_FIRST_PAINT_IDLE_MS=" + std::to_string(idleMs));
        if (!font.empty()) env.push_back("QM_BARE_WINDOW_FONT=" + font);
        // These pointers refer into the strings of `env`, which must not grow or change from here
        // until the spawn. The null entry ends the list.
        std::vector<char*> envp;
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string path = program;
        char* argv[] = {path.data(), nullptr};

        Run r;
        pid_t pid = 0;
        // Taken before the spawn, so process creation, loading and linking all count towards the
        // paint time.
        const long long start = nowNs();
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) return r;
        // The idle time extends the limit: 4000 ms of idling allows 34 s in all.
        if (!waitFor(pid, 30000 + idleMs)) return r;
        QFile f(report);
        if (!f.open(QIODevice::ReadOnly)) return r;
        // Lines hold a name and a number; others, such as the empty piece after a final newline,
        // are skipped. A start of 4,800,000,000 ns and a painted_ns of 5,000,000,000 give 200 ms;
        // an rss_kib of 100000 gives 102.4 MB.
        for (const QByteArray& line : f.readAll().split('\n')) {
            const auto parts = line.split(' ');
            if (parts.size() != 2) continue;
            if (parts[0] == "painted_ns") r.paintMs = double(parts[1].toLongLong() - start) / 1e6;
            if (parts[0] == "rss_kib") r.residentMB = parts[1].toDouble() * 1024 / 1e6;
        }
        return r;
    }

private:
    static bool replaced(const std::string& entry) {
        // Matched as prefixes. The "=" confines a name to that exact variable, while
        // QM_FIRST_PAINT_ without it covers both the report path and the idle time.
        for (const char* name : {"XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "QT_PLUGIN_PATH=", "QT_QPA_GENERIC_PLUGINS=",
                                 "QM_FIRST_PAINT_", "QT_QPA_PLATFORM=", "QM_BARE_WINDOW_FONT="})
            if (entry.rfind(name, 0) == 0) return true;
        return false;
    }

    // True means the child ended, however it ended; its status is not examined. Polling every 5 ms
    // does not blur the paint time, which comes from the report.
    static bool waitFor(pid_t pid, int timeoutMs) {
        for (int waited = 0; waited < timeoutMs; waited += 5) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) return true;
            usleep(5000);
        }
        kill(pid, SIGKILL);
        // Reaps the killed child so that no zombie stays behind.
        waitpid(pid, nullptr, 0);
        return false;
    }

    QTemporaryDir m_home;
};

// Every run forces the xcb platform, which needs an X display. On false the benchmark is already
// marked as skipped and the caller must return at once.
bool haveDisplay(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no display: run inside scripts/with-desktop.sh");
        return false;
    }
    return true;
}

void BM_StartupToFirstPaint_BesideBareWindow(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    Launcher launcher;
    // The first runs create the settings and support files and warm the page cache.
    launcher.run(QM_APP_PROGRAM, 0);
    launcher.run(QM_BARE_WINDOW_PROGRAM, 0);
    qm::bench::Samples app, bare;
    for (auto _ : state) {
        for (int r = 0; r < 15; ++r) {
            // Even rounds start with the application, odd ones with the bare window, so neither
            // always benefits from running second. Of 15 rounds, 8 start with the application.
            const bool appFirst = r % 2 == 0;
            const Run a = launcher.run(appFirst ? QM_APP_PROGRAM : QM_BARE_WINDOW_PROGRAM, 0);
            const Run b = launcher.run(appFirst ? QM_BARE_WINDOW_PROGRAM : QM_APP_PROGRAM, 0);
            const Run& appRun = appFirst ? a : b;
            const Run& bareRun = appFirst ? b : a;
            if (appRun.paintMs < 0 || bareRun.paintMs < 0) return state.SkipWithError("a program did not paint");
            app.add(appRun.paintMs);
            bare.add(bareRun.paintMs);
        }
    }
    qm::bench::report(state, app, bare, "bare_window");
}
// One iteration suffices because the rounds are looped inside it; the library's own time therefore
// spans all 30 launches.
BENCHMARK(BM_StartupToFirstPaint_BesideBareWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

// The application idles after its start-up work (the first sermon-data load included).
// A second peer is the bare window drawing in the application's interface font (Noto Sans
// CJK KR where installed), which maps and touches that face as the application does.
void BM_IdleResident_BesideBareWindow(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    Launcher launcher;
    launcher.run(QM_APP_PROGRAM, 0);
    qm::bench::Samples app, bare, sameFont;
    for (auto _ : state) {
        // Each round idles three programs for 4 s, so the three rounds take at least 36 s.
        for (int r = 0; r < 3; ++r) {
            const Run a = launcher.run(QM_APP_PROGRAM, 4000);
            const Run b = launcher.run(QM_BARE_WINDOW_PROGRAM, 4000);
            const Run c = launcher.run(QM_BARE_WINDOW_PROGRAM, 4000, "Noto Sans CJK KR");
            if (a.residentMB < 0 || b.residentMB < 0 || c.residentMB < 0)
                return state.SkipWithError("no resident size");
            app.add(a.residentMB);
            bare.add(b.residentMB);
            sameFont.add(c.residentMB);
        }
    }
    state.counters["rss_MB_min"] = app.min();
    state.counters["rss_MB_med"] = app.median();
    state.counters["bare_window_rss_MB_min"] = bare.min();
    state.counters["bare_window_rss_MB_med"] = bare.median();
    // A ratio of medians: 150 MB beside 100 MB reads 1.5.
    state.counters["x_bare_window_med"] = app.median() / bare.median();
    state.counters["bare_window_same_font_rss_MB_med"] = sameFont.median();
    state.counters["x_bare_window_same_font_med"] = app.median() / sameFont.median();
}
BENCHMARK(BM_IdleResident_BesideBareWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
