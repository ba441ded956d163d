/*
 * Wraps Hebrew passage text in invisible Unicode direction controls so that verse numbers and
 * right-to-left text keep their places. The text is cut into lines, each line receives the number
 * ranges that lie inside it, and writeLine nests number and body in isolates. A line without
 * ranges is searched for a leading number instead. Line breaks are copied between the isolates,
 * because a paragraph break ends any isolate still open.
 */
#include "HebrewBiblePreviewLayout.h"
#include <unicode/uchar.h>
#include <algorithm>

namespace qm::HebrewBiblePreviewLayout {

namespace {
constexpr char16_t RLI = 0x2067, LRI = 0x2066, PDI = 0x2069, WJ = 0x2060;

// Requires i < s.size(). A lone surrogate is returned as it is with width 1, so callers always
// advance.
char32_t codePointAt(const QString& s, qsizetype i, qsizetype* width) {
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(c, s.at(i + 1));
    }
    *width = 1;
    return c.unicode();
}

// Length of a match of ^\d+(?:[–-]\d+)?\. at the start of line, or 0.
qsizetype fallbackNumberLength(const QString& line) {
    auto digits = [&](qsizetype from) {
        qsizetype i = from, w = 0;
        while (i < line.size() && u_isdigit(UChar32(codePointAt(line, i, &w)))) i += w;
        return i;
    };
    // "5–7. " gives 4: the first number ends at 1, the second at 3, and the full stop is included.
    // "16 " gives 0 because no full stop follows. This matches the paragraph markers, for which
    // the renderer records no ranges.
    qsizetype end = digits(0);
    if (end == 0) return 0;
    if (end < line.size() && (line.at(end) == QChar(0x2013) || line.at(end) == QLatin1Char('-'))) {
        const qsizetype more = digits(end + 1);
        if (more > end + 1) end = more;
    }
    return end < line.size() && line.at(end) == QLatin1Char('.') ? end + 1 : 0;
}

qsizetype leadingWhiteSpace(const QString& s) {
    qsizetype i = 0, w = 0;
    while (i < s.size() && u_hasBinaryProperty(UChar32(codePointAt(s, i, &w)), UCHAR_WHITE_SPACE)) i += w;
    return i;
}

bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x0A || u == 0x0D || u == 0x85 || u == 0x2028 || u == 0x2029;
}

void writeLine(QString& out, const QString& line, std::vector<text::Utf16Range> ranges, QChar numberIsolate) {
    if (ranges.empty()) {
        if (const qsizetype n = fallbackNumberLength(line)) ranges.push_back({0, n});
    }
    if (ranges.empty()) {
        if (line.isEmpty()) return;
        // A line opening with a bracket, such as a heading or note, runs left to right; other
        // lines without a number run right to left.
        out += line.startsWith(QLatin1Char('[')) ? QChar(LRI) : QChar(RLI);
        out += line;
        out += QChar(PDI);
        return;
    }
    // Each body runs up to the start of the next range, so the ranges must be in ascending order.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const auto& a, const auto& b) { return a.location < b.location; });
    out += QChar(RLI);
    out += line.left(ranges.front().location);
    for (size_t i = 0; i < ranges.size(); ++i) {
        const auto& r = ranges[i];
        const qsizetype bodyStart = r.end();
        const qsizetype bodyEnd = i + 1 < ranges.size() ? ranges[i + 1].location : line.size();
        // Overlapping ranges (never produced by the renderer) give an empty body.
        const QString body = bodyEnd > bodyStart ? line.mid(bodyStart, bodyEnd - bodyStart) : QString();
        const qsizetype ws = leadingWhiteSpace(body);
        // The outer isolate decides the side: number and body follow each other right to left in
        // RLI, putting the number on the right, and left to right in LRI, putting it on the left.
        out += numberIsolate;
        out += QChar(LRI);
        out += line.mid(r.location, r.length);
        out += QChar(WJ);
        out += QChar(PDI);
        out += QChar(RLI);
        out += body.left(ws);
        // Together with the joiner after the number, this one forbids a line wrap around the
        // space, so a number never stands apart from its first word.
        out += QChar(WJ);
        out += body.mid(ws);
        out += QChar(PDI);
        out += QChar(PDI);
    }
    out += QChar(PDI);
}
}  // namespace

QString text(const QString& text, const std::vector<text::Utf16Range>& numberRanges,
             HebrewVerseNumberPosition position) {
    if (text.isEmpty()) return {};
    const QChar numberIsolate(position == HebrewVerseNumberPosition::right ? RLI : LRI);
    QString out;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype contentsEnd = start;
        while (contentsEnd < text.size() && !isLineBreak(text.at(contentsEnd))) ++contentsEnd;
        qsizetype end = contentsEnd;
        if (end < text.size()) {
            // CR followed by LF is one break of two units; treated as two, it would add an empty
            // line to the walk.
            end += (text.at(end) == QLatin1Char('\r') && end + 1 < text.size() && text.at(end + 1) == QLatin1Char('\n')) ? 2 : 1;
        }
        std::vector<text::Utf16Range> lineRanges;
        for (const auto& r : numberRanges) {
            // Ranges that are empty or cross a line break are dropped. The rest become relative to
            // the line: {20, 2} in a line starting at 20 becomes {0, 2}.
            if (r.location >= start && r.length > 0 && r.end() <= contentsEnd)
                lineRanges.push_back({r.location - start, r.length});
        }
        writeLine(out, text.mid(start, contentsEnd - start), std::move(lineRanges), numberIsolate);
        out += text.mid(contentsEnd, end - contentsEnd);
        start = end;
    }
    return out;
}

}  // namespace qm::HebrewBiblePreviewLayout
