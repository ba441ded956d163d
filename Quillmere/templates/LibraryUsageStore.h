#pragma once
// Favourites and recent use of templates and editing tools, kept as one small JSON record
// in the run's user defaults. Every change is computed on a copy, written and read back,
// and only then published; a failed write keeps what was shown and says so. A record that
// cannot be read is left untouched and changes are refused, so it is never overwritten.
#include "editing-engine/AIToolKind.h"
#include "editing-engine/LocalEditingTool.h"
#include "host-automation/ScrivelWriteResult.h"
#include "templates/LibraryUsagePersisting.h"
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace qm {

class LibraryUsageStore : public QObject {
    Q_OBJECT
public:
    enum class CollectionKind { templates,
                                tools };
    static constexpr const char* key = "Quillmere.libraryUsage.v1";
    static constexpr int standardRecentLimit = 12;

    // Reads the stored record at once.
    LibraryUsageStore(std::unique_ptr<LibraryUsagePersisting> persistence, int recentLimit, QObject* parent = nullptr);
    // The application's store: the record under `key` with the standard limit.
    static std::unique_ptr<LibraryUsageStore> overDefaults(UserDefaults& defaults);

    const QSet<QString>& favoriteTemplateIDs() const { return m_favoriteTemplateIDs; }
    const QStringList& recentTemplateIDs() const { return m_recentTemplateIDs; }  // most recent first
    const QSet<QString>& favoriteToolIDs() const { return m_favoriteToolIDs; }
    const QStringList& recentToolIDs() const { return m_recentToolIDs; }
    const std::optional<QString>& persistenceError() const { return m_persistenceError; }

    // Moves the id to the front of the kind's recent list (no duplicates, at most the limit)
    // and stores the record; false when refused or not stored.
    bool markUsed(const QString& id, CollectionKind kind);
    // "local:" + raw value, only for a write the host confirmed.
    bool markUsed(LocalEditingTool tool, const ScrivelWriteResult& when);
    // "ai:" + raw value, likewise.
    bool markUsed(AIToolKind tool, const ScrivelWriteResult& when);
    // Adds the id to the kind's favourites, or removes it when present, and stores the record.
    bool toggle(const QString& id, CollectionKind kind);
    // Keeps only the tool ids in `validToolIDs` and, when given, the template ids in
    // `validTemplateIDs`, in their order; writes only when something was removed.
    bool prune(const std::optional<QSet<QString>>& validTemplateIDs, const QSet<QString>& validToolIDs);
    // Overwrites the stored record with an empty one; on success empties every list and lifts
    // the lock a failed read left. On failure everything stays as it was.
    bool resetAfterPersistenceError();

    static QString readFailureMessage();

signals:
    void usageChanged();

private:
    struct Snapshot {
        QStringList favoriteTemplateIDs, recentTemplateIDs, favoriteToolIDs, recentToolIDs;
        bool operator==(const Snapshot&) const = default;
    };
    void load();
    Snapshot currentSnapshot() const;
    bool persist(const Snapshot& snapshot);
    bool write(const Snapshot& snapshot);  // false (and the error shown) when not stored
    void apply(const Snapshot& snapshot);
    void setPersistenceError(std::optional<QString> message);

    std::unique_ptr<LibraryUsagePersisting> m_persistence;
    int m_recentLimit;
    bool m_mutationsLocked = false;
    QSet<QString> m_favoriteTemplateIDs;
    QStringList m_recentTemplateIDs;
    QSet<QString> m_favoriteToolIDs;
    QStringList m_recentToolIDs;
    std::optional<QString> m_persistenceError;
};

}  // namespace qm
