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

// The first Latin letter of the text, and the first after a sentence mark or a line break,
// in upper case, unless another letter (Hangul too) comes between.
QString capitalizeSentences(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool capitaliseNext = true;
    for (const text::Utf16Range& r : text::graphemeRanges(text)) {
        const QStringView c = QStringView(text).mid(r.location, r.length);
        const char32_t first = firstScalar(c);
        if (capitaliseNext && text::isLatinScript(first)) out += text::toUpperFull(c.toString(), "");
        else out += c;
        if (c == u"." || c == u"!" || c == u"?" || c == u"\n" || c == u"\r") capitaliseNext = true;
        else if (text::isAlphabetic(first)) capitaliseNext = false;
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

QString removeEmoji(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const text::Utf16Range& r : text::graphemeRanges(text)) {
        const QStringView c = QStringView(text).mid(r.location, r.length);
        if (!isEmojiCharacter(c)) out += c;
    }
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
