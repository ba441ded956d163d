// One save of the doctrine user library with 10,000 recent items and 1,000 bookmarks (lock,
// read, merge, sort of the recent list, backup and write) beside its floor: writing the
// same bytes alone through Qt's QSaveFile (a synced temporary file renamed into place).
#include "SideBySide.h"
#include "doctrine/ScrivelDoctrineLibraryCoordinator.h"

#include <QSaveFile>
#include <QTemporaryDir>

using namespace qm;
using namespace doctrine;

namespace {

// Fixed start times and counted ids give the same content on each run. Every recent unit and every
// bookmark has its own id, so there are no duplicates to fold together.
DoctrineUserLibraryState benchLibrary() {
    DoctrineUserLibraryState s;
    const qint64 start = Q_INT64_C(1767225600000);
    // Times rise by 61 s per item, so the list runs from oldest to newest over about seven days.
    // The remainder by 40 spreads the items over 40 regulations, 250 each.
    for (int n = 0; n < 10000; ++n)
        s.recent.push_back({ContentUnitID(QStringLiteral("unit-%1").arg(n)), EditionID(QStringLiteral("2025")),
                            RegulationID(QStringLiteral("reg-%1").arg(n % 40)),
                            QDateTime::fromMSecsSinceEpoch(start + qint64(n) * 61000, Qt::UTC)});
    for (int n = 0; n < 1000; ++n)
        s.bookmarks.push_back({BookmarkID(QStringLiteral("bookmark-%1").arg(n)), EditionID(QStringLiteral("2025")),
                               RegulationID(QStringLiteral("reg-%1").arg(n % 40)), ContentUnitID(QStringLiteral("unit-%1").arg(n)),
                               QDateTime::fromMSecsSinceEpoch(start + qint64(n) * 3000, Qt::UTC)});
    // The map key and the edition inside the position are built from the same number and must stay
    // equal.
    for (int n = 0; n < 3; ++n)
        s.lastReadByEdition.emplace(EditionID(QStringLiteral("edition-%1").arg(n)),
                                    DoctrineLastReadPosition{EditionID(QStringLiteral("edition-%1").arg(n)),
                                                             RegulationID(QStringLiteral("reg-1")),
                                                             ContentUnitID(QStringLiteral("unit-1")),
                                                             ContentBlockID(QStringLiteral("block-2")), 120});
    return s;
}

// The directory is declared before the coordinator, so it is removed only after the coordinator is
// gone.
void BM_SaveUserLibrary(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/UserLibrary.json");
    ScrivelDoctrineLibraryCoordinator coordinator(path);
    const DoctrineUserLibraryState baseline = benchLibrary();
    coordinator.load();
    // Saving from an empty state to the baseline fills the file before the timing, so the timed
    // saves have a full library to read and merge.
    coordinator.save({}, baseline);
    DoctrineUserLibraryState proposed = baseline;
    // The proposal differs from the baseline by this one bookmark, whose time is later than all
    // the others.
    proposed.bookmarks.push_back({BookmarkID(QStringLiteral("new")), EditionID(QStringLiteral("2025")),
                                  RegulationID(QStringLiteral("reg-1")), ContentUnitID(QStringLiteral("unit-1")),
                                  QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1800000000000), Qt::UTC)});
    ScrivelDoctrineLibraryCoordinator::Envelope envelope{1, QUuid::createUuid(), proposed};
    // Encoded once, outside the timing, so the floor pays for writing only.
    const QByteArray bytes = ScrivelDoctrineLibraryCoordinator::encode(envelope);
    const QString floorPath = dir.path() + QStringLiteral("/floor.json");
    state.counters["bytes"] = double(bytes.size());
    qm::bench::sideBySide(
        state, 10, "QSaveFile", [&] { coordinator.save(baseline, proposed); }, [&] {
        // A short write or failed commit aborts the run, as it would otherwise count as a fast
        // floor.
        QSaveFile f(floorPath);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) std::abort(); });
}
// Wall-clock time is used because waiting for the disk takes hardly any processor time.
BENCHMARK(BM_SaveUserLibrary)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
