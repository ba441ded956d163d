/*
 * Turns an AttributedText into RTF bytes in one of two dialects, picked by whether the options
 * carry a host font. Both walk the text paragraph by paragraph, write the paragraph's controls,
 * then one brace group per stretch of equal attributes, and they share the helpers for measures,
 * line spacing and tab stops. The host path has a fixed header and takes nothing but the font size
 * from a run. The general path first scans all runs to build its font and colour tables, because
 * the body refers to both by index. Each dialect has its own escaping, and both leave pure ASCII.
 */
#include "host-automation/richtext/RtfWriter.h"

#include "host-automation/richtext/CharacterSegments.h"
#include "host-automation/richtext/LegacyEncoding.h"
#include "host-automation/richtext/RichTextNumbers.h"

#include <map>

namespace qm {

using richtext::roundedInteger;

namespace {

// Used for a paragraph whose first character has no font. Runs without a font then follow their
// paragraph's size.
constexpr double kHostDefaultPointSize = 11;

// RTF control words take whole numbers, so fractions are rounded here, after scaling to the target
// unit.
QString num(double v) { return QString::number(roundedInteger(v)); }
// A twip is a twentieth of a point: 12.5 points give 250.
QString twips(double points) { return num(points * 20); }
// \fs counts half points, so 10.5 points become \fs21.
QString fontSize(double points) { return QStringLiteral("\\fs") + num(points * 2); }

// The paragraph measures both dialects write, in twips.
struct Measures {
    // first is relative to left and is negative for a hanging indent.
    QString left, first, before, after;
};

// The style measures both indents from the same edge, while \fi is relative to \li, so the
// difference is written. A head indent of 20 with a first line at 10 gives 400 and -200.
Measures measuresOf(const ParagraphStyle& st) {
    return {twips(st.headIndent), twips(st.firstLineHeadIndent - st.headIndent), twips(st.paragraphSpacingBefore),
            twips(st.paragraphSpacing)};
}

// A line-height multiple in 240ths of a line; an exact height as a negative \sl, a minimum
// height as a positive one. The host dialect knows multiples only.
QString lineSpacing(const ParagraphStyle& st, bool multiplesOnly) {
    // A multiple wins over any fixed height: 1.6 gives \sl384\slmult1.
    if (st.lineHeightMultiple > 0)
        return QStringLiteral("\\sl") + num(st.lineHeightMultiple * 240) + QStringLiteral("\\slmult1");
    if (multiplesOnly || st.minimumLineHeight <= 0) return {};
    // Equal limits mean an exact height, so 18 points give \sl-360.
    if (st.maximumLineHeight == st.minimumLineHeight)
        return QStringLiteral("\\sl-") + twips(st.minimumLineHeight) + QStringLiteral("\\slmult0");
    // A maximum that differs from the minimum is not written.
    return QStringLiteral("\\sl") + twips(st.minimumLineHeight) + QStringLiteral("\\slmult0");
}

// The alignment word must come before the \tx it applies to. A stop without one is a left stop,
// which is how every stop comes out when withAlignment is false.
QString tabStops(const ParagraphStyle& st, bool withAlignment) {
    QString r;
    for (const TabStop& t : st.tabStops) {
        if (withAlignment && t.alignment == TextAlignment::Right) r += QStringLiteral("\\tqr");
        if (withAlignment && t.alignment == TextAlignment::Center) r += QStringLiteral("\\tqc");
        r += QStringLiteral("\\tx") + twips(t.location);
    }
    return r;
}

// Text in the general dialect: ASCII as is, everything else as \uN?.
QString escaped(const QString& s) {
    QString out;
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += u'\\';
            out += c;
        } else if (u == '\t') {
            // The space ends the control word and is swallowed by the reader. Without it a
            // following letter would become part of the word.
            out += QStringLiteral("\\tab ");
        } else if (u == 0x2028) {
            out += QStringLiteral("\\line ");
        } else if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
    return out;
}

// Attribute equality for grouping: what the writer does not write does not split a group.
bool sameWritten(const TextAttributes& a, const TextAttributes& b) {
    // Compares copies with custom cleared, so two stretches that differ only there share one
    // group.
    TextAttributes x = a, y = b;
    x.custom.clear();
    y.custom.clear();
    return x == y;
}

// ---- the host dialect ----

const QString kHostRunTail = QStringLiteral("\\cf1\\lang1042\\hich\\af1\\dbch\\af1\\loch\\f1 ");

QByteArray hostRtf(const AttributedText& text, const QString& hostFont) {
    const QString font = RtfWriter::hostEncoded(hostFont);
    QString rtf;
    rtf += QStringLiteral("{\\rtf1\\ansi\\kis94\\deff1\\deflang1042\\ansicpg949\n");
    rtf += QStringLiteral("{\\fonttbl\n");
    // The same font is declared twice, as f0 with charset 0 and as f1 with the Hangul charset 129.
    // Runs name only f1, through kHostRunTail.
    rtf += QStringLiteral("{\\f0\\fnil\\fcharset0\\fprq0 ") + font + QStringLiteral(";}\n");
    rtf += QStringLiteral("{\\f1\\fnil\\fcharset129\\fprq2 ") + font + QStringLiteral(";}}\n");
    // The empty first entry is colour 0, which makes black the \cf1 that each run names.
    rtf += QStringLiteral("{\\colortbl;\\red0\\green0\\blue0;}\n");
    rtf += QStringLiteral("\\viewkind4\\uc1\\deftab720\n");

    const QString& s = text.string();
    // Stands in for a missing paragraph style. Its tab stops are cleared so that none from the
    // default style get written.
    ParagraphStyle none;
    none.tabStops.clear();
    for (const TextRange& p : paragraphRanges(s)) {
        // Trailing breaks are cut off because \par is written for them below. A paragraph that is
        // only a break ends up with empty content.
        qsizetype end = p.end();
        while (end > p.location && (s[end - 1] == u'\r' || s[end - 1] == u'\n')) --end;
        const TextRange content{p.location, end - p.location};
        // The paragraph's attributes are those of its first character.
        const TextAttributes& first = text.attributesAt(std::min<qsizetype>(std::max<qsizetype>(s.size() - 1, 0), p.location));
        const double paragraphSize = first.font ? first.font->pointSize : kHostDefaultPointSize;
        const ParagraphStyle& st = first.paragraphStyle ? *first.paragraphStyle : none;
        const Measures m = measuresOf(st);
        // Alignment, spacing before and right indent are constants here, so the style's own values
        // for them do not reach the host.
        rtf += QStringLiteral("\\pard\\plain \\ltrpar\\ql\\sb0\\sa") + m.after + QStringLiteral("\\fi") + m.first +
               QStringLiteral("\\li") + m.left + QStringLiteral("\\lin") + m.left + QStringLiteral("\\ri0") +
               lineSpacing(st, true) + tabStops(st, false) + QStringLiteral("\\nowidctlpar\\faroman\n");
        // An empty paragraph still gets a group, which records the font size of its blank line.
        if (content.length == 0)
            rtf += QStringLiteral("{") + fontSize(paragraphSize) + kHostRunTail + QStringLiteral("}");
        // Only a change of font starts a new group. Differences in colour, underline or link
        // neither split the text nor get written.
        for (const TextRange& r :
             text.stretches(content, [](const TextAttributes&a, const TextAttributes&b) { return a.font == b.font; })) {
            const TextAttributes& a = text.attributesAt(r.location);
            rtf += QStringLiteral("{") + fontSize(a.font ? a.font->pointSize : paragraphSize) + kHostRunTail +
                   RtfWriter::hostEncoded(s.mid(r.location, r.length)) + QStringLiteral("}");
        }
        // Written after each paragraph, also after a last one that has no break in the text.
        rtf += QStringLiteral("\\par\n");
    }
    rtf += u'}';
    return rtf.toUtf8();
}

// ---- the general dialect ----

QString paragraphControls(const ParagraphStyle* st) {
    // \pard resets the paragraph settings, so whatever is left out below falls back to the default
    // instead of carrying over from the paragraph before.
    QString r = QStringLiteral("\\pard");
    if (!st) return r + u' ';
    if (!st->textBlocks.empty()) r += QStringLiteral("\\intbl");
    switch (st->alignment) {
    case TextAlignment::Left: r += QStringLiteral("\\ql"); break;
    case TextAlignment::Right: r += QStringLiteral("\\qr"); break;
    case TextAlignment::Center: r += QStringLiteral("\\qc"); break;
    case TextAlignment::Justified: r += QStringLiteral("\\qj"); break;
    case TextAlignment::Natural: break;
    }
    if (st->baseWritingDirection == WritingDirection::RightToLeft) r += QStringLiteral("\\rtlpar");
    if (st->baseWritingDirection == WritingDirection::LeftToRight) r += QStringLiteral("\\ltrpar");
    const Measures m = measuresOf(*st);
    r += QStringLiteral("\\li") + m.left + QStringLiteral("\\fi") + m.first;
    // A negative tail indent is a distance from the right edge, which \ri counts as positive: -36
    // gives \ri720.
    if (st->tailIndent < 0) r += QStringLiteral("\\ri") + twips(-st->tailIndent);
    r += QStringLiteral("\\sb") + m.before + QStringLiteral("\\sa") + m.after;
    return r + lineSpacing(*st, false) + tabStops(*st, true) + u' ';
}

QByteArray generalRtf(const AttributedText& text) {
    // The first pass only collects family names. Their numbers are assigned when the font table is
    // written, in the map's sorted order.
    std::map<QString, int> fonts;
    std::vector<TextColor> colors;
    for (const auto& run : text.runs()) {
        const TextAttributes& a = *run.attributes;
        if (a.font && !a.font->family.isEmpty()) fonts.emplace(a.font->family, 0);
        // Colours keep the order of first use. A run's \cf is the position in this list plus one.
        if (a.foregroundColor && std::find(colors.begin(), colors.end(), *a.foregroundColor) == colors.end())
            colors.push_back(*a.foregroundColor);
    }
    // No default font: a reader takes an unnamed default entry as a family of its own (Writer
    // draws it as a font called "0"); a run without a family takes the host paragraph's font.
    QString r = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1\n{\\fonttbl");
    int index = 1;
    for (auto& [family, i] : fonts) {
        i = index++;
        r += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(escaped(family));
    }
    // The leading semicolon is entry 0, the automatic colour, so the first listed colour is \cf1.
    r += QStringLiteral("}\n{\\colortbl;");
    for (const TextColor& c : colors) r += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red).arg(c.green).arg(c.blue);
    r += QStringLiteral("}\n");

    const QString& s = text.string();
    const auto paragraphs = paragraphRanges(s);
    for (size_t pi = 0; pi < paragraphs.size(); ++pi) {
        const TextRange p = paragraphs[pi];
        const ParagraphStyle* st = nullptr;
        if (const auto& ps = text.attributesAt(p.location).paragraphStyle) st = &*ps;
        const bool inTable = st && !st->textBlocks.empty();
        // Only the first text block counts, so a paragraph belongs to at most one cell.
        const TableCell cell = inTable ? st->textBlocks.front() : TableCell{};
        // Gives nothing past the last paragraph as well as outside a table, so callers may ask for
        // pi + 1 and the column loop ends by itself.
        auto cellOf = [&](size_t i) -> std::optional<TableCell> {
            if (i >= paragraphs.size()) return std::nullopt;
            const auto& ps = text.attributesAt(paragraphs[i].location).paragraphStyle;
            if (!ps || ps->textBlocks.empty()) return std::nullopt;
            return ps->textBlocks.front();
        };
        const auto previous = pi > 0 ? cellOf(pi - 1) : std::nullopt;
        // A new row begins where the previous paragraph is outside a table or in another table or
        // row.
        if (inTable && (!previous || previous->table != cell.table || previous->row != cell.row)) {
            int columns = 0;
            // The row definition has to precede its cells, so this looks ahead over the row's
            // paragraphs for the highest column number.
            for (size_t j = pi; auto c = cellOf(j); ++j) {
                if (c->table != cell.table || c->row != cell.row) break;
                columns = std::max(columns, c->column + 1);
            }
            r += QStringLiteral("\\trowd");
            // Each \cellx is the right edge of a cell: three columns give 2000, 4000 and 6000
            // twips.
            for (int c = 1; c <= columns; ++c) r += QStringLiteral("\\cellx%1").arg(c * 2000);
            r += u'\n';
        }
        r += paragraphControls(st);

        qsizetype end = p.end();
        QString terminator;
        // A paragraph without a closing separator gets no terminator. U+2029 is kept in the
        // content, where it is escaped like other text.
        if (end > p.location && isParagraphSeparator(s[end - 1]) && s[end - 1] != QChar(0x2029)) {
            --end;
            // After the first step s[end] is the line feed, so a preceding carriage return goes
            // too and \r\n counts as one break.
            if (end > p.location && s[end] == u'\n' && s[end - 1] == u'\r') --end;
            terminator = QStringLiteral("\\par");
        }
        for (const TextRange& piece : text.stretches({p.location, end - p.location}, sameWritten)) {
            const TextAttributes& a = text.attributesAt(piece.location);
            QString group = QStringLiteral("{\\plain");
            if (a.font) {
                group += fontSize(a.font->pointSize);
                if (a.font->bold) group += QStringLiteral("\\b");
                if (a.font->italic) group += QStringLiteral("\\i");
            }
            // The value 2 means a double line, any other nonzero value a single one.
            if (a.underlineStyle && *a.underlineStyle) group += *a.underlineStyle == 2 ? "\\uldb" : "\\ul";
            if (a.strikethroughStyle && *a.strikethroughStyle)
                group += *a.strikethroughStyle == 2 ? "\\striked1" : "\\strike";
            // No colour is the automatic one, said outright: Writer gives a run that names none
            // the colour of the text the paste replaced (a red mark's, after a proposal).
            if (a.foregroundColor)
                group += QStringLiteral("\\cf%1").arg(std::find(colors.begin(), colors.end(), *a.foregroundColor) -
                                                      colors.begin() + 1);
            else
                group += QStringLiteral("\\cf0");
            // The family for each script: Hangul and Hanja take the East Asian one.
            if (a.font && !a.font->family.isEmpty())
                group += QStringLiteral("\\hich\\af%1\\dbch\\af%1\\loch\\f%1").arg(fonts[a.font->family]);
            // Ends the last control word, so that text starting with a digit is not read as its
            // parameter.
            group += u' ';
            QString body;
            const QString chunk = s.mid(piece.location, piece.length);
            if (a.attachment) {
                const QString& type = a.attachment->typeIdentifier;
                for (QChar c : chunk) {
                    if (c != QChar(0xFFFC)) {
                        body += escaped(QString(c));
                    } else if (type == u"public.png" || type == u"public.jpeg") {
                        // \* lets a reader that does not know \shppict skip the whole group. The
                        // picture bytes follow as hex digits.
                        body += QStringLiteral("{\\*\\shppict{\\pict%1 ")
                                    .arg(type == u"public.png" ? "\\pngblip" : "\\jpegblip") +
                                QString::fromLatin1(a.attachment->contents.toHex()) + QStringLiteral("}}");
                    } else {
                        body += escaped(QString(c));
                    }
                }
            } else {
                body = escaped(chunk);
            }
            // Quotes in the address become %22, since a bare one would end the HYPERLINK argument.
            // Each piece gets a field of its own, so a link whose styling changes midway is
            // written as several.
            if (a.link)
                r += QStringLiteral("{\\field{\\*\\fldinst HYPERLINK \"") + escaped(*a.link).replace(u'"', "%22") +
                     QStringLiteral("\"}{\\fldrslt ") + group + body + QStringLiteral("}}}");
            else
                r += group + body + u'}';
        }
        const auto next = cellOf(pi + 1);
        // The last paragraph of a cell ends with \cell in place of \par, and the last of a row
        // adds \row. Two cells of one paragraph each give \cell, then \cell\row; earlier
        // paragraphs within a cell keep \par.
        if (inTable && terminator.size() && !(next && *next == cell)) {
            r += QStringLiteral("\\cell");
            if (!next || next->table != cell.table || next->row != cell.row) r += QStringLiteral("\\row");
        } else {
            r += terminator;
        }
        r += u'\n';
    }
    r += u'}';
    // Everything outside ASCII is already escaped, so this conversion loses nothing.
    return r.toLatin1();
}

}  // namespace

QString RtfWriter::hostEncoded(const QString& s) {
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
            // Each byte becomes two hex digits: U+AC00 is B0 A1 in EUC-KR and gives \'b0\'a1.
            for (char b : *bytes) out += QStringLiteral("\\'%1").arg(uint(uchar(b)), 2, 16, QLatin1Char('0'));
        } else {
            for (QChar unit : c) out += QStringLiteral("\\u%1?").arg(int(qint16(unit.unicode())));
        }
    }
    return out;
}

// The presence of hostFont decides, not what it contains.
QByteArray RtfWriter::rtfData(const AttributedText& text, const Options& options) {
    return options.hostFont ? hostRtf(text, *options.hostFont) : generalRtf(text);
}

}  // namespace qm
