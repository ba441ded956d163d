#pragma once
// Owns the doctrine user-library file: reads it, merges a save three-way with what the file
// holds now and writes it, through a RecoverableJSONFile (lock file, detection of outside
// changes, backup copy). Operations are synchronous, may block on the lock and the disk
// (call them off the main thread) and run one at a time. No lock is held between a save's
// read and its write: the file's check of the bytes it saw catches a writer in between.
#include "doctrine/ScrivelDoctrineLibraryMerge.h"
#include "doctrine/ScrivelDoctrineLibrarySnapshot.h"
#include "foundation/RecoverableJSONFile.h"

#include <mutex>

namespace qm {

class ScrivelDoctrineLibraryCoordinator {
public:
    // The file: {"formatVersion": 1, "revision": "<UUID>", "state": {...}}.
    struct Envelope {
        int64_t formatVersion = 1;
        QUuid revision;
        doctrine::DoctrineUserLibraryState state;
    };
    static constexpr qint64 maximumSaveBytes = 64 * 1024 * 1024;

    explicit ScrivelDoctrineLibraryCoordinator(const QString& path);

    // No file: no revision and the empty library. File errors pass through unchanged.
    ScrivelDoctrineLibrarySnapshot load();
    // Reads the file, merges (baseline, proposed, file) and writes the merge under a new
    // revision; the previous content goes to the backup copy. Nothing is written on failure.
    ScrivelDoctrineLibrarySnapshot save(const doctrine::DoctrineUserLibraryState& baseline,
                                        const doctrine::DoctrineUserLibraryState& proposed);
    // Puts the backup copy in place of the file (the damaged file is kept beside it), then loads.
    ScrivelDoctrineLibrarySnapshot recoverFromBackup();

    const RecoverableJSONFile<Envelope>& file() const { return m_file; }
    // Tests: runs inside a save between its read and its write (another writer steps in).
    void setAfterReadHookForTesting(std::function<void()> hook) { m_afterRead = std::move(hook); }

    // The file's form and checks: strict decoding; formatVersion 1 (else unsupportedVersion)
    // and no identity twice in a list (else invalidState).
    static QByteArray encode(const Envelope& envelope);
    static Envelope decode(const QByteArray& bytes);
    static void validate(const Envelope& envelope);

    static doctrine::DoctrineUserLibraryState mergeState(const doctrine::DoctrineUserLibraryState& base,
                                                         const doctrine::DoctrineUserLibraryState& proposed,
                                                         const doctrine::DoctrineUserLibraryState& current) {
        return ScrivelDoctrineLibraryMerge::mergeState(base, proposed, current);
    }

private:
    ScrivelDoctrineLibrarySnapshot loadHere();

    std::mutex m_lock;
    RecoverableJSONFile<Envelope> m_file;
    std::function<void()> m_afterRead;
};

}  // namespace qm
