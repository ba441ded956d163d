/*
 * Resolves resource names to existing files below a fixed root. Bundles are told apart by root
 * path, not by object, so a second bundle built over the application's folder also counts as main.
 */
#include "ResourceBundle.h"
#include <QDir>
#include <QFileInfo>

namespace qm {

// Absolute and cleaned, so that isMain can compare roots as plain text; symbolic links are not
// resolved.
ResourceBundle::ResourceBundle(const QString& root) : m_root(QDir::cleanPath(QDir(root).absolutePath())) {}

std::optional<QString> ResourceBundle::path(const QString& name, const QString& extension,
                                            const QString& subdirectory) const {
    QString p = m_root;
    if (!subdirectory.isEmpty()) p += u'/' + subdirectory;
    p += u'/' + name + u'.' + extension;
    if (QFileInfo(p).isFile()) return p;
    return std::nullopt;
}

std::shared_ptr<const ResourceBundle> ResourceBundle::main() {
    static const auto bundle = std::make_shared<const ResourceBundle>(QStringLiteral(QM_BUILD_RESOURCES));
    return bundle;
}

bool ResourceBundle::isMain() const { return m_root == main()->root(); }

}  // namespace qm
