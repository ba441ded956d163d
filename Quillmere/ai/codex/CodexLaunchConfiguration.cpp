/*
 * Builds everything needed to launch the Codex program: a runnable executable, a fixed argument
 * list, a small environment and two folders below a root. make() ties the steps together: it
 * resolves the executable first, then optionally creates and checks the folders, and finally fills
 * in arguments and environment. Because the executable comes first, a missing program throws
 * before any folder is touched. The argument list is built once from the constant tables and
 * shared afterwards.
 */
#include "ai/codex/CodexLaunchConfiguration.h"

#include "ai/AIConnectionFailure.h"
#include "foundation/Files.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// Paths inside an application folder, tried in this order; the first runnable one wins.
const QStringList kBundleExecutables = {
    QStringLiteral("Contents/Resources/codex-cli/CodexCLI.app/Contents/MacOS/codex"),
    QStringLiteral("Contents/Resources/codex"),
};

// Each entry becomes the value after a "-c" argument. The inner quotes belong to the value and
// must reach the program.
const QStringList kOverrides = {
    QStringLiteral("model_provider=\"openai\""),
    QStringLiteral("approval_policy=\"never\""),
    QStringLiteral("sandbox_mode=\"read-only\""),
    QStringLiteral("web_search=\"disabled\""),
    QStringLiteral("cli_auth_credentials_store=\"file\""),
    QStringLiteral("history.persistence=\"none\""),
    QStringLiteral("project_doc_max_bytes=0"),
    QStringLiteral("mcp_servers={}"),
    QStringLiteral("apps._default.enabled=false"),
    QStringLiteral("analytics.enabled=false"),
    QStringLiteral("features.skip_host_skill_discovery=true"),
};

const QStringList kDisabledFeatures = {
    QStringLiteral("shell_tool"),
    QStringLiteral("unified_exec"),
    QStringLiteral("code_mode"),
    QStringLiteral("code_mode_host"),
    QStringLiteral("code_mode_only"),
    QStringLiteral("apps"),
    QStringLiteral("plugins"),
    QStringLiteral("remote_plugin"),
    QStringLiteral("plugin_sharing"),
    QStringLiteral("hooks"),
    QStringLiteral("memories"),
    QStringLiteral("browser_use"),
    QStringLiteral("browser_use_external"),
    QStringLiteral("browser_use_full_cdp_access"),
    QStringLiteral("computer_use"),
    QStringLiteral("in_app_browser"),
    QStringLiteral("in_app_local_automation"),
    QStringLiteral("multi_agent"),
    QStringLiteral("multi_agent_v2"),
    QStringLiteral("image_generation"),
    QStringLiteral("view_image"),
    QStringLiteral("workspace_dependencies"),
    QStringLiteral("skill_search"),
    QStringLiteral("skill_mcp_dependency_install"),
    QStringLiteral("sleep_tool"),
    QStringLiteral("goals"),
    QStringLiteral("tool_suggest"),
};

// Any non-directory with execute permission passes. access() judges by the real user id, whereas
// the folder checks below use the effective one.
bool isRunnableFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return false;  // follows links
    if (S_ISDIR(st.st_mode)) return false;
    return ::access(native.constData(), X_OK) == 0;
}

[[noreturn]] void throwErrno(int err, const QString& path, const char* what) {
    throw files::FileError(err, path, QString::fromLatin1(what));
}

// mkdir each missing component with 0700; an existing one is left as it is (and checked
// by the caller only for the folders the program owns).
void makeMissingComponents(const QString& path) {
    // Expects an absolute path: the pieces are rejoined with a leading slash, so "a/b" would
    // become "/a/b".
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), 0700) == 0) continue;
        const int err = errno;
        // Also covers a component that another process created in the meantime. If a plain file is
        // in the way, the mkdir below it fails with ENOTDIR and throws.
        if (err == EEXIST) continue;
        throwErrno(err, current, "mkdir");
    }
}

void requireEmptyFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    DIR* dir = ::opendir(native.constData());
    if (!dir) throwErrno(errno, path, "opendir");
    bool empty = true;
    // readdir() returns null both at the end and on failure; only errno tells them apart, so it
    // must be zero beforehand.
    errno = 0;
    while (struct dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        empty = false;
        break;
    }
    // Saved before closedir(), which may overwrite errno.
    const int err = errno;
    ::closedir(dir);
    if (empty && err != 0) throwErrno(err, path, "readdir");
    if (!empty) throw AIConnectionFailure(AIConnectionFailure::unsafeRuntimeDirectory);
}

}  // namespace

const QStringList& CodexLaunchConfiguration::inheritedEnvironmentNames() {
    static const QStringList names = {QStringLiteral("HOME"), QStringLiteral("USER"), QStringLiteral("LOGNAME"),
                                      QStringLiteral("TMPDIR"), QStringLiteral("LANG"), QStringLiteral("LC_ALL")};
    return names;
}

const QString& CodexLaunchConfiguration::fixedSearchPath() {
    static const QString path = QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin:/usr/local/bin");
    return path;
}

const QStringList& CodexLaunchConfiguration::standardArguments() {
    // Three leading arguments, then two for each of the 11 overrides and 27 features: 3 + 22 + 54
    // = 79.
    static const QStringList arguments = [] {
        QStringList out = {QStringLiteral("app-server"), QStringLiteral("--stdio"), QStringLiteral("--strict-config")};
        for (const QString& value : kOverrides) out << QStringLiteral("-c") << value;
        for (const QString& feature : kDisabledFeatures)
            out << QStringLiteral("-c") << QStringLiteral("features.") + feature + QStringLiteral("=false");
        return out;
    }();
    return arguments;
}

QStringList CodexLaunchConfiguration::installedCandidates(const QProcessEnvironment& environment) {
    QStringList out = {QStringLiteral("/usr/local/bin/codex"), QStringLiteral("/usr/bin/codex")};
    const QString home = environment.value(QStringLiteral("HOME"));
    if (home.startsWith(QLatin1Char('/'))) {
        QString base = home;
        while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) base.chop(1);
        // "/home/u/" gives "/home/u/.local/bin/codex"; a HOME of "/" is emptied first so the
        // result does not begin with two slashes.
        out << (base == QLatin1String("/") ? QString() : base) + QStringLiteral("/.local/bin/codex");
    }
    return out;
}

std::optional<QString> CodexLaunchConfiguration::executableURL(const QString& path) {
    const QString trimmed = path.trimmed();
    if (!trimmed.startsWith(QLatin1Char('/'))) return std::nullopt;
    // The extension of the last component, as a file URL would see it.
    QString clean = trimmed;
    while (clean.size() > 1 && clean.endsWith(QLatin1Char('/'))) clean.chop(1);
    const QString lastComponent = clean.section(QLatin1Char('/'), -1);
    const qsizetype dot = lastComponent.lastIndexOf(QLatin1Char('.'));
    // Requires a name before the dot, so a folder called just ".app" is no bundle, while
    // "Codex.APP" is one.
    const bool isBundle = dot > 0 && lastComponent.mid(dot + 1).toLower() == QLatin1String("app");
    QStringList candidates;
    if (isBundle) {
        for (const QString& inner : kBundleExecutables) candidates << clean + QLatin1Char('/') + inner;
    } else {
        // Keeps a trailing slash, so "/usr/bin/codex/" fails the stat() when codex is a regular
        // file.
        candidates << trimmed;
    }
    for (const QString& candidate : candidates)
        if (isRunnableFile(candidate)) return candidate;
    return std::nullopt;
}

void CodexLaunchConfiguration::prepareOwnedDirectory(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // lstat() does not follow a final link, so a link to a directory is refused by the directory
    // check below.
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) throw AIConnectionFailure(AIConnectionFailure::unsafeRuntimeDirectory);
        makeMissingComponents(path);
        // Reads the state again after creation, so a new folder passes the same checks as one that
        // already existed.
        if (::lstat(native.constData(), &st) != 0) throw AIConnectionFailure(AIConnectionFailure::unsafeRuntimeDirectory);
    }
    // The mask covers all group and other bits: 0700 passes, but 0750 leaves 050 and is refused.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        throw AIConnectionFailure(AIConnectionFailure::unsafeRuntimeDirectory);
}

CodexLaunchConfiguration CodexLaunchConfiguration::make(const QString& executablePath, const QString& root,
                                                        bool prepareDirectories, const QProcessEnvironment& environment) {
    const QString chosen = executablePath.trimmed();
    // A chosen path is the sole candidate: if it cannot be run, the installed locations are not
    // tried instead.
    const QStringList candidates = chosen.isEmpty() ? installedCandidates(environment) : QStringList{chosen};
    std::optional<QString> executable;
    for (const QString& candidate : candidates) {
        executable = executableURL(candidate);
        if (executable) break;
    }
    if (!executable) throw AIConnectionFailure(AIConnectionFailure::runtimeMissing);

    QString base = root;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) base.chop(1);
    CodexLaunchConfiguration out;
    out.executable = *executable;
    out.profile = base + QStringLiteral("/Runtime");
    out.workspace = base + QStringLiteral("/Workspace");

    if (prepareDirectories) {
        // The root goes first, so it has passed its check before the folders inside it are
        // created.
        prepareOwnedDirectory(base);
        prepareOwnedDirectory(out.profile);
        prepareOwnedDirectory(out.workspace);
        // The working folder must have no entries, hidden ones included; leftovers raise
        // unsafeRuntimeDirectory and are not removed.
        requireEmptyFolder(out.workspace);
    }

    out.arguments = standardArguments();
    // A name that is not set is left out rather than passed as an empty value.
    for (const QString& name : inheritedEnvironmentNames())
        if (environment.contains(name)) out.environment[name] = environment.value(name);
    // npm installs a "#!/usr/bin/env node" launcher: a Node kept beside it must be found.
    QString searchPath = fixedSearchPath();
    const QString folder = out.executable.section(QLatin1Char('/'), 0, -2);
    const QString ownFolder = folder.isEmpty() ? QStringLiteral("/") : folder;
    // Compares whole entries. For "/usr/local/bin/codex" nothing is added; for
    // "/home/u/.local/bin/codex" its folder goes last, so the fixed folders keep precedence.
    if (!searchPath.split(QLatin1Char(':')).contains(ownFolder)) searchPath += QLatin1Char(':') + ownFolder;
    out.environment[QStringLiteral("PATH")] = searchPath;
    out.environment[QStringLiteral("CODEX_HOME")] = out.profile;
    return out;
}

}  // namespace qm
