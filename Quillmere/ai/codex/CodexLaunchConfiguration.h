#pragma once
// How the Codex program runs as the ChatGPT back-end: which executable, with which fixed
// arguments, in which minimal environment and in which private folders. The folders must
// belong to the user alone; anything else is refused, never repaired.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace qm {

struct CodexLaunchConfiguration {
    QString executable;                      // absolute path, links not resolved
    QString profile;                         // root + "/Runtime", the program's home (CODEX_HOME)
    QString workspace;                       // root + "/Workspace", the child's working folder
    QStringList arguments;                   // without the program path
    std::map<QString, QString> environment;  // the child's whole environment

    // Names copied from the application's environment when set there, in this order.
    static const QStringList& inheritedEnvironmentNames();
    // The fixed folders searched for the program's own helpers (a Node launcher, ...).
    static const QString& fixedSearchPath();
    // The 79 arguments, in order.
    static const QStringList& standardArguments();
    // Tried in order when the user chose no program; the last only for an absolute HOME.
    static QStringList installedCandidates(const QProcessEnvironment& environment);

    // The path itself (trimmed) when it names an existing, non-directory file the user may
    // execute (links followed for the check, not in the result); inside an ".app" folder,
    // one of its two bundled programs. Nothing for relative or "~" paths.
    static std::optional<QString> executableURL(const QString& path);

    // Throws AIConnectionFailure (runtimeMissing, unsafeRuntimeDirectory) or
    // files::FileError when a folder cannot be made or read. A failure deletes nothing.
    static CodexLaunchConfiguration make(const QString& executablePath, const QString& root, bool prepareDirectories,
                                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // Creates the folder (and missing parents) with mode 0700, then checks it is a real
    // directory of the effective user that grants nothing to group or others.
    static void prepareOwnedDirectory(const QString& path);
};

}  // namespace qm
