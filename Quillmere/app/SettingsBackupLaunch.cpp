#include "app/SettingsBackupLaunch.h"

#include "foundation/Files.h"
#include "platform/AppRuntime.h"
#include "platform/BuildInfo.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsBackupStore.h"

namespace qm {

namespace {

void sbLaunchNotice(UserDefaults& defaults, const char* prefix, const std::exception_ptr& error) {
    defaults.set(QLatin1String(SettingsBackupStore::noticeKey),
                 QString::fromUtf8(prefix) + settingsBackupErrorDescription(error));
}

}  // namespace

void runSettingsBackupLaunchSteps(const SettingsBackupLaunchRun& run, UserDefaults& defaults,
                                  const SettingsBackupStore& store) {
    if (run.isIsolated || run.bundleIdentifier.isEmpty()) return;
    std::unique_ptr<files::ExclusiveLockFile> held;
    try {
        // A second running copy waits here, then finds the restore already applied.
        held = store.lock();
    } catch (...) {
        sbLaunchNotice(defaults, "설정 복원을 완료하지 못했습니다. ", std::current_exception());
        return;
    }
    try {
        store.checkpointBeforeUpdate(defaults, run.build);
    } catch (...) {
        sbLaunchNotice(defaults, "업데이트 전 설정 백업을 완료하지 못했습니다. ", std::current_exception());
    }
    try {
        if (store.applyPending(defaults, run.bundleIdentifier))
            defaults.set(QLatin1String(SettingsBackupStore::noticeKey),
                         QStringLiteral("백업의 설정을 적용했습니다. 가져오기 전 설정도 보관되어 있습니다."));
    } catch (...) {
        sbLaunchNotice(defaults, "설정 복원을 완료하지 못했습니다. ", std::current_exception());
    }
}

void runSettingsBackupLaunchSteps(AppRuntime& runtime) {
    SettingsBackupLaunchRun run;
    run.isIsolated = runtime.isIsolated();
    run.bundleIdentifier = BuildInfo::bundleIdentifier();
    run.build = BuildInfo::buildNumber().isEmpty() ? QStringLiteral("unknown") : BuildInfo::buildNumber();
    runSettingsBackupLaunchSteps(run, runtime.defaults(), SettingsBackupStore::appStore(runtime.supportDirectory()));
}

}  // namespace qm
