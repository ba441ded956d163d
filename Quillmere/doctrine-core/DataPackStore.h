#pragma once
// Doctrine data packs under one root folder: "packs/<version>" per installed pack and the
// pointer "active-pack.json" naming the current and the previous one. An install copies
// the pack into "packs/.staging-<UUID>", validates the copy, moves it into place without
// replacing anything and only then switches the pointer; when the switch fails the move
// is undone, so after a failed install the pointer and every pack it names are as before.
//
// One store is one serial context: its operations take its lock and run to completion, so
// an install and a load never interleave. Two stores (or processes) on one root are not
// coordinated. The blocking operations may run on any thread; the async forms run them
// on the thread pool.
#include "doctrine-core/DataPackValidator.h"

#include "foundation/Async.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <mutex>

namespace doctrine {

class DataPackStore : public std::enable_shared_from_this<DataPackStore> {
public:
    // Writes the pointer's bytes to the given file; throws on failure. Called on the store's
    // context, so it must be safe to call from any thread.
    using PointerWriter = std::function<void(const QByteArray& bytes, const QString& path)>;

    // The file-system steps of an install, in order; a step observer is told of each before
    // it runs and may throw to make that step fail (tests use this to fail every step).
    enum class Step { createPacksFolder,
                      createStagingFolder,
                      copyEntry,
                      moveIntoPlace,
                      writePointer,
                      removeStaging,
                      removeInstalled,
                      removeLeftover };
    using StepObserver = std::function<void(Step step, const QString& path)>;

    // The pointer is written atomically (temporary file, fsync, rename).
    DataPackStore(QString rootDirectory, DataPackValidator validator);
    DataPackStore(QString rootDirectory, DataPackValidator validator, PointerWriter writePointer,
                  StepObserver observer = {});
    virtual ~DataPackStore() = default;

    const QString& rootDirectory() const { return m_root; }
    const DataPackValidator& validator() const { return m_validator; }
    QString packsDirectory() const;
    QString pointerPath() const;

    // Throws the source's validation failure unchanged (DataPackError or FileError), and
    // afterwards only DataPackError (a platform failure becomes fileSystem).
    ValidatedDataPack installValidatedPack(const QString& sourceDirectory);
    // The current pack, or the previous one when the current does not pass. Never writes (it
    // only removes copies of the pointer left by writes cut short before this run).
    // Throws DataPackError: noActivePack, fileSystem, noValidActiveOrPreviousPack.
    virtual ValidatedDataPack loadActiveValidatedPack();

    qm::Task<ValidatedDataPack> installValidatedPackAsync(QString sourceDirectory);
    qm::Task<ValidatedDataPack> loadActiveValidatedPackAsync();

    static constexpr int64_t maximumPointerBytes = 64 * 1024;

private:
    void step(Step s, const QString& path) const;
    void removeLeftovers(const QString& current, const std::optional<QString>& previous) const noexcept;
    ValidatedDataPack installLocked(const QString& sourceDirectory);
    void copyTree(const QString& from, const QString& to) const;

    QString m_root;
    DataPackValidator m_validator;
    PointerWriter m_writePointer;
    StepObserver m_observer;
    std::mutex m_serial;
};

}  // namespace doctrine
