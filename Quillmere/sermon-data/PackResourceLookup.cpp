/*
 * Keeps one process-wide pack lookup that starts as NoPackResources; a null replacement restores
 * that, so readers never get null. Each reader shares ownership, so its lookup outlives a later
 * replacement.
 */
#include "PackResourceLookup.h"
#include <mutex>

namespace qm {

namespace {
std::mutex sharedMutex;
// Call with sharedMutex held: the reference is to the slot itself.
std::shared_ptr<const PackResourceLookup>& sharedSlot() {
    static std::shared_ptr<const PackResourceLookup> slot = std::make_shared<NoPackResources>();
    return slot;
}
}  // namespace

std::shared_ptr<const PackResourceLookup> sharedPackResources() {
    std::lock_guard lock(sharedMutex);
    return sharedSlot();
}

void setSharedPackResources(std::shared_ptr<const PackResourceLookup> lookup) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = lookup ? std::move(lookup) : std::make_shared<NoPackResources>();
}

}  // namespace qm
