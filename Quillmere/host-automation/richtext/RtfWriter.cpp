#include "host-automation/richtext/RtfWriter.h"

#include "host-automation/richtext/RichTextNumbers.h"

#include <map>

namespace qm {

using richtext::roundedInteger;

namespace {

QString num(double v) { return QString::number(roundedInteger(v)); }
QString twips(double points) { return num(points * 20); }

QString escaped(const QString& s) {
    QString out;
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += u'\\';
            out += c;
        } else if (u == '\t') {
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

QString paragraphControls(const ParagraphStyle* st) {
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
    r += QStringLiteral("\\li") + twips(st->headIndent) + QStringLiteral("\\fi") +
         twips(st->firstLineHeadIndent - st->headIndent);
    if (st->tailIndent < 0) r += QStringLiteral("\\ri") + twips(-st->tailIndent);
    r += QStringLiteral("\\sb") + twips(st->paragraphSpacingBefore) + QStringLiteral("\\sa") + twips(st->paragraphSpacing);
    if (st->lineHeightMultiple > 0)
        r += QStringLiteral("\\sl") + num(st->lineHeightMultiple * 240) + QStringLiteral("\\slmult1");
    else if (st->minimumLineHeight > 0 && st->maximumLineHeight == st->minimumLineHeight)
        r += QStringLiteral("\\sl-") + twips(st->minimumLineHeight) + QStringLiteral("\\slmult0");
    else if (st->minimumLineHeight > 0)
        r += QStringLiteral("\\sl") + twips(st->minimumLineHeight) + QStringLiteral("\\slmult0");
    for (const TabStop& t : st->tabStops) {
        if (t.alignment == TextAlignment::Right) r += QStringLiteral("\\tqr");
        if (t.alignment == TextAlignment::Center) r += QStringLiteral("\\tqc");
        r += QStringLiteral("\\tx") + twips(t.location);
    }
    return r + u' ';
}

}  // namespace

QByteArray RtfWriter::rtfData(const AttributedText& text) {
    std::map<QString, int> fonts;
    std::vector<TextColor> colors;
    for (const auto& run : text.runs()) {
        const TextAttributes& a = *run.attributes;
        if (a.font && !a.font->family.isEmpty()) fonts.emplace(a.font->family, 0);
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
        const TableCell cell = inTable ? st->textBlocks.front() : TableCell{};
        auto cellOf = [&](size_t i) -> std::optional<TableCell> {
            if (i >= paragraphs.size()) return std::nullopt;
            const auto& ps = text.attributesAt(paragraphs[i].location).paragraphStyle;
            if (!ps || ps->textBlocks.empty()) return std::nullopt;
            return ps->textBlocks.front();
        };
        const auto previous = pi > 0 ? cellOf(pi - 1) : std::nullopt;
        if (inTable && (!previous || previous->table != cell.table || previous->row != cell.row)) {
            int columns = 0;
            for (size_t j = pi; auto c = cellOf(j); ++j) {
                if (c->table != cell.table || c->row != cell.row) break;
                columns = std::max(columns, c->column + 1);
            }
            r += QStringLiteral("\\trowd");
            for (int c = 1; c <= columns; ++c) r += QStringLiteral("\\cellx%1").arg(c * 2000);
            r += u'\n';
        }
        r += paragraphControls(st);

        qsizetype end = p.end();
        QString terminator;
        if (end > p.location && isParagraphSeparator(s[end - 1]) && s[end - 1] != QChar(0x2029)) {
            --end;
            if (end > p.location && s[end] == u'\n' && s[end - 1] == u'\r') --end;
            terminator = QStringLiteral("\\par");
        }
        for (const TextRange& piece : text.stretches({p.location, end - p.location}, [](const auto& a, const auto& b) {
                 return a == b;
             })) {
            const TextAttributes& a = text.attributesAt(piece.location);
            QString group = QStringLiteral("{\\plain");
            if (a.font) {
                group += QStringLiteral("\\fs%1").arg(num(a.font->pointSize * 2));
                if (a.font->bold) group += QStringLiteral("\\b");
                if (a.font->italic) group += QStringLiteral("\\i");
            }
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
            group += u' ';
            QString body;
            const QString chunk = s.mid(piece.location, piece.length);
            if (a.attachment) {
                const QString& type = a.attachment->typeIdentifier;
                for (QChar c : chunk) {
                    if (c != QChar(0xFFFC)) {
                        body += escaped(QString(c));
                    } else if (type == u"public.png" || type == u"public.jpeg") {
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
            if (a.link)
                r += QStringLiteral("{\\field{\\*\\fldinst HYPERLINK \"") + escaped(*a.link).replace(u'"', "%22") +
                     QStringLiteral("\"}{\\fldrslt ") + group + body + QStringLiteral("}}}");
            else
                r += group + body + u'}';
        }
        const auto next = cellOf(pi + 1);
        if (inTable && terminator.size() && !(next && *next == cell)) {
            r += QStringLiteral("\\cell");
            if (!next || next->table != cell.table || next->row != cell.row) r += QStringLiteral("\\row");
        } else {
            r += terminator;
        }
        r += u'\n';
    }
    r += u'}';
    return r.toLatin1();
}

}  // namespace qm
