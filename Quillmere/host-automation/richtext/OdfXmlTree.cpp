/*
 * Reads an XML part into a tree of XmlNode values and writes such a tree out again. parseXml
 * follows the stream reader with a stack of open elements, moving each finished element into its
 * parent, and returns nothing at the first broken limit or error. writeXml walks the tree in the
 * same order. Attributes stay in a plain list that the accessors search from the front, which
 * keeps their order.
 */
#include "host-automation/richtext/OdfXmlTree.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace qm::odf {

// A missing attribute and an empty one both give an empty string; hasAttribute tells them apart.
QString XmlNode::attribute(const QString& qualifiedName) const {
    for (const auto& [key, value] : attributes)
        if (key == qualifiedName) return value;
    return {};
}

bool XmlNode::hasAttribute(const QString& qualifiedName) const {
    for (const auto& a : attributes)
        if (a.first == qualifiedName) return true;
    return false;
}

// Replacing in place keeps the attribute's position and avoids a second entry of the same name,
// which would not be well-formed XML.
void XmlNode::setAttribute(const QString& qualifiedName, const QString& value) {
    for (auto& a : attributes)
        if (a.first == qualifiedName) {
            a.second = value;
            return;
        }
    attributes.emplace_back(qualifiedName, value);
}

// Looks at direct children only. The pointer refers into the children vector, so adding or
// removing children can invalidate it.
const XmlNode* XmlNode::child(const QString& qualifiedName) const {
    for (const XmlNode& c : children)
        if (c.name == qualifiedName) return &c;
    return nullptr;
}

XmlNode* XmlNode::child(const QString& qualifiedName) {
    for (XmlNode& c : children)
        if (c.name == qualifiedName) return &c;
    return nullptr;
}

std::optional<XmlNode> parseXml(const QByteArray& bytes, const XmlLimits& limits) {
    if (bytes.size() > limits.maxBytes) return std::nullopt;
    QXmlStreamReader reader(bytes);
    // Keeps names in their prefixed form, so "text:p" is read, looked up and written as one plain
    // string.
    reader.setNamespaceProcessing(false);
    std::vector<XmlNode> stack;
    std::optional<XmlNode> root;
    int nodes = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return std::nullopt;
        case QXmlStreamReader::StartElement: {
            // An existing root means a second document element. The stack is measured before the
            // push, so no more than maxDepth elements are open at once, which also bounds the
            // recursion in writeNode.
            if (root || ++nodes > limits.maxNodes || int(stack.size()) >= limits.maxDepth) return std::nullopt;
            XmlNode n;
            n.name = reader.qualifiedName().toString();
            for (const QXmlStreamAttribute& a : reader.attributes())
                n.attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
            // Namespace declarations are not attributes to the reader without namespace
            // processing in every Qt version: take them from the declarations it reports.
            for (const QXmlStreamNamespaceDeclaration& d : reader.namespaceDeclarations()) {
                const QString key = d.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                         : QStringLiteral("xmlns:") + d.prefix().toString();
                if (!n.hasAttribute(key)) n.attributes.emplace_back(key, d.namespaceUri().toString());
            }
            stack.push_back(std::move(n));
            break;
        }
        case QXmlStreamReader::EndElement: {
            if (stack.empty()) return std::nullopt;
            // The element has to be moved out before pop_back destroys it.
            XmlNode done = std::move(stack.back());
            stack.pop_back();
            if (stack.empty())
                root = std::move(done);
            else
                stack.back().children.push_back(std::move(done));
            break;
        }
        case QXmlStreamReader::Characters: {
            if (stack.empty()) break;  // whitespace around the document element
            if (++nodes > limits.maxNodes) return std::nullopt;
            auto& siblings = stack.back().children;
            // Text split by a comment or a CDATA section is joined into one node, though each
            // piece still counts towards maxNodes.
            if (!siblings.empty() && siblings.back().isText())
                siblings.back().text += reader.text();
            else
                siblings.push_back(XmlNode{{}, {}, {}, reader.text().toString()});
            break;
        }
        default:
            break;  // the declaration, comments and processing instructions
        }
    }
    // Truncated input ends the loop with a reader error, so a partial tree is never returned.
    if (reader.hasError() || !root) return std::nullopt;
    return root;
}

namespace {

void writeNode(QXmlStreamWriter& w, const XmlNode& n) {
    if (n.isText()) {
        w.writeCharacters(n.text);
        return;
    }
    w.writeStartElement(n.name);
    for (const auto& [key, value] : n.attributes) w.writeAttribute(key, value);
    for (const XmlNode& c : n.children) writeNode(w, c);
    w.writeEndElement();
}

}  // namespace

QByteArray writeXml(const XmlNode& root) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    // Indentation would add whitespace between elements, and that would come back as text nodes on
    // the next read.
    w.setAutoFormatting(false);
    w.writeStartDocument();
    writeNode(w, root);
    w.writeEndDocument();
    return out;
}

}  // namespace qm::odf
