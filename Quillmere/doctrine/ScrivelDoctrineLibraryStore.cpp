/*
 * Runs loads, recoveries and saves as coroutines that hand the blocking work to runDetached and
 * then update the store's state. Load and recovery share loadThrough; both public saves end in
 * save, which needs a baseline to merge against. The running flag is set before the work is
 * awaited, so an overlapping call finds it set. Once the work ends, the lifetime watch is tested
 * before any member is touched.
 */
#include "doctrine/ScrivelDoctrineLibraryStore.h"

namespace qm {

using doctrine::DoctrineUserLibraryState;

ScrivelDoctrineLibraryStore::ScrivelDoctrineLibraryStore(std::shared_ptr<ScrivelDoctrineLibraryCoordinator> coordinator)
    : m_coordinator(std::move(coordinator)) {}

template <class F> Task<ScrivelDoctrineLibrarySnapshot> ScrivelDoctrineLibraryStore::loadThrough(F work) {
    if (m_operationRunning) throw ScrivelDoctrineLibraryError::busy();
    m_operationRunning = true;
    // Dropped before the work starts, so a failed load leaves no old baseline to save against.
    m_baseline.reset();
    std::optional<ScrivelDoctrineLibrarySnapshot> loaded;
    std::exception_ptr failure;
    const Lifetime::Watch alive = m_lifetime.watch();  // the store may be gone when the work ends
    try {
        loaded = co_await runDetached(std::move(work));
    } catch (...) {
        // Kept rather than rethrown here, so that the lifetime test comes first on failure too.
        failure = std::current_exception();
    }
    if (!alive) throw OwnerGone();
    m_operationRunning = false;
    if (failure) {
        m_blocked = true;
        std::rethrow_exception(failure);
    }
    m_baseline = loaded;
    m_blocked = false;
    co_return std::move(*loaded);
}

Task<ScrivelDoctrineLibrarySnapshot> ScrivelDoctrineLibraryStore::loadSnapshot() {
    std::shared_ptr<ScrivelDoctrineLibraryCoordinator> coordinator = m_coordinator;
    // The work holds its own share of the coordinator, so it can finish after the store is gone.
    auto work = [coordinator] { return coordinator->load(); };
    co_return co_await loadThrough(std::move(work));
}

Task<ScrivelDoctrineLibrarySnapshot> ScrivelDoctrineLibraryStore::recoverFromBackup() {
    std::shared_ptr<ScrivelDoctrineLibraryCoordinator> coordinator = m_coordinator;
    auto work = [coordinator] { return coordinator->recoverFromBackup(); };
    co_return co_await loadThrough(std::move(work));
}

Task<DoctrineUserLibraryState> ScrivelDoctrineLibraryStore::loadLibraryState() {
    ScrivelDoctrineLibrarySnapshot snapshot = co_await loadSnapshot();
    co_return std::move(snapshot.state);
}

Task<void> ScrivelDoctrineLibraryStore::saveLibraryState(DoctrineUserLibraryState state) {
    if (!m_baseline) {
        if (m_blocked) throw ScrivelDoctrineLibraryError::recoveryRequired();
        throw ScrivelDoctrineLibraryError::loadRequired();
    }
    const std::optional<QUuid> expected = m_baseline->revision;
    co_await save(std::move(state), expected, false);
}

Task<ScrivelDoctrineLibrarySnapshot> ScrivelDoctrineLibraryStore::saveSnapshot(DoctrineUserLibraryState state,
                                                                               std::optional<QUuid> expectedRevision) {
    co_return co_await save(std::move(state), expectedRevision, true);
}

Task<ScrivelDoctrineLibrarySnapshot> ScrivelDoctrineLibraryStore::save(DoctrineUserLibraryState state,
                                                                       std::optional<QUuid> expectedRevision,
                                                                       bool exposesMergedState) {
    if (m_operationRunning) throw ScrivelDoctrineLibraryError::busy();
    m_operationRunning = true;
    const Lifetime::Watch alive = m_lifetime.watch();  // the store may be gone when the work ends
    // Clears the flag on every way out, early refusals included. It stands after the busy test, so
    // a refused overlap leaves the running operation's flag alone, and after alive, which its
    // destructor still reads.
    struct RunningFlag {
        bool& flag;
        const Lifetime::Watch& alive;
        ~RunningFlag() {
            if (alive) flag = false;
        }
    } running{m_operationRunning, alive};

    if (!m_baseline) {
        if (m_blocked) throw ScrivelDoctrineLibraryError::recoveryRequired();
        throw ScrivelDoctrineLibraryError::loadRequired();
    }
    // A stale caller does not block the store.
    if (m_baseline->revision != expectedRevision) throw ScrivelDoctrineLibraryError::staleRevision();

    std::shared_ptr<ScrivelDoctrineLibraryCoordinator> coordinator = m_coordinator;
    auto work = [coordinator, baseline = m_baseline->state, proposed = state] {
        return coordinator->save(baseline, proposed);
    };
    std::optional<ScrivelDoctrineLibrarySnapshot> saved;
    std::exception_ptr failure;
    try {
        saved = co_await runDetached(std::move(work));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) throw OwnerGone();
    if (failure) {
        m_baseline.reset();
        m_blocked = true;
        std::rethrow_exception(failure);
    }
    // saveLibraryState does not hand the merge to its caller, so there the caller's own state
    // becomes the baseline. If the file had gained item X, the next save finds X in neither
    // baseline nor proposal and keeps it; with the merged state as baseline, the missing X would
    // count as a deletion.
    m_baseline = ScrivelDoctrineLibrarySnapshot{saved->revision, exposesMergedState ? saved->state : std::move(state)};
    co_return std::move(*saved);
}

}  // namespace qm
