// One entry of a data pack: the first byte picks the entry's path (a translation, the sermon
// collection, the manifest or a score image), the rest is its content. Reaches the JSON,
// Bible, sermon-collection and JPEG checks without a whole pack around them.
#include "corwell/CorwellSermonLibrary.h"
#include "corwell/CorwellSermonService.h"
#include "sermon-data/VantorPackFile.h"

#include <QByteArray>
#include <cstdint>
#include <iterator>
#include <map>

// The collection's checks as the program hands them to the store (without the translation of
// their errors into the import's texts, which is no reader of outside input).
static void checkCollection(const QString&, const QByteArray& utf8) {
    try {
        qm::CorwellSermonService::validate(qm::CorwellSermonLibrary::decode(utf8));
    } catch (const std::exception&) {
        throw qm::VantorPackImportError::passedOn(QStringLiteral("collection"));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const QString paths[] = {
        QStringLiteral("SermonData/Bible.json"),
        QStringLiteral("SermonData/BibleHebrew.json"),
        QStringLiteral("SermonData/BibleVUL.json"),
        QStringLiteral("SermonData/CorwellSermons.json"),
        QStringLiteral("HymnImagesManifest.json"),
        QStringLiteral("HymnImages/001.jpg"),
    };
    qm::vantorpack::Entry entry;
    entry.path = paths[data[0] % std::size(paths)];
    entry.data = QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        qm::vantorpack::validateContent(entry, checkCollection);
    } catch (const qm::VantorPackImportError&) {
    }
    if (entry.path == QLatin1String("HymnImagesManifest.json")) {
        // The manifest against one image entry.
        qm::vantorpack::Entry image{QStringLiteral("HymnImages/001.jpg"), QStringLiteral("00"), QByteArray("\xFF\xD8\xFF", 3)};
        std::map<QString, const qm::vantorpack::Entry*> entries{{entry.path, &entry}, {image.path, &image}};
        try {
            qm::vantorpack::validateImageManifest(entries);
        } catch (const qm::VantorPackImportError&) {
        }
    }
    return 0;
}
