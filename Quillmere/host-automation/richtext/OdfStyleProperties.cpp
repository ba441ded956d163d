/*
 * Translates between OpenDocument style elements and TextAttributes, in both directions. For
 * reading, StyleSheet indexes the style elements of two parsed parts, apply overlays a style and
 * its ancestors into a TextProps, and paragraphAttributes and characterAttributes turn that result
 * into attributes. For writing, textProperties and paragraphProperties build fresh nodes that the
 * same reading code understands, with points and pointsText converting lengths on either side.
 * StyleSheet keeps pointers into the trees it was built from, so both trees must outlive it and
 * their style nodes must not move.
 */
#include "host-automation/richtext/OdfStyleProperties.h"

#include "host-automation/richtext/RichTextNumbers.h"

#include <QRegularExpression>

namespace qm::odf {

// Collects what a chain of styles states. An empty optional means that no style so far has
// mentioned the property, which is different from a stated false or 0: a child can switch off its
// parent's bold only because the two can be told apart.
struct StyleSheet::TextProps {
    std::optional<QString> family, familyAsian;
    std::optional<double> size, sizeAsian;
    std::optional<bool> bold, boldAsian, italic, italicAsian;
    // Values come from lineStyle: 0 for none, 1 for single, 2 for double. A stored 0 cancels an
    // inherited line.
    std::optional<int> underline, strike;
    std::optional<TextColor> color;
    // Paragraph measures, in points.
    std::optional<double> left, indent, right, before, after, lineMultiple, exactLine, leastLine;
    std::optional<TextAlignment> alignment;
    // A present but empty list replaces the parent's stops with none, while an absent one keeps
    // them.
    std::optional<std::vector<TabStop>> tabs;
};

namespace {

// Ends the walk up the parent names. Two styles that name each other as parent would otherwise
// recurse without end. Depths 0 to 32 are merged, and ancestors further up are ignored.
constexpr int kMaxStyleDepth = 32;

QString unquoted(QString family) {
    family = family.trimmed();
    // The length test protects front() and back() on an empty string, and stops a lone quote from
    // counting as both halves of a pair. Quotes that don't match stay in the name.
    if (family.size() >= 2 && (family.front() == u'\'' || family.front() == u'"') && family.back() == family.front())
        family = family.mid(1, family.size() - 2);
    return family;
}

std::optional<TextColor> colorOf(const QString& value) {
    // Only the seven-character "#rrggbb" form is taken, so "#FF8000" gives 255, 128, 0. A missing
    // attribute arrives as an empty string and fails the length test before front() is called.
    if (value.size() != 7 || value.front() != u'#') return std::nullopt;
    bool ok = false;
    const uint rgb = value.mid(1).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return TextColor{int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)};
}

bool isBold(const QString& weight) {
    bool number = false;
    const int w = weight.toInt(&number);
    // Numeric weights count as bold from 600 up: "700" is bold, "500" is not. Text that isn't a
    // number is bold only when it is exactly "bold".
    return number ? w >= 600 : weight == u"bold";
}

// The prefix selects underline or strike-through, since both use the same "-style" and "-type"
// endings. Any style other than "none" (dotted, wave and so on) is reduced to a plain line, 1, or
// to 2 when the type is double.
int lineStyle(const XmlNode& props, const QString& prefix) {
    const QString style = props.attribute(prefix + QStringLiteral("-style"));
    if (style.isEmpty() || style == u"none") return 0;
    return props.attribute(prefix + QStringLiteral("-type")) == u"double" ? 2 : 1;
}

// Judges a single UTF-16 unit. Surrogates (0xD800 to 0xDFFF) lie outside these ranges, so
// characters beyond the basic plane take the non-Asian font properties.
bool eastAsian(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x1100 && u <= 0x11FF) || (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xA960 && u <= 0xA97F) ||
           (u >= 0xAC00 && u <= 0xD7FF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

QString fontFamilyValue(const QString& family) {
    // A name with a space, a Hangul letter or anything else outside this set is put in single
    // quotes, such as 'Noto Sans'. unquoted takes them off again on reading.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return plain.match(family).hasMatch() ? family : QStringLiteral("'") + family + QStringLiteral("'");
}

}  // namespace

std::optional<double> points(const QString& length) {
    // A unit is required, so "12", "120%" and an empty string all give no value. Callers rely on
    // that: they pass attribute() straight in, and a missing attribute leaves the inherited value
    // alone. A leading digit is optional, so ".5in" is 36.
    static const QRegularExpression pattern(QStringLiteral("^(-?[0-9]*\\.?[0-9]+)(pt|in|cm|mm|pc|px)$"));
    const auto m = pattern.match(length.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const double v = m.captured(1).toDouble();
    const QString unit = m.captured(2);
    if (unit == u"pt") return v;
    if (unit == u"in") return v * 72;
    if (unit == u"cm") return v * 72 / 2.54;
    if (unit == u"mm") return v * 72 / 25.4;
    if (unit == u"pc") return v * 12;
    // Only px is left here, at 96 to the inch: 16px is 12pt.
    return v * 0.75;
}

// Printing with exactly three decimals means there is always a point to stop the trimming of
// zeros: 100 goes from "100.000" to "100." to "100", and 12.5 ends as "12.5". Without the fixed
// decimals, the zeros of 100 itself would be lost.
QString pointsText(double points) {
    QString s = QString::number(richtext::roundedInteger(points * 1000) / 1000.0, 'f', 3);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    // A tiny negative length may round to minus zero, which is written like any other zero.
    if (s == u"-0") s = QStringLiteral("0");
    return s + QStringLiteral("pt");
}

StyleSheet::StyleSheet(const XmlNode& content, const XmlNode& styles) {
    // Stores the address of each style under family and name together, because a paragraph style
    // and a text style may share a name. A missing section leaves the table as it was.
    const auto index = [this](const XmlNode* parent, QHash<QString, const XmlNode*>& into) {
        if (!parent) return;
        for (const XmlNode& s : parent->children)
            if (s.name == u"style:style")
                into.insert(s.attribute(QStringLiteral("style:family")) + u':' + s.attribute(QStringLiteral("style:name")), &s);
    };
    index(content.child(QStringLiteral("office:automatic-styles")), m_automatic);
    index(styles.child(QStringLiteral("office:automatic-styles")), m_automatic);
    index(styles.child(QStringLiteral("office:styles")), m_named);
    // Quotes are stripped here too, so a family found through a font face compares equal to one
    // given directly on a style.
    for (const XmlNode* part : {&content, &styles})
        if (const XmlNode* decls = part->child(QStringLiteral("office:font-face-decls")))
            for (const XmlNode& f : decls->children)
                if (f.name == u"style:font-face")
                    m_fontFamilies.insert(f.attribute(QStringLiteral("style:name")),
                                          unquoted(f.attribute(QStringLiteral("svg:font-family"))));
}

const XmlNode* StyleSheet::style(const QString& name, const QString& family) const {
    const QString key = family + u':' + name;
    // Automatic styles are looked up before named ones. A key in neither table gives null, which
    // apply treats as the end of the chain.
    if (const XmlNode* s = m_automatic.value(key)) return s;
    return m_named.value(key);
}

// Recurses to the parent before reading this style, so the farthest ancestor is written first and
// the nearest style wins. With a parent of 10pt bold and a child of 12pt, the result is 12pt bold.
// Since p is changed in place, successive calls stack styles on top of each other.
void StyleSheet::apply(const QString& name, const QString& family, TextProps& p, int depth) const {
    const XmlNode* s = name.isEmpty() ? nullptr : style(name, family);
    // A style without a parent passes an empty name to the next call, which is the usual end of
    // the recursion.
    if (!s || depth > kMaxStyleDepth) return;
    apply(s->attribute(QStringLiteral("style:parent-style-name")), family, p, depth + 1);
    if (const XmlNode* t = s->child(QStringLiteral("style:text-properties"))) {
        // The face name is tried first, but counts only if it was declared; otherwise the direct
        // family is used, cut to the first entry of its comma-separated list. This lambda hides
        // the outer family parameter for the rest of the block.
        const auto family = [&](const QString& name, const QString& direct) -> std::optional<QString> {
            if (t->hasAttribute(name) && m_fontFamilies.contains(t->attribute(name)))
                return m_fontFamilies.value(t->attribute(name));
            if (t->hasAttribute(direct)) return unquoted(t->attribute(direct).section(u',', 0, 0));
            return std::nullopt;
        };
        if (auto f = family(QStringLiteral("style:font-name"), QStringLiteral("fo:font-family"))) p.family = f;
        if (auto f = family(QStringLiteral("style:font-name-asian"), QStringLiteral("style:font-family-asian")))
            p.familyAsian = f;
        // A relative size such as "120%" isn't a length, so the inherited size stays.
        if (auto v = points(t->attribute(QStringLiteral("fo:font-size")))) p.size = v;
        if (auto v = points(t->attribute(QStringLiteral("style:font-size-asian")))) p.sizeAsian = v;
        // Presence has to be tested for weight, style and lines, because the empty string of a
        // missing attribute would itself be read as a statement: not bold here, and italic in the
        // comparison below.
        if (t->hasAttribute(QStringLiteral("fo:font-weight"))) p.bold = isBold(t->attribute(QStringLiteral("fo:font-weight")));
        if (t->hasAttribute(QStringLiteral("style:font-weight-asian")))
            p.boldAsian = isBold(t->attribute(QStringLiteral("style:font-weight-asian")));
        // Anything but "normal" counts as italic, including "oblique".
        if (t->hasAttribute(QStringLiteral("fo:font-style"))) p.italic = t->attribute(QStringLiteral("fo:font-style")) != u"normal";
        if (t->hasAttribute(QStringLiteral("style:font-style-asian")))
            p.italicAsian = t->attribute(QStringLiteral("style:font-style-asian")) != u"normal";
        if (t->hasAttribute(QStringLiteral("style:text-underline-style")))
            p.underline = lineStyle(*t, QStringLiteral("style:text-underline"));
        if (t->hasAttribute(QStringLiteral("style:text-line-through-style")))
            p.strike = lineStyle(*t, QStringLiteral("style:text-line-through"));
        if (auto c = colorOf(t->attribute(QStringLiteral("fo:color")))) p.color = c;
    }
    if (const XmlNode* q = s->child(QStringLiteral("style:paragraph-properties"))) {
        if (auto v = points(q->attribute(QStringLiteral("fo:margin-left")))) p.left = v;
        if (auto v = points(q->attribute(QStringLiteral("fo:text-indent")))) p.indent = v;
        if (auto v = points(q->attribute(QStringLiteral("fo:margin-right")))) p.right = v;
        if (auto v = points(q->attribute(QStringLiteral("fo:margin-top")))) p.before = v;
        if (auto v = points(q->attribute(QStringLiteral("fo:margin-bottom")))) p.after = v;
        // A percentage and a fixed length exclude each other, so setting one clears the other.
        // Otherwise a child's 150% (stored as 1.5) would compete with a fixed height inherited
        // from its parent. A value such as "normal" is neither and changes nothing.
        const QString height = q->attribute(QStringLiteral("fo:line-height"));
        if (height.endsWith(u'%')) {
            p.lineMultiple = height.chopped(1).toDouble() / 100;
            p.exactLine.reset();
        } else if (auto v = points(height)) {
            p.exactLine = v;
            p.lineMultiple.reset();
        }
        if (auto v = points(q->attribute(QStringLiteral("style:line-height-at-least")))) p.leastLine = v;
        // An unknown value keeps the inherited alignment.
        const QString align = q->attribute(QStringLiteral("fo:text-align"));
        if (align == u"start" || align == u"left") p.alignment = TextAlignment::Left;
        else if (align == u"end" || align == u"right") p.alignment = TextAlignment::Right;
        else if (align == u"center") p.alignment = TextAlignment::Center;
        else if (align == u"justify") p.alignment = TextAlignment::Justified;
        // The list replaces the inherited stops as a whole and isn't merged with them. A stop with
        // an unreadable position lands at 0, and types other than right and center become left.
        if (const XmlNode* stops = q->child(QStringLiteral("style:tab-stops"))) {
            std::vector<TabStop> tabs;
            for (const XmlNode& t : stops->children) {
                if (t.name != u"style:tab-stop") continue;
                const QString type = t.attribute(QStringLiteral("style:type"));
                tabs.push_back({points(t.attribute(QStringLiteral("style:position"))).value_or(0),
                                type == u"right"    ? TextAlignment::Right
                                : type == u"center" ? TextAlignment::Center
                                                    : TextAlignment::Left});
            }
            p.tabs = tabs;
        }
    }
}

TextAttributes StyleSheet::paragraphAttributes(const XmlNode& paragraph, const CellPosition& cell) const {
    TextProps p;
    apply(paragraph.attribute(QStringLiteral("text:style-name")), QStringLiteral("paragraph"), p, 0);
    TextAttributes a;
    // A paragraph whose styles state no measure gets no paragraphStyle at all, so it stays
    // distinguishable from one that states zeros. A table cell needs one in any case, to carry its
    // text block.
    const bool measured = p.left || p.indent || p.right || p.before || p.after || p.lineMultiple || p.exactLine ||
                          p.leastLine || p.alignment || p.tabs;
    if (measured || cell.table) {
        ParagraphStyle st;
        st.tabStops = p.tabs.value_or(std::vector<TabStop>{});
        st.headIndent = p.left.value_or(0);
        // OpenDocument gives the first line relative to the left margin, ParagraphStyle from the
        // same edge as headIndent. A hanging indent of left 36 and indent -18 becomes 36 and 18;
        // paragraphProperties subtracts again.
        st.firstLineHeadIndent = st.headIndent + p.indent.value_or(0);
        // A right margin is kept as a negative tail indent: 20 becomes -20.
        st.tailIndent = -p.right.value_or(0);
        st.paragraphSpacingBefore = p.before.value_or(0);
        st.paragraphSpacing = p.after.value_or(0);
        st.lineHeightMultiple = p.lineMultiple.value_or(0);
        // Equal minimum and maximum heights are how paragraphProperties later recognises a fixed
        // line height. A minimum alone means "at least".
        if (p.exactLine) st.minimumLineHeight = st.maximumLineHeight = *p.exactLine;
        else if (p.leastLine) st.minimumLineHeight = *p.leastLine;
        st.alignment = p.alignment.value_or(TextAlignment::Natural);
        if (cell.table) st.textBlocks.push_back(TableCell{cell.table, cell.row, cell.column});
        a.paragraphStyle = st;
    }
    return a;
}

TextAttributes StyleSheet::characterAttributes(const XmlNode& paragraphElement, const TextAttributes& paragraph,
                                               const std::vector<const XmlNode*>& chain, QChar c) const {
    // The paragraph style's character properties are the start of every character's.
    TextProps p;
    apply(paragraphElement.attribute(QStringLiteral("text:style-name")), QStringLiteral("paragraph"), p, 0);
    std::optional<QString> link;
    // Each element's text style is laid over what came before, so the chain must run from the
    // outermost element inwards. With nested links the innermost target is the one kept.
    for (const XmlNode* n : chain) {
        if (n->name == u"text:a") link = n->attribute(QStringLiteral("xlink:href"));
        apply(n->attribute(QStringLiteral("text:style-name")), QStringLiteral("text"), p, 0);
    }
    TextAttributes a = paragraph;
    // The character picks one complete set of font properties, with no falling back to the other.
    // If only the non-Asian size is stated, a Hangul letter gets no size from it.
    const bool asian = eastAsian(c);
    const auto family = asian ? p.familyAsian : p.family;
    const auto size = asian ? p.sizeAsian : p.size;
    const auto bold = asian ? p.boldAsian : p.bold;
    const auto italic = asian ? p.italicAsian : p.italic;
    // One stated property is enough to create a font, and the rest are filled in: bold alone gives
    // an empty family at 12 points. textProperties doesn't write the empty family back.
    if (family || size || bold || italic)
        a.font = TextFont{family.value_or(QString()), size.value_or(12), bold.value_or(false), italic.value_or(false)};
    // A stated "none" has done its work once it has overridden an outer style, so 0 leaves the
    // attribute as the paragraph had it.
    if (p.underline && *p.underline) a.underlineStyle = p.underline;
    if (p.strike && *p.strike) a.strikethroughStyle = p.strike;
    a.foregroundColor = p.color;
    if (link) a.link = link;
    return a;
}

// With a base, only differences are written. Without one, a run that has a font also states its
// normal weight, upright style, absent lines and automatic colour, so that it doesn't pick these
// up from the surrounding text.
std::optional<XmlNode> textProperties(const TextAttributes& a, const TextAttributes* base) {
    XmlNode n;
    n.name = QStringLiteral("style:text-properties");
    const TextAttributes none;
    const TextAttributes& b = base ? *base : none;
    const TextFont noFont;
    const bool hasFont = a.font.has_value();
    const TextFont& f = a.font ? *a.font : noFont;
    const std::optional<TextFont>& bf = b.font;
    // Font values are written three times because the reader chooses between Western and Asian
    // properties by character; the complex set gets the same value.
    if (hasFont && !f.family.isEmpty() && (!bf || bf->family != f.family)) {
        const QString value = fontFamilyValue(f.family);
        n.setAttribute(QStringLiteral("fo:font-family"), value);
        n.setAttribute(QStringLiteral("style:font-family-asian"), value);
        n.setAttribute(QStringLiteral("style:font-family-complex"), value);
    }
    if (hasFont && (!bf || bf->pointSize != f.pointSize) && f.pointSize > 0 && std::isfinite(f.pointSize)) {
        const QString size = pointsText(f.pointSize);
        n.setAttribute(QStringLiteral("fo:font-size"), size);
        n.setAttribute(QStringLiteral("style:font-size-asian"), size);
        n.setAttribute(QStringLiteral("style:font-size-complex"), size);
    }
    // A base without a font counts as not bold, so a bold run over it is written and a normal one
    // isn't.
    if (hasFont && (!base || f.bold != (bf && bf->bold))) {
        const QString weight = f.bold ? QStringLiteral("bold") : QStringLiteral("normal");
        n.setAttribute(QStringLiteral("fo:font-weight"), weight);
        n.setAttribute(QStringLiteral("style:font-weight-asian"), weight);
        n.setAttribute(QStringLiteral("style:font-weight-complex"), weight);
    }
    if (hasFont && (!base || f.italic != (bf && bf->italic))) {
        const QString style = f.italic ? QStringLiteral("italic") : QStringLiteral("normal");
        n.setAttribute(QStringLiteral("fo:font-style"), style);
        n.setAttribute(QStringLiteral("style:font-style-asian"), style);
        n.setAttribute(QStringLiteral("style:font-style-complex"), style);
    }
    const int underline = a.underlineStyle.value_or(0), baseUnderline = b.underlineStyle.value_or(0);
    // "none" is written when the base has a line and this text doesn't. Leaving the attribute out
    // would let the base's line show through.
    if (underline != baseUnderline || (!base && hasFont)) {
        n.setAttribute(QStringLiteral("style:text-underline-style"), underline ? QStringLiteral("solid") : QStringLiteral("none"));
        if (underline) {
            n.setAttribute(QStringLiteral("style:text-underline-width"), QStringLiteral("auto"));
            n.setAttribute(QStringLiteral("style:text-underline-color"), QStringLiteral("font-color"));
            if (underline == 2) n.setAttribute(QStringLiteral("style:text-underline-type"), QStringLiteral("double"));
        }
    }
    const int strike = a.strikethroughStyle.value_or(0), baseStrike = b.strikethroughStyle.value_or(0);
    if (strike != baseStrike || (!base && hasFont)) {
        n.setAttribute(QStringLiteral("style:text-line-through-style"), strike ? QStringLiteral("solid") : QStringLiteral("none"));
        if (strike == 2) n.setAttribute(QStringLiteral("style:text-line-through-type"), QStringLiteral("double"));
    }
    if (a.foregroundColor && a.foregroundColor != b.foregroundColor) {
        const TextColor& c = *a.foregroundColor;
        // The masks keep each channel at two hex digits, so 255, 128, 0 becomes "#ff8000".
        n.setAttribute(QStringLiteral("fo:color"), QStringLiteral("#%1%2%3")
                                                       .arg(c.red & 0xFF, 2, 16, QLatin1Char('0'))
                                                       .arg(c.green & 0xFF, 2, 16, QLatin1Char('0'))
                                                       .arg(c.blue & 0xFF, 2, 16, QLatin1Char('0')));
    } else if (!a.foregroundColor && (!base ? hasFont : bool(b.foregroundColor))) {
        // No colour is the automatic one, said outright: the text takes no colour from where it lands.
        n.setAttribute(QStringLiteral("style:use-window-font-color"), QStringLiteral("true"));
    }
    if (n.attributes.empty()) return std::nullopt;
    return n;
}

XmlNode paragraphProperties(const ParagraphStyle& st) {
    XmlNode n;
    n.name = QStringLiteral("style:paragraph-properties");
    n.setAttribute(QStringLiteral("fo:margin-left"), pointsText(st.headIndent));
    // Only a negative tail indent measures in from the right edge. Zero or a positive value has no
    // margin equivalent here and is written as 0.
    n.setAttribute(QStringLiteral("fo:margin-right"), pointsText(st.tailIndent < 0 ? -st.tailIndent : 0));
    n.setAttribute(QStringLiteral("fo:margin-top"), pointsText(st.paragraphSpacingBefore));
    n.setAttribute(QStringLiteral("fo:margin-bottom"), pointsText(st.paragraphSpacing));
    n.setAttribute(QStringLiteral("fo:text-indent"), pointsText(st.firstLineHeadIndent - st.headIndent));
    // Exactly one line height is written, in this order of precedence: multiple (1.5 as "150%"),
    // fixed, at least, and finally 100%.
    if (st.lineHeightMultiple > 0)
        n.setAttribute(QStringLiteral("fo:line-height"),
                       QString::number(richtext::roundedInteger(st.lineHeightMultiple * 100)) + u'%');
    else if (st.minimumLineHeight > 0 && st.maximumLineHeight == st.minimumLineHeight)
        n.setAttribute(QStringLiteral("fo:line-height"), pointsText(st.minimumLineHeight));
    else if (st.minimumLineHeight > 0)
        n.setAttribute(QStringLiteral("style:line-height-at-least"), pointsText(st.minimumLineHeight));
    else
        n.setAttribute(QStringLiteral("fo:line-height"), QStringLiteral("100%"));
    switch (st.alignment) {
    case TextAlignment::Right: n.setAttribute(QStringLiteral("fo:text-align"), QStringLiteral("end")); break;
    case TextAlignment::Center: n.setAttribute(QStringLiteral("fo:text-align"), QStringLiteral("center")); break;
    case TextAlignment::Justified: n.setAttribute(QStringLiteral("fo:text-align"), QStringLiteral("justify")); break;
    // Natural and Left both become "start", which is read back as Left.
    default: n.setAttribute(QStringLiteral("fo:text-align"), QStringLiteral("start")); break;
    }
    XmlNode stops;
    stops.name = QStringLiteral("style:tab-stops");
    for (const TabStop& t : st.tabStops) {
        XmlNode s;
        s.name = QStringLiteral("style:tab-stop");
        s.setAttribute(QStringLiteral("style:position"), pointsText(t.location));
        // Left stops carry no type, since the reader takes a missing type as left.
        if (t.alignment == TextAlignment::Right) s.setAttribute(QStringLiteral("style:type"), QStringLiteral("right"));
        if (t.alignment == TextAlignment::Center) s.setAttribute(QStringLiteral("style:type"), QStringLiteral("center"));
        stops.children.push_back(std::move(s));
    }
    // Added even without any stops: when read back, the empty list removes inherited ones.
    n.children.push_back(std::move(stops));
    return n;
}

}  // namespace qm::odf
