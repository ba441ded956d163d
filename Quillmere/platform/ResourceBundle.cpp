/*
 * Finds resource files by trying a relative path under each root in turn. path() first rejects
 * names that could climb out of a root, then returns the first candidate that exists, so earlier
 * roots shadow later ones; url() only wraps that result.
 */
#include "platform/ResourceBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qm {
namespace {

bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool isRelativeFolder(const QString& folder) {
    if (folder.isEmpty()) return true;
    if (folder.startsWith(QLatin1Char('/'))) return false;
    // Empty parts are skipped, so "Hymns//Images" passes and cleanPath() later collapses it, while
    // "Hymns/../.." fails on its first "..".
    for (const auto& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (!isPlainName(part)) return false;
    return true;
}

QStringList mainRoots() {
    const QString build = QStringLiteral(QM_BUILD_RESOURCES);
    if (QFileInfo(build).isDir()) return {build, QStringLiteral(QM_SOURCE_RESOURCES)};
    // main() keeps these roots for the life of the process, so without a build folder its first
    // call must come after the application object exists; otherwise appDir is empty.
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return {QDir::cleanPath(appDir + QStringLiteral("/../share/quillmere"))};
}

}  // namespace

ResourceBundle::ResourceBundle(QString identity, QStringList roots)
    : m_identity(std::move(identity)), m_roots(std::move(roots)) {}

const ResourceBundle& ResourceBundle::main() {
    static const ResourceBundle bundle(QString::fromLatin1(mainIdentity), mainRoots());
    return bundle;
}

std::optional<QString> ResourceBundle::path(const QString& fileName, const QString& subfolder) const {
    if (!isPlainName(fileName) || !isRelativeFolder(subfolder)) return std::nullopt;
    const QString relative = subfolder.isEmpty() ? fileName : subfolder + QLatin1Char('/') + fileName;
    for (const auto& root : m_roots) {
        const QString candidate = QDir::cleanPath(root + QLatin1Char('/') + relative);
        // Existence is the only test, so a directory of that name matches too.
        if (QFileInfo::exists(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<QUrl> ResourceBundle::url(const QString& fileName, const QString& subfolder) const {
    const auto p = path(fileName, subfolder);
    if (!p) return std::nullopt;
    return QUrl::fromLocalFile(*p);
}

}  // namespace qm
