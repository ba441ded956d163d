#include "doctrine-core/DataPackStore.h"

#include "doctrine-core/PackFolder.h"
#include "foundation/Files.h"
#include "foundation/Ids.h"
#include "foundation/StaleTemporaries.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace doctrine {

using Kind = DataPackError::Kind;
using qm::json::JsonNode;
using qm::json::JsonValue;

namespace {

const QString kPointerName = QStringLiteral("active-pack.json");
const QString kPacksName = QStringLiteral("packs");

struct ActiveDataPackPointer {
    QString current;
    std::optional<QString> previous;

    static ActiveDataPackPointer decode(const QByteArray& bytes) {
        const JsonValue root = detail::parseDocument(bytes);
        const JsonNode n(root);
        ActiveDataPackPointer p{n[QStringLiteral("current")].toString(), std::nullopt};
        if (auto prev = n.optional(QStringLiteral("previous"))) p.previous = prev->toString();
        return p;
    }
    QByteArray encode() const {
        JsonValue o = JsonValue::object({{QStringLiteral("current"), JsonValue::string(current)}});
        if (previous) o.insert(QStringLiteral("previous"), JsonValue::string(*previous));
        return qm::json::write(o);
    }
};

DataPackError fileSystem(const QString& message) { return DataPackError::withText(Kind::fileSystem, message); }

QString describe(const std::exception& e) { return QString::fromLocal8Bit(e.what()); }

}  // namespace

DataPackStore::DataPackStore(QString rootDirectory, DataPackValidator validator)
    : DataPackStore(std::move(rootDirectory), std::move(validator), [](const QByteArray& bytes, const QString& path) {
          qm::files::WriteOptions options;
          options.mode = 0600;  // the user's own data: private like every store
          qm::files::writeAtomically(path, bytes, options);
      }) {}

DataPackStore::DataPackStore(QString rootDirectory, DataPackValidator validator, PointerWriter writePointer,
                             StepObserver observer)
    : m_root(QDir::cleanPath(QFileInfo(rootDirectory).absoluteFilePath())), m_validator(std::move(validator)),
      m_writePointer(std::move(writePointer)), m_observer(std::move(observer)) {}

QString DataPackStore::packsDirectory() const { return m_root + QLatin1Char('/') + kPacksName; }
QString DataPackStore::pointerPath() const { return m_root + QLatin1Char('/') + kPointerName; }

void DataPackStore::step(Step s, const QString& path) const {
    if (m_observer) m_observer(s, path);
}

ValidatedDataPack DataPackStore::installValidatedPack(const QString& sourceDirectory) {
    std::lock_guard lock(m_serial);
    return installLocked(sourceDirectory);
}

ValidatedDataPack DataPackStore::installLocked(const QString& sourceDirectory) {
    // 1: the source as it is now; its failure is returned as it is, before anything is written.
    const ValidatedDataPack source = m_validator.validate(sourceDirectory);
    const QString version = source.manifest.packVersion;
    const QString destination = packsDirectory() + QLatin1Char('/') + version;
    try {
        // 2-4
        step(Step::createPacksFolder, packsDirectory());
        qm::files::makeDirectories(packsDirectory(), 0700);
        if (qm::files::lstatKind(destination) != qm::files::FileKind::Missing)
            throw DataPackError::withText(Kind::packAlreadyInstalled, version);
        const QString staging = packsDirectory() + QStringLiteral("/.staging-") + qm::newUuidString();
        bool moved = false;
        try {
            // 5-6: what is installed is the copy that passed, whatever happened to the source meanwhile.
            step(Step::createStagingFolder, staging);
            qm::files::makeDirectory(staging, 0700);
            copyTree(source.directory, staging);
            const ValidatedDataPack staged = m_validator.validate(staging);
            if (!detail::same(staged.manifest.packVersion, version))
                throw fileSystem(QStringLiteral("The pack changed while it was being copied."));
            // 7: both lie in "packs"; a folder that appeared meanwhile is never replaced.
            step(Step::moveIntoPlace, destination);
            qm::files::renameNoReplace(staging, destination);
            moved = true;
            qm::files::syncWritten({}, {packsDirectory()});
            // 8-10: the pointer switches only once the pack is in place.
            std::optional<QString> previous;
            try {
                if (qm::files::lstatKind(pointerPath()) != qm::files::FileKind::Missing)
                    previous = ActiveDataPackPointer::decode(qm::files::readCapped(pointerPath(), maximumPointerBytes)).current;
            } catch (const std::exception&) {
                // An unreadable old pointer only means there is no previous pack.
            }
            const QByteArray bytes = ActiveDataPackPointer{version, previous}.encode();
            step(Step::writePointer, pointerPath());
            m_writePointer(bytes, pointerPath());
            removeLeftovers(version, previous);
            return ValidatedDataPack{destination, staged.manifest};
        } catch (...) {
            try {
                if (qm::files::lstatKind(staging) != qm::files::FileKind::Missing) {
                    step(Step::removeStaging, staging);
                    qm::files::removeRecursively(staging);
                }
            } catch (...) {
                // A staging folder that cannot be removed hides nothing: it is never loaded.
            }
            if (moved) {
                try {
                    step(Step::removeInstalled, destination);
                    qm::files::removeRecursively(destination);
                } catch (const std::exception& e) {
                    throw fileSystem(QStringLiteral("Activation failed and the newly installed pack could not be rolled back: ") +
                                     describe(e));
                }
            }
            throw;
        }
    } catch (const DataPackError&) {
        throw;
    } catch (const std::exception& e) {
        throw fileSystem(describe(e));
    }
}

void DataPackStore::copyTree(const QString& from, const QString& to) const {
    // Only folders and regular files are copied, and no link is followed on either side.
    const detail::PackFolder source(from);
    QStringList folders{to};
    source.walk([&](const QString& relative, detail::PackFolder::Kind kind) {
        const QString target = to + QLatin1Char('/') + relative;
        if (kind == detail::PackFolder::Kind::directory) {
            step(Step::copyEntry, target);
            qm::files::makeDirectory(target, 0700);
            folders.prepend(target);  // synced after what they hold
            return;
        }
        if (kind != detail::PackFolder::Kind::regular) return;
        step(Step::copyEntry, target);
        auto lookup = source.open(relative);
        if (lookup.found != detail::PackFolder::Found::file) return;  // replaced by something else meanwhile
        qm::files::copyIntoNew(lookup.file.fd(), from + QLatin1Char('/') + relative, target, 0600);
    });
    qm::files::syncWritten({}, folders);
}

// After an install: copies of the pointer from writes cut short before this run, staging
// folders of installs cut short before this run, and packs the pointer no longer names (the
// current and the previous one stay). Only real folders go; a link is never followed.
// Best effort: what cannot be removed is never loaded and is tried again at the next install.
void DataPackStore::removeLeftovers(const QString& current, const std::optional<QString>& previous) const noexcept {
    try {
        qm::files::removeStaleTemporaries(pointerPath());
        const qint64 started = qm::files::processStartTime().toSecsSinceEpoch() - 1;
        const QDir packs(packsDirectory());
        for (const QString& name : packs.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QString folder = packs.filePath(name);
            struct stat st {};
            if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
            bool leftover = false;
            if (name.startsWith(QLatin1String(".staging-")))
                leftover = qm::parseUuid(name.mid(9)) && st.st_mtim.tv_sec < started;
            else
                leftover = DataPackValidator::isSafeVersion(name) && !detail::same(name, current) &&
                           !(previous && detail::same(name, *previous));
            if (!leftover) continue;
            try {
                step(Step::removeLeftover, folder);
                qm::files::removeRecursively(folder);
            } catch (...) {
            }
        }
    } catch (...) {
    }
}

ValidatedDataPack DataPackStore::loadActiveValidatedPack() {
    std::lock_guard lock(m_serial);
    qm::files::removeStaleTemporaries(pointerPath());  // copies of the pointer from writes cut short
    ActiveDataPackPointer pointer;
    try {
        if (qm::files::lstatKind(pointerPath()) == qm::files::FileKind::Missing) throw DataPackError::plain(Kind::noActivePack);
        pointer = ActiveDataPackPointer::decode(qm::files::readCapped(pointerPath(), maximumPointerBytes));
    } catch (const DataPackError&) {
        throw;
    } catch (const qm::json::JsonDecodeError& e) {
        throw fileSystem(e.describe());
    } catch (const std::exception& e) {
        throw fileSystem(describe(e));
    }
    std::vector<QString> candidates{pointer.current};
    if (pointer.previous) candidates.push_back(*pointer.previous);
    for (const QString& candidate : candidates) {
        // A version names a folder in "packs" only when it cannot lead anywhere else.
        if (!DataPackValidator::isSafeVersion(candidate)) continue;
        try {
            ValidatedDataPack pack = m_validator.validate(packsDirectory() + QLatin1Char('/') + candidate);
            if (detail::same(pack.manifest.packVersion, candidate)) return pack;
        } catch (const std::exception&) {
            // A pack that does not pass is skipped; its failure is not reported.
        }
    }
    throw DataPackError::plain(Kind::noValidActiveOrPreviousPack);
}

qm::Task<ValidatedDataPack> DataPackStore::installValidatedPackAsync(QString sourceDirectory) {
    auto work = [self = shared_from_this(), sourceDirectory] { return self->installValidatedPack(sourceDirectory); };
    co_return co_await qm::runDetached(std::move(work));
}

qm::Task<ValidatedDataPack> DataPackStore::loadActiveValidatedPackAsync() {
    auto work = [self = shared_from_this()] { return self->loadActiveValidatedPack(); };
    co_return co_await qm::runDetached(std::move(work));
}

}  // namespace doctrine
