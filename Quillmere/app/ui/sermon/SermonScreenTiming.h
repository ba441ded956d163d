#pragma once
// The sermon screen's calls into the interface timing recorder, gathered in one place so a
// test can watch them; by default every call goes to the process's shared recorder.
#include "app/GUIPerformanceRecorder.h"
#include "sermon-data/SermonMaterialKind.h"
#include <QUuid>
#include <cstdint>
#include <functional>
#include <optional>

namespace qm {

struct SermonScreenTiming {
    std::function<std::optional<std::uint64_t>()> currentUserEventUptimeNanoseconds;
    std::function<bool(GUIPerformanceKind, const QUuid&, GUIPerformanceStartBoundary, std::optional<std::uint64_t>)> begin;
    std::function<void(const QUuid&, GUIPerformanceOutcome)> finish;
    std::function<void(std::optional<QUuid>, GUIPerformanceOutcome)> abortSession;
    std::function<bool()> foregroundIsValid;

    // Every call to GUIPerformanceRecorder::shared(), made when first used.
    static SermonScreenTiming sharedRecorder();
};

// The measurement kind of a preview of this material.
GUIPerformanceKind previewPerformanceKind(SermonMaterialKind kind);

// A new render id whose preview measurement starts at the input event being handled (the
// recorder falls back to now when there is none).
QUuid beginUserEventMeasurement(const SermonScreenTiming& timing, SermonMaterialKind kind);

}  // namespace qm
