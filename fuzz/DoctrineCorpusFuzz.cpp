// Feeds arbitrary bytes to the doctrine corpus reader; whatever reads is validated,
// searched, compared and written back, and must read back equal.
#include "doctrine-core/CorpusValidator.h"
#include "doctrine-core/DoctrineSearchEngine.h"
#include "doctrine-core/NormalizedText.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

using namespace doctrine;

namespace {

// Checks the map from normalised text back to the input: every unit of the output has one offset
// and one length.
void checkNormalizedText(const QString& input) {
    const detail::NormalizedText n(input);
    if (n.inputOffsets().size() != size_t(n.text().size()) || n.inputLengths().size() != n.inputOffsets().size())
        std::abort();
    for (size_t i = 0; i < n.inputOffsets().size(); ++i) {
        // Each span covers at least one input unit and ends inside the input. With an input of 6,
        // offset 5 and length 1 pass, while offset 5 and length 2 reach 7 and abort.
        if (n.inputOffsets()[i] < 0 || n.inputLengths()[i] < 1 || n.inputOffsets()[i] + n.inputLengths()[i] > input.size())
            std::abort();
    }
    // Leaving out the map may save work but must not change the text.
    if (detail::NormalizedText(input, detail::NormalizedText::Map::without).text() != n.text()) std::abort();
}

void checkSearch(const DoctrineCorpus& corpus, const QString& query) {
    checkNormalizedText(query);
    for (const auto& e : corpus.editions()) {
        for (const auto& r : DoctrineSearchEngine(corpus).search(query, e.id, 20)) {
            // Every hit must carry a range in the original text, and the excerpt must be at least
            // as long as that range.
            const auto& range = r.matchLocation.originalTextRange;
            if (!range || range->location < 0 || range->length < 1) std::abort();
            if (r.excerpt.size() < range->length) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<DoctrineCorpus> corpus;
    try {
        corpus = DoctrineCorpus::decode(input);
    } catch (const qm::json::JsonDecodeError&) {
        // Not a corpus: still a text the search normalises.
        checkNormalizedText(QString::fromUtf8(input.left(4096)));
        return 0;
    }
    // The issues found are ignored on purpose of coverage: a corpus that reads but breaks the
    // rules still goes through the contents, comparison and search below.
    CorpusValidator::issues(*corpus);
    for (const auto& e : corpus->editions()) corpus->tableOfContents(e.id);
    for (const auto& c : corpus->crosswalks()) {
        // Holds for every crosswalk that was read, including one the validator would report.
        if (!corpus->comparison(c.id)) std::abort();
    }
    // Queries taken from the corpus's own texts, so hits happen.
    for (const auto& u : corpus->units()) {
        for (const auto& b : u.blocks)
            if (b.rawText) checkSearch(*corpus, b.rawText->left(6));
        for (const auto& h : u.hierarchy) checkNormalizedText(h.displayTitle);
        // Only the first unit supplies queries, which bounds the work, as each query is run
        // against every edition.
        break;
    }
    checkSearch(*corpus, QStringLiteral("  A\u0130 \u1100\u1161 "));
    if (!(DoctrineCorpus::decode(corpus->encode()) == *corpus)) std::abort();
    return 0;
}
