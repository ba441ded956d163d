/*
 * Runs the release callback once, when the provider is destroyed or overwritten, and hands it on
 * when moved.
 */
#include "editing-tools/EditingDragProvider.h"

namespace qm {

EditingDragProvider::EditingDragProvider(EditingDragProvider&& other) noexcept
    : onRelease(std::exchange(other.onRelease, nullptr)), m_data(std::move(other.m_data)) {}

EditingDragProvider& EditingDragProvider::operator=(EditingDragProvider&& other) noexcept {
    if (this != &other) {
        release();
        onRelease = std::exchange(other.onRelease, nullptr);
        m_data = std::move(other.m_data);
    }
    return *this;
}

EditingDragProvider::~EditingDragProvider() { release(); }

void EditingDragProvider::release() {
    // Cleared before the call, so a moved-from or already released provider calls nothing.
    if (auto callback = std::exchange(onRelease, nullptr)) callback();
}

}  // namespace qm
