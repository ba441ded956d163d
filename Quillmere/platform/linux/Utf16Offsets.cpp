/*
 * Converts text offsets between code points and UTF-16 units by walking the string from its start,
 * so each conversion takes time linear in the offset. TextOffsetMap picks the unit once from the
 * reported length and then routes offsets through these functions.
 */
#include "platform/linux/Utf16Offsets.h"

namespace qm {

namespace {
bool startsPair(const QString& text, int i) {
    return i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate();
}
}  // namespace

// With one BMP character, a surrogate pair and another BMP character, code point 2 becomes 1 + 2 =
// unit 3. Code point 3 gives 4, the end of the text, which is still valid; 4 is absent.
std::optional<int> utf16FromCodePoints(const QString& text, int codePoints) {
    if (codePoints < 0) return std::nullopt;
    int unit = 0;
    for (int cp = 0; cp < codePoints; ++cp) {
        if (unit >= text.size()) return std::nullopt;
        unit += startsPair(text, unit) ? 2 : 1;
    }
    return unit;
}

std::optional<int> codePointsFromUtf16(const QString& text, int utf16) {
    if (utf16 < 0 || utf16 > text.size()) return std::nullopt;
    int cp = 0;
    int unit = 0;
    while (unit < utf16) {
        unit += startsPair(text, unit) ? 2 : 1;
        ++cp;
    }
    // In that same text, offset 2 steps the unit from 1 to 3, past the target, so it is refused.
    if (unit != utf16) return std::nullopt;  // landed inside a pair
    return cp;
}

int codePointCount(const QString& text) {
    int cp = 0;
    for (int unit = 0; unit < text.size(); unit += startsPair(text, unit) ? 2 : 1) ++cp;
    return cp;
}

}  // namespace qm

namespace qm {

std::optional<TextOffsetMap> TextOffsetMap::forText(const QString& text, int reportedCount) {
    // Without characters outside the BMP both lengths agree and so do both units.
    if (codePointCount(text) == reportedCount) return TextOffsetMap(text, Unit::CodePoints);
    // The example text has 3 code points and 4 units: a count of 3 selects CodePoints, 4 selects
    // Utf16.
    if (text.size() == reportedCount) return TextOffsetMap(text, Unit::Utf16);
    return std::nullopt;
}

std::optional<int> TextOffsetMap::toUtf16(int offset) const {
    if (m_unit == Unit::CodePoints) return utf16FromCodePoints(m_text, offset);
    // Only the range is checked here, so an offset between the halves of a pair passes through,
    // unlike in fromUtf16().
    if (offset < 0 || offset > m_text.size()) return std::nullopt;
    return offset;
}

std::optional<int> TextOffsetMap::fromUtf16(int utf16) const {
    const auto cp = codePointsFromUtf16(m_text, utf16);  // also rejects splitting a pair
    if (!cp) return std::nullopt;
    return m_unit == Unit::CodePoints ? *cp : utf16;
}

}  // namespace qm
