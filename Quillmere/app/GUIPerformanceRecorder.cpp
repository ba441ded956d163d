/*
 * Measures how long interface work takes and hands each result to a sink as one sample. A begin
 * registers a running measurement and schedules a time-out check; a finish, a newer begin of the
 * same kind or an abort takes it out under the lock, then writes its sample with the lock
 * released. A time-out or a foreground that is not valid at begin also aborts, which ends the
 * session for good and fills the started series up with notRun samples. An application-wide event
 * filter notes when the current input event arrived, on the same clock the recorder uses by
 * default.
 */
#include "app/GUIPerformanceRecorder.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace qm {

namespace {

constexpr std::uint64_t kNanosPerMilli = 1000000;
constexpr int kSeriesLength = 35;  // 5 warm-up + 30 measured positions

// These tables are indexed by enumerator value, so each must keep the order of its enum in the
// header. The strings are also what the JSON lines contain, so changing one makes older lines
// unreadable to fromJson.
constexpr std::array<const char*, 5> kKindNames{"initialSermonLoad", "biblePreview", "responsiveReadingPreview",
                                                "hymnPreview", "corwellPreview"};
constexpr std::array<const char*, 4> kPhaseNames{"firstLoad", "warmup", "measured", "extra"};
constexpr std::array<const char*, 2> kBoundaryNames{"userEvent", "handlerEntry"};
constexpr std::array<const char*, 7> kOutcomeNames{"rendered", "failed", "cancelled", "superseded",
                                                   "timeout", "focusLost", "notRun"};

template <typename E, std::size_t N>
QString nameOf(E value, const std::array<const char*, N>& names) {
    const auto i = static_cast<std::size_t>(value);
    // A value beyond the table gives a null string instead of reading past its end.
    return i < N ? QString::fromLatin1(names[i]) : QString();
}

template <typename E, std::size_t N>
std::optional<E> fromName(const QString& raw, const std::array<const char*, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        if (raw == QLatin1String(names[i])) return static_cast<E>(i);
    return std::nullopt;
}

// JSON numbers arrive as doubles, so 35 and 35.0 both pass, while 3.5 and 3000000000 are refused.
// The range is checked before the cast because converting an out-of-range double to int is
// undefined. A missing key yields an undefined value, which fails isDouble.
std::optional<int> intMember(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < INT_MIN || d > INT_MAX) return std::nullopt;
    return static_cast<int>(d);
}

template <typename E, std::size_t N>
std::optional<E> enumMember(const QJsonObject& o, const char* key, const std::array<const char*, N>& names) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString()) return std::nullopt;
    return fromName<E>(v.toString(), names);
}

// Ordinals count from 1: 5 is still warmup, 6 to 35 are measured and 36 is extra. An initial load
// is firstLoad whatever its ordinal.
GUIPerformancePhase phaseFor(GUIPerformanceKind kind, int ordinal) {
    if (kind == GUIPerformanceKind::initialSermonLoad) return GUIPerformancePhase::firstLoad;
    if (ordinal <= 5) return GUIPerformancePhase::warmup;
    if (ordinal <= kSeriesLength) return GUIPerformancePhase::measured;
    return GUIPerformancePhase::extra;
}

bool defaultForegroundIsValid() {
    // The cast fails without an application or with a plain QCoreApplication, so under this
    // default check a begin in a process without a GUI aborts the session as focusLost.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) return false;
    const QWindow* key = QGuiApplication::focusWindow();
    return key && key->isVisible();
}

// X11 input-event times are on the server's clock, not ours, so the time an input event
// reached the application is read off our own clock as it is delivered; it stays current
// while that event is dispatched and is cleared on the event loop's next turn.
std::uint64_t g_userEventTime = 0;  // 0: none
// Tells a queued reset whether it is still the latest. If a press takes number 7 and a release
// takes 8 before the reset for 7 runs, that reset leaves the newer time alone and the one for 8
// clears it.
std::uint64_t g_userEventGeneration = 0;

class UserEventClock : public QObject {
public:
    using QObject::QObject;
    // Runs before the receiver sees the event, so a handler can already read the time. It returns
    // false on both paths because true would swallow the event. A nested event loop started by a
    // handler runs the queued reset too, so read the time before opening one.
    bool eventFilter(QObject*, QEvent* event) override {
        if (!isInputEvent(event->type())) return false;
        g_userEventTime = GUIPerformanceRecorder::uptimeNanoseconds();
        const std::uint64_t generation = ++g_userEventGeneration;
        QMetaObject::invokeMethod(
            this, [generation] { if (generation == g_userEventGeneration) g_userEventTime = 0; }, Qt::QueuedConnection);
        return false;
    }

private:
    static bool isInputEvent(QEvent::Type type) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        // A key that triggers a shortcut may never be delivered as a KeyPress, but this event
        // comes ahead of it.
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
        }
    }
};

// Becomes null when the application deletes its child filter, so a later application can have one
// installed again.
QPointer<UserEventClock> g_userEventClock;

}  // namespace

QString rawValue(GUIPerformanceKind kind) { return nameOf(kind, kKindNames); }
QString rawValue(GUIPerformancePhase phase) { return nameOf(phase, kPhaseNames); }
QString rawValue(GUIPerformanceStartBoundary boundary) { return nameOf(boundary, kBoundaryNames); }
QString rawValue(GUIPerformanceOutcome outcome) { return nameOf(outcome, kOutcomeNames); }
std::optional<GUIPerformanceKind> guiPerformanceKindFromRaw(const QString& raw) {
    return fromName<GUIPerformanceKind>(raw, kKindNames);
}
std::optional<GUIPerformanceOutcome> guiPerformanceOutcomeFromRaw(const QString& raw) {
    return fromName<GUIPerformanceOutcome>(raw, kOutcomeNames);
}

QJsonObject GUIPerformanceSample::toJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("schemaVersion"), schemaVersion);
    o.insert(QStringLiteral("kind"), rawValue(kind));
    o.insert(QStringLiteral("phase"), rawValue(phase));
    o.insert(QStringLiteral("ordinal"), ordinal);
    o.insert(QStringLiteral("startBoundary"), rawValue(startBoundary));
    o.insert(QStringLiteral("outcome"), rawValue(outcome));
    o.insert(QStringLiteral("durationMilliseconds"), durationMilliseconds);
    o.insert(QStringLiteral("timeoutMilliseconds"), timeoutMilliseconds);
    return o;
}

std::optional<GUIPerformanceSample> GUIPerformanceSample::fromJson(const QJsonObject& o) {
    const auto schema = intMember(o, "schemaVersion");
    const auto kind = enumMember<GUIPerformanceKind>(o, "kind", kKindNames);
    const auto phase = enumMember<GUIPerformancePhase>(o, "phase", kPhaseNames);
    const auto ordinal = intMember(o, "ordinal");
    const auto boundary = enumMember<GUIPerformanceStartBoundary>(o, "startBoundary", kBoundaryNames);
    const auto outcome = enumMember<GUIPerformanceOutcome>(o, "outcome", kOutcomeNames);
    const QJsonValue duration = o.value(QLatin1String("durationMilliseconds"));
    const auto timeout = intMember(o, "timeoutMilliseconds");
    if (!schema || !kind || !phase || !ordinal || !boundary || !outcome || !duration.isDouble() || !timeout)
        return std::nullopt;
    // The values are given by position and must follow the member order of GUIPerformanceSample.
    // Any whole schemaVersion is accepted here; a caller that cares about the version has to
    // compare it.
    return GUIPerformanceSample{*schema, *kind, *phase, *ordinal, *boundary, *outcome, duration.toDouble(), *timeout};
}

// The mutable state lives here so that a scheduled time-out check can hold it weakly.
struct GUIPerformanceRecorder::Impl : std::enable_shared_from_this<Impl> {
    Clock now;
    Sink sampleSink;
    std::function<bool()> foregroundIsValid;
    // This and the three members above are set by the recorder's constructor and only read
    // afterwards, so they are used without the lock.
    std::uint64_t timeoutNanoseconds = 0;

    // Guards the four members below. It is not recursive, and begin reads the clock while holding
    // it, so a custom clock must not call back into the recorder.
    std::mutex lock;
    std::map<GUIPerformanceKind, int> ordinals;
    std::map<QUuid, Pending> pendingByID;
    // The latest measurement of each kind. Its entry goes when that measurement finishes, so at
    // most one per kind is running, though different kinds may overlap.
    std::map<GUIPerformanceKind, QUuid> activeIDByKind;
    // Never set back to false: after an abort, begin refuses everything and no further sample is
    // written.
    bool sessionAborted = false;

    // Called with the lock released, so a sink may be slow or call the recorder again. When
    // several threads use the recorder, a custom sink can be called from them at the same time.
    void write(const Pending& p, GUIPerformanceOutcome outcome) const {
        const std::uint64_t end = now();
        GUIPerformanceSample sample;
        sample.kind = p.kind;
        sample.phase = p.phase;
        sample.ordinal = p.ordinal;
        sample.startBoundary = p.startBoundary;
        sample.outcome = outcome;
        // The times are unsigned, so an end before the start would wrap to a huge value; it is
        // reported as 0 instead. A difference of 12500000 ns becomes 12.5 ms.
        sample.durationMilliseconds = end < p.startedAt ? 0.0 : double(end - p.startedAt) / double(kNanosPerMilli);
        sample.timeoutMilliseconds = int(timeoutNanoseconds / kNanosPerMilli);
        sampleSink(sample);
    }

    // The check is never cancelled. When it fires after the measurement has ended, abortSession no
    // longer finds the id and does nothing. Without an application there is no check, and the
    // measurement runs until something else ends it.
    void scheduleTimeoutCheck(const QUuid& id) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        const auto delay = std::chrono::milliseconds(std::min<std::uint64_t>(timeoutNanoseconds / kNanosPerMilli, INT_MAX));
        std::weak_ptr<Impl> weak = weak_from_this();
        auto schedule = [weak, id, delay, app] {
            // Precise: a coarse timer may fire up to 5% early and cut short a measurement in time.
            QTimer::singleShot(delay, Qt::PreciseTimer, app, [weak, id] {
                if (const auto impl = weak.lock()) impl->abortSession(id, GUIPerformanceOutcome::timeout);
            });
        };
        // The timer belongs on the application's thread, whose event loop fires it. From another
        // thread the start is posted there, and the delay counts from the moment the post is
        // delivered.
        if (QThread::currentThread() == app->thread()) schedule();
        else QMetaObject::invokeMethod(app, schedule, Qt::QueuedConnection);
    }

    // True means the measurement is running and a finish is expected. False means either that the
    // session was already aborted, with nothing written, or that the foreground check failed, with
    // the sample written already. The id must differ from those of running measurements of other
    // kinds, because pendingByID holds one entry per id.
    bool begin(GUIPerformanceKind kind, const QUuid& id, GUIPerformanceStartBoundary requested,
               std::optional<std::uint64_t> userEventTime) {
        std::optional<Pending> superseded;
        {
            std::lock_guard guard(lock);
            if (sessionAborted) return false;
            if (const auto active = activeIDByKind.find(kind); active != activeIDByKind.end()) {
                if (const auto old = pendingByID.find(active->second); old != pendingByID.end()) {
                    superseded = old->second;
                    pendingByID.erase(old);
                }
            }
            // Every accepted begin takes a position, including one that is later superseded or
            // fails, so replacing a measurement uses up a place in the series.
            const int ordinal = ++ordinals[kind];
            const std::uint64_t clock = now();
            // The event time must be neither in the future nor older than the time-out. With 3000
            // ms, a click 40 ms ago is used as the start; one 4 s ago is not, and the measurement
            // starts now as handlerEntry. The first comparison also keeps the unsigned subtraction
            // from wrapping.
            const bool usable = userEventTime && *userEventTime <= clock && clock - *userEventTime <= timeoutNanoseconds;
            const bool fromEvent = requested == GUIPerformanceStartBoundary::userEvent && usable;
            pendingByID[id] = Pending{id,
                                      kind,
                                      phaseFor(kind, ordinal),
                                      ordinal,
                                      fromEvent ? GUIPerformanceStartBoundary::userEvent
                                                : GUIPerformanceStartBoundary::handlerEntry,
                                      fromEvent ? *userEventTime : clock};
            activeIDByKind[kind] = id;
        }
        if (superseded) write(*superseded, GUIPerformanceOutcome::superseded);
        // Asked only after registration, so that the abort below finds the id and writes it as
        // focusLost, and outside the lock, which abortSession takes itself.
        if (foregroundIsValid()) {
            scheduleTimeoutCheck(id);
            return true;
        }
        abortSession(id, GUIPerformanceOutcome::focusLost);
        return false;
    }

    void finish(const QUuid& id, GUIPerformanceOutcome outcome) {
        Pending finished;
        {
            std::lock_guard guard(lock);
            const auto it = pendingByID.find(id);
            // An id that is unknown, already finished, superseded or swept up by an abort is
            // ignored, so each measurement yields one sample however late its finish comes.
            if (it == pendingByID.end()) return;
            finished = it->second;
            pendingByID.erase(it);
            if (const auto active = activeIDByKind.find(finished.kind);
                active != activeIDByKind.end() && active->second == id)
                activeIDByKind.erase(active);
        }
        write(finished, outcome);
    }

    // With a trigger, that measurement gets the given outcome and the others running get notRun;
    // without one, all running measurements get the outcome. A trigger that is no longer running
    // aborts nothing.
    void abortSession(std::optional<QUuid> trigger, GUIPerformanceOutcome outcome) {
        std::vector<Pending> running;
        std::map<GUIPerformanceKind, int> counts;
        {
            std::lock_guard guard(lock);
            if (sessionAborted) return;
            if (trigger && !pendingByID.contains(*trigger)) return;
            sessionAborted = true;
            for (const auto& [id, pending] : pendingByID) running.push_back(pending);
            pendingByID.clear();
            activeIDByKind.clear();
            // Copied before the counts are raised, or the loop over counts would find each series
            // complete and write nothing.
            counts = ordinals;
            for (auto& [kind, count] : ordinals) count = std::max(count, kSeriesLength);
        }
        for (const Pending& p : running)
            write(p, !trigger || p.renderID == *trigger ? outcome : GUIPerformanceOutcome::notRun);
        // Only kinds begun at least once have a count, so an untouched series stays absent. With
        // biblePreview stopped at 12, positions 13 to 35 are written as 23 notRun samples in the
        // measured phase, each with a duration near zero.
        for (const auto& [kind, count] : counts) {
            if (kind == GUIPerformanceKind::initialSermonLoad) continue;
            for (int ordinal = count + 1; ordinal <= kSeriesLength; ++ordinal) {
                const std::uint64_t start = now();
                write(Pending{QUuid(), kind, phaseFor(kind, ordinal), ordinal, GUIPerformanceStartBoundary::userEvent,
                              start},
                      GUIPerformanceOutcome::notRun);
            }
        }
    }
};

GUIPerformanceRecorder::GUIPerformanceRecorder(std::optional<QString> outputPath, Clock now,
                                               std::function<bool()> foregroundIsValid, int timeoutMilliseconds,
                                               Sink sampleSink)
    : m_impl(std::make_shared<Impl>()), m_enabled(outputPath.has_value() || bool(sampleSink)) {
    m_impl->now = now ? std::move(now) : Clock(&GUIPerformanceRecorder::uptimeNanoseconds);
    m_impl->foregroundIsValid = foregroundIsValid ? std::move(foregroundIsValid) : std::function<bool()>(&defaultForegroundIsValid);
    // At least 1 ms, so zero or a negative value cannot turn into a huge unsigned time-out.
    m_impl->timeoutNanoseconds = std::uint64_t(std::max(timeoutMilliseconds, 1)) * kNanosPerMilli;
    // A given sink wins over an output path, and the file is then not written.
    if (sampleSink) m_impl->sampleSink = std::move(sampleSink);
    else if (outputPath) m_impl->sampleSink = [path = *outputPath](const GUIPerformanceSample& s) { append(s, path); };
    else m_impl->sampleSink = [](const GUIPerformanceSample&) {};
}

GUIPerformanceRecorder::~GUIPerformanceRecorder() = default;

GUIPerformanceRecorder& GUIPerformanceRecorder::shared() {
    // The environment is read once, on the first call. If the path is refused then, the recorder
    // stays disabled for the rest of the process.
    static GUIPerformanceRecorder recorder(configuredOutputURL(), {}, {}, 3000);
    return recorder;
}

std::optional<QString> GUIPerformanceRecorder::configuredOutputURL() {
    const QString value = qEnvironmentVariable("QUILLMERE_GUI_METRICS_OUTPUT");
    if (value.isEmpty() || !value.startsWith(QLatin1Char('/'))) return std::nullopt;
    const QString path = QDir::cleanPath(value);
    const QFileInfo file(path);
    // append creates the file but not its folder, so the folder has to exist already.
    if (!QFileInfo(file.path()).isDir()) return std::nullopt;
    // Never an earlier run's file, nor a link to one (a dangling link counts as something).
    if (file.exists() || file.isSymLink()) return std::nullopt;
    return path;
}

bool GUIPerformanceRecorder::begin(GUIPerformanceKind kind, const QUuid& renderID,
                                   GUIPerformanceStartBoundary startBoundary,
                                   std::optional<std::uint64_t> userEventUptimeNanoseconds) {
    if (!m_enabled) return false;
    return m_impl->begin(kind, renderID, startBoundary, userEventUptimeNanoseconds);
}

void GUIPerformanceRecorder::finish(const QUuid& renderID, GUIPerformanceOutcome outcome) {
    if (!m_enabled) return;
    m_impl->finish(renderID, outcome);
}

void GUIPerformanceRecorder::abortSession(std::optional<QUuid> triggerID, GUIPerformanceOutcome outcome) {
    if (!m_enabled) return;
    m_impl->abortSession(triggerID, outcome);
}

bool GUIPerformanceRecorder::foregroundIsValid() const { return m_impl->foregroundIsValid(); }

std::uint64_t GUIPerformanceRecorder::uptimeNanoseconds() {
    // One clock serves both the event filter and the recorder's default, which makes event times
    // comparable with start and end times. A recorder given its own clock needs event times on
    // that clock's scale.
    static const std::unique_ptr<qm::Clock> clock = makeSystemClock();
    return clock->uptimeNanoseconds();
}

std::optional<std::uint64_t> GUIPerformanceRecorder::currentUserEventUptimeNanoseconds() {
    if (g_userEventTime == 0) return std::nullopt;
    return g_userEventTime;
}

void GUIPerformanceRecorder::installUserEventClock() {
    QCoreApplication* app = QCoreApplication::instance();
    // A second call does nothing, and neither does a call before the application object exists.
    if (!app || g_userEventClock) return;
    g_userEventClock = new UserEventClock(app);
    app->installEventFilter(g_userEventClock);
}

void GUIPerformanceRecorder::append(const GUIPerformanceSample& sample, const QString& path) {
    QByteArray line = QJsonDocument(sample.toJson()).toJson(QJsonDocument::Compact);
    if (line.isEmpty()) return;
    line.append('\n');
    // Opened afresh for each sample. O_APPEND puts the line, newline included, at the current end
    // of the file, O_NOFOLLOW refuses a link put at the path since it was checked, and 0600 keeps
    // a new file to its owner. If opening fails, the sample is dropped silently.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    (void)!::write(fd, line.constData(), std::size_t(line.size()));
    ::close(fd);
}

}  // namespace qm
