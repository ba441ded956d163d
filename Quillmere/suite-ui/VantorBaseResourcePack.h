#pragma once
// The base-resource archive: one copy of the suite's base data files (Bible check files,
// hymns, readings, the built-in Bible, the church calendar, the doctrine text) for every
// application of the suite, addressed by SHA-256. A data pack may carry one; it is then
// extracted for this application next to the pack's own files.
//
// Extraction checks everything before it creates the folder: the exact set of bindings
// of both applications, blob sizes and totals, digests, that each blob is a JSON object,
// and that every blob is used. File-system failures come through as files::FileError.
#include "suite-ui/VantorBaseResourceApp.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace qm::plist {
class PlistDocument;
class PlistNode;
}  // namespace qm::plist

namespace qm {

class VantorBaseResourcePack {
public:
    class ImportError : public std::runtime_error {
    public:
        ImportError() : std::runtime_error("invalid base-resource archive") {}
        static QString description() {
            return QStringLiteral("반토르팩 1.1의 자료 구성이 올바르지 않거나 파일이 손상되었습니다.");
        }
    };

    struct Binding {
        QString app;  // "Quillmere" or "Foliomere"
        QString path;
        QString sha256;
    };
    struct Blob {
        QString sha256;
        QByteArray data;
    };

    // Limits of an archive.
    static constexpr qsizetype kMaxBlobBytes = 16 * 1024 * 1024;
    static constexpr qsizetype kMaxTotalBlobBytes = 48 * 1024 * 1024;
    static constexpr qint64 kMaxArchiveFileBytes = 400LL * 1024 * 1024;

    int64_t version = 0;
    std::vector<Binding> bindings;
    std::vector<Blob> blobs;

    // Decodes the record's shape from a property-list dictionary; throws plist::PlistError.
    // Blob data may point into `backing`, which the record then keeps alive.
    static VantorBaseResourcePack decode(const plist::PlistNode& node,
                                         std::shared_ptr<const plist::PlistDocument> backing);

    // Creates `folder` (not its parents, 0700) and writes the application's files into it
    // as "<name>.json", never over an existing file. Throws ImportError or files::FileError;
    // files written before a failure stay for the caller to remove.
    void write(VantorBaseResourceApp app, const QString& folder) const;

    // The stand-alone archive file: "format", "version" and "baseResources". Its content is
    // checked by write(), not here.
    static VantorBaseResourcePack read(const QString& path);
    // Reads the archive, extracts the application's files into a new folder under `root`,
    // points "active" at it and deletes the folder that was active before.
    static void install(const QString& archivePath, VantorBaseResourceApp app, const QString& root);
    // The folder "active" names: a regular 36-byte file holding a canonical UUID; none otherwise.
    static std::optional<QString> activeDirectory(const QString& root);
    // The extracted file of a logical name of the application, when it is a real file in a
    // real folder; none otherwise.
    static std::optional<QString> resourceURL(const QString& name, VantorBaseResourceApp app, const QString& directory);

private:
    static void removeLeftovers(const QString& root, const QString& active);

    std::shared_ptr<const plist::PlistDocument> m_backing;
};

}  // namespace qm
