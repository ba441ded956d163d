#include "SermonResourceFile.h"
#include <QFile>
#include <QFileInfo>

namespace qm {

std::optional<QByteArray> readSermonResourceFile(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    if (!QFileInfo(path).isFile() || file.size() > maxBytes) return std::nullopt;
    QByteArray bytes = file.read(maxBytes + 1);   // the file may grow after the check
    if (bytes.size() > maxBytes || file.error() != QFile::NoError) return std::nullopt;
    return bytes;
}

}  // namespace qm
