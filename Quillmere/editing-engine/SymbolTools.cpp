// Dashes, ellipses, punctuation, brackets and symbols; tabs and the width of letters and digits.
#include "editing-engine/LocalEditingEngineSupport.h"

namespace qm::local_engine {

namespace {

QString normalizeBrackets(QString text) {
    // No replacement is itself a search character of another pair, so the order of the pairs does
    // not matter.
    static const std::pair<char16_t, char16_t> pairs[] = {
        {u'（', u'('}, {u'）', u')'}, {u'［', u'['}, {u'］', u']'}, {u'｛', u'{'}, {u'｝', u'}'}};
    for (const auto& [from, to] : pairs) text.replace(QChar(from), QChar(to));
    return text;
}

bool inRange(char32_t c, char32_t low, char32_t high) { return c >= low && c <= high; }

}  // namespace

QString applySymbolTool(LocalEditingTool tool, const QString& text) {
    using T = LocalEditingTool;
    switch (tool) {
    case T::normalizeDashes: return regexReplace(text, QStringLiteral("[–—−]"), QStringLiteral("-"));
    // A lone dot or a lone ellipsis is too short to match and stays.
    case T::normalizeEllipsis: return regexReplace(text, QStringLiteral("(?:\\.{2,}|…{2,})"), QStringLiteral("…"));
    // The back-reference needs the same mark again: "!!!" becomes "!", while "?!" stays.
    case T::removeRepeatedPunctuation: return regexReplace(text, QStringLiteral("([!?。！？])\\1+"), QStringLiteral("$1"));
    case T::normalizeBrackets: return normalizeBrackets(text);
    case T::wrapParentheses: return QLatin1Char('(') + text + QLatin1Char(')');
    case T::wrapCornerQuotes: return QStringLiteral("「") + text + QStringLiteral("」");
    case T::removeSymbols:
        // A list of what is kept: dashes, ellipses and corner quotes are removed along with the
        // symbols.
        return regexReplace(text, QStringLiteral("[^\\p{L}\\p{N}\\s.,!?;:'\"()\\[\\]가-힣]"), QString());
    case T::tabsToSpaces: return QString(text).replace(QLatin1Char('\t'), QStringLiteral("    "));
    // Groups of four are taken from the left and a remainder stays, so six spaces become a tab and
    // two spaces.
    case T::spacesToTabs: return QString(text).replace(QStringLiteral("    "), QStringLiteral("\t"));
    case T::fullWidthToHalfWidth:
        return mapScalars(text, [](char32_t c) {
            const bool fullWidth = inRange(c, 0xFF10, 0xFF19) || inRange(c, 0xFF21, 0xFF3A) || inRange(c, 0xFF41, 0xFF5A);
            // Both forms lie a fixed distance apart: 0xFF21 - 0xFEE0 = 0x41, "A". Full-width
            // punctuation is outside the ranges and stays.
            return fullWidth ? char32_t(c - 0xFEE0) : c;
        });
    case T::halfWidthToFullWidth:
        return mapScalars(text, [](char32_t c) {
            const bool ascii = inRange(c, U'0', U'9') || inRange(c, U'A', U'Z') || inRange(c, U'a', U'z');
            // The inverse shift: "0" is 0x30 and becomes 0xFF10.
            return ascii ? char32_t(c + 0xFEE0) : c;
        });
    default: return text;
    }
}

}  // namespace qm::local_engine
