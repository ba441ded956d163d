#include "corwell/CorwellReadingFormatter.h"
#include "foundation/Regex.h"
#include "foundation/Text.h"

namespace qm {

namespace {

const text::Regex& headingExpression() {
    static const text::Regex re(QStringLiteral(R"((?m)^[\t ]*([IVXLCDM\u2160-\u217F]+)[\t ]*\r?$)"));
    return re;
}

const text::Regex& numeralExpression() {
    static const text::Regex re(
        QStringLiteral(R"(^(?=[IVXLCDM]+$)M{0,3}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})$)"));
    return re;
}

// Where ICU's multi-line "^" can stand: the start, or after a line terminator.
bool isLineTerminator(char16_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

bool isHeadingLetter(char16_t c) {
    return c == u'I' || c == u'V' || c == u'X' || c == u'L' || c == u'C' || c == u'D' || c == u'M' ||
           (c >= 0x2160 && c <= 0x217F);
}

// The start of the first line at or after from whose first character after tabs and
// spaces is a numeral letter, or -1. A heading match can begin nowhere else, so the
// expression only runs from there instead of over the whole text.
qsizetype nextCandidateLine(const QString& text, qsizetype from) {
    const char16_t* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = begin + text.size();
    const char16_t* p = begin + from;
    if (from > 0 && !isLineTerminator(p[-1])) {
        while (p < end && !isLineTerminator(*p)) ++p;
        if (p < end) ++p;
    }
    while (p < end) {
        const char16_t* const line = p;
        while (p < end && (*p == u' ' || *p == u'\t')) ++p;
        if (p < end && isHeadingLetter(*p)) return line - begin;
        while (p < end && !isLineTerminator(*p)) ++p;
        if (p < end) ++p;
    }
    return -1;
}

}  // namespace

QString CorwellReadingFormatter::renderedBody(const QString& body) {
    std::vector<text::RegexMatch> matches;
    for (qsizetype at = nextCandidateLine(body, 0); at >= 0; at = nextCandidateLine(body, at)) {
        auto m = headingExpression().firstMatch(body, at);
        if (!m) break;
        at = m->range.end();
        matches.push_back(std::move(*m));
    }
    if (matches.empty()) return body;
    QString out = body;
    // Last to first, so the earlier ranges stay valid while the text changes.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        const auto& letters = it->groups.at(1);
        if (!letters) continue;
        const QString numeral = text::toUpperFull(text::nfkc(body.mid(letters->location, letters->length)));
        if (!numeralExpression().firstMatch(numeral)) continue;
        out.replace(letters->location, letters->length, u'<' + numeral + QStringLiteral("장>"));
    }
    return out;
}

}  // namespace qm
