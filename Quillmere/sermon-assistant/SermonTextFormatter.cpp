/*
 * Builds styled text one paragraph at a time, starting either from a fixed font and layout or from
 * the formats sampled out of a template's RTF. Three further passes edit an existing styled text
 * in place: Bible indents, verse-number size and right-to-left direction. The Bible code sorts
 * paragraphs by their first characters: a leading bracket marks a heading, and digits, a dot and a
 * tab mark a numbered verse. Number tabs therefore have to be in the text before it is styled, and
 * the right-to-left pass has to follow whichever pass sets tab stops, because it clears them.
 */
#include "sermon-assistant/SermonTextFormatter.h"

#include "foundation/Regex.h"
#include "host-automation/richtext/RichPasteboardTypes.h"
#include "host-automation/richtext/RtfReader.h"
#include "platform/FontCatalog.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace qm::SermonTextFormatter {
namespace {

const text::Regex& numberTabPattern() {
    static const text::Regex re(QStringLiteral("^(\\d+)\\.\\s+"));
    return re;
}
// Needs a real tab after the dot, so "3. word" counts as plain text until bibleTextWithNumberTabs
// has turned it into "3.\tword".
const text::Regex& numberedLinePattern() {
    static const text::Regex re(QStringLiteral("^\\d+\\.\\t"));
    return re;
}
// Needs no tab, so markers are measured whether or not number tabs were inserted. The match stops
// at the dot: "12.\tword" yields "12.".
const text::Regex& verseMarkerPattern() {
    static const text::Regex re(QStringLiteral("^\\d+\\."));
    return re;
}
// Also accepts a verse range joined by a hyphen or an en dash, such as "3-4.", so the whole range
// is embedded as one left-to-right run.
const text::Regex& rightToLeftMarkerPattern() {
    static const text::Regex re(QStringLiteral("^\\d+(?:[–-]\\d+)?\\."));
    return re;
}

// The platform's newline set: LF, VT, FF, CR, NEL, LS, PS.
bool isNewline(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Offsets matched in the trimmed text are relative to it; adding leading and the paragraph's
// location turns them back into positions in the full text.
struct Trimmed {
    QString text;
    qsizetype leading = 0;  // newline units removed in front
};

// A paragraph made only of newlines gives an empty text, which matches neither the bracket test
// nor a number pattern and so falls into the plain case.
Trimmed trimmedParagraph(const QString& s, TextRange r) {
    qsizetype b = r.location, e = r.end();
    while (b < e && isNewline(s[b])) ++b;
    while (e > b && isNewline(s[e - 1])) --e;
    return {s.mid(b, e - b), b - r.location};
}

bool isBracketLine(const Trimmed& t) { return t.text.startsWith(u'['); }
bool isNumberedLine(const Trimmed& t) { return numberedLinePattern().firstMatch(t.text).has_value(); }

std::vector<TabStop> singleStop(double location) { return {TabStop{location, TextAlignment::Left}}; }

const std::vector<int>& leftToRightEmbedding() {
    static const std::vector<int> value{0};  // left-to-right, embedding form
    return value;
}

TextFont systemFont(double size) {
    return TextFont{FontCatalog::generalFamily(), size};
}

QString quoted(const QString& name) { return QStringLiteral("‘") + name + QStringLiteral("’"); }

}  // namespace

// Splitting at LF first lets the anchored pattern match on each line and keeps its white space run
// from swallowing a line break. A line holding just "3." stays as it is.
QString bibleTextWithNumberTabs(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) line = numberTabPattern().replaceAll(line, QStringLiteral("$1.\t"));
    return lines.join(u'\n');
}

// Bold and italic are set before measuring because they can change the advance width, and the
// hanging indent is derived from this number.
double measuredWidth(const QString& text, const TextFont& font) {
    QFont f = FontCatalog::font(font.family, font.pointSize);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return QFontMetricsF(f).horizontalAdvance(text);
}

// Measures each paragraph's leading number in the font found at that paragraph's start, so a
// template with several fonts still gets an indent wide enough for its widest marker.
double widestBibleMarkerWidth(const QString& text, const AttributedText& attributedText, const TextFont& fallbackFont) {
    double widest = 0;
    bool found = false;
    for (const TextRange& p : paragraphRanges(text)) {
        const Trimmed t = trimmedParagraph(text, p);
        const auto marker = verseMarkerPattern().firstMatch(t.text);
        if (!marker) continue;
        TextFont font = fallbackFont;
        if (!attributedText.isEmpty()) {
            // Held to the last character, so a paragraph starting past the end of the styled text
            // is measured in the font found there.
            const qsizetype at = std::min(std::max<qsizetype>(attributedText.length() - 1, 0), p.location);
            if (const auto& f = attributedText.attributesAt(at).font) font = *f;
        }
        widest = std::max(widest, std::ceil(measuredWidth(marker->captured(t.text), font)));
        found = true;
    }
    // Without a marker the width of "1." stands in, so the result does not depend on a number
    // being present.
    if (!found) widest = std::ceil(measuredWidth(QStringLiteral("1."), fallbackFont));
    return std::max(widest, 1.0);
}

qsizetype firstVisibleCharacter(const QString& text, TextRange range) {
    const qsizetype end = std::min(range.end(), text.size());
    for (qsizetype i = std::max<qsizetype>(range.location, 0); i < end; ++i) {
        const char16_t u = text[i].unicode();
        if (u != u' ' && u != u'\t' && u != u'\n' && u != u'\r') return i;
    }
    // When nothing visible is found, the start is returned unclamped and may equal the text
    // length; a caller that indexes with it must limit it first.
    return range.location;
}

// For the Bible kind, headings, numbered verses and plain paragraphs get different indents. Other
// kinds receive only the font and the line spacing, on top of a default paragraph style.
AttributedText defaultStyledText(const QString& text, SermonMaterialKind kind, const TextFont& font,
                                 const SermonDefaultStyleLayout& layout, bool usesParagraphNumbers) {
    TextAttributes base;
    base.font = font;
    AttributedText out(text, base);
    const double markerWidth = widestBibleMarkerWidth(text, out, font);
    // With a marker width of 18, a leading indent of 10 and a gap of 6 this is 34: the number
    // starts at 10, its tab jumps to 34, and wrapped lines begin at 34 too.
    const double hangingIndent = markerWidth + layout.listLeadingIndent + layout.numberTextGap;
    const double tabInterval = std::max(layout.numberTextGap, 1.0);

    for (const TextRange& p : paragraphRanges(text)) {
        ParagraphStyle style;
        if (kind == SermonMaterialKind::bible) {
            const Trimmed t = trimmedParagraph(text, p);
            if (isBracketLine(t)) {
                style.paragraphSpacing = layout.referenceBodySpacing;
            } else if (usesParagraphNumbers && isNumberedLine(t)) {
                style.firstLineHeadIndent = layout.listLeadingIndent;
                style.headIndent = hangingIndent;
                style.tabStops = singleStop(hangingIndent);
                style.defaultTabInterval = tabInterval;
            } else {
                style.firstLineHeadIndent = layout.listLeadingIndent;
                style.headIndent = layout.listLeadingIndent;
            }
        }
        style.lineSpacing = 0;
        style.minimumLineHeight = 0;
        style.maximumLineHeight = 0;
        // A custom 160 percent becomes 1.6; in the other modes the multiple is 0.
        style.lineHeightMultiple =
            layout.lineSpacingMode == SermonLineSpacingMode::custom ? layout.lineSpacingPercent / 100.0 : 0;
        out.modifyAttributes(p, [&](TextAttributes& a) {
            a.font = font;
            a.paragraphStyle = style;
        });
    }
    return out;
}

AttributedText templateStyledText(const QString& text, const QString& templateName,
                                  const std::vector<StoredPasteboardItem>& templateItems) {
    // The first item carrying RTF is used, and later items are not looked at even if that RTF
    // turns out to be unreadable or empty.
    const QByteArray* rtf = nullptr;
    for (const StoredPasteboardItem& item : templateItems) {
        auto it = item.dataByType.find(pasteboard_types::rtf);
        if (it != item.dataByType.end()) {
            rtf = &it->second;
            break;
        }
    }
    if (!rtf)
        throw SermonLookupError(quoted(templateName) + QStringLiteral(" 템플릿에서 적용할 글자·문단 서식을 찾지 못했습니다."));
    const std::optional<AttributedText> read = RtfReader::read(*rtf);
    if (!read)
        throw SermonLookupError(quoted(templateName) + QStringLiteral(" 템플릿의 RTF 서식을 읽지 못했습니다."));
    if (read->isEmpty())
        throw SermonLookupError(quoted(templateName) + QStringLiteral(" 템플릿의 서식이 비어 있습니다."));

    const QString& sample = read->string();
    std::vector<TextAttributes> formats;
    for (const TextRange& p : paragraphRanges(sample)) {
        // An index inside the text is guaranteed here: the sample is known to be non-empty, and
        // the search can return a position at its very end.
        const qsizetype at = std::min(read->length() - 1, firstVisibleCharacter(sample, p));
        TextAttributes a = read->attributesAt(at);
        // An attachment or link belongs to the sampled character, not to its formatting; kept, it
        // would spread over every paragraph that takes this format.
        a.attachment.reset();
        a.link.reset();
        formats.push_back(std::move(a));
    }
    // An empty list must stop here, since the size minus one used as the index limit below would
    // wrap around.
    if (formats.empty())
        throw SermonLookupError(quoted(templateName) + QStringLiteral(" 템플릿의 문단 서식을 읽지 못했습니다."));

    AttributedText out(text);
    size_t j = 0;
    for (const TextRange& p : paragraphRanges(text)) {
        // With two template paragraphs and five in the text, the formats used are 0, 1, 1, 1, 1.
        out.setAttributes(p, formats[std::min(j, formats.size() - 1)]);
        ++j;
    }
    return out;
}

// Starts from each paragraph's present style and replaces only spacing and indent fields, so
// alignment and line height from the template survive. The indent is the marker width plus the
// gap, without the layout's leading indent, because numbers start at 0 here.
void normalizeBibleParagraphLayout(AttributedText& text, const TextFont& fallbackFont,
                                   const SermonDefaultStyleLayout& layout, bool usesParagraphNumbers) {
    const QString s = text.string();
    const double hangingIndent = widestBibleMarkerWidth(s, text, fallbackFont) + layout.numberTextGap;
    const double tabInterval = std::max(layout.numberTextGap, 1.0);
    for (const TextRange& p : paragraphRanges(s)) {
        ParagraphStyle style = text.attributesAt(p.location).paragraphStyle.value_or(ParagraphStyle{});
        style.paragraphSpacingBefore = 0;
        const Trimmed t = trimmedParagraph(s, p);
        if (isBracketLine(t)) {
            style.paragraphSpacing = 0;
            style.firstLineHeadIndent = 0;
            style.headIndent = 0;
        } else if (usesParagraphNumbers && isNumberedLine(t)) {
            style.firstLineHeadIndent = 0;
            style.headIndent = hangingIndent;
            style.tabStops = singleStop(hangingIndent);
            style.defaultTabInterval = tabInterval;
        } else {
            // Tab stops and the spacing after the paragraph stay as the template had them; only
            // the indents are reset.
            style.firstLineHeadIndent = 0;
            style.headIndent = 0;
        }
        text.modifyAttributes(p, [&](TextAttributes& a) { a.paragraphStyle = style; });
    }
}

void applyContinuousVerseNumberFont(AttributedText& text, const std::vector<TextRange>& ranges,
                                    std::optional<double> pointSize) {
    if (!pointSize || ranges.empty()) return;
    const double size = std::min(std::max(*pointSize, 4.0), 72.0);
    for (const TextRange& r : ranges) {
        // Ranges are cut to the text: one at -2 with length 5 changes characters 0 to 2, and one
        // wholly outside is skipped.
        const qsizetype start = std::max<qsizetype>(r.location, 0);
        const qsizetype end = std::min(r.end(), text.length());
        if (r.length <= 0 || start >= end) continue;
        // The font at the range's first character is taken for the whole range, so family, bold
        // and italic are kept from there and only the size changes.
        TextFont font = text.attributesAt(start).font.value_or(systemFont(size));
        font.pointSize = size;
        text.modifyAttributes({start, end - start}, [&](TextAttributes& a) { a.font = font; });
    }
}

void applyRightToLeftBibleLayout(AttributedText& text, const std::vector<TextRange>& continuousVerseNumberRanges) {
    const QString s = text.string();
    // Collects the caller's running-text numbers together with the paragraph markers found below.
    // They are applied in a second loop because the first one resets the writing direction across
    // whole paragraphs and would erase them.
    std::vector<TextRange> markers = continuousVerseNumberRanges;
    for (const TextRange& p : paragraphRanges(s)) {
        ParagraphStyle style = text.attributesAt(p.location).paragraphStyle.value_or(ParagraphStyle{});
        const Trimmed t = trimmedParagraph(s, p);
        const bool bracket = isBracketLine(t);
        if (bracket) {
            style.baseWritingDirection = WritingDirection::LeftToRight;
            style.alignment = TextAlignment::Left;
        } else {
            style.baseWritingDirection = WritingDirection::RightToLeft;
            style.alignment = TextAlignment::Right;
            // Drops the stops set for a left-to-right hanging indent. Running
            // normalizeBibleParagraphLayout after this would bring them back on numbered lines.
            style.tabStops.clear();
            style.defaultTabInterval = 0;
            // For a paragraph at 40 with one leading newline, "3-4." gives the range starting at
            // 41 with length 4.
            if (auto m = rightToLeftMarkerPattern().firstMatch(t.text))
                markers.push_back({p.location + t.leading + m->range.location, m->range.length});
        }
        text.modifyAttributes(p, [&](TextAttributes& a) {
            a.paragraphStyle = style;
            if (bracket) a.writingDirection = leftToRightEmbedding();
            else a.writingDirection.reset();
        });
    }
    for (const TextRange& r : markers) {
        // A range reaching outside the text is skipped whole here, not cut to fit as the font pass
        // does.
        if (r.location < 0 || r.length <= 0 || r.end() > text.length()) continue;
        text.modifyAttributes(r, [](TextAttributes& a) { a.writingDirection = leftToRightEmbedding(); });
    }
}

}  // namespace qm::SermonTextFormatter
