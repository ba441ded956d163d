#include "foundation/Files.h"
#include "platform/UserDefaults.h"

#include <mutex>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <stdexcept>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcUserDefaults, "quillmere.defaults")

namespace qm {
namespace {

constexpr qint64 kMaxDomainBytes = 32 * 1024 * 1024;

// One domain in one plist file. Every change rewrites the whole file atomically, so a
// crash leaves either the old or the new domain, never a torn one.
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
        {
            std::lock_guard lock(m_mutex);
            auto it = m_values.find(key);
            // The file already holds this very value (it is the one this store last read or
            // wrote, untouched since): writing the same bytes again would only cost a sync
            // to disk. The start-up writes back values that are usually unchanged.
            if (it == m_values.end() || !(it->second == value) || m_dirty || !fileUnchangedSinceSync()) {
                m_values[key] = value;
                save();
            }
        }
        emit valueChanged(key);
    }
    void remove(const QString& key) override {
        {
            std::lock_guard lock(m_mutex);
            m_values.erase(key);
            save();
        }
        emit valueChanged(key);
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
            save();
        }
        for (const auto& key : keys) emit valueChanged(key);
    }
    void flush() override {
        std::lock_guard lock(m_mutex);
        if (m_dirty) save();
    }
    void removeDomain() override {
        QStringList keys;
        {
            std::lock_guard lock(m_mutex);
            keys = changedKeys(m_values, {});
            m_values.clear();
            m_dirty = false;
            m_synced.reset();
            if (files::exists(m_path) && !QFile::remove(m_path))
                qCWarning(lcUserDefaults) << "could not remove" << m_path;
        }
        for (const auto& key : keys) emit valueChanged(key);
    }

private:
    void load() {
        if (!files::exists(m_path)) return;
        try {
            const PlistValue root = plist::deserialize(files::readCapped(m_path, kMaxDomainBytes));
            if (root.type() != plist::PlistType::Dictionary) throw plist::PlistError("not a dictionary");
            m_values = root.entries();
            m_synced = identity();
        } catch (const std::exception& e) {
            // Keep the unreadable file for the user instead of overwriting it with the next write.
            const QString aside = m_path + QStringLiteral(".damaged");
            QFile::remove(aside);
            QFile::rename(m_path, aside);
            qCWarning(lcUserDefaults) << "unreadable defaults moved to" << aside << e.what();
        }
    }

    void save() {
        try {
            files::makeDirectories(m_folder, 0700);
            ::chmod(QFile::encodeName(m_folder).constData(), 0700);
            const QByteArray bytes =
                plist::serialize(PlistValue::dictionary(m_values), plist::Format::Xml);
            files::WriteOptions options;
            options.mode = 0600;
            files::writeAtomically(m_path, bytes, options);
            m_dirty = false;
            m_synced = identity();
        } catch (const std::exception& e) {
            m_dirty = true;
            qCWarning(lcUserDefaults) << "could not write" << m_path << e.what();
        }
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
    bool fileUnchangedSinceSync() const { return m_synced && identity() == m_synced; }

    QString m_name;
    QString m_folder;
    QString m_path;
    mutable std::mutex m_mutex;   // readers may be on any thread
    Domain m_values;
    bool m_dirty = false;
    std::optional<FileIdentity> m_synced;   // the file as this store last read or wrote it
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
