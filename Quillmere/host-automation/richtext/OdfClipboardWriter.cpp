// Writing LibreOffice's clipboard document: an edit of one read (characters keep their places)
// or a new one (characters carry their attributes), always pruned to the styles it uses.
#include "host-automation/richtext/OdfClipboardDocument.h"

#include "host-automation/richtext/OdfClipboardState.h"
#include "host-automation/richtext/OdfStyleProperties.h"
#include "host-automation/richtext/ZipArchive.h"

#include <functional>
#include <map>

namespace qm {

using odf::XmlNode;

namespace {

using State = OdfClipboardDocument::State;

const QString kMimeType = QStringLiteral("application/vnd.oasis.opendocument.text");

struct NewCharacter {
    QChar c;
    int place = -1;
    TextAttributes attributes;  // without custom attributes
};

struct NewParagraph {
    std::vector<NewCharacter> characters;
    int endPlace = -1;             // the place of the paragraph end that closes it
    TextAttributes endAttributes;  // that paragraph end's own attributes
    int home = 0;                  // the paragraph read whose element it takes
};

XmlNode element(const QString& name, std::vector<std::pair<QString, QString>> attributes = {}) {
    XmlNode n;
    n.name = name;
    n.attributes = std::move(attributes);
    return n;
}

// An element's name and attributes without its children; identities stay with the original.
XmlNode shallow(const XmlNode& n) {
    XmlNode out = element(n.name);
    for (const auto& a : n.attributes)
        if (a.first != u"xml:id" && a.first != u"text:id") out.attributes.push_back(a);
    return out;
}

std::vector<NewParagraph> paragraphsOf(const AttributedText& text, const State* old) {
    std::vector<NewParagraph> out(1);
    const QString& s = text.string();
    for (const AttributedText::Run& run : text.runs()) {
        const TextAttributes& a = *run.attributes;
        if (a.custom.value(OdfClipboardDocument::kLabelAttribute).toBool()) continue;
        int place = -1;
        if (old && a.custom.contains(OdfClipboardDocument::kPlaceAttribute)) {
            bool ok = false;
            const int v = a.custom.value(OdfClipboardDocument::kPlaceAttribute).toInt(&ok);
            if (ok && v >= 0 && v < int(old->places.size())) place = v;
        }
        TextAttributes clean = a;
        clean.custom.clear();
        for (qsizetype i = run.range.location; i < run.range.end(); ++i) {
            const QChar c = s[i];
            if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') continue;  // CR LF ends once
            if (c == u'\n' || c == u'\r' || c == QChar(0x2029)) {
                out.back().endPlace = place;
                out.back().endAttributes = clean;
                out.emplace_back();
                continue;
            }
            out.back().characters.push_back({c, place, clean});
        }
    }
    if (!old) return out;
    // Each new paragraph takes the element of the paragraph its first placed character came
    // from; an empty one follows the paragraph end before it; homes never go back.
    const int last = int(old->paragraphs.size()) - 1;
    int previous = 0;
    for (size_t j = 0; j < out.size(); ++j) {
        int home = -1;
        for (const NewCharacter& c : out[j].characters)
            if (c.place >= 0) {
                home = old->places[size_t(c.place)].paragraph;
                break;
            }
        if (home < 0 && j > 0 && out[j - 1].endPlace >= 0)
            home = std::min(old->places[size_t(out[j - 1].endPlace)].paragraph + 1, last);
        if (home < 0) home = previous;
        out[j].home = previous = std::max(std::clamp(home, 0, std::max(last, 0)), previous);
    }
    return out;
}

// Automatic styles made for this package, each once.
class NewStyles {
public:
    // New paragraphs are of this named style (its name in the package).
    explicit NewStyles(QString paragraphParent = QStringLiteral("Standard")) : m_paragraphParent(std::move(paragraphParent)) {}
    QString textStyle(const XmlNode& properties) { return named(QStringLiteral("text"), QString(), properties, m_text, u'T'); }
    QString paragraphStyle(const XmlNode& properties) {
        return named(QStringLiteral("paragraph"), m_paragraphParent, properties, m_paragraph, u'P');
    }
    void appendTo(XmlNode& automaticStyles) const {
        for (const XmlNode& s : m_made) automaticStyles.children.push_back(s);
    }

private:
    QString named(const QString& family, const QString& parent, const XmlNode& properties, std::map<QByteArray, QString>& seen,
                  QChar letter) {
        const QByteArray key = odf::writeXml(properties);
        if (auto it = seen.find(key); it != seen.end()) return it->second;
        const QString name = QStringLiteral("Qm%1%2").arg(letter).arg(seen.size() + 1);
        XmlNode style = element(QStringLiteral("style:style"),
                                {{QStringLiteral("style:name"), name}, {QStringLiteral("style:family"), family}});
        if (!parent.isEmpty()) style.setAttribute(QStringLiteral("style:parent-style-name"), parent);
        style.children.push_back(properties);
        m_made.push_back(std::move(style));
        seen.emplace(key, name);
        return name;
    }

    QString m_paragraphParent;
    std::map<QByteArray, QString> m_text, m_paragraph;
    std::vector<XmlNode> m_made;
};

// A style name as the format writes it: characters a name cannot hold as "_hex_".
QString encodedStyleName(const QString& name) {
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool kept = c.isLetter() || (i > 0 && (c.isDigit() || c == u'-' || c == u'.'));
        out += kept ? QString(c) : QStringLiteral("_%1_").arg(c.unicode(), 0, 16);
    }
    return out;
}

// The inline content of one paragraph: characters grouped by their spans and override style,
// spaces the format would collapse written as text:s.
class InlineWriter {
public:
    InlineWriter(const State* old, NewStyles& styles) : m_old(old), m_styles(styles) {}

    void write(const NewParagraph& p, XmlNode& into) {
        bool atStart = true, lastWasSpace = false;
        size_t i = 0;
        while (i < p.characters.size()) {
            const auto [chain, style] = groupOf(p.characters[i]);
            XmlNode* target = &into;
            for (const XmlNode* n : chain) {
                target->children.push_back(shallow(*n));
                target = &target->children.back();
            }
            if (!style.isEmpty()) {
                target->children.push_back(element(QStringLiteral("text:span"), {{QStringLiteral("text:style-name"), style}}));
                target = &target->children.back();
            }
            for (; i < p.characters.size(); ++i) {
                const auto group = groupOf(p.characters[i]);
                if (group.first != chain || group.second != style) break;
                character(p.characters[i].c, *target, atStart, lastWasSpace);
            }
        }
    }

private:
    std::pair<std::vector<const XmlNode*>, QString> groupOf(const NewCharacter& c) {
        if (c.place >= 0 && m_old) {
            const State::Place& place = m_old->places[size_t(c.place)];
            TextAttributes was = m_old->text.attributesAt(c.place);
            was.custom.clear();
            const auto diff = odf::textProperties(c.attributes, &was);
            return {place.chain, diff ? m_styles.textStyle(*diff) : QString()};
        }
        const auto props = odf::textProperties(c.attributes, nullptr);
        return {{}, props ? m_styles.textStyle(*props) : QString()};
    }

    static void character(QChar c, XmlNode& into, bool& atStart, bool& lastWasSpace) {
        const bool space = c == u' ';
        if (space && (atStart || lastWasSpace)) {
            if (!into.children.empty() && into.children.back().name == u"text:s") {
                XmlNode& s = into.children.back();
                s.setAttribute(QStringLiteral("text:c"), QString::number(std::max(1, s.attribute(QStringLiteral("text:c")).toInt()) + 1));
            } else {
                into.children.push_back(element(QStringLiteral("text:s")));
            }
        } else if (c == u'\t') {
            into.children.push_back(element(QStringLiteral("text:tab")));
        } else if (c == QChar(0x2028)) {
            into.children.push_back(element(QStringLiteral("text:line-break")));
        } else if (!into.children.empty() && into.children.back().isText()) {
            into.children.back().text += c;
        } else {
            into.children.push_back(XmlNode{{}, {}, {}, QString(c)});
        }
        atStart = false;
        lastWasSpace = space;
    }

    const State* m_old;
    NewStyles& m_styles;
};

bool holdsParagraph(const XmlNode& n) {
    if (odf::isParagraph(n)) return true;
    for (const XmlNode& c : n.children)
        if (holdsParagraph(c)) return true;
    return false;
}

// The body again, block by block as it was read, with each paragraph replaced by the new
// paragraphs at home there. A list item left without text goes; a table cell keeps one empty
// paragraph, so the table keeps its shape.
class BodyWriter {
public:
    BodyWriter(const State& old, const std::vector<NewParagraph>& paragraphs, InlineWriter& inlines)
        : m_old(old), m_paragraphs(paragraphs), m_inlines(inlines) {
        for (size_t j = 0; j < paragraphs.size(); ++j) m_byHome.emplace(paragraphs[j].home, j);
    }

    void write(const XmlNode& from, XmlNode& into) {
        for (const XmlNode& n : from.children) {
            if (n.isText() || n.name == u"text:soft-page-break") continue;
            if (odf::isParagraph(n)) {
                const auto [first, last] = m_byHome.equal_range(m_old.paragraphIndex.value(&n, -1));
                for (auto it = first; it != last; ++it) {
                    XmlNode p = shallow(n);
                    m_inlines.write(m_paragraphs[it->second], p);
                    into.children.push_back(std::move(p));
                }
            } else if (odf::isContainer(n)) {
                XmlNode copy = shallow(n);
                write(n, copy);
                if (n.name == u"table:table-cell" && !holdsParagraph(copy)) {
                    for (const XmlNode& c : n.children)
                        if (odf::isParagraph(c)) {
                            copy.children.push_back(shallow(c));
                            break;
                        }
                }
                const bool empty = !holdsParagraph(copy);
                if (!(empty && (n.name == u"text:list-item" || n.name == u"text:list-header" || n.name == u"text:list" ||
                                n.name == u"text:section")))
                    into.children.push_back(std::move(copy));
            } else {
                into.children.push_back(n);  // declarations, table columns, covered cells
            }
        }
    }

private:
    const State& m_old;
    const std::vector<NewParagraph>& m_paragraphs;
    InlineWriter& m_inlines;
    std::multimap<int, size_t> m_byHome;
};

const std::vector<std::pair<QString, QString>>& namespaces() {
    static const std::vector<std::pair<QString, QString>> list{
        {QStringLiteral("xmlns:office"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0")},
        {QStringLiteral("xmlns:style"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0")},
        {QStringLiteral("xmlns:text"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0")},
        {QStringLiteral("xmlns:table"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0")},
        {QStringLiteral("xmlns:fo"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")},
        {QStringLiteral("xmlns:svg"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0")},
        {QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink")},
        {QStringLiteral("office:version"), QStringLiteral("1.3")}};
    return list;
}

// The part's automatic styles, added before its body when it has none.
XmlNode& automaticStyles(XmlNode& content) {
    if (XmlNode* c = content.child(QStringLiteral("office:automatic-styles"))) return *c;
    auto at = std::find_if(content.children.begin(), content.children.end(),
                           [](const XmlNode& n) { return n.name == u"office:body"; });
    return *content.children.insert(at, element(QStringLiteral("office:automatic-styles")));
}

// Leaves in both parts only the styles and font faces the text uses.
void prune(XmlNode& content, XmlNode& styles) {
    QSet<QString> used;
    if (const XmlNode* body = content.child(QStringLiteral("office:body"))) odf::collectStyleReferences(*body, used);
    for (const char* part : {"office:automatic-styles", "office:master-styles"})
        if (const XmlNode* n = styles.child(QLatin1String(part))) odf::collectStyleReferences(*n, used);
    if (XmlNode* automatic = content.child(QStringLiteral("office:automatic-styles"))) odf::keepUsedStyles(*automatic, used);
    if (XmlNode* named = styles.child(QStringLiteral("office:styles"))) odf::keepUsedStyles(*named, used);

    QSet<QString> fonts;
    for (XmlNode* part : {&content, &styles})
        for (const XmlNode& c : part->children)
            if (c.name != u"office:font-face-decls") odf::collectFontReferences(c, fonts);
    odf::keepUsedFonts(content.child(QStringLiteral("office:font-face-decls")), fonts);
    odf::keepUsedFonts(styles.child(QStringLiteral("office:font-face-decls")), fonts);
}

QByteArray package(const XmlNode& content, const XmlNode& styles) {
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>\n";
    return ZipArchive::write({{QStringLiteral("mimetype"), kMimeType.toUtf8(), false},
                              {QStringLiteral("content.xml"), odf::writeXml(content), true},
                              {QStringLiteral("styles.xml"), odf::writeXml(styles), true},
                              {QStringLiteral("META-INF/manifest.xml"), manifest, true}});
}

}  // namespace

QByteArray OdfClipboardDocument::written(const AttributedText& text, const OdfClipboardDocument* original,
                                         const QString& paragraphStyle) {
    const State* old = original ? original->m_state.get() : nullptr;
    std::vector<NewParagraph> paragraphs = paragraphsOf(text, old);
    // Writer gives the paragraph a paste ends on the style of the paste's paragraph before it:
    // new paragraphs of the host paragraph's own style leave the rest of that paragraph as it was.
    const bool hostStyle = !paragraphStyle.isEmpty() && paragraphStyle != u"Standard";
    NewStyles made(hostStyle ? encodedStyleName(paragraphStyle) : QStringLiteral("Standard"));
    InlineWriter inlines(old, made);

    XmlNode content, styles;
    if (old && !old->paragraphs.empty()) {
        content = old->content;
        styles = old->styles;
        XmlNode* body = odf::officeText(content);
        XmlNode rebuilt = shallow(*body);
        BodyWriter(*old, paragraphs, inlines).write(*odf::officeText(old->content), rebuilt);
        *body = std::move(rebuilt);
    } else {
        content = element(QStringLiteral("office:document-content"), namespaces());
        styles = element(QStringLiteral("office:document-styles"), namespaces());
        styles.children.push_back(element(QStringLiteral("office:styles")));
        // Named by the host's name, without properties: Writer keeps its own style as it is.
        if (hostStyle)
            styles.children.back().children.push_back(element(
                QStringLiteral("style:style"), {{QStringLiteral("style:name"), encodedStyleName(paragraphStyle)},
                                                {QStringLiteral("style:display-name"), paragraphStyle},
                                                {QStringLiteral("style:family"), QStringLiteral("paragraph")}}));
        XmlNode body = element(QStringLiteral("office:text"));
        for (size_t j = 0; j < paragraphs.size(); ++j) {
            const NewParagraph& p = paragraphs[j];
            // An empty paragraph is laid out like the paragraph end that opened it.
            const TextAttributes& first = !p.characters.empty() ? p.characters.front().attributes
                                          : j > 0               ? paragraphs[j - 1].endAttributes
                                                                : p.endAttributes;
            ParagraphStyle st;
            st.tabStops.clear();
            if (first.paragraphStyle) st = *first.paragraphStyle;
            XmlNode paragraph = element(QStringLiteral("text:p"),
                                        {{QStringLiteral("text:style-name"), made.paragraphStyle(odf::paragraphProperties(st))}});
            inlines.write(p, paragraph);
            body.children.push_back(std::move(paragraph));
        }
        XmlNode officeBody = element(QStringLiteral("office:body"));
        officeBody.children.push_back(std::move(body));
        content.children.push_back(std::move(officeBody));
    }
    made.appendTo(automaticStyles(content));
    prune(content, styles);
    return package(content, styles);
}

namespace {

// The last paragraph of the body when it stands in the body itself or in a list item, where
// one more paragraph after it is still body text; none in a table or a section.
const XmlNode* closableParagraph(const XmlNode& parent) {
    for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) {
        if (it->isText() || it->name == u"text:soft-page-break") continue;
        if (odf::isParagraph(*it)) return &*it;
        if (it->name == u"text:list" || it->name == u"text:list-item") return closableParagraph(*it);
        return nullptr;
    }
    return nullptr;
}

// The named paragraph style a paragraph is of: its automatic style's parent, or the style it
// names itself; empty when it names none.
QString namedParagraphStyle(const XmlNode& paragraph, const XmlNode& content) {
    const QString name = paragraph.attribute(QStringLiteral("text:style-name"));
    if (name.isEmpty()) return {};
    if (const XmlNode* automatic = content.child(QStringLiteral("office:automatic-styles")))
        for (const XmlNode& s : automatic->children)
            if (s.name == u"style:style" && s.attribute(QStringLiteral("style:family")) == u"paragraph" &&
                s.attribute(QStringLiteral("style:name")) == name)
                return s.attribute(QStringLiteral("style:parent-style-name"));
    return name;
}

}  // namespace

bool OdfClipboardDocument::needsClosingParagraph(const HostStyles& hostStyles) const {
    if (m_state->text.string().endsWith(u'\n') || m_state->paragraphs.empty()) return false;
    const XmlNode* last = closableParagraph(*odf::officeText(m_state->content));
    if (!last) return false;
    // Writer's paste of its document joins the paste's last paragraph with the rest of the one
    // it went into and gives the result the style of the paragraph before: the paste's own
    // paragraph before the last, or the host's paragraph before the insertion point when the
    // paste is one paragraph. Where that is the style the paragraph has, the paste alone is
    // right, and one undo takes it back.
    const size_t count = m_state->paragraphs.size();
    if (count == 1)
        return hostStyles.atInsertion.isEmpty() || hostStyles.atInsertion != hostStyles.before;
    const State::Paragraph& before = m_state->paragraphs[count - 2];
    if (m_state->paragraphs.back().element != last || before.cell) return true;
    const QString style = namedParagraphStyle(*last, m_state->content);
    return style.isEmpty() || style != namedParagraphStyle(*before.element, m_state->content);
}

QByteArray OdfClipboardDocument::pruned(bool closesLastParagraph, const HostStyles& hostStyles) const {
    XmlNode content = m_state->content, styles = m_state->styles;
    if (closesLastParagraph && needsClosingParagraph(hostStyles)) {
        XmlNode* body = odf::officeText(content);
        // The same parent, right after it: find it again as a parent of the last paragraph.
        const std::function<bool(XmlNode&)> close = [&close](XmlNode& parent) -> bool {
            for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) {
                if (it->isText() || it->name == u"text:soft-page-break") continue;
                if (odf::isParagraph(*it)) {
                    XmlNode closing = shallow(*it);
                    parent.children.insert(it.base(), std::move(closing));
                    return true;
                }
                return (it->name == u"text:list" || it->name == u"text:list-item") && close(*it);
            }
            return false;
        };
        close(*body);
    }
    prune(content, styles);
    return package(content, styles);
}

}  // namespace qm
