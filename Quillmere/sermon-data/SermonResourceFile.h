#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace qm {

// Sermon-data files come from the data pack too, so every read is size-capped first.
// Real translation files are a few megabytes; the largest (Vulgate) stays far below this.
inline constexpr qint64 kMaxSermonResourceBytes = 64 * 1024 * 1024;

// The whole file when it is a regular file within the cap, else nullopt.
std::optional<QByteArray> readSermonResourceFile(const QString& path, qint64 maxBytes = kMaxSermonResourceBytes);

}  // namespace qm
