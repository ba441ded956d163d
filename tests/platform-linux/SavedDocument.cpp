/*
 * Reads a saved ODF text document or .docx package back for comparison, as normalised XML and as
 * plain text with the look of its characters. SavedDocument::read unzips and parses the content
 * and style parts, walks the body through OdfLooks or DocxLooks into a LookSink, then strips what
 * differs between saves of one document and writes canonical lines. The walk has to come before
 * the stripping, because the look classes keep pointers into the parsed trees. partDifferences
 * compares the canonical parts line by line; changedLooks compares the looks of characters that an
 * edit script pairs up.
 */
#include "SavedDocument.h"

#include "ai-proposals/AIStyleKeepingReplacement.h"
#include "host-automation/richtext/OdfXmlTree.h"
#include "host-automation/richtext/ZipArchive.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <functional>

namespace qm::test {

using odf::XmlNode;

namespace {

// ---- what a save writes differently for the same document ----

bool isRsid(const QString& attribute) {
    // The w:rsid prefix takes in the whole family, such as w:rsidR, w:rsidRPr and w:rsidP. These
    // ids follow editing sessions and not what the document says, so left in they would make equal
    // documents compare as different.
    return attribute == u"officeooo:rsid" || attribute == u"officeooo:paragraph-rsid" ||
           attribute.startsWith(QLatin1String("w:rsid")) || attribute == u"w14:paraId" || attribute == u"w14:textId";
}

// Rsids go, and the soft page breaks of the layout Writer had when it saved; texts that the
// breaks separated are one again.
void dropSaveNoise(XmlNode& n) {
    std::erase_if(n.attributes, [](const auto& a) { return isRsid(a.first); });
    // The children are gathered afresh so that text pieces can be joined: "In the ", a soft page
    // break and "beginning" end as the one text "In the beginning". Kept apart they would give two
    // canonical lines, and a moved page break would look like an edit.
    std::vector<XmlNode> kept;
    for (XmlNode& c : n.children) {
        if (c.name == u"text:soft-page-break") continue;
        dropSaveNoise(c);
        if (c.isText() && !kept.empty() && kept.back().isText())
            kept.back().text += c.text;
        else
            kept.push_back(std::move(c));
    }
    n.children = std::move(kept);
}

// Writes the tree depth first, one line for a text or a childless element and an opening and a
// closing line for an element with children, indented one space per level. Line-based output lets
// partDifferences point at the place where two parts part ways.
void canonical(const XmlNode& n, int depth, QStringList& lines) {
    const QString indent(depth, u' ');
    if (n.isText()) {
        lines << indent + QStringLiteral("\"") + n.text + u'"';
        return;
    }
    // A sorted copy is written, so two elements that hold the same attributes in a different order
    // give the same line, and the tree itself stays as it was.
    auto attributes = n.attributes;
    std::sort(attributes.begin(), attributes.end());
    QString open = indent + u'<' + n.name;
    for (const auto& [key, value] : attributes) open += u' ' + key + QStringLiteral("=\"") + value + u'"';
    if (n.children.empty()) {
        lines << open + QStringLiteral("/>");
        return;
    }
    lines << open + u'>';
    for (const XmlNode& c : n.children) canonical(c, depth + 1, lines);
    lines << indent + QStringLiteral("</") + n.name + u'>';
}

QString canonicalText(const XmlNode& n) {
    QStringList lines;
    canonical(n, 0, lines);
    return lines.join(u'\n');
}

// Matching by ending covers the attribute in whatever namespace it stands: text:style-name,
// table:style-name and also style:parent-style-name, which lets a chain of parents be resolved in
// the same way as a reference from the body.
bool namesAStyle(const QString& attribute) {
    return attribute.endsWith(QLatin1String("style-name")) || attribute.endsWith(QLatin1String("page-layout-name"));
}

// Automatic styles are the part's own names for properties: each reference to one becomes the
// properties it stands for (a style that says nothing but its parent becomes the parent), and
// the automatic styles themselves go, used or not.
void inlineAutomaticStyles(XmlNode& part) {
    XmlNode* holder = part.child(QStringLiteral("office:automatic-styles"));
    if (!holder) return;
    // The hash points into the holder's own children, so these must stay in place until the last
    // reference has been replaced; the holder is emptied only at the very end.
    QHash<QString, const XmlNode*> automatic;
    for (const XmlNode& s : holder->children)
        if (s.hasAttribute(QStringLiteral("style:name"))) automatic.insert(s.attribute(QStringLiteral("style:name")), &s);
    QHash<QString, QString> standsFor;
    // Gives the text that stands for an automatic style, working out the styles it refers to first
    // and remembering the result in standsFor. A P1 with nothing but its family and the parent
    // "Standard" becomes "Standard"; one that also has text properties becomes "auto{...}" with
    // them written out. The depth limit ends a circle of references by leaving the bare name.
    std::function<QString(const QString&, int)> meaning = [&](const QString& name, int depth) -> QString {
        if (auto it = standsFor.find(name); it != standsFor.end()) return *it;
        const XmlNode* s = automatic.value(name);
        if (!s || depth > 16) return name;
        XmlNode copy = *s;
        // The name goes before the style is written out: the same properties may be called P1 in
        // one save and P3 in the next, and both must give the same text.
        std::erase_if(copy.attributes, [](const auto& a) { return a.first == u"style:name"; });
        for (auto& [key, value] : copy.attributes)
            if (namesAStyle(key) && automatic.contains(value) && value != name) value = meaning(value, depth + 1);
        const bool onlyParent = copy.children.empty() && copy.attributes.size() <= 2 &&
                                std::all_of(copy.attributes.begin(), copy.attributes.end(), [](const auto& a) {
                                    return a.first == u"style:family" || a.first == u"style:parent-style-name";
                                });
        // simplified() folds the line breaks and indentation of the canonical text into single
        // spaces, so the properties fit into an attribute value and the element that uses them
        // still takes one line.
        const QString text = onlyParent ? copy.attribute(QStringLiteral("style:parent-style-name"))
                                        : QStringLiteral("auto{") + canonicalText(copy).simplified() + u'}';
        standsFor.insert(name, text);
        return text;
    };
    std::function<void(XmlNode&)> replace = [&](XmlNode& n) {
        for (auto& [key, value] : n.attributes)
            if (namesAStyle(key) && automatic.contains(value)) value = meaning(value, 0);
        for (XmlNode& c : n.children) replace(c);
    };
    // The holder is passed over because meaning() reads its styles as they stand and resolves the
    // references between them on its own copies.
    for (XmlNode& c : part.children)
        if (c.name != u"office:automatic-styles") replace(c);
    holder->children.clear();
}

void collectFonts(const XmlNode& n, QSet<QString>& into) {
    for (const auto& [key, value] : n.attributes)
        if (key.startsWith(QLatin1String("style:font-name"))) into.insert(value);
    for (const XmlNode& c : n.children) collectFonts(c, into);
}

// Fonts are gathered from both parts before a declaration is removed from either, since a face
// declared in one part stays if the other part names it. The declarations themselves are left out
// of the gathering.
void dropUnusedFontFaces(std::vector<XmlNode*> parts) {
    QSet<QString> used;
    for (XmlNode* p : parts)
        for (const XmlNode& c : p->children)
            if (c.name != u"office:font-face-decls") collectFonts(c, used);
    for (XmlNode* p : parts)
        if (XmlNode* decls = p->child(QStringLiteral("office:font-face-decls")))
            std::erase_if(decls->children, [&](const XmlNode& f) {
                return f.name == u"style:font-face" && !used.contains(f.attribute(QStringLiteral("style:name")));
            });
}

// The parts' canonical texts, automatic styles written out where they are used.
std::map<QString, QString> odfParts(XmlNode content, XmlNode styles) {
    // Styles are inlined first, so a font named just by an automatic style that nothing refers to
    // no longer keeps its declaration. Both trees are taken by value, which leaves a caller's
    // copies untouched.
    for (XmlNode* part : {&content, &styles}) inlineAutomaticStyles(*part);
    dropUnusedFontFaces({&content, &styles});
    return {{QStringLiteral("content.xml"), canonicalText(content)}, {QStringLiteral("styles.xml"), canonicalText(styles)}};
}

// The widths Writer computes for a table and its columns once its layout has measured them.
const std::pair<const char*, const char*> kComputedWidths[] = {
    {"style:table-properties", "style:width"},
    {"style:table-column-properties", "style:column-width"},
};

// `after`'s automatic table and column styles without the computed widths that the style of
// the same name in `before` does not have; whether there were any.
bool dropWidthsAbsentFrom(const XmlNode& before, XmlNode& after) {
    // Styles are matched by name and family, so this has to run on trees whose automatic styles
    // have not been inlined yet; after inlining the holder is empty and there is nothing left to
    // match.
    const XmlNode* was = before.child(QStringLiteral("office:automatic-styles"));
    XmlNode* now = after.child(QStringLiteral("office:automatic-styles"));
    if (!was || !now) return false;
    bool dropped = false;
    QHash<QString, const XmlNode*> previous;
    for (const XmlNode& s : was->children)
        if (s.name == u"style:style") previous.insert(s.attribute(QStringLiteral("style:name")), &s);
    for (XmlNode& s : now->children) {
        const QString family = s.attribute(QStringLiteral("style:family"));
        if (s.name != u"style:style" || (family != u"table" && family != u"table-column")) continue;
        const XmlNode* old = previous.value(s.attribute(QStringLiteral("style:name")));
        if (!old || old->attribute(QStringLiteral("style:family")) != family) continue;
        for (const auto& [element, attribute] : kComputedWidths) {
            XmlNode* properties = s.child(QLatin1String(element));
            const XmlNode* oldProperties = old->child(QLatin1String(element));
            // A width the earlier style already had is kept, so a real change still shows: from
            // 15cm to 17cm stays a difference, while a 17cm that appears where no width stood is
            // dropped.
            if (!properties || (oldProperties && oldProperties->hasAttribute(QLatin1String(attribute)))) continue;
            dropped |= std::erase_if(properties->attributes, [&](const auto& a) { return a.first == QLatin1String(attribute); }) > 0;
        }
    }
    return dropped;
}

// ---- what characters look like ----

double pointsOf(const QString& length, double inherited) {
    // Turns a length into points: "2.54cm" gives 72, and "120%" of an inherited 10 gives 12. A
    // length without a unit from the table leaves the inherited size as it is.
    const QString v = length.trimmed();
    if (v.endsWith(u'%')) return inherited * v.chopped(1).toDouble() / 100;
    static const std::pair<const char*, double> units[] = {{"pt", 1}, {"in", 72}, {"cm", 72 / 2.54}, {"mm", 72 / 25.4}, {"pc", 12}};
    for (const auto& [unit, factor] : units)
        if (v.endsWith(QLatin1String(unit))) return v.chopped(int(strlen(unit))).toDouble() * factor;
    return inherited;
}

QString unquoted(QString family) {
    // Only the first family of a list counts, without its quotes: "'Noto Serif', serif" gives Noto
    // Serif. This lets a quoted and an unquoted spelling of the same font compare equal.
    family = family.section(u',', 0, 0).trimmed();
    if (family.size() >= 2 && (family.front() == u'\'' || family.front() == u'"')) family = family.mid(1, family.size() - 2);
    return family;
}

// Works out looks in layers: the paragraph default, then a style's ancestors from the topmost
// down, then the style itself. It holds pointers to nodes of both trees, so the trees must outlive
// it and keep their nodes in place while it is in use.
class OdfLooks {
public:
    OdfLooks(const XmlNode& content, const XmlNode& styles) {
        for (const XmlNode* part : {&content, &styles}) {
            if (const XmlNode* decls = part->child(QStringLiteral("office:font-face-decls")))
                for (const XmlNode& f : decls->children)
                    m_fonts.insert(f.attribute(QStringLiteral("style:name")), unquoted(f.attribute(QStringLiteral("svg:font-family"))));
            for (const char* holder : {"office:automatic-styles", "office:styles"})
                if (const XmlNode* h = part->child(QLatin1String(holder)))
                    for (const XmlNode& s : h->children) {
                        // The family is part of the key because ODF lets a paragraph style and a
                        // text style share a name: "paragraph:Emphasis" and "text:Emphasis" are
                        // two entries.
                        if (s.name == u"style:style")
                            m_styles.insert(s.attribute(QStringLiteral("style:family")) + u':' + s.attribute(QStringLiteral("style:name")), &s);
                        if (s.name == u"style:style" && QLatin1String(holder) == QLatin1String("office:automatic-styles") &&
                            s.attribute(QStringLiteral("style:family")) == u"paragraph")
                            m_automaticParents.insert(s.attribute(QStringLiteral("style:name")),
                                                      s.attribute(QStringLiteral("style:parent-style-name")));
                        if (s.name == u"style:default-style" && s.attribute(QStringLiteral("style:family")) == u"paragraph")
                            m_default = s.child(QStringLiteral("style:text-properties"));
                    }
        }
    }

    CharacterLook base() const {
        CharacterLook look;
        look.colour = QStringLiteral("auto");
        if (m_default) apply(*m_default, look);
        return look;
    }
    // The parent is applied before the style's own properties, so the nearest setting wins and a
    // relative size has its base: a parent of 10pt and a child of 120% give 12. An unknown name
    // leaves the look unchanged, and the depth limit stops a circle of parents.
    void applyStyle(const QString& name, const QString& family, CharacterLook& look, int depth = 0) const {
        const XmlNode* s = m_styles.value(family + u':' + name);
        if (!s || depth > 32) return;
        applyStyle(s->attribute(QStringLiteral("style:parent-style-name")), family, look, depth + 1);
        if (const XmlNode* t = s->child(QStringLiteral("style:text-properties"))) apply(*t, look);
    }

    // The named paragraph style a paragraph of this style name is of.
    QString namedParagraphStyle(const QString& name) const { return m_automaticParents.value(name, name); }

private:
    // Only attributes that are present are written, which is what makes layering work: whatever a
    // style does not mention keeps the value from the layer below.
    void apply(const XmlNode& t, CharacterLook& look) const {
        const auto family = [&](const char* name, const char* direct, QString& into) {
            // A declared font name wins over a family given directly. It is looked up in the font
            // declarations, and a name without a declaration stands for itself.
            if (t.hasAttribute(QLatin1String(name))) into = m_fonts.value(t.attribute(QLatin1String(name)), t.attribute(QLatin1String(name)));
            else if (t.hasAttribute(QLatin1String(direct))) into = unquoted(t.attribute(QLatin1String(direct)));
        };
        family("style:font-name", "fo:font-family", look.westernFamily);
        family("style:font-name-asian", "style:font-family-asian", look.asianFamily);
        if (t.hasAttribute(QStringLiteral("fo:font-size"))) look.westernSize = pointsOf(t.attribute(QStringLiteral("fo:font-size")), look.westernSize);
        if (t.hasAttribute(QStringLiteral("style:font-size-asian")))
            look.asianSize = pointsOf(t.attribute(QStringLiteral("style:font-size-asian")), look.asianSize);
        // Weights come as words or numbers. "normal" converts to 0 and so is not bold, "700" is,
        // and "bold" needs its own test because it would convert to 0 as well.
        const auto bold = [](const QString& w) { return w == u"bold" || w.toInt() >= 600; };
        if (t.hasAttribute(QStringLiteral("fo:font-weight"))) look.westernBold = bold(t.attribute(QStringLiteral("fo:font-weight")));
        if (t.hasAttribute(QStringLiteral("style:font-weight-asian"))) look.asianBold = bold(t.attribute(QStringLiteral("style:font-weight-asian")));
        if (t.hasAttribute(QStringLiteral("fo:font-style"))) look.westernItalic = t.attribute(QStringLiteral("fo:font-style")) != u"normal";
        if (t.hasAttribute(QStringLiteral("style:font-style-asian")))
            look.asianItalic = t.attribute(QStringLiteral("style:font-style-asian")) != u"normal";
        if (t.hasAttribute(QStringLiteral("fo:color"))) look.colour = t.attribute(QStringLiteral("fo:color")).toLower();
        // This comes after fo:color on purpose of order: when a style carries both, the window
        // font colour decides and the look says "auto".
        if (t.attribute(QStringLiteral("style:use-window-font-color")) == u"true") look.colour = QStringLiteral("auto");
        if (t.hasAttribute(QStringLiteral("style:text-underline-style"))) {
            const QString style = t.attribute(QStringLiteral("style:text-underline-style"));
            // 0 is no underline, 1 a single and 2 a double one, the same numbers DocxLooks uses.
            // Line patterns such as dotted or wavy count by their type alone.
            look.underline = style == u"none" ? 0 : t.attribute(QStringLiteral("style:text-underline-type")) == u"double" ? 2
                                                                                                                          : 1;
        }
    }

    QHash<QString, QString> m_fonts;
    QHash<QString, const XmlNode*> m_styles;
    QHash<QString, QString> m_automaticParents;
    const XmlNode* m_default = nullptr;
};

// Walks the body of either format, calling `character` for each UTF-16 unit with the look of
// its paragraph and spans, and `paragraphEnd` between paragraphs.
struct LookSink {
    // The three references are the output of the walk and belong to the caller. Text and looks
    // grow together, one look for each UTF-16 unit, so a position in the text is also an index
    // into the looks; styles has one entry for each paragraph.
    QString& text;
    std::vector<CharacterLook>& looks;
    std::vector<QString>& styles;
    bool started = false;
    CharacterLook paragraphLook;
    // The break is written when the next paragraph begins, with the look of the paragraph it ends.
    // Paragraphs "A" and "B" give the text "A\nB", three looks and two style names, with no break
    // at the end.
    void paragraph(const CharacterLook& look, const QString& style) {
        styles.push_back(style);
        if (started) {
            text += u'\n';
            looks.push_back(paragraphLook);
        }
        started = true;
        paragraphLook = look;
    }
    void character(QChar c, const CharacterLook& look) {
        text += c;
        looks.push_back(look);
    }
};

void odfInlines(const XmlNode& parent, const OdfLooks& styles, const CharacterLook& look, LookSink& sink) {
    for (const XmlNode& n : parent.children) {
        if (n.isText()) {
            // A line break or tab inside ODF text is mere white space, so it becomes a space. A
            // real tab or line break has an element of its own, handled below.
            for (QChar c : n.text) sink.character(c == u'\n' || c == u'\t' || c == u'\r' ? u' ' : c, look);
        } else if (n.name == u"text:span" || n.name == u"text:a") {
            // The span works on a copy, so its style ends with it and the text after it has the
            // surrounding look again. Nested spans build on the outer one.
            CharacterLook inner = look;
            styles.applyStyle(n.attribute(QStringLiteral("text:style-name")), QStringLiteral("text"), inner);
            odfInlines(n, styles, inner, sink);
        } else if (n.name == u"text:s") {
            // text:c is the number of spaces. When it is missing the conversion gives 0, and the
            // maximum turns that into the one space the element then stands for.
            for (int i = 0; i < std::max(1, n.attribute(QStringLiteral("text:c")).toInt()); ++i) sink.character(u' ', look);
        } else if (n.name == u"text:tab") {
            sink.character(u'\t', look);
        } else if (n.name == u"text:line-break") {
            // U+2028 keeps a line break within a paragraph apart from the "\n" between paragraphs,
            // so splitting or joining a paragraph shows in the text.
            sink.character(QChar(0x2028), look);
        }
    }
}

// Goes down through containers such as lists, tables and sections until it meets a paragraph or
// heading. Annotations, notes and drawings are not entered here, so their paragraphs do not mix
// with the body's.
void odfBlocks(const XmlNode& parent, const OdfLooks& styles, LookSink& sink) {
    for (const XmlNode& n : parent.children) {
        if (n.name == u"text:p" || n.name == u"text:h") {
            CharacterLook look = styles.base();
            styles.applyStyle(n.attribute(QStringLiteral("text:style-name")), QStringLiteral("paragraph"), look);
            sink.paragraph(look, styles.namedParagraphStyle(n.attribute(QStringLiteral("text:style-name"))));
            odfInlines(n, styles, look, sink);
        } else if (!n.isText() && n.name != u"office:annotation" && n.name != u"text:note" &&
                   !n.name.startsWith(QLatin1String("draw:"))) {
            odfBlocks(n, styles, sink);
        }
    }
}

// The .docx counterpart of OdfLooks: document defaults, then the paragraph style with its
// ancestors, then the run's character style and its direct formatting. It too points into the tree
// it was built from, which must stay unchanged while it is used.
class DocxLooks {
public:
    explicit DocxLooks(const XmlNode& styles) {
        if (const XmlNode* defaults = styles.child(QStringLiteral("w:docDefaults")))
            if (const XmlNode* r = defaults->child(QStringLiteral("w:rPrDefault"))) m_defaults = r->child(QStringLiteral("w:rPr"));
        for (const XmlNode& s : styles.children) {
            if (s.name != u"w:style") continue;
            m_styles.insert(s.attribute(QStringLiteral("w:styleId")), &s);
            // This style applies to a paragraph that names none, which in a .docx is the usual way
            // to write ordinary body text.
            if (s.attribute(QStringLiteral("w:type")) == u"paragraph" && s.attribute(QStringLiteral("w:default")) == u"1")
                m_defaultParagraph = s.attribute(QStringLiteral("w:styleId"));
        }
    }
    CharacterLook paragraph(const XmlNode& p) const {
        CharacterLook look;
        look.colour = QStringLiteral("auto");
        if (m_defaults) apply(*m_defaults, look);
        applyStyle(paragraphStyle(p), look);
        return look;
    }
    QString paragraphStyle(const XmlNode& p) const {
        if (const XmlNode* pPr = p.child(QStringLiteral("w:pPr")))
            if (const XmlNode* ps = pPr->child(QStringLiteral("w:pStyle"))) return ps->attribute(QStringLiteral("w:val"));
        return m_defaultParagraph;
    }
    // The look comes in by value, so each run starts from its paragraph and not from the run
    // before it. The character style goes on first, since direct formatting has to override it.
    CharacterLook run(const XmlNode& r, CharacterLook look) const {
        if (const XmlNode* rPr = r.child(QStringLiteral("w:rPr"))) {
            if (const XmlNode* rs = rPr->child(QStringLiteral("w:rStyle"))) applyStyle(rs->attribute(QStringLiteral("w:val")), look);
            apply(*rPr, look);
        }
        return look;
    }

private:
    void applyStyle(const QString& id, CharacterLook& look, int depth = 0) const {
        const XmlNode* s = m_styles.value(id);
        if (!s || depth > 32) return;
        if (const XmlNode* based = s->child(QStringLiteral("w:basedOn"))) applyStyle(based->attribute(QStringLiteral("w:val")), look, depth + 1);
        if (const XmlNode* rPr = s->child(QStringLiteral("w:rPr"))) apply(*rPr, look);
    }
    // A bare <w:b/> has no value and means on, while w:val="0" or "false" switches off what a
    // style had switched on.
    static bool on(const XmlNode& n) {
        const QString v = n.attribute(QStringLiteral("w:val"));
        return v.isEmpty() || v == u"true" || v == u"1" || v == u"on";
    }
    static void apply(const XmlNode& rPr, CharacterLook& look) {
        if (const XmlNode* f = rPr.child(QStringLiteral("w:rFonts"))) {
            if (f->hasAttribute(QStringLiteral("w:ascii"))) look.westernFamily = f->attribute(QStringLiteral("w:ascii"));
            if (f->hasAttribute(QStringLiteral("w:eastAsia"))) look.asianFamily = f->attribute(QStringLiteral("w:eastAsia"));
        }
        // w:sz counts half points, so 24 is 12pt. The one value sets both sizes, which ODF keeps
        // in separate attributes.
        if (const XmlNode* sz = rPr.child(QStringLiteral("w:sz"))) look.westernSize = look.asianSize = sz->attribute(QStringLiteral("w:val")).toDouble() / 2;
        if (const XmlNode* b = rPr.child(QStringLiteral("w:b"))) look.westernBold = look.asianBold = on(*b);
        if (const XmlNode* i = rPr.child(QStringLiteral("w:i"))) look.westernItalic = look.asianItalic = on(*i);
        if (const XmlNode* c = rPr.child(QStringLiteral("w:color"))) {
            const QString v = c->attribute(QStringLiteral("w:val"));
            // The hash sign and lower case bring "FF0000" to "#ff0000", the form the ODF side has,
            // so looks from the two formats can be compared.
            look.colour = v == u"auto" ? v : u'#' + v.toLower();
        }
        if (const XmlNode* u = rPr.child(QStringLiteral("w:u"))) {
            const QString v = u->attribute(QStringLiteral("w:val"));
            look.underline = v == u"none" ? 0 : v == u"double" ? 2
                                                               : 1;
        }
    }

    const XmlNode* m_defaults = nullptr;
    QHash<QString, const XmlNode*> m_styles;
    QString m_defaultParagraph;
};

// Inserted text counts as part of the document. Tracked deletions are not among the elements
// entered, so deleted words do not appear in the text.
void docxInlines(const XmlNode& parent, const DocxLooks& styles, const CharacterLook& paragraph, LookSink& sink) {
    for (const XmlNode& n : parent.children) {
        if (n.name == u"w:r") {
            const CharacterLook look = styles.run(n, paragraph);
            for (const XmlNode& c : n.children) {
                if (c.name == u"w:t")
                    for (const XmlNode& t : c.children)
                        for (QChar ch : t.text) sink.character(ch, look);
                if (c.name == u"w:tab") sink.character(u'\t', look);
                // A break with a type, such as a page or column break, belongs to the layout and
                // adds no character; a plain one is a line break.
                if (c.name == u"w:br" && c.attribute(QStringLiteral("w:type")).isEmpty()) sink.character(QChar(0x2028), look);
            }
        } else if (n.name == u"w:hyperlink" || n.name == u"w:smartTag" || n.name == u"w:ins" || n.name == u"w:fldSimple") {
            docxInlines(n, styles, paragraph, sink);
        }
    }
}

void docxBlocks(const XmlNode& parent, const DocxLooks& styles, LookSink& sink) {
    for (const XmlNode& n : parent.children) {
        if (n.name == u"w:p") {
            const CharacterLook look = styles.paragraph(n);
            sink.paragraph(look, styles.paragraphStyle(n));
            docxInlines(n, styles, look, sink);
        } else if (n.name == u"w:tbl" || n.name == u"w:tr" || n.name == u"w:tc" || n.name == u"w:sdt" ||
                   n.name == u"w:sdtContent") {
            docxBlocks(n, styles, sink);
        }
    }
}

}  // namespace

QString CharacterLook::describe() const {
    // The two families are filled in by one call, so a per cent sign in the first cannot be taken
    // for the second's place. A result reads like "Batang/Batang 10/10pt bold(1/0) #ff0000", where
    // 1/0 means bold in Western but not in Asian text.
    return QStringLiteral("%1/%2 %3/%4pt%5%6%7 %8%9")
        .arg(westernFamily, asianFamily)
        .arg(westernSize)
        .arg(asianSize)
        .arg(westernBold || asianBold ? QStringLiteral(" bold(%1/%2)").arg(westernBold).arg(asianBold) : QString())
        .arg(westernItalic || asianItalic ? QStringLiteral(" italic") : QString())
        .arg(underline ? QStringLiteral(" underline%1").arg(underline) : QString())
        .arg(colour)
        .arg(QString());
}

// On failure the result is empty and the reason goes to why, which may be null when the caller
// does not want it.
std::optional<SavedDocument> SavedDocument::read(const QString& path, QString* why) {
    const auto fail = [why](const QString& reason) -> std::optional<SavedDocument> {
        if (why) *why = reason;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot open ") + path);
    const auto entries = ZipArchive::read(file.readAll());
    if (!entries) return fail(path + QStringLiteral(" is not a zip package"));
    std::map<QString, XmlNode> xml;
    for (const auto& e : *entries) {
        // These four parts are all that is parsed. Others, such as meta.xml with its time of
        // saving, are passed over and cannot cause a difference.
        if (e.name != u"content.xml" && e.name != u"styles.xml" && e.name != u"word/document.xml" &&
            e.name != u"word/styles.xml")
            continue;
        auto tree = odf::parseXml(e.data);
        if (!tree) return fail(e.name + QStringLiteral(" is not XML"));
        xml.emplace(e.name, std::move(*tree));
    }
    SavedDocument out;
    LookSink sink{out.m_text, out.m_looks, out.m_paragraphStyles, false, CharacterLook{}};
    if (xml.count(QStringLiteral("content.xml")) && xml.count(QStringLiteral("styles.xml"))) {
        XmlNode& content = xml[QStringLiteral("content.xml")];
        XmlNode& styles = xml[QStringLiteral("styles.xml")];
        const OdfLooks looks(content, styles);
        if (const XmlNode* body = content.child(QStringLiteral("office:body")))
            if (const XmlNode* text = body->child(QStringLiteral("office:text"))) odfBlocks(*text, looks, sink);
        // The looks point into these trees, and removing noise rebuilds their child lists, so the
        // body must have been walked by now. The text loses nothing by the order, as the walk
        // passes over soft page breaks.
        for (XmlNode* part : {&content, &styles}) dropSaveNoise(*part);
        // Copies are kept with their automatic styles still in place, because partDifferences
        // needs the style names to match table widths; the next step consumes the originals.
        out.m_trees.emplace(QStringLiteral("content.xml"), content);
        out.m_trees.emplace(QStringLiteral("styles.xml"), styles);
        out.m_parts = odfParts(std::move(content), std::move(styles));
    } else if (xml.count(QStringLiteral("word/document.xml")) && xml.count(QStringLiteral("word/styles.xml"))) {
        XmlNode& document = xml[QStringLiteral("word/document.xml")];
        XmlNode& styles = xml[QStringLiteral("word/styles.xml")];
        const DocxLooks looks(styles);
        if (const XmlNode* body = document.child(QStringLiteral("w:body"))) docxBlocks(*body, looks, sink);
        for (XmlNode* part : {&document, &styles}) dropSaveNoise(*part);
        // No trees are kept for this format, so partDifferences leaves out its width step and
        // compares the parts as they are.
        out.m_parts.emplace(QStringLiteral("word/document.xml"), canonicalText(document));
        out.m_parts.emplace(QStringLiteral("word/styles.xml"), canonicalText(styles));
    } else {
        return fail(path + QStringLiteral(" holds neither content.xml and styles.xml nor word/document.xml and word/styles.xml"));
    }
    return out;
}

QStringList partDifferences(const SavedDocument& before, const SavedDocument& after) {
    std::map<QString, QString> afterParts = after.parts();
    const QString content = QStringLiteral("content.xml"), styles = QStringLiteral("styles.xml");
    // The widths are looked at only when the parts already differ and both documents kept their
    // trees; equal parts need no second reading.
    if (before.parts() != afterParts && before.m_trees.count(content) && before.m_trees.count(styles) &&
        after.m_trees.count(content) && after.m_trees.count(styles)) {
        XmlNode c = after.m_trees.at(content), s = after.m_trees.at(styles);
        // The single | makes both calls run. With || a width dropped from the content would leave
        // the styles unexamined.
        const bool dropped = dropWidthsAbsentFrom(before.m_trees.at(content), c) |
                             dropWidthsAbsentFrom(before.m_trees.at(styles), s);
        // Only where the trees are still what the parts were written from.
        if (dropped && odfParts(after.m_trees.at(content), after.m_trees.at(styles)) == afterParts)
            afterParts = odfParts(std::move(c), std::move(s));
    }
    QStringList out;
    for (const auto& [name, text] : before.parts()) {
        const auto it = afterParts.find(name);
        if (it == afterParts.end()) {
            out << name + QStringLiteral(": missing");
            continue;
        }
        if (it->second == text) continue;
        const QStringList a = text.split(u'\n'), b = it->second.split(u'\n');
        qsizetype head = 0;
        while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
        // The common end is counted only in what the common beginning left over, so no line is
        // counted twice. With x, x before and x after, the head is 1 and the tail 0, and the
        // second x is reported as removed.
        qsizetype tail = 0;
        while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
        out << QStringLiteral("%1, from line %2:").arg(name).arg(head + 1);
        // Each side shows at most 12 lines of 300 characters, which keeps a failure readable when
        // inlined styles make lines long.
        for (qsizetype i = head; i < a.size() - tail && i < head + 12; ++i) out << QStringLiteral("- ") + a[i].left(300);
        for (qsizetype i = head; i < b.size() - tail && i < head + 12; ++i) out << QStringLiteral("+ ") + b[i].left(300);
    }
    return out;
}

QStringList changedLooks(const SavedDocument& before, const SavedDocument& after) {
    // The edit script works on numbers, so both texts are turned into their UTF-16 units; the
    // positions it returns are then also indexes into the looks.
    std::vector<int> a, b;
    for (QChar c : before.text()) a.push_back(c.unicode());
    for (QChar c : after.text()) b.push_back(c.unicode());
    const auto pairs = AIProposalFormatter::alignedPairs(AIProposalFormatter::shortestEditScript(a, b));
    QStringList out;
    // Only characters present in both texts are paired, so inserted or deleted text is not
    // reported, and a kept character is found even when text before it moved it along.
    for (const auto& [now, was] : pairs) {
        const CharacterLook& x = before.looks()[size_t(was)];
        const CharacterLook& y = after.looks()[size_t(now)];
        if (x == y) continue;
        // After 20 entries a single "…" is added. That makes the size 21, so neither branch
        // applies to the differences that follow.
        if (out.size() < 20)
            out << QStringLiteral("'%1' (%2 → %3): %4 → %5")
                       .arg(before.text()[was])
                       .arg(was)
                       .arg(now)
                       .arg(x.describe(), y.describe());
        else if (out.size() == 20)
            out << QStringLiteral("…");
    }
    return out;
}

}  // namespace qm::test
