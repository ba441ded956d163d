/*
 * Keeps the user's library in one JSON file as an envelope of format version, revision and state.
 * Loading, saving and recovering each hold the lock for their whole run and share one unlocked
 * read. A save merges the caller's change into what the file holds at that moment and stamps a new
 * revision. A recovery puts the backup's envelope back after decoding and validating it.
 */
#include "doctrine/ScrivelDoctrineLibraryCoordinator.h"

#include "foundation/Ids.h"

#include <unordered_set>

namespace qm {

using doctrine::DoctrineUserLibraryState;

namespace {

// The backup is read back whole; it may never be larger than a save.
constexpr qint64 kDoctrineLibraryBackupReadCap = ScrivelDoctrineLibraryCoordinator::maximumSaveBytes;

}  // namespace

ScrivelDoctrineLibraryCoordinator::ScrivelDoctrineLibraryCoordinator(const QString& path)
    : m_file(path, &ScrivelDoctrineLibraryCoordinator::encode, &ScrivelDoctrineLibraryCoordinator::decode,
             &ScrivelDoctrineLibraryCoordinator::validate, maximumSaveBytes) {}

QByteArray ScrivelDoctrineLibraryCoordinator::encode(const Envelope& envelope) {
    const QString revision = envelope.revision.toString(QUuid::WithoutBraces).toUpper();
    return json::write(json::JsonValue::object({{QStringLiteral("formatVersion"), json::JsonValue::integer(envelope.formatVersion)},
                                                {QStringLiteral("revision"), json::JsonValue::string(revision)},
                                                {QStringLiteral("state"), envelope.state.toJson()}}));
}

// Checks the shape only: a formatVersion of 2 is decoded like any other and refused later by
// validate().
ScrivelDoctrineLibraryCoordinator::Envelope ScrivelDoctrineLibraryCoordinator::decode(const QByteArray& bytes) {
    const json::JsonValue root = doctrine::detail::parseDocument(bytes);
    const json::JsonNode n(root);
    Envelope e;
    e.formatVersion = n[QStringLiteral("formatVersion")].toInt64();
    const json::JsonNode revision = n[QStringLiteral("revision")];
    const std::optional<QString> uuid = parseUuid(revision.toString());
    // fail() must not return, because the next line reads the UUID.
    if (!uuid) revision.fail(QStringLiteral("expected a UUID"));
    e.revision = QUuid::fromString(*uuid);
    e.state = DoctrineUserLibraryState::fromJson(n[QStringLiteral("state")]);
    return e;
}

void ScrivelDoctrineLibraryCoordinator::validate(const Envelope& envelope) {
    if (envelope.formatVersion != 1) throw ScrivelDoctrineLibraryError::unsupportedVersion();
    // Runs on every read and write of the file: identities only, nothing copied.
    std::unordered_set<doctrine::BookmarkID> bookmarks;
    // insert() reports false for an id it already holds, so bookmarks A, B, A are refused at the
    // third. Recent entries are checked the same way, apart from the bookmarks.
    bookmarks.reserve(envelope.state.bookmarks.size());
    for (const auto& b : envelope.state.bookmarks)
        if (!bookmarks.insert(b.id).second) throw ScrivelDoctrineLibraryError::invalidState();
    std::unordered_set<doctrine::ContentUnitID> recent;
    recent.reserve(envelope.state.recent.size());
    for (const auto& r : envelope.state.recent)
        if (!recent.insert(r.id).second) throw ScrivelDoctrineLibraryError::invalidState();
}

// The caller must hold m_lock. A file without a value gives an empty state and no revision, which
// save() can merge into like any other.
ScrivelDoctrineLibrarySnapshot ScrivelDoctrineLibraryCoordinator::loadHere() {
    const auto loaded = m_file.load();
    if (!loaded.value) return {std::nullopt, {}};
    return {loaded.value->revision, loaded.value->state};
}

ScrivelDoctrineLibrarySnapshot ScrivelDoctrineLibraryCoordinator::load() {
    const std::lock_guard lock(m_lock);
    return loadHere();
}

ScrivelDoctrineLibrarySnapshot ScrivelDoctrineLibraryCoordinator::save(const DoctrineUserLibraryState& baseline,
                                                                       const DoctrineUserLibraryState& proposed) {
    // Held over read, merge and write, so no other save through this object can come between them
    // and be lost.
    const std::lock_guard lock(m_lock);
    // An error thrown by this read ends the save before anything is written.
    const ScrivelDoctrineLibrarySnapshot current = loadHere();
    // Runs under the lock, after the read and before the merge.
    if (m_afterRead) m_afterRead();
    Envelope envelope;
    envelope.state = mergeState(baseline, proposed, current.state);
    envelope.revision = QUuid::fromString(newUuidString());
    m_file.save(envelope);
    // The merged state may differ from the proposed one, so the caller should carry on from this
    // snapshot.
    return {envelope.revision, std::move(envelope.state)};
}

ScrivelDoctrineLibrarySnapshot ScrivelDoctrineLibraryCoordinator::recoverFromBackup() {
    const std::lock_guard lock(m_lock);
    const QByteArray bytes = files::readCapped(m_file.backupPath(), kDoctrineLibraryBackupReadCap);
    // Decoded and validated before the main file is touched, so an unusable backup throws and
    // leaves that file as it was.
    const Envelope backup = decode(bytes);
    validate(backup);
    // The file's present content must be the one seen last, so look at it first; a damaged
    // or missing file is what a recovery is for.
    try {
        (void)m_file.load();
    } catch (const RecoverableJSONFileError&) {
    }
    // No new revision is made here; the envelope handed over carries the backup's own.
    m_file.restore(backup);
    return loadHere();
}

}  // namespace qm
