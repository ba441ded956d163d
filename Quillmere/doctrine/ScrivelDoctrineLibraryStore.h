#pragma once
// The doctrine reader's user-library store over the library file's coordinator. It keeps the
// snapshot last loaded or saved (the baseline), refuses an operation that overlaps a running
// one with busy, and after a failed load or save refuses to save until a load succeeds.
// Lives on one thread (the reader's); the file work runs on the thread pool.
#include "doctrine-core/DoctrineUserLibraryStore.h"
#include "doctrine/ScrivelDoctrineLibraryCoordinator.h"

#include <memory>

namespace qm {

class ScrivelDoctrineLibraryStore : public doctrine::DoctrineUserLibraryStore {
public:
    explicit ScrivelDoctrineLibraryStore(std::shared_ptr<ScrivelDoctrineLibraryCoordinator> coordinator);

    Task<doctrine::DoctrineUserLibraryState> loadLibraryState() override;
    Task<ScrivelDoctrineLibrarySnapshot> loadSnapshot();
    // Saves against the baseline's revision; the caller's own state becomes the baseline.
    Task<void> saveLibraryState(doctrine::DoctrineUserLibraryState state) override;
    // Saves against the revision the caller last saw; the merged state becomes the baseline.
    Task<ScrivelDoctrineLibrarySnapshot> saveSnapshot(doctrine::DoctrineUserLibraryState state,
                                                      std::optional<QUuid> expectedRevision);
    // The coordinator's recovery from the backup copy, then as a load.
    Task<ScrivelDoctrineLibrarySnapshot> recoverFromBackup();

    const std::optional<ScrivelDoctrineLibrarySnapshot>& baseline() const { return m_baseline; }
    bool isBlocked() const { return m_blocked; }
    bool isOperationRunning() const { return m_operationRunning; }

private:
    Task<ScrivelDoctrineLibrarySnapshot> save(doctrine::DoctrineUserLibraryState state,
                                              std::optional<QUuid> expectedRevision, bool exposesMergedState);
    template <class F> Task<ScrivelDoctrineLibrarySnapshot> loadThrough(F work);

    std::shared_ptr<ScrivelDoctrineLibraryCoordinator> m_coordinator;
    std::optional<ScrivelDoctrineLibrarySnapshot> m_baseline;
    bool m_blocked = false;
    bool m_operationRunning = false;
    Lifetime m_lifetime;
};

}  // namespace qm
