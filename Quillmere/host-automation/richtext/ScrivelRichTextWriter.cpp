/*
 * Writes attributed text for the host as RTF and as XHTML, and offers two helpers on paragraph
 * layout. The RTF comes from RtfWriter's host dialect, while the XHTML is built here: each
 * paragraph is reduced to its content, size and style, then split into one span per font stretch.
 * The helpers test for a first-line indent that differs from the head indent, and return a copy of
 * the text with one line spacing throughout. No state is kept between calls and the caller's text
 * is not changed.
 */
#include "host-automation/richtext/ScrivelRichTextWriter.h"

#include "host-automation/richtext/RichPasteboardTypes.h"
#include "host-automation/richtext/RtfWriter.h"
#include "host-automation/richtext/RichTextNumbers.h"

#include <cmath>

namespace qm {

using richtext::fixed2;

namespace {

constexpr double kDefaultPointSize = 11;

// What the host writers read of one paragraph.
struct ParagraphLayout {
    // The paragraph without its trailing line breaks; empty for a blank line.
    TextRange content;
    double pointSize = kDefaultPointSize;
    // Null when the paragraph has no style. It points into the AttributedText, so a layout must
    // not outlive that text or be used after the text is modified.
    const ParagraphStyle* style = nullptr;
};

std::vector<ParagraphLayout> paragraphLayouts(const AttributedText& text) {
    std::vector<ParagraphLayout> out;
    const QString& s = text.string();
    for (const TextRange& p : paragraphRanges(s)) {
        ParagraphLayout l;
        qsizetype end = p.end();
        while (end > p.location && (s[end - 1] == u'\r' || s[end - 1] == u'\n')) --end;
        l.content = {p.location, end - p.location};
        // Clamped to the last character, so a paragraph starting at the very end of the text takes
        // that character's attributes. In a text of length 2, location 2 probes index 1; in an
        // empty text the probe is 0.
        qsizetype probe = std::min<qsizetype>(std::max<qsizetype>(s.size() - 1, 0), p.location);
        const TextAttributes& a = text.attributesAt(probe);
        if (a.font) l.pointSize = a.font->pointSize;
        if (a.paragraphStyle) l.style = &*a.paragraphStyle;
        out.push_back(l);
    }
    return out;
}

std::vector<TextRange> fontStretches(const AttributedText& text, TextRange range) {
    return text.stretches(range, [](const TextAttributes& a, const TextAttributes& b) { return a.font == b.font; });
}

double runPointSize(const AttributedText& text, TextRange stretch, double fallback) {
    const TextAttributes& a = text.attributesAt(stretch.location);
    return a.font ? a.font->pointSize : fallback;
}

QString xmlEscaped(const QString& s) {
    QString out = s;
    // The ampersand has to go first. Otherwise the ones added by the later replacements would be
    // escaped again and &lt; would turn into &amp;lt;.
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    out.replace(u'"', QStringLiteral("&quot;"));
    return out;
}

// fontName must already be XML-escaped, because the result is placed inside a quoted attribute.
QString spanStyle(const QString& fontName, double pointSize) {
    return QStringLiteral("font-family:") + fontName + QStringLiteral(";mso-fareast-font-family:") + fontName +
           QStringLiteral(";mso-ascii-font-family:") + fontName + QStringLiteral(";font-size:") + fixed2(pointSize) +
           QStringLiteral("pt;");
}

}  // namespace

QByteArray ScrivelRichTextWriter::rtfData(const AttributedText& text, const QString& scwFontName) {
    // A font name is always passed on, which is what selects the host dialect.
    return RtfWriter::rtfData(text, {scwFontName});
}

QByteArray ScrivelRichTextWriter::xhtmlData(const AttributedText& text, const QString& scwFontName) {
    const QString font = xmlEscaped(scwFontName);
    QString h;
    h += QStringLiteral(
        "<html xmlns=\"http://www.w3.org/TR/REC-html40\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:w=\"urn:schemas-microsoft-com:office:word\">");
    h += QStringLiteral(
        "<head><meta content=\"text/html; charset=utf-8\" http-equiv=\"content-type\"/>"
        "<style type=\"text/css\">p.0{margin:0pt;text-align:left;word-break:break-hangul;}</style>"
        "</head><body><!--StartFragment-->");
    const QString& s = text.string();
    for (const ParagraphLayout& p : paragraphLayouts(text)) {
        double head = 0, first = 0, after = 0, multiple = 0;
        if (p.style) {
            head = p.style->headIndent;
            first = p.style->firstLineHeadIndent;
            after = p.style->paragraphSpacing;
            multiple = p.style->lineHeightMultiple;
        }
        // text-indent is relative to margin-left, so the head indent is subtracted: a head indent
        // of 20 and a first line at 10 give a margin of 20 and an indent of -10.
        h += QStringLiteral("<p class=\"0\" style=\"margin-left:") + fixed2(head) + QStringLiteral("pt;text-indent:") +
             fixed2(first - head) + QStringLiteral("pt;margin-top:0pt;margin-bottom:") + fixed2(after) +
             QStringLiteral("pt;");
        // CSS wants a percentage, so a multiple of 1.6 becomes 160. Without a multiple the
        // property is left out.
        if (multiple > 0) h += QStringLiteral("line-height:") + fixed2(multiple * 100) + QStringLiteral("%;");
        h += QStringLiteral("word-break:break-hangul;white-space:pre-wrap;mso-pagination:none;text-autospace:none;\">");
        if (p.content.length > 0) {
            for (const TextRange& r : fontStretches(text, p.content)) {
                QString t = xmlEscaped(s.mid(r.location, r.length));
                // Must follow the escaping, or the ampersand of the reference would itself be
                // escaped.
                t.replace(u'\t', QStringLiteral("&#9;"));
                h += QStringLiteral("<span lang=\"KO\" style=\"") + spanStyle(font, runPointSize(text, r, p.pointSize)) +
                     QStringLiteral("\">") + t + QStringLiteral("</span>");
            }
        } else {
            // The no-break space gives an empty paragraph some content, so it keeps its line at
            // the paragraph's font size.
            h += QStringLiteral("<span lang=\"KO\" style=\"") + spanStyle(font, p.pointSize) +
                 QStringLiteral("\">&nbsp;</span>");
        }
        h += QStringLiteral("</p>");
    }
    h += QStringLiteral("<!--EndFragment--></body></html>");
    return h.toUtf8();
}

const QString& ScrivelRichTextWriter::scwXHTMLType() { return pasteboard_type::hostXhtml; }

bool ScrivelRichTextWriter::needsPreciseParagraphLayout(const AttributedText& text) {
    for (const AttributedText::Run& r : text.runs()) {
        const auto& st = r.attributes->paragraphStyle;
        // Differences up to a hundredth of a point count as equal, which absorbs rounding noise.
        if (st && std::fabs(st->firstLineHeadIndent - st->headIndent) > 0.01) return true;
    }
    return false;
}

AttributedText ScrivelRichTextWriter::applyingLineSpacingPercent(double percent, const AttributedText& text) {
    AttributedText copy = text;
    // Keeps the multiple between 0.5 and 5: 160 gives 1.6, 30 gives 0.5 and 900 gives 5. NaN needs
    // its own test because it fails every comparison and would pass through std::min.
    const double multiple = (std::isnan(percent) || percent <= 50) ? 0.5 : std::min(percent, 500.0) / 100;
    for (const TextRange& p : paragraphRanges(copy.string())) {
        // A paragraph that starts at the end of the text has no character to carry a style.
        if (p.location >= copy.length()) continue;
        const TextAttributes& at = copy.attributesAt(p.location);
        // Starts from the first character's style, so its indents, tab stops and alignment
        // survive. It is a copy, so it does not depend on the attributes being rewritten below.
        ParagraphStyle style = at.paragraphStyle ? *at.paragraphStyle : ParagraphStyle{};
        // The fixed measures are cleared so that the multiple alone sets the line height.
        style.lineSpacing = 0;
        style.minimumLineHeight = 0;
        style.maximumLineHeight = 0;
        style.lineHeightMultiple = multiple;
        // Covers the whole paragraph including its break, so it ends up with a single style; the
        // other attributes of each run stay as they were.
        copy.modifyAttributes(p, [&](TextAttributes& a) { a.paragraphStyle = style; });
    }
    return copy;
}

}  // namespace qm
