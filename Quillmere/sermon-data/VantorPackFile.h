#pragma once
// The data pack file (".quillmerepack"): a property list with a format identifier, a
// version, a display name, exactly the 659 allowed files with their SHA-256 digests, and
// optionally the suite's base-resource archive. Everything here only reads; every limit
// and check runs before the store writes a byte.
//
// Pack and Entry belong to the store; they are declared here for the store, its tests
// and the fuzz target.
#include "VantorPackImportError.h"
#include "suite-ui/VantorBaseResourcePack.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace qm::plist {
class PlistDocument;
}

namespace qm::vantorpack {

inline constexpr qint64 kMaxPackFileBytes = 400LL * 1024 * 1024;
inline constexpr qsizetype kMaxEntryBytes = 60 * 1024 * 1024;
inline constexpr qint64 kMaxTotalEntryBytes = 350LL * 1024 * 1024;
inline constexpr qsizetype kMaxNameCharacters = 100;
inline constexpr int64_t kMaxImagePixels = 12000;
inline constexpr size_t kFileCount = 659;

struct Entry {
    QString path;
    QString sha256;
    QByteArray data;  // may point into the pack's document
};

struct Pack {
    QString format;
    int64_t version = 0;
    QString name;
    std::vector<Entry> files;  // in file order; only the first 660 of a longer list
    uint64_t fileCount = 0;    // the length of the list in the file
    std::optional<VantorBaseResourcePack> baseResources;
    std::shared_ptr<const plist::PlistDocument> document;  // keeps the entries' data alive
};

struct BibleShape {
    QString displayName;
    int64_t bookCount = 0;
};
// Translation file key ("BibleNIV") -> display name and number of books.
const std::map<QString, BibleShape>& bibleShapes();
// The 659 paths a pack carries, each exactly once.
const std::set<QString>& allowedPaths();

// The sermon collection's decoding and its checks belong to the Corwell corpus, which sits
// above this area: the store is handed them (checkPackSermonCollection). Throws
// VantorPackImportError.
using SermonCollectionCheck = std::function<void(const QString& packPath, const QByteArray& utf8)>;

// Step 3: the property list of the pack's shape; anything else is
// invalid("올바른 반토르 팩 파일이 아닙니다.").
Pack decodePack(QByteArray bytes);

// One entry's content: a JPEG score image, or a JSON object with the Bible or sermon
// collection checks its file name calls for. Throws VantorPackImportError.
void validateContent(const Entry& entry, const SermonCollectionCheck& checkSermonCollection);
// The hymn image manifest against the images it lists. Throws VantorPackImportError.
void validateImageManifest(const std::map<QString, const Entry*>& entries);

// Steps 4 to 6 on a decoded pack; answers the summed size of the entries' data.
int64_t validatePack(const Pack& pack, const SermonCollectionCheck& checkSermonCollection);

struct ValidatedPack {
    Pack pack;
    int64_t totalBytes = 0;
};
// Steps 1 to 6: file checks before reading, reading, decoding and validation.
ValidatedPack readValidatedPack(const QUrl& url, const SermonCollectionCheck& checkSermonCollection);

}  // namespace qm::vantorpack
