#include "SermonResourceFile.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace qm {

std::optional<QByteArray> readSermonResourceFile(const QString& path, qint64 maxBytes) {
    // Checked before opening: opening a FIFO or device could block or never end.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxBytes) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte more than expected shows a file that grew after the check.
    QByteArray bytes = file.read(std::min(info.size(), maxBytes) + 1);
    if (bytes.size() > maxBytes || file.error() != QFile::NoError) return std::nullopt;
    return bytes;
}

}  // namespace qm
