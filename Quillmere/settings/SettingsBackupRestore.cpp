// The backup folder, the restore scheduled for the next launch and the update checkpoint.
#include "settings/SettingsBackupStore.h"
#include "foundation/StaleTemporaries.h"

#include "foundation/Files.h"
#include "foundation/Ids.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace qm {

using plist::PlistValue;

namespace {

void sbRemoveIfPresent(const QString& path) {
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw files::FileError(errno, path, QStringLiteral("cannot remove"));
}

}  // namespace

SettingsBackupStore::SettingsBackupStore(QString directory, ModelCheck validateModels)
    : m_directory(std::move(directory)), m_validateModels(std::move(validateModels)) {}

QString SettingsBackupStore::filePath(const char* fileName) const {
    return m_directory + QLatin1Char('/') + QLatin1String(fileName);
}

void SettingsBackupStore::validateModels(const Values& values) const {
    if (m_validateModels) m_validateModels(values);
}

void SettingsBackupStore::prepareDirectory() const {
    // Every folder made on the way is private too; one that exists keeps its permissions.
    files::makeDirectories(m_directory, 0700);
}

std::unique_ptr<files::ExclusiveLockFile> SettingsBackupStore::lock() const {
    const QString support = QFileInfo(m_directory).path();
    files::makeDirectories(support, 0700);
    return std::make_unique<files::ExclusiveLockFile>(support + QStringLiteral("/SettingsBackups.lock"));
}

void SettingsBackupStore::writePrivateFile(const QString& path, const QByteArray& bytes) {
    files::WriteOptions options;
    options.mode = 0600;
    files::writeAtomically(path, bytes, options);
    // Copies of settings from writes cut short before this process started.
    files::removeStaleTemporaries(path);
}

SettingsBackupStore::Values SettingsBackupStore::readChecked(const QString& path) const { return readVerified(path).second; }

std::pair<QByteArray, SettingsBackupStore::Values> SettingsBackupStore::readVerified(const QString& path) const {
    const files::FileStatus status = files::lstatStatus(path);
    if (status.kind == files::FileKind::Missing) throw files::FileError(ENOENT, path, QStringLiteral("missing"));
    if (status.size > maxFileBytes) throw SettingsBackupFailure(SettingsBackupFailure::Code::tooLarge);
    QByteArray bytes;
    try {
        bytes = files::readCapped(path, maxFileBytes);
    } catch (const files::FileError& e) {
        if (e.errnoValue() == EFBIG) throw SettingsBackupFailure(SettingsBackupFailure::Code::tooLarge);
        throw;
    }
    Values values = decode(bytes);
    validateModels(values);
    return {std::move(bytes), std::move(values)};
}

void SettingsBackupStore::schedule(const QByteArray& settingsFile) const {
    const auto held = lock();
    prepareDirectory();
    writePrivateFile(filePath(pendingFileName), settingsFile);
}

void SettingsBackupStore::cancelRestore() const {
    const auto held = lock();
    sbRemoveIfPresent(filePath(pendingFileName));
}

bool SettingsBackupStore::applyPending(UserDefaults& defaults, const QString& domain) const {
    if (defaults.domainName() != domain)
        throw std::invalid_argument("the defaults store does not hold the domain to restore");
    const QString pending = filePath(pendingFileName);
    if (files::lstatKind(pending) == files::FileKind::Missing) return false;
    const auto [bytes, backup] = readVerified(pending);
    // Nothing has changed up to here.

    const QString request = sha256Hex(bytes);
    if (defaults.stringValue(QLatin1String(appliedRequestKey)) == request) {
        // Applied by an earlier launch whose clean-up did not finish.
        sbRemoveIfPresent(pending);
        return false;
    }

    // The backed-up settings as they are now, and everything else, which the restore keeps.
    const UserDefaults::Domain current = defaults.dictionary();
    Values kept;
    UserDefaults::Domain restored;
    for (const auto& [key, value] : current) {
        if (kind(key)) kept.emplace(key, value);
        else restored.emplace(key, value);
    }

    std::optional<QByteArray> beforeImport;
    try {
        beforeImport = encode(kept);
    } catch (...) {
        // The current settings need not pass the checks (a value out of range); the raw
        // copy below keeps them all the same.
    }
    const QByteArray rawCopy = plist::serialize(PlistValue::dictionary(kept), plist::Format::Binary);
    if (rawCopy.size() > maxOriginalCopyBytes) throw SettingsBackupFailure(SettingsBackupFailure::Code::tooLarge);
    prepareDirectory();
    writePrivateFile(filePath(beforeImportOriginalFileName), rawCopy);
    if (beforeImport)
        writePrivateFile(filePath(beforeImportFileName), *beforeImport);
    else
        sbRemoveIfPresent(filePath(beforeImportFileName));  // a stale copy would bring back older settings

    for (const auto& [key, value] : backup) restored[key] = value;
    restored[QLatin1String(appliedRequestKey)] = request;

    defaults.replaceDomain(restored);
    bool verified = defaults.flush();
    if (verified) {
        try {
            verified = defaults.readBackDomain() == restored;
        } catch (...) {
            verified = false;
        }
    }
    if (!verified) {
        defaults.replaceDomain(current);
        (void)defaults.flush();
        throw SettingsBackupFailure(SettingsBackupFailure::Code::writeFailed);
    }
    try {
        sbRemoveIfPresent(pending);
    } catch (...) {
        // The next launch finds the identity stored and finishes the job.
    }
    return true;
}

QString SettingsBackupStore::keepFailedPendingAside() const {
    const QString aside = m_directory + QStringLiteral("/NotApplied-") + newUuidString() + QLatin1Char('.') +
                          QLatin1String(fileExtension);
    files::renameNoReplace(filePath(pendingFileName), aside);
    return aside;
}

void SettingsBackupStore::checkpointBeforeUpdate(UserDefaults& defaults, const QString& build) const {
    if (defaults.stringValue(QLatin1String(lastBuildKey)) == build) return;
    const QByteArray data = snapshot(defaults);
    prepareDirectory();
    writePrivateFile(filePath(beforeUpdateFileName), data);
    defaults.set(QLatin1String(lastBuildKey), build);
}

}  // namespace qm
