#pragma once
// One JSON document on disk that is never lost or overwritten behind anybody's back:
// every access holds "<name>.lock", outside changes are detected by comparing the
// bytes last seen, the previous good document is kept as "<name>.backup", and a
// damaged document is only replaced by an explicit restore, after copying it to
// "<name>.damaged-<UUID>". Errors are thrown as exceptions.
#include "foundation/Files.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace qm {

class RecoverableJSONFileError : public std::exception {
public:
    enum class Kind { RecoveryRequired,
                      WriteLimitExceeded,
                      ExternalModification };

    static RecoverableJSONFileError recoveryRequired(bool backupAvailable);
    static RecoverableJSONFileError writeLimitExceeded(qint64 limit);
    static RecoverableJSONFileError externalModification();

    Kind kind() const { return m_kind; }
    bool backupAvailable() const { return m_backupAvailable; }  // RecoveryRequired only
    qint64 limit() const { return m_limit; }                    // WriteLimitExceeded only
    QString localizedDescription() const;
    const char* what() const noexcept override { return m_what.c_str(); }

    bool operator==(const RecoverableJSONFileError& o) const;

private:
    RecoverableJSONFileError(Kind kind, bool backupAvailable, qint64 limit);
    Kind m_kind;
    bool m_backupAvailable = false;
    qint64 m_limit = 0;
    std::string m_what;
};

// What the store last saw on disk: the exact bytes, or that nothing was there.
struct RecoverableJSONSnapshot {
    static RecoverableJSONSnapshot present(QByteArray bytes) { return {true, std::move(bytes)}; }
    static RecoverableJSONSnapshot missing() { return {false, {}}; }
    bool isPresent = false;
    QByteArray bytes;
    bool operator==(const RecoverableJSONSnapshot& o) const {
        return isPresent == o.isPresent && (!isPresent || bytes == o.bytes);
    }
};

// Shared by every copy of one store.
struct RecoverableJSONFileState {
    std::optional<RecoverableJSONSnapshot> observedSnapshot;
    // The error number with which the storage refused the lock file at the last load
    // (read-only, full, no permission): the document was read without it and nothing can be
    // written. Cleared by every operation that takes the lock.
    std::optional<int> storageRefusal;
};

// The type-independent part: paths, the lock and the disk steps of each operation.
class RecoverableJSONFileCore {
public:
    using Accept = std::function<void(const QByteArray&)>;  // decode + validate; throws

    RecoverableJSONFileCore(QString path, std::shared_ptr<RecoverableJSONFileState> state);

    const QString& path() const { return m_path; }
    QString lockPath() const { return m_path + QStringLiteral(".lock"); }
    QString backupPath() const { return m_path + QStringLiteral(".backup"); }
    QString damagedPath(const QString& uuid) const { return m_path + QStringLiteral(".damaged-") + uuid; }
    const std::shared_ptr<RecoverableJSONFileState>& state() const { return m_state; }

    // Creates the folder, then holds the lock file while body runs.
    void withLock(const std::function<void()>& body) const;

    // Load under the lock: false when there is no document (and no backup); throws
    // recoveryRequired when accept fails or only a backup exists. A storage that refuses the
    // lock file (read-only, full, no permission) is read without it, and says so in the state.
    bool load(const Accept& accept) const;
    // Save and restore of already validated and encoded bytes, under the lock.
    void save(const QByteArray& bytes, const Accept& acceptCurrent) const;
    void restore(const QByteArray& bytes) const;

private:
    std::unique_ptr<files::ExclusiveLockFile> takeLock() const;
    std::optional<QByteArray> readCurrent() const;
    void requireUnchanged(const std::optional<QByteArray>& current) const;

    QString m_path;
    std::shared_ptr<RecoverableJSONFileState> m_state;
};

template <class T>
class RecoverableJSONFile {
public:
    using Encoder = std::function<QByteArray(const T&)>;
    using Decoder = std::function<T(const QByteArray&)>;
    using Validate = std::function<void(const T&)>;
    using Snapshot = RecoverableJSONSnapshot;
    using State = RecoverableJSONFileState;

    struct LoadResult {
        std::optional<T> value;
        bool recovered = false;
    };

    RecoverableJSONFile(const QString& path, Encoder encoder, Decoder decoder, Validate validate,
                        std::optional<qint64> maximumSaveBytes = std::nullopt)
        : m_encoder(std::move(encoder)), m_decoder(std::move(decoder)), m_validate(std::move(validate)),
          m_maximumSaveBytes(maximumSaveBytes),
          m_core(path, std::make_shared<State>()) {}

    QUrl url() const { return QUrl::fromLocalFile(m_core.path()); }
    const QString& path() const { return m_core.path(); }
    std::optional<qint64> maximumSaveBytes() const { return m_maximumSaveBytes; }
    const std::shared_ptr<State>& state() const { return m_core.state(); }
    QString lockPath() const { return m_core.lockPath(); }
    QString backupPath() const { return m_core.backupPath(); }
    // Why the storage cannot be written, as found by the last load; none when it can.
    std::optional<int> storageRefusal() const { return state()->storageRefusal; }

    LoadResult load() const {
        LoadResult result;
        const bool found = m_core.load([&](const QByteArray& bytes) {
            T value = m_decoder(bytes);
            m_validate(value);
            result.value = std::move(value);
        });
        if (!found) result.value.reset();
        return result;  // never recovered: recovery always goes through restore
    }

    void save(const T& value) const {
        m_validate(value);
        const QByteArray bytes = m_encoder(value);
        if (m_maximumSaveBytes && bytes.size() > *m_maximumSaveBytes)
            throw RecoverableJSONFileError::writeLimitExceeded(*m_maximumSaveBytes);
        m_core.save(bytes, [&](const QByteArray& current) { m_validate(m_decoder(current)); });
    }

    void restore(const T& value) const {
        m_validate(value);
        m_core.restore(m_encoder(value));
    }

    template <class F> auto withExclusiveFileLock(F body) const -> decltype(body()) {
        if constexpr (std::is_void_v<decltype(body())>) {
            m_core.withLock(body);
        } else {
            std::optional<decltype(body())> out;
            m_core.withLock([&] { out.emplace(body()); });
            return std::move(*out);
        }
    }

private:
    Encoder m_encoder;
    Decoder m_decoder;
    Validate m_validate;
    std::optional<qint64> m_maximumSaveBytes;
    RecoverableJSONFileCore m_core;
};

}  // namespace qm
