#pragma once
// A pack folder that passed every check, with its manifest. Only the validator and the
// store make one.
#include "doctrine-core/DataPackManifest.h"

namespace doctrine {

struct ValidatedDataPack {
    QString directory;  // absolute path of the folder that passed
    DataPackManifest manifest;

    bool operator==(const ValidatedDataPack& o) const { return directory == o.directory && manifest == o.manifest; }
};

}  // namespace doctrine
