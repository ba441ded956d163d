#include "SermonResourceFile.h"
#include <QFile>
#include <QFileInfo>

namespace qm {

std::optional<QByteArray> readSermonResourceFile(const QString& path, qint64 maxBytes) {
    // Checked before opening: opening a FIFO or device could block or never end.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxBytes) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(maxBytes + 1);   // the file may grow after the check
    if (bytes.size() > maxBytes || file.error() != QFile::NoError) return std::nullopt;
    return bytes;
}

}  // namespace qm
