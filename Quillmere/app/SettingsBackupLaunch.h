#pragma once
// The settings steps of the start, before any model reads a setting: a checkpoint of the
// settings at the first launch of a new build, then the restore scheduled in the last run.
// Their outcome waits in "settingsBackup.notice" for the settings window; nothing of the
// start depends on them.
#include <QString>

namespace qm {

class AppRuntime;
class SettingsBackupStore;
class UserDefaults;

struct SettingsBackupLaunchRun {
    bool isIsolated = false;
    QString bundleIdentifier;   // the domain a restore replaces; empty: nothing is done
    QString build;              // the running build number ("unknown" when it has none)
};

void runSettingsBackupLaunchSteps(const SettingsBackupLaunchRun& run, UserDefaults& defaults,
                                  const SettingsBackupStore& store);
// The same for this process: its run mode, defaults, support folder and build.
void runSettingsBackupLaunchSteps(AppRuntime& runtime);

}  // namespace qm
