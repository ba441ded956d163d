// Feeds arbitrary bytes to the doctrine user-library file reader; whatever reads and passes
// the file's checks must write back to an equal library and merge with itself unchanged
// (apart from the recent list's order).
#include "doctrine/ScrivelDoctrineLibraryCoordinator.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

using namespace qm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    ScrivelDoctrineLibraryCoordinator::Envelope envelope;
    try {
        envelope = ScrivelDoctrineLibraryCoordinator::decode(input);
        ScrivelDoctrineLibraryCoordinator::validate(envelope);
    } catch (const json::JsonDecodeError&) {
        return 0;
    } catch (const ScrivelDoctrineLibraryError&) {
        return 0;
    }
    const auto back = ScrivelDoctrineLibraryCoordinator::decode(ScrivelDoctrineLibraryCoordinator::encode(envelope));
    if (!(back.state == envelope.state) || back.revision != envelope.revision) std::abort();
    doctrine::DoctrineUserLibraryState merged;
    try {
        merged = ScrivelDoctrineLibraryMerge::mergeState(envelope.state, envelope.state, envelope.state);
    } catch (const ScrivelDoctrineLibraryError&) {
        std::abort();  // one state merged with itself never conflicts
    }
    if (!(merged.bookmarks == envelope.state.bookmarks) || merged.recent.size() != envelope.state.recent.size())
        std::abort();
    return 0;
}
