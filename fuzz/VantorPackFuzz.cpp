// Feeds arbitrary bytes to the data-pack reader: the property list, the pack's shape and
// every check of the header, the entries and the manifest. Refusals are expected; a crash,
// a hang or a sanitizer report is the finding.
#include "corwell/CorwellPackCollectionCheck.h"
#include "sermon-data/VantorPackFile.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const qm::vantorpack::Pack pack =
            qm::vantorpack::decodePack(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        qm::vantorpack::validatePack(pack, qm::checkPackSermonCollection);
    } catch (const qm::VantorPackImportError&) {
    }
    return 0;
}
