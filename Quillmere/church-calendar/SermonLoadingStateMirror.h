#pragma once
// A copy of the model's sermon-data loading state that any thread may read. The model lives
// on the main thread; the calendar's Bible lookup runs on a worker and reads this copy, which
// the main thread replaces on every change of the model's state.
#include "sermon-assistant/SermonLoadingState.h"
#include <mutex>

namespace qm {

class SermonLoadingStateMirror {
public:
    explicit SermonLoadingStateMirror(SermonLoadingState initial = {}) : m_state(std::move(initial)) {}
    void set(const SermonLoadingState& state) {
        std::lock_guard lock(m_mutex);
        m_state = state;
    }
    SermonLoadingState current() const {
        std::lock_guard lock(m_mutex);
        return m_state;
    }

private:
    mutable std::mutex m_mutex;
    SermonLoadingState m_state;
};

}  // namespace qm
