#pragma once
// What the sermon data needs of the installed data pack: its files by relative path and
// its base resources by name. The data-pack store implements this; until a pack is
// installed (or the store exists) the lookup answers nothing.
#include <QString>
#include <memory>
#include <optional>

namespace qm {

class PackResourceLookup {
public:
    virtual ~PackResourceLookup() = default;
    // A pack file such as "SermonData/BibleNIV.json" or "HymnImages/001.jpg" of the active pack.
    virtual std::optional<QString> resourcePath(const QString& relativePath) const = 0;
    // A base resource ("Hymns", "BibleKRV", ...) that the active pack carries.
    virtual std::optional<QString> baseResourcePath(const QString& name) const = 0;
};

// No pack installed.
class NoPackResources : public PackResourceLookup {
public:
    std::optional<QString> resourcePath(const QString&) const override { return std::nullopt; }
    std::optional<QString> baseResourcePath(const QString&) const override { return std::nullopt; }
};

// The process-wide data-pack store, used by services over the application's own bundle.
// After every pack change the caller invalidates the sermon-data caches
// (SermonDataService::invalidateVantorPackResources).
std::shared_ptr<const PackResourceLookup> sharedPackResources();
// Installs the process-wide store; call before the shared sermon-data service is created.
void setSharedPackResources(std::shared_ptr<const PackResourceLookup> lookup);

}  // namespace qm
