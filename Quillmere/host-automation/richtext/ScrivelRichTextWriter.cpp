#include "host-automation/richtext/ScrivelRichTextWriter.h"

#include "host-automation/richtext/CharacterSegments.h"
#include "host-automation/richtext/LegacyEncoding.h"
#include "host-automation/richtext/RichPasteboardTypes.h"
#include "host-automation/richtext/RichTextNumbers.h"

#include <cmath>

namespace qm {

using richtext::fixed2;
using richtext::integerText;
using richtext::roundedInteger;

namespace {

constexpr double kDefaultPointSize = 11;

// What the host writers read of one paragraph.
struct ParagraphLayout {
    TextRange content;
    double pointSize = kDefaultPointSize;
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

QString rtfTwips(double points) { return integerText(roundedInteger(points * 20)); }

const QString kRunPrefixTail = QStringLiteral("\\cf1\\lang1042\\hich\\af1\\dbch\\af1\\loch\\f1 ");

QString xmlEscaped(const QString& s) {
    QString out = s;
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    out.replace(u'"', QStringLiteral("&quot;"));
    return out;
}

QString spanStyle(const QString& fontName, double pointSize) {
    return QStringLiteral("font-family:") + fontName + QStringLiteral(";mso-fareast-font-family:") + fontName +
           QStringLiteral(";mso-ascii-font-family:") + fontName + QStringLiteral(";font-size:") + fixed2(pointSize) +
           QStringLiteral("pt;");
}

}  // namespace

QString ScrivelRichTextWriter::rtfEncoded(const QString& s) {
    QString out;
    for (const TextRange& r : richtext::graphemeRanges(s)) {
        const QString c = s.mid(r.location, r.length);
        if (c == u"\\") {
            out += QStringLiteral("\\\\");
        } else if (c == u"{") {
            out += QStringLiteral("\\{");
        } else if (c == u"}") {
            out += QStringLiteral("\\}");
        } else if (c == u"\t") {
            out += QStringLiteral("\\tab ");
        } else if (c == u"\n" || c == u"\r" || c == u"\r\n") {
            // Paragraph breaks are written only as \par.
        } else if (c.size() == 1 && c[0].unicode() >= 0x20 && c[0].unicode() <= 0x7E) {
            out += c;
        } else if (auto bytes = richtext::encodeEucKr(c); bytes && !bytes->isEmpty()) {
            for (char b : *bytes) out += QStringLiteral("\\'%1").arg(uint(uchar(b)), 2, 16, QLatin1Char('0'));
        } else {
            for (QChar unit : c) out += QStringLiteral("\\u%1?").arg(int(qint16(unit.unicode())));
        }
    }
    return out;
}

QByteArray ScrivelRichTextWriter::rtfData(const AttributedText& text, const QString& scwFontName) {
    const QString font = rtfEncoded(scwFontName);
    QString rtf;
    rtf += QStringLiteral("{\\rtf1\\ansi\\kis94\\deff1\\deflang1042\\ansicpg949\n");
    rtf += QStringLiteral("{\\fonttbl\n");
    rtf += QStringLiteral("{\\f0\\fnil\\fcharset0\\fprq0 ") + font + QStringLiteral(";}\n");
    rtf += QStringLiteral("{\\f1\\fnil\\fcharset129\\fprq2 ") + font + QStringLiteral(";}}\n");
    rtf += QStringLiteral("{\\colortbl;\\red0\\green0\\blue0;}\n");
    rtf += QStringLiteral("\\viewkind4\\uc1\\deftab720\n");

    const QString& s = text.string();
    ParagraphStyle none;
    none.tabStops.clear();
    for (const ParagraphLayout& p : paragraphLayouts(text)) {
        const ParagraphStyle& st = p.style ? *p.style : none;
        rtf += QStringLiteral("\\pard\\plain \\ltrpar\\ql\\sb0\\sa") + rtfTwips(st.paragraphSpacing);
        rtf += QStringLiteral("\\fi") + rtfTwips(st.firstLineHeadIndent - st.headIndent);
        const QString li = rtfTwips(st.headIndent);
        rtf += QStringLiteral("\\li") + li + QStringLiteral("\\lin") + li;
        rtf += QStringLiteral("\\ri0");
        if (st.lineHeightMultiple > 0)
            rtf += QStringLiteral("\\sl") + integerText(roundedInteger(st.lineHeightMultiple * 240)) +
                   QStringLiteral("\\slmult1");
        for (const TabStop& t : st.tabStops) rtf += QStringLiteral("\\tx") + rtfTwips(t.location);
        rtf += QStringLiteral("\\nowidctlpar\\faroman\n");
        if (p.content.length > 0) {
            for (const TextRange& r : fontStretches(text, p.content)) {
                double size = runPointSize(text, r, p.pointSize);
                rtf += QStringLiteral("{\\fs") + integerText(roundedInteger(size * 2)) + kRunPrefixTail +
                       rtfEncoded(s.mid(r.location, r.length)) + QStringLiteral("}");
            }
        } else {
            rtf += QStringLiteral("{\\fs") + integerText(roundedInteger(p.pointSize * 2)) + kRunPrefixTail +
                   QStringLiteral("}");
        }
        rtf += QStringLiteral("\\par\n");
    }
    rtf += u'}';
    return rtf.toUtf8();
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
        h += QStringLiteral("<p class=\"0\" style=\"margin-left:") + fixed2(head) + QStringLiteral("pt;text-indent:") +
             fixed2(first - head) + QStringLiteral("pt;margin-top:0pt;margin-bottom:") + fixed2(after) +
             QStringLiteral("pt;");
        if (multiple > 0) h += QStringLiteral("line-height:") + fixed2(multiple * 100) + QStringLiteral("%;");
        h += QStringLiteral("word-break:break-hangul;white-space:pre-wrap;mso-pagination:none;text-autospace:none;\">");
        if (p.content.length > 0) {
            for (const TextRange& r : fontStretches(text, p.content)) {
                QString t = xmlEscaped(s.mid(r.location, r.length));
                t.replace(u'\t', QStringLiteral("&#9;"));
                h += QStringLiteral("<span lang=\"KO\" style=\"") + spanStyle(font, runPointSize(text, r, p.pointSize)) +
                     QStringLiteral("\">") + t + QStringLiteral("</span>");
            }
        } else {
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
        if (st && std::fabs(st->firstLineHeadIndent - st->headIndent) > 0.01) return true;
    }
    return false;
}

AttributedText ScrivelRichTextWriter::applyingLineSpacingPercent(double percent, const AttributedText& text) {
    AttributedText copy = text;
    const double multiple = (std::isnan(percent) || percent <= 50) ? 0.5 : std::min(percent, 500.0) / 100;
    for (const TextRange& p : paragraphRanges(copy.string())) {
        if (p.location >= copy.length()) continue;
        const TextAttributes& at = copy.attributesAt(p.location);
        ParagraphStyle style = at.paragraphStyle ? *at.paragraphStyle : ParagraphStyle{};
        style.lineSpacing = 0;
        style.minimumLineHeight = 0;
        style.maximumLineHeight = 0;
        style.lineHeightMultiple = multiple;
        copy.modifyAttributes(p, [&](TextAttributes& a) { a.paragraphStyle = style; });
    }
    return copy;
}

}  // namespace qm
