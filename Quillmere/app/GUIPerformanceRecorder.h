#pragma once
// Opt-in interface timing: how long from a user's action (or the handler serving it) until
// the expected content is really on screen. Off unless QUILLMERE_GUI_METRICS_OUTPUT names a
// new file; then one JSON line per measurement is appended to it. Main thread.
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace qm {

enum class GUIPerformanceKind { initialSermonLoad,
                                biblePreview,
                                responsiveReadingPreview,
                                hymnPreview,
                                corwellPreview };
enum class GUIPerformancePhase { firstLoad,
                                 warmup,
                                 measured,
                                 extra };
enum class GUIPerformanceStartBoundary { userEvent,
                                         handlerEntry };
enum class GUIPerformanceOutcome { rendered,
                                   failed,
                                   cancelled,
                                   superseded,
                                   timeout,
                                   focusLost,
                                   notRun };

// Raw values are the case names.
QString rawValue(GUIPerformanceKind kind);
QString rawValue(GUIPerformancePhase phase);
QString rawValue(GUIPerformanceStartBoundary boundary);
QString rawValue(GUIPerformanceOutcome outcome);
std::optional<GUIPerformanceKind> guiPerformanceKindFromRaw(const QString& raw);
std::optional<GUIPerformanceOutcome> guiPerformanceOutcomeFromRaw(const QString& raw);

struct GUIPerformanceSample {
    int schemaVersion = 1;
    GUIPerformanceKind kind = GUIPerformanceKind::biblePreview;
    GUIPerformancePhase phase = GUIPerformancePhase::warmup;
    int ordinal = 1;
    GUIPerformanceStartBoundary startBoundary = GUIPerformanceStartBoundary::handlerEntry;
    GUIPerformanceOutcome outcome = GUIPerformanceOutcome::rendered;
    double durationMilliseconds = 0;
    int timeoutMilliseconds = 3000;

    bool operator==(const GUIPerformanceSample&) const = default;
    QJsonObject toJson() const;
    // Every key required; nullopt on anything missing or of the wrong type.
    static std::optional<GUIPerformanceSample> fromJson(const QJsonObject& object);
};

class GUIPerformanceRecorder {
public:
    using Clock = std::function<std::uint64_t()>;
    using Sink = std::function<void(const GUIPerformanceSample&)>;

    struct Pending {
        QUuid renderID;
        GUIPerformanceKind kind;
        GUIPerformancePhase phase;
        int ordinal;
        GUIPerformanceStartBoundary startBoundary;
        std::uint64_t startedAt;
    };

    // Enabled when an output file or a sink is given. Without a sink, samples are appended
    // to the output file. Empty `now` / `foregroundIsValid` take the defaults.
    GUIPerformanceRecorder(std::optional<QString> outputPath, Clock now = {}, std::function<bool()> foregroundIsValid = {},
                           int timeoutMilliseconds = 3000, Sink sampleSink = {});
    ~GUIPerformanceRecorder();
    GUIPerformanceRecorder(const GUIPerformanceRecorder&) = delete;
    GUIPerformanceRecorder& operator=(const GUIPerformanceRecorder&) = delete;

    // The process's one recorder, made on first use from the environment.
    static GUIPerformanceRecorder& shared();
    // QUILLMERE_GUI_METRICS_OUTPUT when it is an absolute path, its folder exists and
    // nothing exists at the path yet; the path standardised.
    static std::optional<QString> configuredOutputURL();

    bool isEnabled() const { return m_enabled; }
    bool begin(GUIPerformanceKind kind, const QUuid& renderID, GUIPerformanceStartBoundary startBoundary,
               std::optional<std::uint64_t> userEventUptimeNanoseconds);
    void finish(const QUuid& renderID, GUIPerformanceOutcome outcome);
    void abortSession(std::optional<QUuid> triggerID, GUIPerformanceOutcome outcome);
    // The application is active and its key window exists and is visible.
    bool foregroundIsValid() const;

    // Monotonic nanoseconds (CLOCK_MONOTONIC: does not run while the machine sleeps).
    static std::uint64_t uptimeNanoseconds();
    // When the input event being handled now reached the application, on the uptime clock;
    // none outside input-event handling. Fed by installUserEventClock().
    static std::optional<std::uint64_t> currentUserEventUptimeNanoseconds();
    // Watches the application's input events so currentUserEventUptimeNanoseconds() can
    // answer; installed once at start-up.
    static void installUserEventClock();
    // Appends the sample as one compact JSON line, creating the file when missing.
    static void append(const GUIPerformanceSample& sample, const QString& path);

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;  // the scheduled time-out checks hold it weakly
    bool m_enabled = false;
};

}  // namespace qm
