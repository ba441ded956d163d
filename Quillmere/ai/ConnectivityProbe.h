#pragma once
// Whether the computer is known to have no network at all, from the desktop's network
// information (NetworkManager, else GLib's monitor). Unknown counts as connected, so a
// failed load without that knowledge reads as a broken connection, not as offline.
#include <functional>

namespace qm {

// Loads the backend on first use; call on the main thread.
std::function<bool()> systemOfflineProbe();

}  // namespace qm
