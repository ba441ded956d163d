#pragma once
// Run mode of the process and where this run keeps its state. A preview run ("--preview")
// keeps its defaults in a domain of its own and its files in a fresh temporary folder, and
// removes both at quit, so it never touches the user's real settings or data.
#include "platform/UserDefaults.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace qm {

class AppRuntime {
public:
    static constexpr const char* previewArgument = "--preview";
    static constexpr const char* isolationBuildMarker = "QUILLMERE_STANDARD_BUILD";
    // Fixed prefix of preview defaults domains; never the application's own domain.
    static constexpr const char* previewSuitePrefix = "kr.quillmere.Quillmere.preview.";

    // Derives everything from the arguments and the environment (XDG_CONFIG_HOME,
    // XDG_DATA_HOME, HOME, TMPDIR), so tests can build either mode.
    AppRuntime(const QStringList& arguments, const QProcessEnvironment& environment);
    AppRuntime(const AppRuntime&) = delete;
    AppRuntime& operator=(const AppRuntime&) = delete;

    // The process-wide run mode, made once (thread-safe) from QCoreApplication::arguments().
    static AppRuntime& shared();

    bool isPreview() const { return m_isPreview; }
    bool isIsolated() const { return m_isPreview; }
    // Every defaults reader and writer uses this store.
    UserDefaults& defaults() const { return *m_defaults; }
    // Every file store puts its files below this folder; it is not created here.
    const QString& supportDirectory() const { return m_supportDirectory; }
    // The configuration folder ($XDG_CONFIG_HOME/Quillmere), where the defaults live too.
    const QString& configDirectory() const { return m_configDirectory; }
    // A variable of the environment the run was started with; none when unset.
    std::optional<QString> environmentValue(const QString& name) const;

    // Removes the preview domain and folder; does nothing in a normal run.
    void cleanPreview();

private:
    QString suiteName() const { return QLatin1String(previewSuitePrefix) + m_previewID; }

    bool m_isPreview = false;
    QString m_previewID;
    QString m_supportDirectory;
    QString m_configDirectory;
    QProcessEnvironment m_environment;
    std::unique_ptr<UserDefaults> m_defaults;
};

}  // namespace qm
