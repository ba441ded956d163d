// Feeds arbitrary entries to the reader of the files a later start hands to the running
// instance over the session bus: whatever arrives, only absolute local files come out.
#include "platform/HandedOverFiles.h"

#include <QByteArray>
#include <QDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // One entry a line, as many as the input holds.
    const QStringList entries = QString::fromUtf8(bytes).split(u'\n');
    const QList<QUrl> files = qm::decodeHandedOverFiles(entries);
    if (files.size() > qm::kMaximumHandedOverFiles || files.size() > entries.size()) std::abort();
    for (const QUrl& url : files)
        if (!url.isLocalFile() || !QDir::isAbsolutePath(url.toLocalFile())) std::abort();
    // What a start sends is read back unchanged.
    if (qm::decodeHandedOverFiles(qm::encodeHandedOverFiles(files)) != files) std::abort();
    return 0;
}
