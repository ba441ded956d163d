#pragma once
// Zip archives as office documents use them: stored and deflated entries, no encryption, no
// zip64. Reading is bounded (entries, sizes, ratio), since the bytes come from other programs.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace qm {

class ZipArchive {
public:
    struct Entry {
        QString name;
        QByteArray data;
        bool deflated = true;
    };
    struct Limits {
        qsizetype maxArchiveBytes = 64 * 1024 * 1024;
        int maxEntries = 256;
        qsizetype maxEntryBytes = 32 * 1024 * 1024;
        qsizetype maxTotalBytes = 64 * 1024 * 1024;
    };

    // The entries in the order of the central directory; absent when the bytes are not such
    // an archive, an entry is damaged (its checksum differs) or a limit is broken.
    static std::optional<std::vector<Entry>> read(const QByteArray& archive, const Limits& limits);
    static std::optional<std::vector<Entry>> read(const QByteArray& archive) { return read(archive, Limits{}); }
    // The archive of these entries, in this order, with a fixed time stamp.
    static QByteArray write(const std::vector<Entry>& entries);
};

}  // namespace qm
