#pragma once
// User-perceived characters with comparison tokens: the character in canonical composition,
// with CR and CR LF both read as one LF.
#include "host-automation/richtext/AttributedText.h"

#include <QString>
#include <vector>

namespace qm::richtext {

struct CharacterSegment {
    QString token;
    TextRange range;
    bool operator==(const CharacterSegment&) const = default;
};

std::vector<TextRange> graphemeRanges(const QString& s);
std::vector<CharacterSegment> characterSegments(const QString& s);
bool hasEquivalentCharacters(const QString& a, const QString& b);
QString canonicalComposition(const QString& s);

}  // namespace qm::richtext
