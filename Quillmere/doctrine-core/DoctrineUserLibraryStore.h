#pragma once
// What a reader keeps its personal library through: the whole state is loaded once and saved
// whole after each change.
#include "doctrine-core/DoctrineUserLibraryState.h"
#include "foundation/Async.h"

namespace doctrine {

class DoctrineUserLibraryStore {
public:
    virtual ~DoctrineUserLibraryStore() = default;
    virtual qm::Task<DoctrineUserLibraryState> loadLibraryState() = 0;
    virtual qm::Task<void> saveLibraryState(DoctrineUserLibraryState state) = 0;
};

}  // namespace doctrine
