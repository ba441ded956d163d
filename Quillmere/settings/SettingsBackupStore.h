#pragma once
// Settings backups: which user-default keys are backed up and how each is checked, the
// ".quillmeresettings" file that carries them, the restore scheduled for the next launch and
// the checkpoint taken at the first launch of every build.
#include "foundation/Plist.h"
#include "settings/SettingsBackupFailure.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace qm {

class UserDefaults;
namespace files {
class ExclusiveLockFile;
}

class SettingsBackupStore {
public:
    enum class Kind { string,
                      boolean,
                      number,
                      strings,
                      dictionary,
                      json };
    using Values = std::map<QString, plist::PlistValue>;
    // Proves that the stored models among the values decode; throws the decoder's error.
    using ModelCheck = std::function<void(const Values&)>;

    static constexpr qint64 maxFileBytes = 4194304;           // 4 MiB
    static constexpr qint64 maxOriginalCopyBytes = 33554432;  // 32 MiB
    static constexpr int maxEntries = 2000;
    static constexpr const char* fileExtension = "quillmeresettings";
    static constexpr const char* folderName = "SettingsBackups";
    static constexpr const char* pendingFileName = "Pending.quillmeresettings";
    static constexpr const char* beforeImportFileName = "BeforeImport.quillmeresettings";
    static constexpr const char* beforeImportOriginalFileName = "BeforeImport-original.plist";
    static constexpr const char* beforeUpdateFileName = "BeforeUpdate.quillmeresettings";
    static constexpr const char* exportFileName = "Quillmere-settings.quillmeresettings";
    static constexpr const char* appliedRequestKey = "settingsBackup.appliedRequest";
    static constexpr const char* lastBuildKey = "settingsBackup.lastBuild";
    static constexpr const char* noticeKey = "settingsBackup.notice";
    // The digest of a scheduled restore that failed and could not be moved aside: the next
    // launches leave it alone instead of failing on it again.
    static constexpr const char* failedRequestKey = "settingsBackup.failedRequest";

    SettingsBackupStore(QString directory, ModelCheck validateModels);

    // The application's store: "SettingsBackups" in the run's support folder, checked with
    // the application's own model decoders.
    static SettingsBackupStore appStore(const QString& supportDirectory);

    const QString& directory() const { return m_directory; }
    QString filePath(const char* fileName) const;
    void validateModels(const Values& values) const;

    // Schema: the key's kind, or none when the key is not backed up.
    static std::optional<Kind> kind(const QString& key);
    // Throws SettingsBackupFailure(invalidArchive) at the first value that breaks a rule.
    static void validate(const Values& values);
    // A settings file (binary property list) of the values; throws.
    static QByteArray encode(const Values& values);
    static QByteArray encode(const Values& values, const QDateTime& createdAt);
    // The checked values of a settings file in any property-list format; throws.
    static Values decode(const QByteArray& bytes);
    // The backed-up settings the store holds, as a settings file; throws as encode().
    static QByteArray snapshot(const UserDefaults& defaults);

    // Creates the backup folder (and missing parents) 0700; an existing folder is left as it is.
    void prepareDirectory() const;
    // The lock that keeps two running copies from touching the pending restore at once:
    // the launch holds it over checkpoint and apply, scheduling and cancelling take it.
    std::unique_ptr<files::ExclusiveLockFile> lock() const;

    // Reads and checks a settings file the user chose (size, decode, models); throws.
    Values readChecked(const QString& path) const;
    // Writes a settings file as the restore of the next launch, under the lock.
    void schedule(const QByteArray& settingsFile) const;
    // Applies a scheduled restore to the defaults' domain; true when one was applied. The
    // caller holds lock().
    bool applyPending(UserDefaults& defaults, const QString& domain) const;
    // The first launch of a build keeps the settings as they are; the caller holds lock().
    void checkpointBeforeUpdate(UserDefaults& defaults, const QString& build) const;
    // Removes the scheduled restore, under the lock.
    void cancelRestore() const;
    // After a scheduled restore failed: moves it out of the way, as
    // "NotApplied-<UUID>.quillmeresettings" in the same folder (a settings file the card can
    // import again), so it is not tried at every launch. Answers the new path; throws when it
    // cannot be moved. The caller holds lock().
    QString keepFailedPendingAside() const;
    // The one writer of settings files, exports included: atomic (written aside and moved
    // into place) and readable by the user alone, since the settings hold prompts of their own.
    static void writePrivateFile(const QString& path, const QByteArray& bytes);

private:
    // The file's bytes and their checked values; throws as readChecked.
    std::pair<QByteArray, Values> readVerified(const QString& path) const;

    QString m_directory;
    ModelCheck m_validateModels;
};

}  // namespace qm
