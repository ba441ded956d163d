#include "foundation/FileErrorText.h"
#include "foundation/Files.h"
#include "foundation/StaleTemporaries.h"
#include "platform/UserDefaults.h"

#include <mutex>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QUuid>
#include <stdexcept>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcUserDefaults, "quillmere.defaults")

namespace qm {
namespace {

constexpr qint64 kMaxDomainBytes = 32 * 1024 * 1024;

QString reasonOf(const std::exception& e) {
    if (const auto* file = dynamic_cast<const files::FileError*>(&e); file && file->errnoValue() != 0)
        return files::koreanStorageReason(file->errnoValue());
    return QStringLiteral("설정 파일을 쓰는 중에 오류가 발생했습니다.");
}

// One domain in one plist file. Every change rewrites the whole file atomically, so a
// crash leaves either the old or the new domain, never a torn one. Writers take
// "<domain>.plist.lock", so two running copies write one at a time; a writer that finds
// the file changed since it last read or wrote it reads it again and puts its own
// changes on top, so neither copy's changes are lost.
class FileUserDefaults final : public UserDefaults {
public:
    FileUserDefaults(QString name, QString folder)
        : m_name(std::move(name)), m_folder(std::move(folder)),
          m_path(m_folder + QLatin1Char('/') + m_name + QStringLiteral(".plist")) {
        load();
    }

    QString domainName() const override { return m_name; }
    std::optional<PlistValue> value(const QString& key) const override {
        std::lock_guard lock(m_mutex);
        const auto it = m_values.find(key);
        if (it == m_values.end()) return std::nullopt;
        return it->second;
    }
    void set(const QString& key, const PlistValue& value) override {
        QStringList external;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_values.find(key);
            // The file already holds this very value (it is the one this store last read or
            // wrote, untouched since): writing the same bytes again would only cost a sync
            // to disk. The start-up writes back values that are usually unchanged.
            if (it == m_values.end() || !(it->second == value) || m_dirty || !fileUnchangedSinceSync()) {
                m_values[key] = value;
                m_changes[key] = value;
                external = save();
            }
        }
        emit valueChanged(key);
        emitExternal(external, key);
        publishProblems();
    }
    void remove(const QString& key) override {
        QStringList external;
        {
            std::lock_guard lock(m_mutex);
            m_values.erase(key);
            m_changes[key] = std::nullopt;
            external = save();
        }
        emit valueChanged(key);
        emitExternal(external, key);
        publishProblems();
    }
    Domain dictionary() const override {
        std::lock_guard lock(m_mutex);
        return m_values;
    }
    void replaceDomain(const Domain& d) override {
        QStringList keys;
        {
            std::lock_guard lock(m_mutex);
            keys = changedKeys(m_values, d);
            m_values = d;
            m_replacesAll = true;  // a restore: the whole domain is this one
            m_changes.clear();
            save();
        }
        for (const auto& key : keys) emit valueChanged(key);
        publishProblems();
    }
    bool flush() override {
        QStringList external;
        {
            std::lock_guard lock(m_mutex);
            if (m_dirty) external = save();
        }
        emitExternal(external, {});
        publishProblems();
        std::lock_guard lock(m_mutex);
        return !m_dirty;
    }
    Unsaved unsaved() const override {
        std::lock_guard lock(m_mutex);
        if (!m_dirty) return {};
        Unsaved out;
        out.reason = m_failureReason;
        // A whole domain put in place (a restore) that never reached the disk: all of it.
        if (m_replacesAll)
            for (const auto& [key, value] : m_values) out.keys << key;
        for (const auto& [key, value] : m_changes)
            if (!out.keys.contains(key)) out.keys << key;
        out.keys.sort();
        return out;
    }
    Domain readBackDomain() const override {
        std::lock_guard lock(m_mutex);
        if (!files::exists(m_path)) return {};
        return readFile();
    }
    void removeDomain() override {
        QStringList keys;
        bool failed = false;
        {
            std::lock_guard lock(m_mutex);
            keys = changedKeys(m_values, {});
            m_values.clear();
            m_changes.clear();
            m_replacesAll = false;
            m_dirty = false;
            m_synced.reset();
            if (files::exists(m_path) && !QFile::remove(m_path)) {
                qCWarning(lcUserDefaults) << "could not remove" << m_path;
                failed = true;
            }
            // The domain is gone, and with it what its writers locked.
            QFile::remove(m_path + QStringLiteral(".lock"));
        }
        if (failed)
            reportProblem({Problem::Kind::writeFailed, QStringLiteral("저장된 설정을 지우지 못했습니다. 설정 폴더의 권한을 확인해 주세요.")});
        for (const auto& key : keys) emit valueChanged(key);
    }

private:
    Domain readFile() const {
        const PlistValue root = plist::deserialize(files::readCapped(m_path, kMaxDomainBytes));
        if (root.type() != plist::PlistType::Dictionary) throw plist::PlistError("not a dictionary");
        return root.entries();
    }

    // Moves an unreadable file aside under a name no earlier damage used, and tells the user.
    void keepDamaged(const char* why) {
        const QString aside = m_path + QStringLiteral(".damaged-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (!QFile::rename(m_path, aside)) {
            qCWarning(lcUserDefaults) << "could not move unreadable defaults aside" << m_path << why;
            m_unpublished.push_back({Problem::Kind::damagedFileKept,
                                     QStringLiteral("설정 파일이 손상되어 읽지 못했습니다. 기본 설정으로 계속합니다.")});
            return;
        }
        qCWarning(lcUserDefaults) << "unreadable defaults moved to" << aside << why;
        m_unpublished.push_back({Problem::Kind::damagedFileKept,
                                 QStringLiteral("설정 파일이 손상되어 기본 설정으로 시작했습니다. 손상된 파일은 ") + aside +
                                     QStringLiteral("에 보관했습니다.")});
    }

    void load() {
        {
            std::lock_guard lock(m_mutex);
            // Copies of the settings left by writes that were cut short.
            files::removeStaleTemporaries(m_path);
            if (!files::exists(m_path)) return;
            try {
                m_values = readFile();
                m_synced = identity();
            } catch (const std::exception& e) {
                // Kept for the user instead of being overwritten by the next write.
                keepDamaged(e.what());
            }
        }
        publishProblems();
    }

    // Problems met under the store's lock are passed on after it is released, so a
    // listener may read the store.
    void publishProblems() {
        std::vector<Problem> problems;
        {
            std::lock_guard lock(m_mutex);
            problems.swap(m_unpublished);
        }
        for (auto& problem : problems) reportProblem(std::move(problem));
    }

    // Writes the domain under the lock; returns the keys another process changed meanwhile
    // (now taken in). A failure keeps everything in memory for the next write and is reported.
    QStringList save() {
        QStringList external;
        try {
            files::makeDirectories(m_folder, 0700);
            ::chmod(QFile::encodeName(m_folder).constData(), 0700);
            const files::ExclusiveLockFile writer(m_path + QStringLiteral(".lock"));
            if (!m_replacesAll && !fileUnchangedSinceSync()) external = takeInOtherWrites();
            const QByteArray bytes = plist::serialize(PlistValue::dictionary(m_values), plist::Format::Xml);
            files::WriteOptions options;
            options.mode = 0600;
            files::writeAtomically(m_path, bytes, options);
            files::removeStaleTemporaries(m_path);
            m_dirty = false;
            m_replacesAll = false;
            m_changes.clear();
            m_synced = identity();
            m_failureReported = false;
            m_failureReason.clear();
        } catch (const std::exception& e) {
            m_dirty = true;
            m_failureReason = reasonOf(e);
            qCWarning(lcUserDefaults) << "could not write" << m_path << e.what();
            // Said once until a write succeeds again: every later change would repeat it. Each
            // later change tries again; what is still unwritten at quit is said then.
            if (!m_failureReported) {
                m_failureReported = true;
                m_unpublished.push_back({Problem::Kind::writeFailed,
                                         QStringLiteral("설정을 저장하지 못했습니다. ") + m_failureReason +
                                             QStringLiteral(" 설정 폴더의 쓰기 권한과 남은 공간을 확인해 주세요. "
                                                            "저장하지 못한 설정은 종료할 때 알려 드립니다.")});
            }
        }
        return external;
    }

    // Called under the lock when the file is not the one this store last read or wrote:
    // what is there now, with this store's own changes on top.
    QStringList takeInOtherWrites() {
        Domain merged;
        if (files::exists(m_path)) {
            try {
                merged = readFile();
            } catch (const std::exception& e) {
                keepDamaged(e.what());
                return {};  // nothing readable to take in: this store's values are written
            }
        }
        for (const auto& [key, value] : m_changes) {
            if (value) merged[key] = *value;
            else merged.erase(key);
        }
        QStringList external = changedKeys(m_values, merged);
        m_values = std::move(merged);
        return external;
    }

    void emitExternal(const QStringList& keys, const QString& alreadySignalled) {
        for (const auto& key : keys)
            if (key != alreadySignalled) emit valueChanged(key);
    }

    // What tells one version of the file from another without reading it.
    struct FileIdentity {
        dev_t device;
        ino_t inode;
        off_t size;
        timespec modified;
        timespec changed;
        bool operator==(const FileIdentity& o) const {
            return device == o.device && inode == o.inode && size == o.size &&
                   modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
                   changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
        }
    };
    std::optional<FileIdentity> identity() const {
        struct stat st {};
        if (::lstat(QFile::encodeName(m_path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool fileUnchangedSinceSync() const { return m_synced ? identity() == m_synced : !files::exists(m_path); }

    QString m_name;
    QString m_folder;
    QString m_path;
    mutable std::mutex m_mutex;  // readers may be on any thread
    Domain m_values;
    // This store's changes not yet written: the value set, or nullopt for a removal.
    std::map<QString, std::optional<PlistValue>> m_changes;
    bool m_replacesAll = false;
    bool m_dirty = false;
    bool m_failureReported = false;
    QString m_failureReason;  // of the last write, while it has not been followed by one that took
    std::vector<Problem> m_unpublished;
    std::optional<FileIdentity> m_synced;  // the file as this store last read or wrote it
};

void checkDomainName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        throw std::invalid_argument("user defaults domain name must be a plain file name");
}

}  // namespace

QString defaultUserDefaultsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quillmere");
}

std::unique_ptr<UserDefaults> openFileUserDefaults(const QString& domainName, const QString& folder) {
    checkDomainName(domainName);
    return std::make_unique<FileUserDefaults>(domainName, folder);
}

std::unique_ptr<UserDefaults> openFileUserDefaults(const QString& domainName) {
    return openFileUserDefaults(domainName, defaultUserDefaultsFolder());
}

}  // namespace qm
