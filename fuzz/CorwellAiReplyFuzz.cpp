// Feeds arbitrary bytes as the model's replies to the meaning search: the expansion reply
// (terms) and the ranking reply, resolved against fixed candidates. Whatever the reply,
// every result must point at a stored sentence.
#include "corwell/CorwellMeaningSearch.h"
#include "corwell/CorwellSermonError.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

// Built on the first call and kept for the process, so each input is resolved against the same
// candidates and the reference stays valid.
const std::vector<qm::CorwellMeaningSearch::Candidate>& candidates() {
    static const auto list = [] {
        std::vector<qm::CorwellSermon> sermons(2);
        for (int i = 0; i < 2; ++i) {
            // Only the number differs between the two sermons. The range check below reads the
            // first candidate's text for every result, so it relies on all candidates carrying the
            // same text.
            sermons[size_t(i)].number = i + 1;
            sermons[size_t(i)].volume = 1;
            sermons[size_t(i)].koreanTitle = QStringLiteral("재물의 쓰임");
            // The pages mix sentence ends (full stop, exclamation and question mark) with a
            // bracketed reference straight after a full stop, and one sentence stands on both
            // pages, so a quoted sentence can have more than one place.
            sermons[size_t(i)].pages = {{1, QStringLiteral("재물을 아끼라. 낭비하지 말라.(잠 21:20) 청지기가 되라.")},
                                        {2, QStringLiteral("절약은 미덕이다! 재물을 아끼라. 끝인가?")}};
            // Has to follow the pages, from which the full text is derived.
            sermons[size_t(i)].deriveFullText();
        }
        const auto index = qm::CorwellMeaningSearch::index(sermons);
        return qm::CorwellMeaningSearch::candidates(index, {QStringLiteral("재물"), QStringLiteral("절약")}, 24);
    }();
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString reply = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QStringList terms = qm::CorwellMeaningSearch::retrievalTerms(QStringLiteral("재물을 아끼라"),
                                                                           qm::CorwellMeaningSearch::decodeExpansion(reply));
        // However many terms the reply lists, between 1 and 57 (1 + 8 + 48) may come out.
        if (terms.isEmpty() || terms.size() > 1 + 8 + 8 * 6) std::abort();
    } catch (const qm::CorwellMeaningSearch::Failure&) {
    }
    // The same reply is tried here even when the expansion reader refused it.
    try {
        const auto results = qm::CorwellMeaningSearch::resolve(reply, candidates());
        if (results.size() > 12) std::abort();
        for (const auto& r : results) {
            const auto& text = candidates().front().text;
            if (!r.readingRange || !r.context || r.context->match != r.snippet) std::abort();
            // The snippet must be the stored text at its range, character for character, so
            // wording invented by the reply cannot come out as a result.
            if (text.mid(r.readingRange->location, r.readingRange->length) != r.snippet) std::abort();
        }
    } catch (const qm::CorwellMeaningSearch::Failure&) {
    }
    return 0;
}
