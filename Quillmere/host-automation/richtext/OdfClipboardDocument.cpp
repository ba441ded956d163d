/*
 * Reads an OpenDocument text package into attributed text in which each appended piece carries the
 * number of a place, a record of the paragraph and enclosing spans it came from. The zip entries
 * are parsed into XML trees owned by a shared state, and a style sheet and a body walker then work
 * on those trees. Content the walker can't represent is skipped and marks the document as not
 * editable, while exceeding a limit rejects it. Separate helpers prune unused styles and fonts,
 * match the text against a plain version with list labels, and build a clipboard descriptor.
 */
#include "host-automation/richtext/OdfClipboardDocument.h"

#include "host-automation/richtext/CharacterSegments.h"
#include "host-automation/richtext/OdfClipboardState.h"
#include "host-automation/richtext/OdfStyleProperties.h"
#include "host-automation/richtext/ZipArchive.h"

#include <QtEndian>

namespace qm {

using odf::XmlNode;

const QString OdfClipboardDocument::kPlaceAttribute = QStringLiteral("qm.odf.place");
const QString OdfClipboardDocument::kLabelAttribute = QStringLiteral("qm.odf.label");

namespace odf {

const XmlNode* officeText(const XmlNode& content) {
    const XmlNode* body = content.child(QStringLiteral("office:body"));
    return body ? body->child(QStringLiteral("office:text")) : nullptr;
}

XmlNode* officeText(XmlNode& content) {
    XmlNode* body = content.child(QStringLiteral("office:body"));
    return body ? body->child(QStringLiteral("office:text")) : nullptr;
}

bool isParagraph(const XmlNode& n) { return n.name == u"text:p" || n.name == u"text:h"; }

// These elements only group blocks; the walker passes through them to the paragraphs inside.
bool isContainer(const XmlNode& n) {
    static const QSet<QString> kContainers{
        QStringLiteral("text:list"), QStringLiteral("text:list-item"), QStringLiteral("text:list-header"),
        QStringLiteral("table:table"), QStringLiteral("table:table-row"), QStringLiteral("table:table-rows"),
        QStringLiteral("table:table-header-rows"), QStringLiteral("table:table-cell"), QStringLiteral("text:section")};
    return kContainers.contains(n.name);
}

void collectStyleReferences(const XmlNode& n, QSet<QString>& into) {
    // Matching the suffix catches parent and list style references as well. The next style only
    // names what a following new paragraph would get, so it isn't needed to render this one.
    for (const auto& [key, value] : n.attributes)
        if (key.endsWith(QLatin1String("style-name")) && !key.endsWith(QLatin1String("next-style-name")))
            into.insert(value);
    for (const XmlNode& c : n.children) collectStyleReferences(c, into);
}

void collectFontReferences(const XmlNode& n, QSet<QString>& into) {
    // The prefix also covers the variants of the attribute for Asian and complex scripts.
    for (const auto& [key, value] : n.attributes)
        if (key.startsWith(QLatin1String("style:font-name"))) into.insert(value);
    for (const XmlNode& c : n.children) collectFontReferences(c, into);
}

// Extends used in place, so the caller also sees the styles reached indirectly. Nodes that aren't
// named styles, such as default styles, are kept regardless.
void keepUsedStyles(XmlNode& styles, QSet<QString>& used) {
    const auto named = [](const XmlNode& n) {
        return n.hasAttribute(QStringLiteral("style:name")) &&
               (n.name == u"style:style" || n.name == u"text:list-style" || n.name.startsWith(QLatin1String("number:")));
    };
    // The styles the kept ones name are kept too, until nothing new is named.
    for (bool grew = true; grew;) {
        grew = false;
        for (const XmlNode& s : styles.children) {
            if (!named(s) || !used.contains(s.attribute(QStringLiteral("style:name")))) continue;
            QSet<QString> more;
            collectStyleReferences(s, more);
            // The comma expression yields true only for a newly inserted name. If P1 is used and
            // names Standard as its parent, that pass adds Standard and forces another, which
            // looks at Standard's own references.
            for (const QString& m : more) grew |= !used.contains(m) && (used.insert(m), true);
        }
    }
    std::vector<XmlNode> kept;
    for (XmlNode& s : styles.children)
        if (!named(s) || used.contains(s.attribute(QStringLiteral("style:name")))) kept.push_back(std::move(s));
    styles.children = std::move(kept);
}

void keepUsedFonts(XmlNode* decls, const QSet<QString>& used) {
    if (!decls) return;
    std::vector<XmlNode> kept;
    for (XmlNode& f : decls->children)
        if (f.name != u"style:font-face" || used.contains(f.attribute(QStringLiteral("style:name"))))
            kept.push_back(std::move(f));
    decls->children = std::move(kept);
}

}  // namespace odf

namespace {

using State = OdfClipboardDocument::State;

// Reads the body into paragraphs and places; the text is built alongside.
class BodyReader {
public:
    BodyReader(State& state, const odf::StyleSheet& sheet, qsizetype maxCharacters)
        : m_state(state), m_sheet(sheet), m_max(maxCharacters) {}

    bool read(const XmlNode& officeText) {
        blocks(officeText, {});
        // The walk stops soon after passing the limit, so this comparison tells a complete read
        // from one cut short.
        return m_size <= m_max;
    }

private:
    void blocks(const XmlNode& parent, odf::CellPosition cell) {
        for (const XmlNode& n : parent.children) {
            if (m_size > m_max) return;
            if (n.isText()) continue;
            if (odf::isParagraph(n)) {
                paragraph(n, cell);
            } else if (n.name == u"table:table") {
                // Table numbers start at 1 and count nested tables as well; the cell pointer is
                // replaced for each cell before its content is read.
                odf::CellPosition inner{++m_tables, 0, 0, &n};
                table(n, inner);
            } else if (odf::isContainer(n)) {
                blocks(n, cell);
            } else if (!n.name.endsWith(QLatin1String("-decls")) && n.name != u"text:soft-page-break" &&
                       n.name != u"office:forms" && n.name != u"table:table-column" &&
                       n.name != u"table:table-columns" && n.name != u"table:covered-table-cell") {
                m_state.editable = false;  // a frame, an index, a drawing: not text we can carry
            }
        }
    }

    // The position is passed by reference so that row numbers run on through row groups: a header
    // group with one row followed by two body rows gives rows 0, 1 and 2.
    void table(const XmlNode& t, odf::CellPosition& at) {
        for (const XmlNode& n : t.children) {
            if (n.name == u"table:table-row") {
                at.column = 0;
                for (const XmlNode& c : n.children) {
                    if (c.name == u"table:table-cell") {
                        // A copy, so that reading the cell's content leaves the running row and
                        // column alone.
                        odf::CellPosition cell = at;
                        cell.cell = &c;
                        blocks(c, cell);
                    }
                    // Covered cells hold no content here but still take up a grid column. After a
                    // cell spanning two columns and its covered neighbor, the next cell is in
                    // column 2.
                    if (c.name == u"table:table-cell" || c.name == u"table:covered-table-cell") ++at.column;
                }
                ++at.row;
            } else if (n.name == u"table:table-rows" || n.name == u"table:table-header-rows") {
                table(n, at);
            }
        }
    }

    void paragraph(const XmlNode& p, const odf::CellPosition& cell) {
        const int index = int(m_state.paragraphs.size());
        // The line feed is added only once another paragraph begins, so the text has none after
        // the last. It must come before m_paragraphAttributes is replaced, since it belongs to the
        // previous paragraph.
        if (index > 0) {
            State::Place end;
            end.paragraph = index - 1;
            end.paragraphEnd = true;
            append(QStringLiteral("\n"), m_paragraphAttributes, end);
        }
        m_state.paragraphs.push_back({&p, cell.cell});
        m_state.paragraphIndex.insert(&p, index);
        m_paragraph = &p;
        m_paragraphAttributes = m_sheet.paragraphAttributes(p, cell);
        // This also makes resetting the collapsible-space flag unnecessary: leading white space is
        // dropped anyway, and the first character clears the flag.
        m_atStart = true;
        std::vector<const XmlNode*> chain;
        inlines(p, chain, index);
    }

    // The chain lists the open spans and links from the outermost inward, and each character's
    // place stores a copy of it.
    void inlines(const XmlNode& parent, std::vector<const XmlNode*>& chain, int paragraph) {
        for (const XmlNode& n : parent.children) {
            if (m_size > m_max) return;
            if (n.isText()) {
                text(n.text, chain, paragraph);
            } else if (n.name == u"text:span" || n.name == u"text:a") {
                chain.push_back(&n);
                inlines(n, chain, paragraph);
                chain.pop_back();
            } else if (n.name == u"text:s") {
                bool ok = false;
                // A missing or unreadable count means one space. The upper bound matters because
                // the size limit is checked between nodes, not within this loop.
                const int count = std::clamp(n.attribute(QStringLiteral("text:c")).toInt(&ok), 1, 10000);
                for (int i = 0; i < (ok ? count : 1); ++i) character(u' ', chain, paragraph);
            } else if (n.name == u"text:tab") {
                character(u'\t', chain, paragraph);
            } else if (n.name == u"text:line-break") {
                // U+2028 keeps a break inside a paragraph distinct from the line feed that ends
                // one.
                character(QChar(0x2028), chain, paragraph);
            } else if (n.name != u"text:soft-page-break") {
                m_state.editable = false;  // a field, a note, a bookmark, a frame
            }
        }
    }

    // Text nodes follow the format's white-space rule: a run of spaces, tabs and line ends is
    // one space, and none at the start of the paragraph.
    void text(const QString& s, const std::vector<const XmlNode*>& chain, int paragraph) {
        // The flags are members, so white space collapses across span borders too. "  a \n b"
        // becomes "a b": the first two spaces fall at the start, and the line end and last space
        // follow one already written.
        for (QChar c : s) {
            if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
                if (!m_atStart && !m_lastWasCollapsibleSpace) {
                    character(u' ', chain, paragraph);
                    // Has to follow the call, because character() clears the flag.
                    m_lastWasCollapsibleSpace = true;
                }
                continue;
            }
            character(c, chain, paragraph);
        }
    }

    void character(QChar c, const std::vector<const XmlNode*>& chain, int paragraph) {
        State::Place place;
        place.paragraph = paragraph;
        place.chain = chain;
        append(QString(c), m_sheet.characterAttributes(*m_paragraph, m_paragraphAttributes, chain, c), place);
        m_atStart = false;
        m_lastWasCollapsibleSpace = false;
    }

    void append(const QString& s, TextAttributes attributes, State::Place place) {
        // The number is the index the place is about to get in the list, which lets a piece of
        // text be traced back to its XML later.
        attributes.custom.insert(OdfClipboardDocument::kPlaceAttribute, int(m_state.places.size()));
        m_state.places.push_back(std::move(place));
        m_state.text.appendText(s, attributes);
        m_size += s.size();
    }

    State& m_state;
    const odf::StyleSheet& m_sheet;
    qsizetype m_max;
    qsizetype m_size = 0;
    int m_tables = 0;
    const XmlNode* m_paragraph = nullptr;
    TextAttributes m_paragraphAttributes;
    bool m_atStart = true;
    bool m_lastWasCollapsibleSpace = false;
};

std::optional<QByteArray> entry(const std::vector<ZipArchive::Entry>& entries, const QString& name) {
    for (const auto& e : entries)
        if (e.name == name) return e.data;
    return std::nullopt;
}

}  // namespace

std::optional<OdfClipboardDocument> OdfClipboardDocument::read(const QByteArray& package, const Limits& limits) {
    ZipArchive::Limits zip;
    zip.maxArchiveBytes = limits.maxPackageBytes;
    zip.maxEntryBytes = limits.maxPartBytes;
    zip.maxTotalBytes = 2 * limits.maxPackageBytes;
    const auto entries = ZipArchive::read(package, zip);
    if (!entries) return std::nullopt;
    const auto mimetype = entry(*entries, QStringLiteral("mimetype"));
    // The mimetype entry may be absent, but if present it must name a text document; the prefix
    // test also admits related types such as templates.
    if (mimetype && !mimetype->startsWith("application/vnd.oasis.opendocument.text")) return std::nullopt;
    const auto contentBytes = entry(*entries, QStringLiteral("content.xml"));
    const auto stylesBytes = entry(*entries, QStringLiteral("styles.xml"));
    if (!contentBytes) return std::nullopt;

    odf::XmlLimits xml;
    xml.maxBytes = limits.maxPartBytes;
    xml.maxNodes = limits.maxNodes;
    auto state = std::make_shared<State>();
    auto content = odf::parseXml(*contentBytes, xml);
    if (!content || content->name != u"office:document-content" || !odf::officeText(*content)) return std::nullopt;
    // The tree is moved to its final home before the walk, because paragraphs and places keep raw
    // pointers to its nodes. Rebuilding or reordering those nodes later would leave the pointers
    // dangling.
    state->content = std::move(*content);
    // The styles part is optional, yet one that is present and can't be parsed rejects the whole
    // package.
    if (stylesBytes) {
        auto styles = odf::parseXml(*stylesBytes, xml);
        if (!styles || styles->name != u"office:document-styles") return std::nullopt;
        state->styles = std::move(*styles);
    } else {
        state->styles.name = QStringLiteral("office:document-styles");
    }

    const odf::StyleSheet sheet(state->content, state->styles);
    BodyReader reader(*state, sheet, limits.maxCharacters);
    if (!reader.read(*odf::officeText(state->content))) return std::nullopt;
    OdfClipboardDocument document;
    document.m_state = std::move(state);
    return document;
}

bool OdfClipboardDocument::hasPlaces(const AttributedText& text) {
    for (const AttributedText::Run& run : text.runs())
        if (run.attributes->custom.contains(kPlaceAttribute)) return true;
    return false;
}

const AttributedText& OdfClipboardDocument::text() const { return m_state->text; }

bool OdfClipboardDocument::isEditable() const { return m_state->editable; }

// Pairs each line of plain with a paragraph and treats whatever precedes the paragraph's own text
// as its label. For "1. Apple" against "Apple" the label is 8 - 5 = 3 units, "1. ". A differing
// line count or a line that doesn't end in the paragraph's text gives nothing.
std::optional<AttributedText> OdfClipboardDocument::textWithLabelsOf(const QString& plain) const {
    const AttributedText& t = m_state->text;
    const QStringList lines = QString(plain).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    const auto paragraphs = paragraphRanges(t.string());
    // A text ending with a paragraph end has an empty last paragraph that the ranges leave out.
    const qsizetype count = t.string().endsWith(u'\n') ? qsizetype(paragraphs.size()) + 1 : qsizetype(paragraphs.size());
    // Splitting an empty string still gives one line, so an empty document counts as one
    // paragraph.
    if (lines.size() != std::max<qsizetype>(count, 1)) return std::nullopt;
    AttributedText out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TextRange p = i < qsizetype(paragraphs.size()) ? paragraphs[size_t(i)] : TextRange{t.length(), 0};
        qsizetype end = p.end();
        const bool terminated = end > p.location && t.string()[end - 1] == u'\n';
        if (terminated) --end;
        const AttributedText own = t.substring({p.location, end - p.location});
        const QString& line = lines[i];
        if (!line.endsWith(own.string())) return std::nullopt;
        const qsizetype labelLength = line.size() - own.length();
        if (labelLength > 0) {
            // The label borrows the look of the paragraph's first character but not its custom
            // attributes: it has no place in the XML, and the label mark replaces them.
            TextAttributes label = own.isEmpty() ? TextAttributes{} : own.attributesAt(0);
            label.custom.clear();
            label.custom.insert(kLabelAttribute, true);
            out.appendText(line.left(labelLength), label);
        }
        out.append(own);
        if (terminated) out.append(t.substring({end, 1}));
    }
    // Checks the rebuilt text as a whole against plain, with line ends and composed characters
    // treated as equivalent.
    if (!richtext::hasEquivalentCharacters(out.string(), plain)) return std::nullopt;
    return out;
}

QByteArray OdfClipboardDocument::objectDescriptor() {
    // LibreOffice's transferable object descriptor: its length, the text document's class id,
    // the view aspect, a size and a drag position of zero, the type and display names (UTF-8
    // with 16-bit lengths) and the two signature words.
    QByteArray body;
    const auto put32 = [&body](quint32 v) {
        char x[4];
        qToLittleEndian(v, x);
        body.append(x, 4);
    };
    const auto put16 = [&body](quint16 v) {
        char x[2];
        qToLittleEndian(v, x);
        body.append(x, 2);
    };
    // A class id is stored as one 32-bit and two 16-bit little-endian numbers, followed by eight
    // bytes in plain order.
    put32(0x8BC6B165);
    put16(0xB1B2);
    put16(0x4EDD);
    body += QByteArray::fromHex("AA47DAE2EE689DD6");
    put32(1);
    for (int i = 0; i < 4; ++i) put32(0);
    const QByteArray type = QByteArrayLiteral("LibreOffice Text Document");
    put16(quint16(type.size()));
    body += type;
    // A display name of length zero, so no bytes follow.
    put16(0);
    put32(0x01234567);
    put32(0x89ABCDEF);
    QByteArray out;
    char length[4];
    // The length counts its own four bytes: a body of 73 bytes is announced as 77.
    qToLittleEndian(quint32(body.size() + 4), length);
    out.append(length, 4);
    return out + body;
}

}  // namespace qm
