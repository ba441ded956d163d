#include "doctrine/DoctrineTextLines.h"

#include "foundation/Text.h"

namespace qm::doctrine_text {

std::vector<Line> lines(const QString& text) {
    std::vector<Line> out;
    const qsizetype n = text.size();
    const QChar* s = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c != u'\n' && c != u'\r' && c != u'\u2028' && c != u'\u2029') continue;
        out.push_back({start, i - start});
        if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) out.push_back({start, n - start});
    return out;
}

bool isBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimBlanks(QStringView line, qsizetype* offset) {
    qsizetype a = 0, b = line.size();
    while (a < b && isBlank(line[a])) ++a;
    while (b > a && isBlank(line[b - 1])) --b;
    if (offset) *offset = a;
    return line.mid(a, b - a);
}

QString trimWhitespaceAndNewlines(QStringView s) {
    const auto codePointAt = [&](qsizetype i) -> char32_t {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(s[i], s[i + 1]);
        return s[i].unicode();
    };
    const auto codePointBefore = [&](qsizetype i) -> std::pair<char32_t, int> {
        if (s[i - 1].isLowSurrogate() && i >= 2 && s[i - 2].isHighSurrogate())
            return {QChar::surrogateToUcs4(s[i - 2], s[i - 1]), 2};
        return {s[i - 1].unicode(), 1};
    };
    qsizetype a = 0, b = s.size();
    while (a < b && text::isWhitespaceOrNewline(codePointAt(a))) a += codePointAt(a) > 0xFFFF ? 2 : 1;
    while (b > a) {
        const auto [c, n] = codePointBefore(b);
        if (!text::isWhitespaceOrNewline(c)) break;
        b -= n;
    }
    return s.mid(a, b - a).toString();
}

}  // namespace qm::doctrine_text
