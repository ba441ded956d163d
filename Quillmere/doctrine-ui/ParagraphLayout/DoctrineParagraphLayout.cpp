/*
 * Finds a numbering marker at the start of a paragraph, sets it in bold and gives the paragraph a
 * hanging indent. A cheap look at the first character decides whether the regex runs, and the
 * group that matched becomes the marker's kind, 1 to 6. The kind sets how far the first line is
 * indented, and the measured width of the match sets where wrapped lines begin. apply does this
 * for a whole document, while indents works out the same two distances for one paragraph.
 */
#include "doctrine-ui/ParagraphLayout/DoctrineParagraphLayout.h"

#include "foundation/Regex.h"
#include "foundation/Text.h"
#include "platform/FontCatalog.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace doctrine {
namespace {

const qm::text::Regex& prefix() {
    static const qm::text::Regex r(DoctrineParagraphLayout::pattern());
    return r;
}

// The ranges cover ① to ⑳, ㉑ to ㉟ and ㊱ to ㊿, the same as the pattern's second group. A character
// missing here would never reach the regex.
bool isCircledNumber(char16_t c) {
    return (c >= 0x2460 && c <= 0x2473) || (c >= 0x3251 && c <= 0x325F) || (c >= 0x32B1 && c <= 0x32BF);
}

bool isMarkerSyllable(QChar c) {
    static const QString syllables = QStringLiteral(u"가나다라마바사아자차카타파하");
    return syllables.contains(c);
}

// Every alternative starts with 제, a circled number, an ASCII digit, "(" or one of the
// fourteen syllables; other paragraphs cost no regex.
bool mayStartMarker(const QString& s) {
    qsizetype i = 0;
    // Every space separator lies in the basic plane, so one UTF-16 unit is one character here.
    while (i < s.size() && qm::text::isHorizontalWhitespace(s[i].unicode())) ++i;
    if (i >= s.size()) return false;
    const QChar c = s[i];
    return c == u'제' || c == u'(' || (c >= u'0' && c <= u'9') || isCircledNumber(c.unicode()) || isMarkerSyllable(c);
}

// Returns the end position, not a width. A tab moves to the next stop strictly beyond x: with
// stops every 80, x = 30 goes to 80 and x = 80 goes to 160. The loop runs one past the end to add
// the last piece of text.
double advance(const QFontMetricsF& metrics, QStringView text, double x, double tabStop) {
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\t') continue;
        x += metrics.horizontalAdvance(text.mid(start, i - start).toString());
        if (i < text.size() && tabStop > 0) x = (std::floor(x / tabStop) + 1) * tabStop;
        start = i + 1;
    }
    return x;
}

QFont boldOf(const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

// The match's width: blanks in the regular face, the marker in bold, tabs to their stops.
double paragraphLayoutMatchWidth(QStringView paragraph, const DoctrineParagraphLayout::Marker& marker,
                                 const QFontMetricsF& regular, const QFontMetricsF& bold, double tabStop) {
    // x is carried through all three parts, so a tab after the marker lands on a stop counted from
    // the start of the match.
    double x = advance(regular, paragraph.mid(marker.matchStart, marker.markerStart - marker.matchStart), 0, tabStop);
    x = advance(bold, paragraph.mid(marker.markerStart, marker.markerLength), x, tabStop);
    const qsizetype after = marker.markerStart + marker.markerLength;
    return advance(regular, paragraph.mid(after, marker.matchStart + marker.matchLength - after), x, tabStop);
}

}  // namespace

const QString& DoctrineParagraphLayout::pattern() {
    // Under (?x) the line breaks and spaces between the parts are ignored, so blanks to be matched
    // must be written as classes. The lookaheads require a blank or the end after the marker: "3.
    // text" matches, "3.5" does not.
    static const QString p = QStringList{
        QStringLiteral(u"(?x) ^[\\p{Zs}\\t]*"),
        QStringLiteral(u"(?:"),
        QStringLiteral(u"    (제[\\p{Zs}]*[0-9]+[\\p{Zs}]*조(?:의[\\p{Zs}]*[0-9]+)?)"),
        QStringLiteral(u"  | ([①-⑳㉑-㉟㊱-㊿])"),
        QStringLiteral(u"  | ([0-9]+\\.)(?=[\\p{Zs}\\t]|$)"),
        QStringLiteral(u"  | ([0-9]+\\))(?=[\\p{Zs}\\t]|$)"),
        QStringLiteral(u"  | (\\([0-9]+\\)|[가나다라마바사아자차카타파하]\\.)(?=[\\p{Zs}\\t]|$)"),
        QStringLiteral(u"  | (\\([가나다라마바사아자차카타파하]\\)|[가나다라마바사아자차카타파하]\\))(?=[\\p{Zs}\\t]|$)"),
        QStringLiteral(u")"),
        QStringLiteral(u"[\\p{Zs}\\t]*"),
    }
                                 .join(u'\n');
    return p;
}

std::optional<DoctrineParagraphLayout::Marker> DoctrineParagraphLayout::marker(const QString& paragraph) {
    if (!mayStartMarker(paragraph)) return std::nullopt;
    const auto m = prefix().firstMatch(paragraph);
    if (!m) return std::nullopt;
    // The first group that took part gives the kind. For "  (1) text" that is kind 5, with a match
    // of 6 characters from 0 and a marker of 3 from 2.
    for (int k = 1; k <= 6 && size_t(k) < m->groups.size(); ++k) {
        if (!m->groups[size_t(k)]) continue;
        return Marker{k, m->range.location, m->range.length, m->groups[size_t(k)]->location, m->groups[size_t(k)]->length};
    }
    return std::nullopt;
}

// A 10-point font gives a step of 11; from about 22.7 points on, the step stays at 25.
double DoctrineParagraphLayout::step(double pointSize) { return std::min(25.0, pointSize * 1.1); }

DoctrineParagraphLayout::Indents DoctrineParagraphLayout::indents(const QString& paragraph, const Marker& marker,
                                                                  const QFont& font, double tabStopDistance) {
    const QFontMetricsF regular(font), bold(boldOf(font));
    const double x = paragraphLayoutMatchWidth(paragraph, marker, regular, bold, tabStopDistance);
    // Kind 1 is not indented. At 10 points, kind 3 starts at 22, and a match 18.4 wide puts the
    // wrapped lines at 19 + 22 = 41.
    const double firstLine = step(qm::FontCatalog::pointSize(font)) * (marker.kind - 1);
    return {firstLine, std::ceil(x) + firstLine};
}

void DoctrineParagraphLayout::apply(QTextDocument& document, const QFont& font, const QTextBlockFormat& baseStyle) {
    // The bold face, its metrics and the step once per call, not per numbered paragraph.
    const QFont bold = boldOf(font);
    const QFontMetricsF regularMetrics(font), boldMetrics(bold);
    const double unit = step(qm::FontCatalog::pointSize(font));
    QTextCharFormat boldFormat;
    boldFormat.setFont(bold, QTextCharFormat::FontPropertiesAll);
    const double tabStop = document.defaultTextOption().tabStopDistance();
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const auto m = marker(text);
        // Paragraphs without a marker keep the format they have; baseStyle is not applied to them.
        if (!m) continue;
        const int at = block.position();
        // Marker offsets count from the start of the paragraph, cursor positions from the start of
        // the document, hence the added block position.
        cursor.setPosition(at + int(m->markerStart));
        cursor.setPosition(at + int(m->markerStart + m->markerLength), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(boldFormat);
        const double firstLine = unit * (m->kind - 1);
        const double head = std::ceil(paragraphLayoutMatchWidth(text, *m, regularMetrics, boldMetrics, tabStop)) + firstLine;
        QTextBlockFormat style = baseStyle;
        style.setLeftMargin(head);
        // The indent is relative to the left margin and is normally negative: a margin of 41 with
        // an indent of -19 starts the first line at 22.
        style.setTextIndent(firstLine - head);
        // Moving without KeepAnchor drops the marker selection. setBlockFormat then replaces the
        // whole block format, which is why `style` starts from baseStyle.
        cursor.setPosition(at);
        cursor.setBlockFormat(style);
    }
}

}  // namespace doctrine
