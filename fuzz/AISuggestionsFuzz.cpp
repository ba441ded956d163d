// Feeds an arbitrary model answer and selected text (split at the first NUL byte) to the
// inline-edit reader. Every outcome must be a list or one of the refusals; a list that comes
// out must hold edits that each sit exactly once in the text, in order, without overlap.
#include "ai-proposals/AISuggestionSupport.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

using namespace qm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString answer = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString original = split < 0 ? QString() : QString::fromUtf8(bytes.mid(split + 1));
    std::vector<AIEditSuggestion> edits;
    try {
        edits = AISuggestionSupport::decode(answer, original);
    } catch (const AISuggestionSupport::ValidationError&) {
        return 0;
    }
    const auto ranges = AISuggestionSupport::validatedRanges(original, edits);
    if (ranges.size() != edits.size()) std::abort();
    qsizetype end = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const auto& r = ranges[i];
        if (!(r.suggestion == edits[i]) || r.location < end) std::abort();
        if (original.mid(r.location, r.length) != r.suggestion.original) std::abort();
        end = r.location + r.length;
    }
    return 0;
}
