// Paragraphs, lists and line order.
#include "editing-engine/LocalEditingEngineSupport.h"

#include "foundation/LocaleFormatting.h"

#include <algorithm>
#include <functional>
#include <QSet>

namespace qm::local_engine {

namespace {

const QString kLF = QStringLiteral("\n");

QString joinedLines(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

bool isBlank(const QString& line) { return text::trimmedHorizontalWhitespace(line).isEmpty(); }

// Each non-empty line, trimmed, loses one existing marker and takes prefix(n), n counting
// the non-empty lines from 1; blank lines become empty.
QString list(const QString& text, const std::function<QString(int)>& prefix) {
    // Matches one list sign, or a number with "." or ")", and the white space after it, so "3)
    // apples" becomes "• apples" in a bullet list. The anchor limits this to the start of the
    // line: "- - x" loses just its first dash.
    const auto marker = compiled(QStringLiteral("^(?:[•□○※*+-]|\\d+[.)])\\s*"));
    QStringList out;
    int n = 0;
    for (const QString& line : normalizedLines(text)) {
        const QString trimmed = text::trimmedHorizontalWhitespace(line);
        if (trimmed.isEmpty()) {
            out.append(QString());
            continue;
        }
        ++n;
        out.append(prefix(n) + (marker ? marker->replaceAll(trimmed, QString()) : trimmed));
    }
    return joinedLines(out);
}

QString fixedList(const QString& text, const QString& prefix) {
    return list(text, [&](int) { return prefix; });
}

// The platform's line-break characters, which split a paragraph of copied PDF text.
bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Undoes the hard line breaks inside paragraphs: the lines of each are trimmed and joined with one
// space, while empty lines keep paragraphs apart. "a\nb\n\nc" becomes "a b\n\nc".
QString pdfCleanup(const QString& text) {
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), kLF);
    // Only two adjacent line feeds separate paragraphs. A line holding just spaces does not, so
    // "a\n \nb" becomes "a b".
    QStringList paragraphs = unified.split(QStringLiteral("\n\n"));
    for (QString& paragraph : paragraphs) {
        QStringList pieces;
        qsizetype start = 0;
        // Runs one step past the last character so that the final piece is taken although no line
        // break follows it.
        for (qsizetype i = 0; i <= paragraph.size(); ++i) {
            if (i < paragraph.size() && !isLineBreak(paragraph.at(i))) continue;
            const QString piece = text::trimmedHorizontalWhitespace(paragraph.mid(start, i - start));
            if (!piece.isEmpty()) pieces.append(piece);
            start = i + 1;
        }
        paragraph = pieces.join(QLatin1Char(' '));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

// Unlike the list tools, this neither trims nor removes an old marker, so quoting twice gives "> >
// a". A line of spaces counts as non-empty and gets the prefix.
QString prefixNonEmptyLines(const QString& text, const QString& prefix) {
    QStringList lines = normalizedLines(text);
    for (QString& line : lines)
        if (!line.isEmpty()) line.prepend(prefix);
    return joinedLines(lines);
}

// Stable, by the current locale's collation keys (case ignored, digits by value).
QString sortedLines(const QString& text, bool descending) {
    const QStringList lines = normalizedLines(text);
    const text::LocalizedStandardCollator collator;
    // Each key is computed once and paired with its line's index; the sort then compares bytes,
    // and the lines are fetched by index afterwards.
    std::vector<std::pair<QByteArray, qsizetype>> keyed;
    keyed.reserve(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) keyed.emplace_back(collator.sortKey(lines[i]), i);
    // The index is left out of the comparison so that equal keys keep their text order. Descending
    // swaps the operands instead of reversing the sorted list, which would also turn equal lines
    // around: "a" before "A" stays that way in both directions.
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
        return descending ? b.first < a.first : a.first < b.first;
    });
    QStringList out;
    out.reserve(lines.size());
    for (const auto& [key, index] : keyed) out.append(lines[index]);
    return joinedLines(out);
}

// The first of canonically equal lines stays.
QString removeDuplicateLines(const QString& text) {
    QSet<QString> seen;
    QStringList out;
    for (const QString& line : normalizedLines(text))
        if (const QString key = text::nfc(line); !seen.contains(key)) {
            seen.insert(key);
            out.append(line);
        }
    return joinedLines(out);
}

// A final line break counts as an empty last line, which comes out first: "a\nb\n" becomes
// "\nb\na".
QString reverseLines(const QString& text) {
    QStringList lines = normalizedLines(text);
    std::reverse(lines.begin(), lines.end());
    return joinedLines(lines);
}

}  // namespace

// Tools that go through normalizedLines also turn CR LF and lone CR into LF, so the text can
// change even when its lines do not.
QString applyLineTool(LocalEditingTool tool, const QString& text) {
    using T = LocalEditingTool;
    switch (tool) {
    case T::collapseBlankLines:
        // The pattern needs three line feeds, that is two blank lines in a row. A single blank
        // line stays as it is, and "a\n\n\n\nb" becomes "a\n\nb".
        return regexReplace(joinedLines(normalizedLines(text)), QStringLiteral("\\n[ \\t]*\\n(?:[ \\t]*\\n)+"),
                            QStringLiteral("\n\n"));
    case T::removeBlankLines: {
        QStringList kept;
        for (const QString& line : normalizedLines(text))
            if (!isBlank(line)) kept.append(line);
        return joinedLines(kept);
    }
    case T::joinLines:
        // The inner pass turns each break and the spaces around it into a space; blank lines leave
        // several, which the outer pass reduces to one. "a \n\n b" goes through "a  b" to "a b".
        // Runs of spaces within a line shrink too.
        return regexReplace(regexReplace(joinedLines(normalizedLines(text)), QStringLiteral("[ \\t]*\\n[ \\t]*"),
                                         QStringLiteral(" ")),
                            QStringLiteral("[ \\t]+"), QStringLiteral(" "));
    // The lookbehind keeps the punctuation, and only the white space after it is replaced. "in
    // 2026. Then" splits because "T" is neither a digit nor "(", whereas "2026. 9" fails both
    // alternatives and stays together. Without white space, as in "Go!Now", nothing splits.
    case T::splitSentences:
        // A full stop after a digit followed on the same line by a digit or "(" is inside a
        // date ("2026. 9. 3.(목)", "2026. 09. 09. (수)"), not at a sentence's end.
        return regexReplace(text, QStringLiteral("(?<=[.!?。！？])(?:(?<![0-9]\\.)|(?![ \\t]+[0-9(]))\\s+"),
                            QStringLiteral("\n"));
    case T::pdfCleanup: return pdfCleanup(text);
    case T::bulletList: return fixedList(text, QStringLiteral("• "));
    case T::squareList: return fixedList(text, QStringLiteral("□ "));
    case T::circleList: return fixedList(text, QStringLiteral("○ "));
    case T::dashList: return fixedList(text, QStringLiteral("- "));
    case T::referenceList: return fixedList(text, QStringLiteral("※ "));
    case T::asteriskList: return fixedList(text, QStringLiteral("* "));
    case T::numberedList: return list(text, [](int n) { return QString::number(n) + QStringLiteral(". "); });
    case T::quoteLines: return prefixNonEmptyLines(text, QStringLiteral("> "));
    case T::indentLines: return prefixNonEmptyLines(text, QStringLiteral("\u3000"));
    case T::sortLines: return sortedLines(text, false);
    case T::sortLinesDescending: return sortedLines(text, true);
    case T::removeDuplicateLines: return removeDuplicateLines(text);
    case T::reverseLines: return reverseLines(text);
    default: return text;
    }
}

}  // namespace qm::local_engine
