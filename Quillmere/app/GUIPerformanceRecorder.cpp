#include "app/GUIPerformanceRecorder.h"
#include <time.h>

namespace qm {

struct GUIPerformanceRecorder::Impl {};

GUIPerformanceRecorder::GUIPerformanceRecorder(std::optional<QString>, Clock, std::function<bool()>, int, Sink)
    : m_impl(std::make_shared<Impl>()) {}
GUIPerformanceRecorder::~GUIPerformanceRecorder() = default;

GUIPerformanceRecorder& GUIPerformanceRecorder::shared() {
    static GUIPerformanceRecorder recorder(std::nullopt);
    return recorder;
}
std::optional<QString> GUIPerformanceRecorder::configuredOutputURL() { return std::nullopt; }
bool GUIPerformanceRecorder::begin(GUIPerformanceKind, const QUuid&, GUIPerformanceStartBoundary, std::optional<std::uint64_t>) {
    return false;
}
void GUIPerformanceRecorder::finish(const QUuid&, GUIPerformanceOutcome) {}
void GUIPerformanceRecorder::abortSession(std::optional<QUuid>, GUIPerformanceOutcome) {}
bool GUIPerformanceRecorder::foregroundIsValid() const { return false; }
std::uint64_t GUIPerformanceRecorder::uptimeNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000000ull + std::uint64_t(ts.tv_nsec);
}
std::optional<std::uint64_t> GUIPerformanceRecorder::currentUserEventUptimeNanoseconds() { return std::nullopt; }
void GUIPerformanceRecorder::installUserEventClock() {}
void GUIPerformanceRecorder::append(const GUIPerformanceSample&, const QString&) {}

}  // namespace qm
