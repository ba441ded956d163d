/*
 * Splits text into graphemes and gives each a normalized token, so two strings can be compared
 * character by character despite different composition or line-end bytes.
 */
#include "host-automation/richtext/CharacterSegments.h"

#include <foundation/Text.h>

namespace qm::richtext {

std::vector<TextRange> graphemeRanges(const QString& s) { return text::graphemeRanges(s); }

QString canonicalComposition(const QString& s) { return text::nfc(s); }

std::vector<CharacterSegment> characterSegments(const QString& s) {
    std::vector<CharacterSegment> out;
    for (const TextRange& r : graphemeRanges(s)) {
        QString c = s.mid(r.location, r.length);
        // The range keeps the source length though the token is one unit: "a\r\nb" gives three
        // segments whose ranges are 1, 2 and 1 long.
        if (c == u"\r" || c == u"\r\n")
            out.push_back({QStringLiteral("\n"), r});
        else
            out.push_back({canonicalComposition(c), r});
    }
    return out;
}

bool hasEquivalentCharacters(const QString& a, const QString& b) {
    if (a == b) return true;  // the usual case, without a string per character of a long text
    auto x = characterSegments(a);
    auto y = characterSegments(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i].token != y[i].token) return false;
    return true;
}

}  // namespace qm::richtext
