// Feeds arbitrary bytes to the Corwell collection reader, and the same bytes as sermon
// text to the text functions the reader derives from it (rendered body, sentences,
// search form, snippet). A valid collection is also indexed and searched.
#include "corwell/CorwellReadingFormatter.h"
#include "corwell/CorwellSearchResult.h"
#include "corwell/CorwellSentenceContext.h"
#include "corwell/CorwellSermonError.h"
#include "corwell/CorwellSermonLibrary.h"
#include "corwell/CorwellSermonService.h"
#include "foundation/Json.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

void checkText(const QString& text) {
    const QString rendered = qm::CorwellReadingFormatter::renderedBody(text);
    if (qm::CorwellReadingFormatter::renderedBody(rendered) != rendered) std::abort();
    qsizetype end = 0;
    const auto sentences = qm::CorwellSentenceContext::sentences(text);
    for (size_t i = 0; i < sentences.size(); ++i) {
        const auto& s = sentences[i];
        // In order, not overlapping, never empty, and exactly the text at their range.
        if (s.range.location < end || s.range.length <= 0 || s.range.end() > text.size()) std::abort();
        if (text.mid(s.range.location, s.range.length) != s.text) std::abort();
        end = s.range.end();
        const auto context = qm::CorwellSentenceContext::context(text, sentences, i);
        if (context.match != s.text || !context.surroundingText.contains(s.text)) std::abort();
    }
    const QString normalized = qm::CorwellSermonService::normalized(text);
    if (normalized.startsWith(u' ') || normalized.endsWith(u' ') || normalized.contains(QStringLiteral("  "))) std::abort();
    qm::CorwellSermonService::snippet(text, normalized.split(u' ', Qt::SkipEmptyParts));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size <= 64 * 1024) checkText(QString::fromUtf8(input));
    qm::CorwellSermonLibrary library;
    try {
        library = qm::CorwellSermonLibrary::decode(input);
    } catch (const qm::json::JsonDecodeError&) {
        return 0;
    }
    for (const auto& s : library.sermons) {
        if (s.fullText != qm::CorwellSermon::derivedFullText(s.readingText, s.pages)) std::abort();
        s.readingHeader();
    }
    try {
        const qm::CorwellSermonService service(std::move(library));
        for (const auto& r : service.search(QStringLiteral("합성 설교"), 80)) {
            if (!service.sermon(r.sermonNumber) || !r.page) std::abort();
        }
    } catch (const qm::CorwellSermonError&) {
    }
    return 0;
}
