// doctrine_library_writer <file> <id prefix> <count>: adds <count> bookmarks with ids
// "<prefix>-<n>" one save at a time; when another process wrote in between (the save is
// refused and the store blocked), it reads the file again and retries that bookmark.
#include "doctrine/ScrivelDoctrineLibraryStore.h"

#include <QCoreApplication>
#include <cstdio>

using namespace qm;
using namespace doctrine;

namespace {

bool writerLoad(ScrivelDoctrineLibraryStore& store) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        try {
            qm::waitFor(store.loadSnapshot());
            return true;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "load failed: %s\n", e.what());
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    ScrivelDoctrineLibraryStore store(std::make_shared<ScrivelDoctrineLibraryCoordinator>(path));
    if (!writerLoad(store)) return 3;
    int retries = 0;
    for (int n = 0; n < count; ++n) {
        for (;;) {
            DoctrineUserLibraryState state = store.baseline()->state;
            state.bookmarks.push_back({BookmarkID(prefix + QLatin1Char('-') + QString::number(n)),
                                       EditionID(QStringLiteral("e1")), RegulationID(QStringLiteral("r1")),
                                       ContentUnitID(QStringLiteral("u") + QString::number(n)),
                                       QDateTime::currentDateTimeUtc()});
            try {
                qm::waitFor(store.saveLibraryState(state));
                break;
            } catch (const std::exception&) {
                ++retries;
                if (retries > 100000 || !writerLoad(store)) return 4;
            }
        }
    }
    std::printf("%d saved, %d retries\n", count, retries);
    return 0;
}
