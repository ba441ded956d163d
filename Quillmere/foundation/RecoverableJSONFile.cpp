/*
 * Loads, saves and restores one document under a lock file, and refuses to write over content it
 * has not seen. load records the bytes it read as a snapshot in the shared state; save and restore
 * compare the file with that snapshot before writing, then record what they wrote. An existing
 * file must therefore be loaded before it can be saved or restored, since without a snapshot it
 * counts as changed from outside. save also keeps the previous content as the backup, whose
 * presence decides how load reports a missing or unreadable document.
 */
#include "foundation/RecoverableJSONFile.h"
#include "foundation/StaleTemporaries.h"

#include "foundation/Ids.h"

#include <QFileInfo>

namespace qm {

namespace {
// Documents are read whole; this only stops a runaway file from exhausting memory.
constexpr qint64 kMaximumReadBytes = qint64(1) << 30;
constexpr int kFileMode = 0600;
constexpr int kFolderMode = 0700;

// Copies of the user's data left by saves cut short before this process started.
void removeStaleTemporaries(const RecoverableJSONFileCore& core) {
    files::removeStaleTemporaries(core.path());
    files::removeStaleTemporaries(core.backupPath());
}
}  // namespace

// m_what is built from localizedDescription(), which reads the other three members, so they must
// be initialised before it.
RecoverableJSONFileError::RecoverableJSONFileError(Kind kind, bool backupAvailable, qint64 limit)
    : m_kind(kind), m_backupAvailable(backupAvailable), m_limit(limit),
      m_what(localizedDescription().toStdString()) {}

RecoverableJSONFileError RecoverableJSONFileError::recoveryRequired(bool backupAvailable) {
    return {Kind::RecoveryRequired, backupAvailable, 0};
}
RecoverableJSONFileError RecoverableJSONFileError::writeLimitExceeded(qint64 limit) {
    return {Kind::WriteLimitExceeded, false, limit};
}
RecoverableJSONFileError RecoverableJSONFileError::externalModification() {
    return {Kind::ExternalModification, false, 0};
}

QString RecoverableJSONFileError::localizedDescription() const {
    switch (m_kind) {
    case Kind::RecoveryRequired:
        return m_backupAvailable
                   ? QStringLiteral("저장 파일을 읽을 수 없습니다. 정상 백업을 선택해 명시적으로 복구해 주세요.")
                   : QStringLiteral("저장 파일을 읽을 수 없고 자동 백업도 없습니다. 정상 내보내기 파일을 선택해 복구해 주세요.");
    case Kind::WriteLimitExceeded:
        // Whole mebibytes by integer division: 10485760 shows as 10, and 1572864 as 1.
        return QStringLiteral("새 템플릿 라이브러리가 저장 한도 ") + QString::number(m_limit / 1048576) + QStringLiteral("MiB를 넘습니다. 폴더별로 내보낸 뒤 항목을 줄여 주세요.");
    case Kind::ExternalModification:
        return QStringLiteral("저장 파일이 앱 밖에서 변경되었습니다. 외부 변경을 확인한 뒤 다시 열어 주세요.");
    }
    return {};
}

// Compares only the detail that belongs to the kind, so two write-limit errors with different
// limits are unequal.
bool RecoverableJSONFileError::operator==(const RecoverableJSONFileError& o) const {
    if (m_kind != o.m_kind) return false;
    switch (m_kind) {
    case Kind::RecoveryRequired: return m_backupAvailable == o.m_backupAvailable;
    case Kind::WriteLimitExceeded: return m_limit == o.m_limit;
    case Kind::ExternalModification: return true;
    }
    return false;
}

RecoverableJSONFileCore::RecoverableJSONFileCore(QString path, std::shared_ptr<RecoverableJSONFileState> state)
    : m_path(std::move(path)), m_state(std::move(state)) {}

std::unique_ptr<files::ExclusiveLockFile> RecoverableJSONFileCore::takeLock() const {
    files::makeDirectories(QFileInfo(m_path).path(), kFolderMode);
    return std::make_unique<files::ExclusiveLockFile>(lockPath());
}

void RecoverableJSONFileCore::withLock(const std::function<void()>& body) const {
    const auto lock = takeLock();
    // Holding the lock shows that the folder takes writes, so an earlier refusal is cleared. If
    // takeLock throws, the old value stays and body does not run.
    m_state->storageRefusal.reset();
    body();  // the lock is released on both paths
}


// A missing file gives nullopt, an empty one an empty array; requireUnchanged depends on the
// difference.
std::optional<QByteArray> RecoverableJSONFileCore::readCurrent() const {
    if (!files::exists(m_path)) return std::nullopt;
    return files::readCapped(m_path, kMaximumReadBytes);
}

// With no snapshot, or one marked missing, the file must be absent; otherwise its bytes must match
// exactly. A file rewritten with identical content passes, as no timestamp is consulted.
void RecoverableJSONFileCore::requireUnchanged(const std::optional<QByteArray>& current) const {
    const auto& observed = m_state->observedSnapshot;
    const bool expectPresent = observed && observed->isPresent;
    const bool same = expectPresent ? (current && *current == observed->bytes) : !current;
    if (!same) throw RecoverableJSONFileError::externalModification();
}

// Returns true once accept has taken the bytes, and false only when neither document nor backup
// exists.
bool RecoverableJSONFileCore::load(const Accept& accept) const {
    std::unique_ptr<files::ExclusiveLockFile> lock;
    std::optional<int> refusal;
    try {
        lock = takeLock();
    } catch (const files::FileError& e) {
        // Nobody can write where the lock file cannot be made either, so the document is
        // read as it is: shown read-only rather than taken for lost or damaged.
        if (!files::refusesWrites(e.errnoValue())) throw;
        refusal = e.errnoValue();
    }
    m_state->storageRefusal = refusal;
    bool found = false;
    // The lambda lets the missing case return early while the lock stays held until load itself
    // returns.
    [&] {
        // Cleaning up deletes files, so the read-only path without a lock skips it.
        if (lock) removeStaleTemporaries(*this);
        if (!files::exists(m_path)) {
            m_state->observedSnapshot = RecoverableJSONSnapshot::missing();
            // A backup without a document means the document was lost, not that this is a first
            // run. The snapshot is already set to missing, so a restore can follow.
            if (files::exists(backupPath())) throw RecoverableJSONFileError::recoveryRequired(true);
            return;
        }
        const QByteArray bytes = files::readCapped(m_path, kMaximumReadBytes);
        // Recorded before decoding so that a restore may replace a damaged document.
        m_state->observedSnapshot = RecoverableJSONSnapshot::present(bytes);
        bool accepted = false;
        // Whatever accept throws becomes a recovery error; a failure of the read above passes
        // through unchanged.
        try {
            accept(bytes);
            accepted = true;
        } catch (...) {
        }
        if (!accepted) throw RecoverableJSONFileError::recoveryRequired(files::exists(backupPath()));
        found = true;
    }();
    return found;
}

void RecoverableJSONFileCore::save(const QByteArray& bytes, const Accept& acceptCurrent) const {
    withLock([&] {
        const std::optional<QByteArray> current = readCurrent();
        requireUnchanged(current);
        if (current) {
            // A document that cannot be read back is never overwritten by a save.
            acceptCurrent(*current);
            // Saving B over A leaves A in the backup. Saving B again skips this step, which would
            // otherwise replace A with a second copy of B.
            if (*current != bytes)
                files::writeAtomically(backupPath(), *current, {.mode = kFileMode});
        }
        files::writeAtomically(m_path, bytes, {.mode = kFileMode});
        // Set only after the write succeeded. If the write throws, the snapshot still describes
        // the old document and a retry is not mistaken for an outside change.
        m_state->observedSnapshot = RecoverableJSONSnapshot::present(bytes);
        removeStaleTemporaries(*this);
    });
}

void RecoverableJSONFileCore::restore(const QByteArray& bytes) const {
    withLock([&] {
        const std::optional<QByteArray> current = readCurrent();
        requireUnchanged(current);
        // The current bytes may be unreadable, so they are not decoded but set aside under a fresh
        // name that earlier copies do not share. If the copy fails, the document is left as it
        // was.
        if (current) files::copyFile(m_path, damagedPath(newUuidString()));
        files::writeAtomically(m_path, bytes, {.mode = kFileMode});
        m_state->observedSnapshot = RecoverableJSONSnapshot::present(bytes);
    });
}

}  // namespace qm
