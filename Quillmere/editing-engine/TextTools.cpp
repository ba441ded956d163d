// The text category: spaces, case and emoji.
#include "editing-engine/LocalEditingEngineSupport.h"

namespace qm::local_engine {

namespace {

QString trimLines(const QString& text) {
    QStringList lines = normalizedLines(text);
    for (QString& line : lines) line = text::trimmedHorizontalWhitespace(line);
    return lines.join(QLatin1Char('\n'));
}

QString normalizeKoreanSpacing(const QString& text) {
    QString out = regexReplace(text, QStringLiteral("[ \\t]+([,.!?;:])"), QStringLiteral("$1"));
    out = regexReplace(out, QStringLiteral("[ \\t]+([)\\]】》〉」』])"), QStringLiteral("$1"));
    return regexReplace(out, QStringLiteral("([（(\\[【《〈「『])[ \\t]+"), QStringLiteral("$1"));
}

// Hangul syllables and ASCII answer without a property look-up: most of a Korean text.
bool isAlphabeticScalar(char32_t c) {
    if (c < 0x80) return (c | 0x20) >= U'a' && (c | 0x20) <= U'z';
    if (c >= 0xAC00 && c <= 0xD7A3) return true;
    return text::isAlphabetic(c);
}

bool isLatinScalar(char32_t c) {
    if (c < 0x80) return (c | 0x20) >= U'a' && (c | 0x20) <= U'z';
    if (c >= 0xAC00 && c <= 0xD7A3) return false;
    return text::isLatinScript(c);
}

// The first Latin letter of the text, and the first after a sentence mark or a line break,
// in upper case, unless another letter (Hangul too) comes between.
QString capitalizeSentences(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool capitaliseNext = true;
    GraphemeBoundaries boundaries(text);
    for (qsizetype start = 0, end = boundaries.next(); end >= 0; start = end, end = boundaries.next()) {
        const QStringView c = QStringView(text).mid(start, end - start);
        const char32_t first = firstScalar(c);
        if (capitaliseNext && isLatinScalar(first)) out += text::toUpperFull(c.toString(), "");
        else out += c;
        if (c.size() == 1 && (first == U'.' || first == U'!' || first == U'?' || first == U'\n' || first == U'\r'))
            capitaliseNext = true;
        else if (isAlphabeticScalar(first)) capitaliseNext = false;
    }
    return out;
}

bool isEmojiCharacter(QStringView c) {
    bool hasVariationSelector = false;
    bool hasEmoji = false;
    for (const char32_t s : c.toUcs4()) {
        if (text::hasEmojiPresentation(s) || s == 0x20E3) return true;
        hasVariationSelector = hasVariationSelector || s == 0xFE0F;
        hasEmoji = hasEmoji || text::isEmoji(s);
    }
    return hasVariationSelector && hasEmoji;
}

// A scalar without which no character is an emoji (nothing below U+231A and no Hangul
// syllable has the emoji presentation).
bool mayMakeEmoji(char32_t c) {
    if (c == 0x20E3 || c == 0xFE0F) return true;
    if (c < 0x231A || (c >= 0xAC00 && c <= 0xD7A3)) return false;
    return text::hasEmojiPresentation(c);
}

// Only the characters around a scalar that may make an emoji are looked at.
QString removeEmoji(const QString& text) {
    QString out;
    qsizetype copied = 0;
    std::optional<GraphemeBoundaries> boundaries;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = firstScalar(QStringView(text).mid(i, 2));
        if (!mayMakeEmoji(c)) {
            i += QChar::requiresSurrogates(c) ? 2 : 1;
            continue;
        }
        if (!boundaries) boundaries.emplace(text);
        const qsizetype start = boundaries->isBoundary(i) ? i : boundaries->preceding(i);
        const qsizetype end = boundaries->following(i);
        if (isEmojiCharacter(QStringView(text).mid(start, end - start))) {
            if (out.isNull()) out.reserve(text.size());
            out += QStringView(text).mid(copied, start - copied);
            copied = end;
        }
        i = end;
    }
    if (copied == 0) return text;
    out += QStringView(text).mid(copied);
    return out;
}

}  // namespace

QString applyTextTool(LocalEditingTool tool, const QString& text) {
    using T = LocalEditingTool;
    switch (tool) {
    case T::collapseSpaces: return regexReplace(text, QStringLiteral("[ \\t]+"), QStringLiteral(" "));
    case T::trimLines: return trimLines(text);
    case T::removeAllSpaces: return regexReplace(text, QStringLiteral("[ \\t]+"), QString());
    case T::normalizeKoreanSpacing: return normalizeKoreanSpacing(text);
    case T::lowercaseEnglish:
        return mapScalars(text, [](char32_t c) { return c >= U'A' && c <= U'Z' ? char32_t(c | 0x20) : c; });
    case T::uppercaseEnglish:
        return mapScalars(text, [](char32_t c) { return c >= U'a' && c <= U'z' ? char32_t(c - 0x20) : c; });
    case T::capitalizeSentences: return capitalizeSentences(text);
    case T::removeEmoji: return removeEmoji(text);
    default: return text;
    }
}

}  // namespace qm::local_engine
