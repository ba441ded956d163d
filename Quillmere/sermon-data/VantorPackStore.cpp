#include "VantorPackStore.h"

#include "suite-ui/VantorBaseResourcePack.h"
#include "foundation/Files.h"
#include "foundation/Ids.h"
#include "foundation/Plist.h"
#include "foundation/PlistReader.h"
#include "foundation/StaleTemporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace qm {

namespace {

using plist::PlistNode;
using plist::PlistType;
using plist::PlistValue;
using Kind = VantorPackStore::WriteStep::Kind;

constexpr qint64 kMaxRecordBytes = 131072;  // active.plist and inventory.plist

const QString kActiveFile = QStringLiteral("active.plist");
const QString kInventoryFile = QStringLiteral("inventory.plist");

bool isDirectory(const QString& path) {
    try {
        return files::lstatStatus(path).kind == files::FileKind::Directory;
    } catch (const files::FileError&) {
        return false;
    }
}

std::optional<qint64> regularFileSize(const QString& path) {
    try {
        const files::FileStatus status = files::lstatStatus(path);
        if (status.kind == files::FileKind::Regular) return status.size;
    } catch (const files::FileError&) {
    }
    return std::nullopt;
}

bool pathSetIsAllowed(const QStringList& paths) {
    const std::set<QString> set(paths.begin(), paths.end());
    return set == vantorpack::allowedPaths();
}

// A record file of at most 128 KiB, read without following a link; none on any failure.
std::optional<QByteArray> readRecord(const QString& path) {
    const auto size = regularFileSize(path);
    if (!size || *size > kMaxRecordBytes) return std::nullopt;
    try {
        return files::readCapped(path, kMaxRecordBytes);
    } catch (const files::FileError&) {
        return std::nullopt;
    }
}

PlistNode requiredInRecord(const PlistNode& dict, const char* key) {
    auto node = dict.find(QString::fromLatin1(key));
    if (!node) throw plist::PlistError("missing key");
    return *node;
}

VantorPackStore::InstalledSummary decodeSummary(const PlistNode& node) {
    if (!node.is(PlistType::Dictionary)) throw plist::PlistError("summary is not a dictionary");
    return {requiredInRecord(node, "id").toString(), requiredInRecord(node, "name").toString(), requiredInRecord(node, "installedAt").toDate(),
            requiredInRecord(node, "fileCount").toInt(), requiredInRecord(node, "totalBytes").toInt()};
}

PlistValue encodeSummary(const VantorPackStore::InstalledSummary& s) {
    return PlistValue::dictionary({{QStringLiteral("id"), s.id},
                                   {QStringLiteral("name"), s.name},
                                   {QStringLiteral("installedAt"), PlistValue::date(s.installedAt)},
                                   {QStringLiteral("fileCount"), s.fileCount},
                                   {QStringLiteral("totalBytes"), s.totalBytes}});
}

std::optional<VantorPackStore::InstalledSummary> readSummary(const QString& path) {
    auto bytes = readRecord(path);
    if (!bytes) return std::nullopt;
    try {
        const plist::PlistDocument document(std::move(*bytes));
        return decodeSummary(document.root());
    } catch (const plist::PlistError&) {
        return std::nullopt;
    }
}

// The inventory of an installation folder: its summary and its paths.
std::optional<std::pair<VantorPackStore::InstalledSummary, QStringList>> readInventory(const QString& path) {
    auto bytes = readRecord(path);
    if (!bytes) return std::nullopt;
    try {
        const plist::PlistDocument document(std::move(*bytes));
        const PlistNode root = document.root();
        if (!root.is(PlistType::Dictionary)) return std::nullopt;
        auto summary = decodeSummary(requiredInRecord(root, "summary"));
        const PlistNode list = requiredInRecord(root, "paths");
        if (!list.is(PlistType::Array)) return std::nullopt;
        QStringList paths;
        // A real inventory lists 659 paths; a longer list is refused unread.
        if (list.size() > vantorpack::kFileCount) return std::nullopt;
        for (uint64_t i = 0; i < list.size(); ++i) paths << list.at(i).toString();
        return std::make_pair(std::move(summary), std::move(paths));
    } catch (const plist::PlistError&) {
        return std::nullopt;
    }
}

QString legacyName(const QString& name) {
    return name == QStringLiteral("퀼미어 팩 1") ? QStringLiteral("반토르팩(개발용) 1.0") : name;
}

// A hold on a staging folder (a lock on the folder itself): an import keeps one while it writes
// there, so a clean-up, of this process or another, never takes a folder still being filled.
// The system lets it go when the process ends, however it ends.
class StagingHold {
public:
    StagingHold() = default;
    ~StagingHold() {
        if (m_fd >= 0) ::close(m_fd);
    }
    StagingHold(const StagingHold&) = delete;
    StagingHold& operator=(const StagingHold&) = delete;
    // True when the folder is now held here; false when another holds it or it cannot be opened.
    bool take(const QString& folder) {
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0) return false;
        int taken;
        do taken = ::flock(m_fd, LOCK_EX | LOCK_NB);
        while (taken != 0 && errno == EINTR);
        return taken == 0;
    }

private:
    int m_fd = -1;
};

void removeQuietly(const QString& path) {
    try {
        files::removeRecursively(path);
    } catch (const files::FileError&) {
    }
}

}  // namespace

VantorPackStore::VantorPackStore(QString root, vantorpack::SermonCollectionCheck checkSermonCollection,
                                 WriteObserver beforeWrite)
    : m_root(QDir::cleanPath(root)),
      m_checkSermonCollection(std::move(checkSermonCollection)),
      m_beforeWrite(std::move(beforeWrite)) {
    // Copies of active.plist from writes cut short before this run.
    files::removeStaleTemporaries(m_root + u'/' + kActiveFile);
    m_inventory = readInstalledInventory();
}

VantorPackStore::~VantorPackStore() = default;

void VantorPackStore::announce(WriteStep::Kind kind, const QString& path) const {
    if (m_beforeWrite) m_beforeWrite(WriteStep{kind, path});
}

std::optional<VantorPackStore::Inventory> VantorPackStore::currentInventory() const {
    std::lock_guard lock(m_stateLock);
    return m_inventory;
}

std::optional<VantorPackStore::InstalledSummary> VantorPackStore::installedSummary() const {
    auto inventory = currentInventory();
    if (!inventory) return std::nullopt;
    return inventory->summary;
}

std::optional<VantorPackStore::Inventory> VantorPackStore::readInstalledInventory() const {
    if (!isDirectory(m_root)) return std::nullopt;
    const auto active = readSummary(m_root + u'/' + kActiveFile);
    if (!active || !parseUuid(active->id)) return std::nullopt;
    const QString folder = m_root + u'/' + active->id;
    auto inventory = readInventory(folder + u'/' + kInventoryFile);
    if (!inventory || inventory->first != *active) return std::nullopt;
    // At most the pack's number of paths (readInventory) and every allowed one: each exactly once.
    if (!pathSetIsAllowed(inventory->second)) return std::nullopt;
    if (!isDirectory(folder)) return std::nullopt;
    return Inventory{std::move(inventory->first), std::move(inventory->second)};
}

std::optional<QString> VantorPackStore::resourceURL(const QString& relativePath) const {
    // Only the pack's own names: nothing that climbs out of the folder reaches the disk.
    if (!vantorpack::allowedPaths().count(relativePath)) return std::nullopt;
    const auto inventory = currentInventory();
    if (!inventory) return std::nullopt;
    const QString folder = m_root + u'/' + inventory->summary.id;
    const QString file = folder + u'/' + relativePath;
    const QString parent = file.left(file.lastIndexOf(u'/'));
    if (!isDirectory(m_root) || !isDirectory(folder) || !isDirectory(parent) || !regularFileSize(file))
        return std::nullopt;
    return file;
}

std::optional<QString> VantorPackStore::baseResourceURL(const QString& name) const {
    const auto inventory = currentInventory();
    if (!inventory) return std::nullopt;
    const QString folder = m_root + u'/' + inventory->summary.id;
    if (!isDirectory(m_root) || !isDirectory(folder)) return std::nullopt;
    return VantorBaseResourcePack::resourceURL(name, VantorBaseResourceApp::scrivel, folder + QStringLiteral("/BaseResources"));
}

std::optional<VantorPackStore::InstalledSummary> VantorPackStore::reloadFromDisk() {
    std::lock_guard importGuard(m_importLock);
    auto inventory = readInstalledInventory();
    std::optional<InstalledSummary> summary;
    if (inventory) summary = inventory->summary;
    std::lock_guard lock(m_stateLock);
    m_inventory = std::move(inventory);
    return summary;
}

VantorPackStore::InstalledSummary VantorPackStore::importPack(const QUrl& url) {
    std::lock_guard importGuard(m_importLock);
    const vantorpack::ValidatedPack validated = vantorpack::readValidatedPack(url, m_checkSermonCollection);
    const vantorpack::Pack& pack = validated.pack;

    // The same pack again (by name and every byte) is answered with the installation that
    // is there; a pack with base resources, or an active pack that has them, always installs.
    if (!pack.baseResources && !baseResourceURL(QStringLiteral("BibleKRV"))) {
        const auto current = currentInventory();
        if (current && legacyName(current->summary.name) == legacyName(pack.name)) {
            bool same = true;
            for (const vantorpack::Entry& entry : pack.files) {
                const QString folder = m_root + u'/' + current->summary.id;
                const QString file = folder + u'/' + entry.path;
                const QString parent = file.left(file.lastIndexOf(u'/'));
                if (!isDirectory(m_root) || !isDirectory(folder) || !isDirectory(parent) || !regularFileSize(file)) {
                    same = false;
                    break;
                }
                try {
                    // Capped at the new file's size: a longer installed file differs anyway.
                    same = files::readCapped(file, entry.data.size()) == entry.data;
                } catch (const files::FileError&) {
                    same = false;
                }
                if (!same) break;
            }
            if (same) return current->summary;
        }
    }

    files::FileKind rootKind;
    try {
        rootKind = files::lstatStatus(m_root).kind;
    } catch (const files::FileError& e) {
        throw ImportError::fromFileError(QStringLiteral("자료 저장 폴더를 확인하지 못했습니다."), e);
    }
    if (rootKind != files::FileKind::Missing && rootKind != files::FileKind::Directory)
        throw ImportError::invalid(QStringLiteral("자료 저장 폴더가 올바르지 않습니다."));
    if (rootKind == files::FileKind::Missing) {
        try {
            announce(Kind::createRoot, m_root);
            files::makeDirectories(m_root, 0700);
        } catch (const files::FileError& e) {
            throw ImportError::fromFileError(QStringLiteral("자료 저장 폴더를 만들지 못했습니다."), e);
        }
    }

    InstalledSummary summary;
    summary.id = newUuidString();
    summary.name = pack.name;
    // Whole seconds: the property list keeps them exactly, so a re-read finds the same summary.
    summary.installedAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    summary.fileCount = qint64(pack.files.size());
    summary.totalBytes = validated.totalBytes;

    const QString staging = m_root + QStringLiteral("/.import-") + newUuidString();
    const QString final = m_root + u'/' + summary.id;
    StagingHold stagingHold;
    QString sentence;
    try {
        sentence = QStringLiteral("가져올 자료를 담을 폴더를 만들지 못했습니다.");
        // Folders deepest first: each entry is made durable before the folder holding it.
        QStringList folders{staging + QStringLiteral("/SermonData"), staging + QStringLiteral("/HymnImages")};
        for (const QString& folder : {staging, folders[0], folders[1]}) {
            announce(Kind::createFolder, folder);
            files::makeDirectory(folder, 0700);
            if (folder == staging) stagingHold.take(staging);
        }
        sentence = QStringLiteral("자료 파일을 저장하지 못했습니다.");
        QStringList written;
        written.reserve(qsizetype(pack.files.size()) + 1);
        for (const vantorpack::Entry& entry : pack.files) {
            const QString file = staging + u'/' + entry.path;  // an allowed path: no way out of the folder
            announce(Kind::writeFile, file);
            files::writeNew(file, entry.data, 0600, false);
            written << file;
        }
        if (pack.baseResources) {
            const QString folder = staging + QStringLiteral("/BaseResources");
            announce(Kind::createFolder, folder);
            pack.baseResources->write(VantorBaseResourceApp::scrivel, folder);  // each file synced as written
            folders << folder;
        }
        sentence = QStringLiteral("설치 목록을 저장하지 못했습니다.");
        QStringList paths;
        for (const vantorpack::Entry& entry : pack.files) paths << entry.path;
        std::sort(paths.begin(), paths.end());
        std::vector<PlistValue> pathValues;
        for (const QString& p : paths) pathValues.emplace_back(p);
        const PlistValue inventory = PlistValue::dictionary(
            {{QStringLiteral("summary"), encodeSummary(summary)}, {QStringLiteral("paths"), PlistValue::array(std::move(pathValues))}});
        const QString inventoryFile = staging + u'/' + kInventoryFile;
        announce(Kind::writeFile, inventoryFile);
        files::writeNew(inventoryFile, plist::serialize(inventory, plist::Format::Binary), 0600, false);
        written << inventoryFile;
        // Every file and folder of the installation is on disk before it is moved into
        // place: whatever active.plist names afterwards is complete.
        folders << staging << m_root;
        files::syncWritten(written, folders);

        sentence = QStringLiteral("설치 폴더를 옮기지 못했습니다.");
        announce(Kind::moveIntoPlace, final);
        files::renameNoReplace(staging, final);

        sentence = QStringLiteral("설치 정보를 저장하지 못했습니다.");
        const QString active = m_root + u'/' + kActiveFile;
        announce(Kind::writeActive, active);
        // The folder's own sync is left out: a crash that loses the rename leaves the previous
        // active.plist, which still names a complete installation.
        files::writeAtomically(active, plist::serialize(encodeSummary(summary), plist::Format::Binary), {0600, false});
    } catch (const files::FileError& e) {
        removeQuietly(staging);
        removeQuietly(final);
        throw ImportError::fromFileError(sentence, e);
    } catch (const VantorBaseResourcePack::ImportError&) {
        removeQuietly(staging);
        removeQuietly(final);
        throw ImportError::passedOn(VantorBaseResourcePack::ImportError::description());
    } catch (const plist::PlistError&) {
        removeQuietly(staging);
        removeQuietly(final);
        throw ImportError::passedOn(sentence);
    } catch (...) {
        removeQuietly(staging);
        removeQuietly(final);
        throw;
    }

    {
        std::lock_guard lock(m_stateLock);
        m_inventory = Inventory{summary, {}};
        for (const vantorpack::Entry& entry : pack.files) m_inventory->paths << entry.path;
        std::sort(m_inventory->paths.begin(), m_inventory->paths.end());
    }
    removeQuietly(staging);
    removeReplaced(summary.id);
    files::removeStaleTemporaries(m_root + u'/' + kActiveFile);
    return summary;
}

namespace {

// The names at the top of an installation folder: a UUID-named folder holding nothing else is
// one of ours whose deletion was cut short (it may have lost its inventory first).
bool vpHoldsOnlyPackItems(const QString& folder) {
    static const QStringList known{QStringLiteral("SermonData"), QStringLiteral("HymnImages"),
                                   QStringLiteral("HymnImagesManifest.json"), QStringLiteral("BaseResources"), kInventoryFile};
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return false;
    bool ours = true;
    while (dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
        // Temporaries of the writes that made them are ours too.
        if (!known.contains(name) && !name.startsWith(QLatin1Char('.') + kInventoryFile)) ours = false;
    }
    ::closedir(dir);
    return ours;
}

QStringList vpEntries(const QString& root) {
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(root).constData());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name != QLatin1String(".") && name != QLatin1String("..")) names << name;
    }
    ::closedir(dir);
    return names;
}

}  // namespace

// Renamed out of the way first, so a deletion cut short leaves a ".remove-" folder that the
// next clean-up recognises whatever is left in it. True when it is all gone.
bool VantorPackStore::deleteFolder(const QString& folder) const {
    try {
        announce(WriteStep::Kind::deleteFolder, folder);
        QString doomed = folder;
        if (!QFileInfo(folder).fileName().startsWith(QLatin1String(".remove-"))) {
            doomed = m_root + QStringLiteral("/.remove-") + newUuidString();
            files::renameNoReplace(folder, doomed);
        }
        files::removeRecursively(doomed);
        return true;
    } catch (const files::FileError&) {
        return false;
    }
}

QStringList VantorPackStore::removeLeftoversKeeping(const std::optional<QString>& keptID, bool wholeInstallations) const {
    QStringList failed;
    for (const QString& name : vpEntries(m_root)) {
        const QString folder = m_root + u'/' + name;
        if ((keptID && name == *keptID) || !isDirectory(folder)) continue;
        bool leftover = false;
        StagingHold hold;
        if (name.startsWith(QLatin1String(".import-")) && parseUuid(name.mid(8))) {
            // An import still writing holds its folder; one nobody holds was cut short.
            leftover = hold.take(folder);
        } else if (name.startsWith(QLatin1String(".remove-")) && parseUuid(name.mid(8))) {
            leftover = true;
        } else if (parseUuid(name)) {
            const auto inventory = readInventory(folder + u'/' + kInventoryFile);
            if (inventory && inventory->first.id == name && pathSetIsAllowed(inventory->second))
                leftover = wholeInstallations;
            else
                leftover = !inventory && vpHoldsOnlyPackItems(folder);
        }
        if (leftover && !deleteFolder(folder)) failed << folder;
    }
    return failed;
}

// After an import: the installations it replaced, and what imports and deletions cut short
// left behind. Best effort: what cannot be removed now hides nothing (it is never loaded) and
// goes at the next start or import.
void VantorPackStore::removeReplaced(const QString& activeID) const { removeLeftoversKeeping(activeID, true); }

QStringList VantorPackStore::removeLeftovers() {
    std::lock_guard importGuard(m_importLock);
    if (!isDirectory(m_root)) return {};
    const QString active = m_root + u'/' + kActiveFile;
    files::FileKind activeKind;
    try {
        activeKind = files::lstatStatus(active).kind;
    } catch (const files::FileError&) {
        return {};  // cannot tell which installation is active: nothing is touched
    }
    // No pack is active (a first import or a removal cut short): every installation goes.
    if (activeKind == files::FileKind::Missing) return removeLeftoversKeeping(std::nullopt, true);
    if (activeKind != files::FileKind::Regular) return {};  // something else at the name: left alone
    // An active record that does not read keeps every whole installation: it may be the one.
    const auto summary = readSummary(active);
    if (!summary) return removeLeftoversKeeping(std::nullopt, false);
    return removeLeftoversKeeping(summary->id, true);
}

bool VantorPackStore::removePack() {
    std::lock_guard importGuard(m_importLock);
    if (!isDirectory(m_root)) {
        bool exists = true;
        try {
            exists = files::lstatStatus(m_root).kind != files::FileKind::Missing;
        } catch (const files::FileError&) {
        }
        if (exists) throw ImportError::invalid(QStringLiteral("자료 저장 폴더가 올바르지 않습니다."));
        std::lock_guard lock(m_stateLock);
        m_inventory.reset();
        return true;
    }

    const QString active = m_root + u'/' + kActiveFile;
    try {
        if (files::lstatStatus(active).kind != files::FileKind::Missing) {
            announce(Kind::deleteActive, active);
            if (::unlink(QFile::encodeName(active).constData()) != 0)
                throw files::FileError(errno, active, QStringLiteral("cannot remove"));
        }
    } catch (const files::FileError& e) {
        throw ImportError::fromFileError(QStringLiteral("설치 정보를 삭제하지 못했습니다."), e);
    }
    {
        std::lock_guard lock(m_stateLock);
        m_inventory.reset();
    }

    DIR* dir = ::opendir(QFile::encodeName(m_root).constData());
    if (!dir) return false;
    QStringList names;
    while (dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name != QLatin1String(".") && name != QLatin1String("..")) names << name;
    }
    ::closedir(dir);

    bool result = true;
    for (const QString& name : names) {
        // Only installation folders whose inventory names them; staging folders, other
        // names and foreign folders stay.
        if (!parseUuid(name)) continue;
        const QString folder = m_root + u'/' + name;
        if (!isDirectory(folder)) continue;
        const auto inventory = readInventory(folder + u'/' + kInventoryFile);
        if (!inventory || inventory->first.id != name || !pathSetIsAllowed(inventory->second)) continue;
        if (!deleteFolder(folder)) result = false;
    }
    return result;
}

}  // namespace qm
