/*
 * Locates the collection file, reads and decodes it, and passes the result to the constructor that
 * validates and indexes. Each stage that fails throws its own way out, so the indexing constructor
 * only receives a decoded library.
 */
#include "corwell/CorwellSermonError.h"
#include "corwell/CorwellSermonService.h"
#include "foundation/Json.h"
#include "platform/ResourceBundle.h"
#include "sermon-data/PackResourceLookup.h"
#include "sermon-data/SermonResourceFile.h"

namespace qm {

namespace {

const QString kFileName = QStringLiteral("CorwellSermons.json");

std::optional<QString> collectionPath(const ResourceBundle& bundle, std::shared_ptr<const PackResourceLookup> pack) {
    // The first path found is final: if that copy later proves unreadable, the pack is not tried
    // instead.
    for (const QString& folder : {QStringLiteral("SermonData"), QStringLiteral("Resources/SermonData"), QString()})
        if (auto p = bundle.path(kFileName, folder)) return p;
    if (!pack && bundle.isMain()) pack = sharedPackResources();
    if (pack) return pack->resourcePath(QStringLiteral("SermonData/") + kFileName);
    return std::nullopt;
}

CorwellSermonLibrary loadLibrary(const ResourceBundle& bundle, std::shared_ptr<const PackResourceLookup> pack) {
    const auto path = collectionPath(bundle, std::move(pack));
    if (!path) throw CorwellSermonError::missingResource();
    // Kind checked and size capped before anything is read.
    const auto bytes = readSermonResourceFile(*path);
    // A file that cannot be read and one that cannot be decoded give the same error.
    if (!bytes) throw CorwellSermonError::unreadableResource();
    try {
        return CorwellSermonLibrary::decode(*bytes);
    } catch (const json::JsonDecodeError&) {
        throw CorwellSermonError::unreadableResource();
    }
}

}  // namespace

// Loading finishes before the delegated constructor first looks at cancel, so a cancel does not
// interrupt the read or the decoding.
CorwellSermonService::CorwellSermonService(const ResourceBundle& bundle, std::shared_ptr<const PackResourceLookup> pack,
                                           const CancellationToken* cancel)
    : CorwellSermonService(loadLibrary(bundle, std::move(pack)), cancel) {}

}  // namespace qm
