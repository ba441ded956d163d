// Feeds arbitrary bytes to the official doctrine text reader. Whatever decodes is put through
// the acceptance test and the division into parts; every part's headings and excerpts must
// point at their own text. The bytes are also read as one part's body.
#include "doctrine/ScrivelOfficialDoctrineEdition.h"
#include "foundation/Json.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

using namespace qm;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void checkBody(const QString& body, int sectionID) {
    // Checks one body of text, whether it is the raw input or a part of a decoded edition, so
    // nothing here may assume well-formed headings.
    const auto headings = ScrivelDoctrineHeading::parse(body);
    // Starting at -1 lets a heading sit at offset 0, while the strict comparison below rejects two
    // headings that start at the same place.
    qsizetype last = -1;
    for (const auto& h : headings) {
        check(h.range.location > last && h.range.end() <= body.size());
        check(body.mid(h.range.location, h.range.length) == h.title);
        check(h.level >= 1 && h.level <= 3);
        check(!h.isNumberedGroup || h.level == 3);
        last = h.range.location;
    }
    // Levels at or above the parent's own are asked for too; an empty answer passes, but a child
    // must start after its parent and have exactly the level asked for.
    for (const auto& parent : headings)
        for (int level = 1; level <= 3; ++level)
            for (const auto& child : ScrivelDoctrineHeading::children(&parent, level, headings))
                check(child.range.location > parent.range.location && child.level == level);
    const auto excerpts = ScrivelDoctrineExcerpt::parse(body, sectionID, QStringLiteral("t"), headings);
    for (const auto& e : excerpts) {
        check(e.range.location >= 0 && e.range.end() <= body.size());
        check(!e.body.isEmpty() && body.mid(e.range.location, e.range.length).contains(e.body));
        // The answer is dropped; the call just has to return for whatever excerpt was parsed.
        e.relates(QStringLiteral("직분"), QStringLiteral("ko_KR"));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // Runs before decoding, so input that is not JSON still exercises the parsers. The cut at
    // 65536 bytes may split a character, which fromUtf8 turns into U+FFFD.
    checkBody(QString::fromUtf8(input.left(1 << 16)), 1);

    ScrivelOfficialDoctrineEdition edition;
    try {
        edition = ScrivelOfficialDoctrineEdition::decode(input);
    } catch (const json::JsonDecodeError&) {
        return 0;
    }
    for (const auto& a : edition.articles) {
        officialDoctrinePartNumber(a.title);
        // A URL without a host counts as an empty string and passes.
        check(literalUrlHost(a.sourceURL).value_or(QString()).size() <= a.sourceURL.size());
    }
    edition.isCompleteOfficialText(QStringLiteral("doctrine.example.org"));
    if (const auto sections = edition.sections()) {
        check(sections->size() == 12);
        size_t articles = 0;
        for (const auto& s : *sections) {
            articles += s.sources.size();
            checkBody(s.body, s.id);
        }
        // Summed over the parts, the sources must equal the articles read, so a division that
        // drops one article or files it twice aborts.
        check(articles == edition.articles.size());
    }
    return 0;
}
