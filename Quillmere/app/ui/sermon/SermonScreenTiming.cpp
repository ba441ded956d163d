/*
 * Fills the timing hooks with calls to the process-wide recorder and uses them to start a preview
 * measurement under a new id.
 */
#include "app/ui/sermon/SermonScreenTiming.h"

namespace qm {

// The lambdas capture nothing and look up the recorder when called, so building or copying this
// struct doesn't touch it.
SermonScreenTiming SermonScreenTiming::sharedRecorder() {
    SermonScreenTiming t;
    t.currentUserEventUptimeNanoseconds = [] { return GUIPerformanceRecorder::currentUserEventUptimeNanoseconds(); };
    t.begin = [](GUIPerformanceKind kind, const QUuid& id, GUIPerformanceStartBoundary boundary,
                 std::optional<std::uint64_t> time) { return GUIPerformanceRecorder::shared().begin(kind, id, boundary, time); };
    t.finish = [](const QUuid& id, GUIPerformanceOutcome outcome) { GUIPerformanceRecorder::shared().finish(id, outcome); };
    t.abortSession = [](std::optional<QUuid> trigger, GUIPerformanceOutcome outcome) {
        GUIPerformanceRecorder::shared().abortSession(trigger, outcome);
    };
    t.foregroundIsValid = [] { return GUIPerformanceRecorder::shared().foregroundIsValid(); };
    return t;
}

GUIPerformanceKind previewPerformanceKind(SermonMaterialKind kind) {
    switch (kind) {
    case SermonMaterialKind::bible: return GUIPerformanceKind::biblePreview;
    case SermonMaterialKind::responsiveReading: return GUIPerformanceKind::responsiveReadingPreview;
    case SermonMaterialKind::hymn: return GUIPerformanceKind::hymnPreview;
    case SermonMaterialKind::corwell: return GUIPerformanceKind::corwellPreview;
    }
    // Reached only by a value outside the enumerators, which is then measured as a Bible preview.
    return GUIPerformanceKind::biblePreview;
}

// Either hook may be empty: without a clock the time is nullopt, and without begin nothing is
// recorded. The id is returned in every case, even when begin returns false, so callers can't tell
// from it whether a measurement is running.
QUuid beginUserEventMeasurement(const SermonScreenTiming& timing, SermonMaterialKind kind) {
    const std::optional<std::uint64_t> time =
        timing.currentUserEventUptimeNanoseconds ? timing.currentUserEventUptimeNanoseconds() : std::nullopt;
    const QUuid id = QUuid::createUuid();
    if (timing.begin) timing.begin(previewPerformanceKind(kind), id, GUIPerformanceStartBoundary::userEvent, time);
    return id;
}

}  // namespace qm
