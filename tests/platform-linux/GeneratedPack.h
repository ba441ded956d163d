#pragma once
// The synthetic data pack the sermon-data tests generate, installed into a run's empty data
// folder before the application starts, as an earlier import would have left it.
#include "AppUnderTest.h"
#include "app/CorwellPackCollectionCheck.h"
#include "sermon-data/VantorPackStore.h"
#include <QDir>
#include <QUrl>

namespace qm::test {

// The reason when it could not be installed.
inline std::optional<QString> installGeneratedPack(AppUnderTest& app) {
#ifdef QM_GENERATED_PACK
    const QString packs = app.homePath(QStringLiteral("data/Quillmere/VantorPacks"));
    QDir().mkpath(packs);
    try {
        VantorPackStore(packs, checkPackSermonCollection).importPack(QUrl::fromLocalFile(QStringLiteral(QM_GENERATED_PACK)));
    } catch (...) {
        return QStringLiteral("the generated pack did not install");
    }
    return std::nullopt;
#else
    Q_UNUSED(app);
    return QStringLiteral("this build has no generated pack");
#endif
}

}  // namespace qm::test
