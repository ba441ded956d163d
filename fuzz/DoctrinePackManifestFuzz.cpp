// Feeds arbitrary bytes to the doctrine data-pack manifest reader; whatever reads has its
// versions and paths put through the pack rules and must write back to an equal manifest.
#include "doctrine-core/DataPackValidator.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

using namespace doctrine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // The version and path rules take any text, manifest or not.
    const QString text = QString::fromUtf8(input.left(256));
    DataPackValidator::isSafeRelativePath(text);
    if (DataPackValidator::isSafeVersion(text) && (text.contains(u'/') || text == QLatin1String(".."))) std::abort();
    for (int64_t n : DataPackValidator::numericVersion(text))
        if (n < 0) std::abort();
    if (DataPackValidator::compareVersions(text, text) != 0) std::abort();

    DataPackManifest manifest;
    try {
        manifest = DataPackManifest::decode(input);
    } catch (const qm::json::JsonDecodeError&) {
        return 0;
    }
    const auto& range = manifest.coreCompatibility;
    const int a = DataPackValidator::compareVersions(range.minimumInclusive, DataPackValidator::coreVersion);
    const int b = DataPackValidator::compareVersions(DataPackValidator::coreVersion, range.minimumInclusive);
    if (a != -b) std::abort();
    for (const auto& f : manifest.files) DataPackValidator::isSafeRelativePath(f.relativePath);
    if (!(DataPackManifest::decode(qm::json::write(manifest.toJson())) == manifest)) std::abort();
    return 0;
}
