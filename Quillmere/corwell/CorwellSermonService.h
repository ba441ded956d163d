#pragma once
// The loaded Corwell collection. Building one validates the collection first.
#include "corwell/CorwellSermonLibrary.h"
#include <vector>

namespace qm {

class CorwellSermonService {
public:
    // Throws CorwellSermonError::invalidResource when validate() refuses the collection.
    explicit CorwellSermonService(CorwellSermonLibrary library);

    const CorwellSermonLibrary& library() const { return m_library; }

    // The collection checks, in order; the first failure throws invalidResource with its
    // detail text. Looks at neither the digests nor the optional texts.
    static void validate(const CorwellSermonLibrary& library);

private:
    CorwellSermonLibrary m_library;
};

}  // namespace qm
