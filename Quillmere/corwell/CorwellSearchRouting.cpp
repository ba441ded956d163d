/*
 * Decides from the wording of a query, and from the literal hits only when the wording settles
 * nothing, whether the meaning search should take over.
 */
#include "corwell/CorwellSearchRouting.h"
#include "corwell/CorwellSearchResult.h"
#include "corwell/CorwellSermonNumberQuery.h"
#include "corwell/CorwellText.h"

namespace qm {

namespace {

const char16_t* const kCues[] = {u"관련", u"관해", u"관한", u"대해", u"대한", u"찾아", u"찾고",
                                 u"추천", u"인용", u"설교 본문", u"설교문", u"어떤", u"어떻게"};

int wordCount(const QString& s) {
    int words = 0;
    bool inWord = false;
    for (char32_t c : text::codePoints(s)) {
        const bool space = text::isUnicodeWhitespace(c);
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

}  // namespace

bool CorwellSearchRouting::needsAI(const QString& query, const std::vector<CorwellSearchResult>& literalResults) {
    const QString t = corwell::trimmed(query);
    if (t.isEmpty()) return false;
    if (CorwellSermonNumberQuery::parse(t)) return false;
    if (t.contains(u'?')) return true;
    // Cues match as substrings, so the word count guards them: "관련성" alone is one word and is left
    // to the literal hits, while "은혜 관련" passes here.
    if (wordCount(t) >= 2)
        for (const char16_t* cue : kCues)
            if (t.contains(QString::fromUtf16(cue))) return true;
    return literalResults.empty();
}

}  // namespace qm
