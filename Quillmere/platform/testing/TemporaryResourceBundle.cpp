/*
 * Backs a resource bundle with a temporary folder that is deleted together with the object.
 */
#include "platform/testing/TemporaryResourceBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qm {

TemporaryResourceBundle::TemporaryResourceBundle(const QString& identity)
    : m_bundle(identity, {m_dir.path()}) {}

QString TemporaryResourceBundle::write(const QString& relativePath, const QByteArray& bytes) {
    const QString full = m_dir.path() + QLatin1Char('/') + relativePath;
    // QFile does not create missing parent folders.
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return full;
}

}  // namespace qm
