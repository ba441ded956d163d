#pragma once
// The loaded Corwell collection; filled in by the Corwell corpus.
#include "corwell/CorwellSermon.h"
#include <vector>

namespace qm {

class CorwellSermonService {
public:
    explicit CorwellSermonService(std::vector<CorwellSermon> sermons) : m_sermons(std::move(sermons)) {}
    const std::vector<CorwellSermon>& sermons() const { return m_sermons; }
private:
    std::vector<CorwellSermon> m_sermons;
};

}  // namespace qm
