/*
 * Keeps the launcher class private to this file and hands it out as an owned interface pointer.
 */
#include "platform/AccessibilitySettings.h"

#include <QProcess>
#include <QStringList>

namespace qm {
namespace {
class DesktopAccessibilitySettings final : public AccessibilitySettings {
public:
    bool open() override {
        // Does not wait for the program, so its exit code is not seen.
        return QProcess::startDetached(QStringLiteral("gnome-control-center"), {QStringLiteral("universal-access")});
    }
};
}  // namespace

std::unique_ptr<AccessibilitySettings> makeDesktopAccessibilitySettings() {
    return std::make_unique<DesktopAccessibilitySettings>();
}

}  // namespace qm
