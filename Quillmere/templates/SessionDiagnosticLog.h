#pragma once
// In-memory log of the session's template-protection events (no text, keys or paths).
#include "templates/SessionDiagnosticContext.h"
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace qm {

class SessionDiagnosticLog {
public:
    enum class Event {
        sessionStarted,
        templateSaved,
        templateSaveFailed,
        externalTemplateChangeRejected,
        templateReloadSucceeded,
        templateReloadFailed,
        templateRecoveryRequired,
        templateRecoverySucceeded,
        templateRecoveryFailed,
        templateImportPreviewed,
        templateImportConfirmed,
        templateImportCancelled,
        templateImportRejected,
        settingsSaveFailed,
        damagedSettingsKept,
    };
    struct Entry {
        QDateTime timestamp;
        Event event;
        bool operator==(const Entry&) const = default;
    };
    using Clock = std::function<QDateTime()>;

    SessionDiagnosticLog(int64_t limit, Clock now) : m_limit(limit), m_now(std::move(now)) {}

    // Appends at the clock's time (never earlier than the previous entry), then drops
    // the oldest entries beyond the limit.
    void record(Event event);

    int64_t limit() const { return m_limit; }
    // The support text: a title line, versions, system, permission, template store,
    // operation and counts, then the kept events with their times, joined by line feeds.
    QString report(const SessionDiagnosticContext& context) const;
    const std::vector<Entry>& entries() const { return m_entries; }
    static QString label(Event event);
    // Letters, marks, digits and ".", "_", "-" only, then the first 40 characters; nothing
    // left (or nothing given) gives nothing.
    static std::optional<QString> boundedIdentifier(const std::optional<QString>& text);

private:
    int64_t m_limit;
    Clock m_now;
    std::vector<Entry> m_entries;
};

}  // namespace qm
