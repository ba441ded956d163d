#pragma once
// The installed data packs under "<support>/VantorPacks": imports a pack file after every
// check of the file has passed, keeps which installation is active, answers the files and
// base resources of the active pack, re-reads the active pack from disk and removes the
// installed packs.
//
// Folder layout: "active.plist" (the active summary) and one folder per installation,
// named by its id, with "inventory.plist" and the pack's files; ".import-<UUID>" is the
// staging folder of an import under way, which holds a lock on it while it writes. An
// import writes everything into the staging folder, renames it into place and only then
// replaces active.plist atomically, so a failed or interrupted import leaves the previous
// pack active. Lookups never follow a
// link and cache nothing about the files; removal deletes only installation folders
// whose inventory matches their name. A folder is deleted by renaming it to ".remove-<UUID>"
// first, so a deletion cut short is recognised later.
//
// importLock serialises import, removal and re-read; stateLock guards only the inventory
// (import before state, never the other way round). Safe to use from any thread.
#include "PackResourceLookup.h"
#include "VantorPackFile.h"
#include "VantorPackImportError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <mutex>
#include <optional>

namespace qm {

class VantorPackStore : public PackResourceLookup {
public:
    using ImportError = VantorPackImportError;

    // The installed packs' folder inside the support folder; users' data folders hold it under
    // this name, so it never changes with the code's names.
    static QString folderIn(const QString& supportDirectory) { return supportDirectory + QStringLiteral("/VantorPacks"); }

    struct InstalledSummary {
        QString id;             // the installation folder's name: an upper-case UUID
        QString name;           // the pack's name as in its file
        QDateTime installedAt;  // whole seconds
        int64_t fileCount = 0;
        int64_t totalBytes = 0;
        bool operator==(const InstalledSummary&) const = default;
    };

    // A write step of an import or removal, announced before it happens (tests fail or stop
    // the import there). `path` is the item about to be created, written, moved or deleted.
    struct WriteStep {
        enum class Kind { createRoot,
                          createFolder,
                          writeFile,
                          moveIntoPlace,
                          writeActive,
                          deleteActive,
                          deleteFolder };
        Kind kind;
        QString path;
    };
    using WriteObserver = std::function<void(const WriteStep&)>;

    // Reads the active pack at once. Creating a store creates no folder. The sermon
    // collection's checks come from the Corwell corpus (checkPackSermonCollection).
    VantorPackStore(QString root, vantorpack::SermonCollectionCheck checkSermonCollection, WriteObserver beforeWrite = {});
    ~VantorPackStore() override;

    const QString& root() const { return m_root; }

    // The active pack's summary, or none when no pack is installed.
    virtual std::optional<InstalledSummary> installedSummary() const;
    // Validates, stages and installs; answers the active summary afterwards (the earlier one,
    // untouched, when the same pack is already installed). Throws ImportError.
    virtual InstalledSummary importPack(const QUrl& url);
    // Deactivates and deletes the installations; false when some folder could not be deleted
    // (the pack is deactivated all the same). Throws ImportError.
    virtual bool removePack();
    // Reads the active pack from disk again.
    virtual std::optional<InstalledSummary> reloadFromDisk();
    // What imports and removals cut short left behind (a crash, a kill): staging folders no
    // import holds any more (an import holds its own while it writes), installations other than the active one
    // (whole, or left without their inventory by a deletion), and folders renamed for
    // deletion. With no active record at all every installation goes; with one that does not
    // read, whole installations stay. Answers the folders that could not be removed.
    QStringList removeLeftovers();

    // A file of the active pack ("SermonData/BibleNIV.json", "HymnImages/001.jpg"); only the
    // pack's own paths are answered, and only for a regular file in real folders.
    std::optional<QString> resourceURL(const QString& relativePath) const;
    // A base resource ("BibleKRV", "Hymns", ...) that the active pack carried.
    std::optional<QString> baseResourceURL(const QString& name) const;

    // PackResourceLookup
    std::optional<QString> resourcePath(const QString& relativePath) const override { return resourceURL(relativePath); }
    std::optional<QString> baseResourcePath(const QString& name) const override { return baseResourceURL(name); }

private:
    struct Inventory {
        InstalledSummary summary;
        QStringList paths;  // ascending
    };

    std::optional<Inventory> readInstalledInventory() const;
    std::optional<Inventory> currentInventory() const;
    void announce(WriteStep::Kind kind, const QString& path) const;
    void removeReplaced(const QString& activeID) const;
    QStringList removeLeftoversKeeping(const std::optional<QString>& keptID, bool wholeInstallations) const;
    bool deleteFolder(const QString& folder) const;

    QString m_root;
    vantorpack::SermonCollectionCheck m_checkSermonCollection;
    WriteObserver m_beforeWrite;
    mutable std::mutex m_stateLock;
    std::mutex m_importLock;
    std::optional<Inventory> m_inventory;  // under m_stateLock
};

}  // namespace qm
