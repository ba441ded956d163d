#pragma once
// Times our code and its floor or peer alternately in one run, so that load from other
// processes on a shared machine falls on both alike, and reports minimum and median of
// each side with their ratio (ours / peer) as counters of one benchmark row.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::bench {

struct Samples {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double min() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
    double median() const {
        if (ms.empty()) return 0;
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        const size_t n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
};

template <class F> double timeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// "ms_min", "ms_med" for ours, "<peer>_ms_min", "<peer>_ms_med" for the peer, and
// "x_<peer>_min" / "x_<peer>_med": ours divided by the peer (below 1 is faster).
inline void report(benchmark::State& state, const Samples& ours, const Samples& peer, const std::string& peerName) {
    state.counters["ms_min"] = ours.min();
    state.counters["ms_med"] = ours.median();
    state.counters[peerName + "_ms_min"] = peer.min();
    state.counters[peerName + "_ms_med"] = peer.median();
    state.counters["x_" + peerName + "_min"] = peer.min() > 0 ? ours.min() / peer.min() : 0;
    state.counters["x_" + peerName + "_med"] = peer.median() > 0 ? ours.median() / peer.median() : 0;
}

// Runs both sides once, ours first in even rounds and the other first in odd ones.
template <class Ours, class Other> void inRoundOrder(int round, Ours&& ours, Other&& other) {
    if (round % 2) {
        other();
        ours();
    } else {
        ours();
        other();
    }
}

// Runs `rounds` pairs, swapping which side goes first every round.
template <class Ours, class Peer>
void sideBySide(benchmark::State& state, int rounds, const std::string& peerName, Ours&& ours, Peer&& peer) {
    Samples a, b;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r)
            inRoundOrder(
                r, [&] { a.add(timeMs(ours)); }, [&] { b.add(timeMs(peer)); });
    }
    report(state, a, b, peerName);
}

// Times every side once per round, a different one going first each round: for a floor
// and a companion measured beside ours (`sides` pairs each Samples with its work).
inline void inTurns(benchmark::State& state, int rounds,
                    const std::vector<std::pair<Samples*, std::function<void()>>>& sides) {
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r)
            for (size_t i = 0; i < sides.size(); ++i) {
                const auto& [samples, work] = sides[(size_t(r) + i) % sides.size()];
                samples->add(timeMs(work));
            }
    }
}

// Peak resident memory (MB) of `work` run alone in a forked child: the child's own
// high-water mark, not this process's. A child starts with its parent's resident pages, so
// call it while this process is still small and print `peakRssInChild([] {})` beside it.
template <class F> double peakRssInChild(F&& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return double(usage.ru_maxrss) / 1024.0;
}

// "peak_RSS_MB" of `work` in a child, with "child_base_RSS_MB" (an empty child) beside it.
template <class F> void reportPeakRss(benchmark::State& state, F&& work, const std::string& prefix = {}) {
    state.counters[prefix + "peak_RSS_MB"] = peakRssInChild(std::forward<F>(work));
    state.counters["child_base_RSS_MB"] = peakRssInChild([] {});
}

}  // namespace qm::bench
