#pragma once
#include "platform/ResourceBundle.h"
#include <QByteArray>
#include <QTemporaryDir>

namespace qm {

// A bundle over a fresh temporary folder, for tests.
class TemporaryResourceBundle {
public:
    explicit TemporaryResourceBundle(const QString& identity = QStringLiteral("test"));
    // Writes a file below the root (folders are created); returns its path.
    QString write(const QString& relativePath, const QByteArray& bytes);
    const ResourceBundle& bundle() const { return m_bundle; }
    QString rootPath() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    ResourceBundle m_bundle;
};

}  // namespace qm
