#pragma once
// Opens the desktop's accessibility settings, where the user turns on what host automation
// needs. There is no settings address for this on Linux: the desktop's settings program is
// started with its accessibility page.
#include <memory>

namespace qm {

class AccessibilitySettings {
public:
    virtual ~AccessibilitySettings() = default;
    // True when the settings program started.
    virtual bool open() = 0;
};

// GNOME's settings: "gnome-control-center universal-access", started as an argument vector
// (no shell) and left running on its own.
std::unique_ptr<AccessibilitySettings> makeDesktopAccessibilitySettings();

}  // namespace qm
