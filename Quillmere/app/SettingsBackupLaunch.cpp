#include "app/SettingsBackupLaunch.h"

#include "foundation/Files.h"
#include "foundation/QtCoreDigest.h"
#include "platform/AppRuntime.h"
#include "platform/BuildInfo.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsBackupStore.h"

#include <QFileInfo>

namespace qm {

namespace {

constexpr const char* kRestoreFailed = "설정 복원을 완료하지 못했습니다. ";
constexpr const char* kCheckpointFailed = "업데이트 전 설정 백업을 완료하지 못했습니다. ";
const QString kPassedBy = QStringLiteral(" 예약한 파일은 다음 실행부터 적용하지 않습니다. 설정 창에서 예약한 복원을 취소할 수 있습니다.");

void sbLaunchNotice(UserDefaults& defaults, const char* prefix, const std::exception_ptr& error) {
    defaults.set(QLatin1String(SettingsBackupStore::noticeKey),
                 QString::fromUtf8(prefix) + settingsBackupErrorDescription(error));
}

// Whether a restore is scheduled (an item that cannot be examined counts: the apply says why).
bool sbHasPending(const SettingsBackupStore& store) {
    try {
        return files::lstatKind(store.filePath(SettingsBackupStore::pendingFileName)) != files::FileKind::Missing;
    } catch (...) {
        return true;
    }
}

// The scheduled restore's digest; empty when it cannot be read (the apply then reports why).
QString sbPendingDigest(const SettingsBackupStore& store) {
    try {
        return sha256HexInQtCore(
            files::readCapped(store.filePath(SettingsBackupStore::pendingFileName), SettingsBackupStore::maxFileBytes));
    } catch (...) {
        return {};
    }
}

// After a failed apply: the file goes aside, so the next start does not fail on it again; when
// it cannot be moved, its digest is kept and the next starts pass it by. The sentence that
// says where it went, for both notices.
QString sbKeepFailedPending(UserDefaults& defaults, const SettingsBackupStore& store, const QString& digest) {
    try {
        const QString aside = store.keepFailedPendingAside();
        return QStringLiteral(" 예약한 파일은 다시 적용하지 않도록 ") + aside +
               QStringLiteral("로 옮겨 두었습니다.");
    } catch (...) {
        if (!digest.isEmpty()) defaults.set(QLatin1String(SettingsBackupStore::failedRequestKey), digest);
        return kPassedBy;
    }
}

}  // namespace

QString runSettingsBackupLaunchSteps(const SettingsBackupLaunchRun& run, UserDefaults& defaults,
                                     const SettingsBackupStore& store) {
    if (run.isIsolated || run.bundleIdentifier.isEmpty()) return {};
    const QString pendingDigest = sbHasPending(store) ? sbPendingDigest(store) : QString();
    // A restore that failed before and could not be moved aside is passed by.
    const bool restoreDue =
        sbHasPending(store) && (pendingDigest.isEmpty() ||
                                defaults.stringValue(QLatin1String(SettingsBackupStore::failedRequestKey)) != pendingDigest);
    const bool checkpointDue = defaults.stringValue(QLatin1String(SettingsBackupStore::lastBuildKey)) != run.build;
    // Nothing to do takes no lock: a support folder that cannot be written has nothing to say.
    if (!restoreDue && !checkpointDue) return {};

    std::unique_ptr<files::ExclusiveLockFile> held;
    try {
        // A second running copy waits here, then finds the restore already applied.
        held = store.lock();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!restoreDue) {
            sbLaunchNotice(defaults, kCheckpointFailed, error);
            return {};
        }
        // Nothing in the folder can be moved either: the file is passed by from now on.
        if (!pendingDigest.isEmpty()) defaults.set(QLatin1String(SettingsBackupStore::failedRequestKey), pendingDigest);
        const QString told = QString::fromUtf8(kRestoreFailed) + settingsBackupErrorDescription(error) + kPassedBy;
        defaults.set(QLatin1String(SettingsBackupStore::noticeKey), told);
        return told;
    }
    try {
        store.checkpointBeforeUpdate(defaults, run.build);
    } catch (...) {
        sbLaunchNotice(defaults, kCheckpointFailed, std::current_exception());
    }
    if (!restoreDue) return {};
    try {
        if (store.applyPending(defaults, run.bundleIdentifier))
            defaults.set(QLatin1String(SettingsBackupStore::noticeKey),
                         QStringLiteral("백업의 설정을 적용했습니다. 가져오기 전 설정도 보관되어 있습니다."));
    } catch (...) {
        const QString told = QString::fromUtf8(kRestoreFailed) + settingsBackupErrorDescription(std::current_exception()) +
                             sbKeepFailedPending(defaults, store, pendingDigest);
        defaults.set(QLatin1String(SettingsBackupStore::noticeKey), told);
        return told;
    }
    return {};
}

QString runSettingsBackupLaunchSteps(AppRuntime& runtime) {
    SettingsBackupLaunchRun run;
    run.isIsolated = runtime.isIsolated();
    run.bundleIdentifier = BuildInfo::bundleIdentifier();
    run.build = BuildInfo::buildNumber().isEmpty() ? QStringLiteral("unknown") : BuildInfo::buildNumber();
    return runSettingsBackupLaunchSteps(run, runtime.defaults(), SettingsBackupStore::appStore(runtime.supportDirectory()));
}

}  // namespace qm
