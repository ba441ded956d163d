#pragma once
// Which word processor is the host, chosen by configuration: the environment variable
// QUILLMERE_HOST_PROFILE names a known profile; otherwise "HostProfile.json" in the
// configuration folder may name one ("profile") and override its recognition values:
//   {"profile": "libreoffice-writer", "processName": "soffice.bin",
//    "windowClass": "libreoffice-writer", "accessibilityApplicationName": "soffice",
//    "callTimeoutMilliseconds": 3000}
// Without either, LibreOffice Writer is the host.
#include "host-automation/ScrivelHostProfile.h"
#include <QByteArray>

namespace qm {

class AppRuntime;

struct ScrivelHostProfileChoice {
    ScrivelHostProfile profile;
    // Why the configuration was not used as written (empty when it was); the default applies.
    QString problem;
    // Where the refused configuration came from: the environment variable or the file.
    QString source;
    // The notice for the status line and the diagnostics report, naming the source and the
    // host used instead; empty without a problem.
    QString notice() const;
};

class ScrivelHostProfileConfig {
public:
    static constexpr qint64 kMaximumFileBytes = 16 * 1024;
    static inline const QString kEnvironmentVariable = QStringLiteral("QUILLMERE_HOST_PROFILE");
    static inline const QString kFileName = QStringLiteral("HostProfile.json");

    static ScrivelHostProfile defaultProfile() { return ScrivelHostProfile::libreOfficeWriter(); }

    // The choice from the environment variable's value and the file's bytes (either absent).
    static ScrivelHostProfileChoice choose(const std::optional<QString>& environment,
                                           const std::optional<QByteArray>& file);
    // The same from the run's environment and HostProfile.json in its configuration folder
    // ($XDG_CONFIG_HOME/Quillmere).
    static ScrivelHostProfileChoice load(const AppRuntime& runtime);
};

}  // namespace qm
