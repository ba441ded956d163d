/*
 * Trims the glibc heap; does nothing with other C libraries.
 */
#include "foundation/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qm {

void returnFreedMemoryToSystem() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace qm
