/*
 * Changes entries and open flag under one lock, so other threads see both together.
 */
#include "host-automation/ScrivelAXReadCache.h"

namespace qm {

void ScrivelAXReadCache::open() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_open = true;
}

void ScrivelAXReadCache::close() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_open = false;
}

}  // namespace qm
