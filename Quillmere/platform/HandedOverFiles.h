#pragma once
// The files a later start hands to the running instance arrive from another process: only
// local files are taken, as absolute file URLs, and only a handful at once.
#include <QList>
#include <QStringList>
#include <QUrl>

namespace qm {

inline constexpr qsizetype kMaximumHandedOverFiles = 64;

// What a start sends: each file as an encoded URL.
QStringList encodeHandedOverFiles(const QList<QUrl>& files);
// What the running instance opens: the well-formed absolute local file URLs among `entries`,
// in order, at most kMaximumHandedOverFiles.
QList<QUrl> decodeHandedOverFiles(const QStringList& entries);

}  // namespace qm
