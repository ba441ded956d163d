/*
 * Converts HTML to attributed text and back, with a QTextDocument as the intermediate form in both
 * directions. Reading rewrites point lengths, lets Qt parse the markup, then walks the blocks and
 * their fragments, translating block formats to paragraph styles and character formats to
 * attributes. Writing takes the reverse path, one block per paragraph and one insertion per run.
 * Indents, tail margin and line height use different conventions on the two sides, so the
 * conversions in fromBlockFormat and htmlData have to stay inverses of each other.
 */
#include "host-automation/richtext/HtmlTextReader.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <map>

namespace qm {

namespace {

// A document that answers every resource request with nothing.
class OfflineDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    // Qt asks here for images and style sheets while importing; the empty variant ends the request
    // without a lookup of a file or URL.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Qt's HTML importer takes margins and indents only in pixels and drops point values. Here a
// point is one device-independent pixel, so point lengths of those properties inside style
// attributes and style elements are rewritten as pixels; the text itself is never touched.
QString withPointLengthsAsPixels(const QString& markup) {
    static const QRegularExpression css(QStringLiteral(R"((style\s*=\s*"[^"]*")|(<style[^>]*>.*?</style>))"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    // The first group holds the property name and all text up to the number, the second the number
    // alone, so the replacement can swap just the unit. The excluded characters keep a match
    // inside one declaration.
    static const QRegularExpression length(
        QStringLiteral(R"(((?:margin(?:-left|-right|-top|-bottom)?|text-indent)\s*:[^;"}]*?)(-?[0-9]*\.?[0-9]+)pt)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    for (auto it = css.globalMatch(markup); it.hasNext();) {
        auto m = it.next();
        out += QStringView(markup).mid(last, m.capturedStart() - last);
        QString piece = m.captured(0);
        // Repeat so every length of a shorthand ("margin:1pt 2pt") is converted.
        for (QString previous; previous != piece;) {
            previous = piece;
            // One pass converts one length per declaration, as a match has to begin at a property
            // name. "margin:1pt 2pt" becomes "margin:1px 2pt", then "margin:1px 2px"; the third
            // pass changes nothing and ends the loop.
            piece.replace(length, QStringLiteral("\\1\\2px"));
        }
        out += piece;
        last = m.capturedEnd();
    }
    out += QStringView(markup).mid(last);
    return out;
}

TextAttributes fromCharFormat(const QTextCharFormat& f, const QFont& documentFont) {
    TextAttributes a;
    QString family;
    const QStringList families = f.fontFamilies().toStringList();
    family = families.isEmpty() ? documentFont.family() : families.front();
    // An unset size reads as zero from the format, so the property is tested first and the
    // document font fills the gap.
    double size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : documentFont.pointSizeF();
    a.font = TextFont{family, size, f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() >= QFont::DemiBold,
                      f.fontItalic()};
    if (f.fontUnderline()) a.underlineStyle = 1;
    if (f.fontStrikeOut()) a.strikethroughStyle = 1;
    // Without an explicit brush the color stays absent, which keeps default text apart from text
    // deliberately colored black.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
        QColor c = f.foreground().color();
        a.foregroundColor = TextColor{c.red(), c.green(), c.blue(), c.alpha()};
    }
    if (f.isAnchor() && !f.anchorHref().isEmpty()) a.link = f.anchorHref();
    return a;
}

ParagraphStyle fromBlockFormat(const QTextBlockFormat& b) {
    ParagraphStyle st;
    st.tabStops.clear();
    for (const QTextOption::Tab& t : b.tabPositions())
        st.tabStops.push_back({t.position, t.type == QTextOption::RightTab    ? TextAlignment::Right
                                           : t.type == QTextOption::CenterTab ? TextAlignment::Center
                                                                              : TextAlignment::Left});
    st.headIndent = b.leftMargin();
    // Qt counts the text indent from the left margin, while this style counts both indents from
    // the same edge. A margin of 20 with a text indent of -10 gives a head indent of 20 and a
    // first line at 10.
    st.firstLineHeadIndent = b.leftMargin() + b.textIndent();
    // A right margin is held as a negative tail indent; htmlData negates it again.
    st.tailIndent = -b.rightMargin();
    st.paragraphSpacingBefore = b.topMargin();
    st.paragraphSpacing = b.bottomMargin();
    // Qt stores proportional height as a percentage, so 150 becomes a multiple of 1.5. Other
    // height types leave the multiple at its default.
    if (b.lineHeightType() == QTextBlockFormat::ProportionalHeight && b.lineHeight() > 0)
        st.lineHeightMultiple = b.lineHeight() / 100.0;
    const Qt::Alignment h = b.alignment() & Qt::AlignHorizontal_Mask;
    // alignment() reports a value even when none was set, so only a block with the property
    // overrides the style's default.
    if (b.hasProperty(QTextFormat::BlockAlignment)) {
        if (h & Qt::AlignJustify) st.alignment = TextAlignment::Justified;
        else if (h & Qt::AlignHCenter) st.alignment = TextAlignment::Center;
        else if (h & (Qt::AlignRight | Qt::AlignTrailing)) st.alignment = TextAlignment::Right;
        else if (h & (Qt::AlignLeft | Qt::AlignLeading)) st.alignment = TextAlignment::Left;
    }
    if (b.layoutDirection() == Qt::RightToLeft) st.baseWritingDirection = WritingDirection::RightToLeft;
    if (b.layoutDirection() == Qt::LeftToRight && b.hasProperty(QTextFormat::LayoutDirection))
        st.baseWritingDirection = WritingDirection::LeftToRight;
    return st;
}

}  // namespace

std::optional<AttributedText> HtmlTextReader::read(const QByteArray& html) {
    if (html.size() > kMaxInputBytes) return std::nullopt;
    QString markup = QString::fromUtf8(html);
    if (!markup.contains(u'<')) return std::nullopt;
    // The resource override has to be in place before setHtml, because parsing may already request
    // resources.
    OfflineDocument doc;
    doc.setHtml(withPointLengthsAsPixels(markup));

    AttributedText out;
    std::map<const QTextTable*, int> tables;
    bool first = true;
    TextAttributes previous;  // the last character's attributes of the previous paragraph
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        ParagraphStyle style = fromBlockFormat(block.blockFormat());
        QTextCursor cursor(block);
        if (QTextTable* table = cursor.currentTable()) {
            // Tables are numbered from 1 in the order first met. The number is computed before
            // insertion, and emplace leaves a known table's entry alone, so later cells of that
            // table get the same number.
            auto [it, added] = tables.emplace(table, int(tables.size()) + 1);
            QTextTableCell cell = table->cellAt(block.position());
            style.textBlocks = {TableCell{it->second, cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan()}};
        }
        // The separator ends, and belongs to, the previous paragraph.
        if (!first) out.appendText(QStringLiteral("\n"), previous);
        first = false;
        // Covers a paragraph without fragments: its separator then takes the block's own character
        // format. Otherwise the last fragment replaces this value.
        previous = fromCharFormat(block.charFormat(), doc.defaultFont());
        previous.paragraphStyle = style;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            QString t = frag.text();
            // Qt keeps a line break inside a block as U+2028; the result uses a plain line feed
            // for it.
            t.replace(QChar(0x2028), u'\n');
            TextAttributes a = fromCharFormat(frag.charFormat(), doc.defaultFont());
            // Only the image's name is recorded, with empty data, since nothing is loaded.
            if (frag.charFormat().isImageFormat())
                a.attachment = TextAttachment{QByteArray(), frag.charFormat().toImageFormat().name(), QString()};
            a.paragraphStyle = style;
            out.appendText(t, a);
            previous = a;
            // The separator inherits the font and style of the last fragment, but must not repeat
            // its image or stretch its link over the line end.
            previous.attachment.reset();
            previous.link.reset();
        }
    }
    return out;
}

QByteArray HtmlTextReader::htmlData(const AttributedText& text) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    const QString& s = text.string();
    bool firstBlock = true;
    for (const TextRange& p : paragraphRanges(s)) {
        QTextBlockFormat bf;
        if (const auto& st = text.attributesAt(p.location).paragraphStyle) {
            bf.setLeftMargin(st->headIndent);
            // Turns the absolute first-line indent back into Qt's relative one: 10 minus 20 gives
            // -10, a hanging indent.
            bf.setTextIndent(st->firstLineHeadIndent - st->headIndent);
            // Only a negative tail indent is a distance from the right edge and so has a margin to
            // map to.
            if (st->tailIndent < 0) bf.setRightMargin(-st->tailIndent);
            bf.setTopMargin(st->paragraphSpacingBefore);
            bf.setBottomMargin(st->paragraphSpacing);
            if (st->lineHeightMultiple > 0)
                bf.setLineHeight(st->lineHeightMultiple * 100, QTextBlockFormat::ProportionalHeight);
            if (st->alignment == TextAlignment::Right) bf.setAlignment(Qt::AlignRight);
            if (st->alignment == TextAlignment::Center) bf.setAlignment(Qt::AlignHCenter);
            if (st->alignment == TextAlignment::Justified) bf.setAlignment(Qt::AlignJustify);
            if (st->alignment == TextAlignment::Left) bf.setAlignment(Qt::AlignLeft);
            if (st->baseWritingDirection == WritingDirection::RightToLeft) bf.setLayoutDirection(Qt::RightToLeft);
        }
        // A new document already has one empty block; formatting that one instead of inserting
        // avoids a blank leading paragraph.
        if (firstBlock)
            cursor.setBlockFormat(bf);
        else
            cursor.insertBlock(bf);
        firstBlock = false;
        // The block itself stands for the paragraph end, so trailing separators are cut off;
        // inserting them as text would add another block.
        qsizetype end = p.end();
        while (end > p.location && isParagraphSeparator(s[end - 1])) --end;
        for (const auto& run : text.runs({p.location, end - p.location})) {
            const TextAttributes& a = *run.attributes;
            QTextCharFormat cf;
            if (a.font) {
                cf.setFontFamilies({a.font->family});
                if (a.font->pointSize > 0) cf.setFontPointSize(a.font->pointSize);
                cf.setFontWeight(a.font->bold ? QFont::Bold : QFont::Normal);
                cf.setFontItalic(a.font->italic);
            }
            if (a.underlineStyle && *a.underlineStyle) cf.setFontUnderline(true);
            if (a.strikethroughStyle && *a.strikethroughStyle) cf.setFontStrikeOut(true);
            if (a.foregroundColor)
                cf.setForeground(QColor(a.foregroundColor->red, a.foregroundColor->green, a.foregroundColor->blue,
                                        a.foregroundColor->alpha));
            if (a.link) {
                cf.setAnchor(true);
                cf.setAnchorHref(*a.link);
            }
            QString chunk = s.mid(run.range.location, run.range.length);
            cursor.insertText(chunk, cf);
        }
    }
    return doc.toHtml().toUtf8();
}

}  // namespace qm
