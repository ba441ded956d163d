/*
 * Turns file URLs into encoded text for another process and filters what arrives, skipping bad
 * entries without rejecting the rest.
 */
#include "platform/HandedOverFiles.h"

#include <QDir>

namespace qm {

QStringList encodeHandedOverFiles(const QList<QUrl>& files) {
    QStringList out;
    for (const QUrl& url : files) out << QString::fromLatin1(url.toEncoded());
    return out;
}

QList<QUrl> decodeHandedOverFiles(const QStringList& entries) {
    QList<QUrl> out;
    for (const QString& entry : entries) {
        // Counts accepted files, so skipped entries do not use up the limit.
        if (out.size() >= kMaximumHandedOverFiles) break;
        const QUrl url = QUrl::fromEncoded(entry.toUtf8(), QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile() || url.hasQuery() || url.hasFragment()) continue;
        const QString path = url.toLocalFile();
        if (!QDir::isAbsolutePath(path)) continue;
        out << url;
    }
    return out;
}

}  // namespace qm
