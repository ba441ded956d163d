#pragma once
// Cancellation by generation: a cancel advances the current generation, and the running
// operation is cancelled from the moment it differs from the one the operation began in.
// A cancel while nothing runs is absorbed by the next begin, which adopts the new value.
#include <cstdint>

namespace qm {

class CancellationGenerations {
public:
    explicit CancellationGenerations(uint64_t start = 0) : m_active(start), m_current(start) {}

    void adopt() { m_active = m_current; }
    void cancel() { ++m_current; }   // unsigned: wraps at the top
    bool isCancelled() const { return m_active != m_current; }

    uint64_t active() const { return m_active; }
    uint64_t current() const { return m_current; }

private:
    uint64_t m_active;
    uint64_t m_current;
};

}  // namespace qm
