#pragma once
// The facts of the running session that the diagnostics text reports: versions, the system,
// the permission and the state of the template store. No document text, key or path.
#include <QString>
#include <cstdint>
#include <optional>

namespace qm {

struct SessionDiagnosticContext {
    std::optional<QString> appVersion;
    std::optional<QString> buildVersion;
    QString operatingSystemVersion;
    bool accessibilityTrusted = false;
    bool templateRecoveryRequired = false;
    bool operationInProgress = false;
    int64_t folderCount = 0;
    int64_t templateCount = 0;
    // A configuration the run refused and what it did instead (empty: none).
    QString configurationNotice;
};

}  // namespace qm
