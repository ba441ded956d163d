// Feeds arbitrary bytes to the data-pack reader: the property list, the pack's shape and
// every check of the header, the entries and the manifest. Refusals are expected; a crash,
// a hang or a sanitizer report is the finding.
#include "corwell/CorwellSermonLibrary.h"
#include "corwell/CorwellSermonService.h"
#include "sermon-data/VantorPackFile.h"

#include <QByteArray>
#include <cstdint>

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
    try {
        const qm::vantorpack::Pack pack =
            qm::vantorpack::decodePack(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        qm::vantorpack::validatePack(pack, checkCollection);
    } catch (const qm::VantorPackImportError&) {
    }
    return 0;
}
