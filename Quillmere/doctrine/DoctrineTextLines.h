#pragma once
// Line and blank helpers shared by the heading parser and the section navigation.
#include <QString>
#include <vector>

namespace qm::doctrine_text {

struct Line {
    qsizetype start = 0;   // UTF-16 offset in the text
    qsizetype length = 0;  // without the terminator
};

// Lines end at LF, CR, CRLF (one terminator), U+2028 or U+2029. A text that ends with a
// terminator has no empty line after it; an empty text has no lines.
std::vector<Line> lines(const QString& text);

// Space separators (Zs) and tab.
bool isBlank(QChar c);
// The line without blanks at either end, with the offset of its first kept unit.
QStringView trimBlanks(QStringView line, qsizetype* offset = nullptr);
// Without Unicode white space and line breaks at either end.
QString trimWhitespaceAndNewlines(QStringView s);

}  // namespace qm::doctrine_text
