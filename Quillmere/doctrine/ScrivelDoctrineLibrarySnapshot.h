#pragma once
// What a load or save of the doctrine user library hands back.
#include "doctrine-core/DoctrineUserLibraryState.h"

#include <QUuid>
#include <optional>

namespace qm {

struct ScrivelDoctrineLibrarySnapshot {
    std::optional<QUuid> revision;  // none while no library file exists
    doctrine::DoctrineUserLibraryState state;
    bool operator==(const ScrivelDoctrineLibrarySnapshot&) const = default;
};

}  // namespace qm
