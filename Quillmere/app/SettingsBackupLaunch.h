#pragma once
// The settings steps of the start, before any model reads a setting: a checkpoint of the
// settings at the first launch of a new build, then the restore scheduled in the last run.
// Their outcome waits in "settingsBackup.notice" for the settings window; nothing of the
// start depends on them. A scheduled restore that fails is moved aside (never tried again at
// every start) and is also told in the main window's status line once.
#include <QString>

namespace qm {

class AppRuntime;
class SettingsBackupStore;
class UserDefaults;

struct SettingsBackupLaunchRun {
    bool isIsolated = false;
    QString bundleIdentifier;  // the domain a restore replaces; empty: nothing is done
    QString build;             // the running build number ("unknown" when it has none)
};

// The sentence for the main window's status line: empty unless a scheduled restore failed.
QString runSettingsBackupLaunchSteps(const SettingsBackupLaunchRun& run, UserDefaults& defaults,
                                     const SettingsBackupStore& store);
// The same for this process: its run mode, defaults, support folder and build.
QString runSettingsBackupLaunchSteps(AppRuntime& runtime);

}  // namespace qm
