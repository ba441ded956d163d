// Feeds arbitrary bytes to the translation-file reader. The one-pass reading must never
// take a file the tree reading refuses, and what it gives must equal the tree reading's
// library; the public reader must answer exactly as the tree reading (library or error
// text with its key path).
#include "foundation/Json.h"
#include "sermon-data/BibleLibrary.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<qm::BibleLibrary> tree;
    QString treeError;
    try {
        tree = qm::detail::decodeBibleLibraryFromTree(input);
    } catch (const qm::json::JsonDecodeError& e) {
        treeError = e.describe();
    }
    const auto streamed = qm::detail::decodeBibleLibraryStreaming(input);
    if (streamed && !(tree && *streamed == *tree)) std::abort();
    try {
        const qm::BibleLibrary library = qm::decodeBibleLibrary(input);
        if (!tree || !(library == *tree)) std::abort();
    } catch (const qm::json::JsonDecodeError& e) {
        if (tree || e.describe() != treeError) std::abort();
    }
    return 0;
}
