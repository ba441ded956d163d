#pragma once
#include "foundation/Files.h"

#include <functional>

namespace qm::test {

// The error number a file operation failed with; 0 when it did not fail.
inline int errnoOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const files::FileError& e) {
        return e.errnoValue();
    }
    return 0;
}

}  // namespace qm::test
