/*
 * Settles once, at construction, whether the process is a preview, and picks the support folder
 * and defaults store to match. A preview gets a temporary folder named after a fresh ID, which
 * cleanPreview() removes along with its defaults.
 */
#include "platform/AppRuntime.h"

#include "BuildConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QUuid>

namespace qm {
namespace {

// An unset variable reads as empty, which is not absolute, so it takes the HOME route: with
// HOME=/home/u, ".config" gives /home/u/.config.
QString folderFrom(const QProcessEnvironment& env, const char* xdgName, const char* homeRelative) {
    const QString xdg = env.value(QString::fromLatin1(xdgName));
    if (QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);  // relative XDG paths are invalid
    const QString home = env.value(QStringLiteral("HOME"), QDir::homePath());
    return QDir::cleanPath(home + QLatin1Char('/') + QLatin1String(homeRelative));
}

QString tempFolder(const QProcessEnvironment& env) {
    const QString tmp = env.value(QStringLiteral("TMPDIR"));
    return QDir::isAbsolutePath(tmp) ? QDir::cleanPath(tmp) : QStringLiteral("/tmp");
}

}  // namespace

AppRuntime::AppRuntime(const QStringList& arguments, const QProcessEnvironment& env)
    : m_isPreview(arguments.contains(QLatin1String(previewArgument), Qt::CaseSensitive)),
      m_previewID(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()),
      m_environment(env) {
    const QString configFolder = folderFrom(env, "XDG_CONFIG_HOME", ".config") + QStringLiteral("/Quillmere");
    m_configDirectory = configFolder;
    if (m_isPreview) {
        m_supportDirectory = tempFolder(env) + QStringLiteral("/QuillmerePreview-") + m_previewID;
        // Both modes use the same configuration folder; the name passed is what differs.
        m_defaults = openFileUserDefaults(suiteName(), configFolder);
    } else {
        m_supportDirectory = folderFrom(env, "XDG_DATA_HOME", ".local/share") + QStringLiteral("/Quillmere");
        m_defaults = openFileUserDefaults(QStringLiteral(QM_BUNDLE_ID), configFolder);
    }
}

// The first call fixes the arguments for the whole process. Before a QCoreApplication exists the
// list is empty, which means no preview.
AppRuntime& AppRuntime::shared() {
    // A function-local static is initialised exactly once, even under concurrent first use.
    static AppRuntime runtime(QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList(),
                              QProcessEnvironment::systemEnvironment());
    return runtime;
}

std::optional<QString> AppRuntime::environmentValue(const QString& name) const {
    // Tells an unset variable from one set to an empty string.
    if (!m_environment.contains(name)) return std::nullopt;
    return m_environment.value(name);
}

void AppRuntime::cleanPreview() {
    // Without this guard a normal run would delete the user's real support folder and defaults.
    if (!m_isPreview) return;
    m_defaults->removeDomain();
    QDir(m_supportDirectory).removeRecursively();  // errors ignored: the folder may never have existed
}

}  // namespace qm
