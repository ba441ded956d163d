/*
 * Cuts text into lines, kept as start and length in the original string, and trims blanks from a
 * line without copying it.
 */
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
        // CR LF ends one line, not two: "a\r\nb" gives {0, 1} and {3, 1}.
        if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // A final break adds no empty line after it: "a\n" gives one line, and an empty text none.
    if (start < n) out.push_back({start, n - start});
    return out;
}

bool isBlank(QChar c) { return text::isHorizontalWhitespace(c.unicode()); }

QStringView trimBlanks(QStringView line, qsizetype* offset) {
    qsizetype a = 0, b = line.size();
    while (a < b && isBlank(line[a])) ++a;
    while (b > a && isBlank(line[b - 1])) --b;
    // The count cut from the front lets a caller map positions back to the untrimmed line.
    if (offset) *offset = a;
    return line.mid(a, b - a);
}

QString trimWhitespaceAndNewlines(QStringView s) { return text::trimmedWhitespaceAndNewlines(s.toString()); }

}  // namespace qm::doctrine_text
