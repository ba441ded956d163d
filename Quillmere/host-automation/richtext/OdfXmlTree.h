#pragma once
// A small element tree of one XML part of an OpenDocument package, names kept as written
// ("text:p"), namespace declarations as plain attributes, so a part can be edited and written
// back with every prefix it had. The bytes come from other programs: sizes, element counts and
// depth are capped, and a document type declaration (which could define entities) is refused.
#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace qm::odf {

struct XmlNode {
    QString name;  // empty for a text node
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<XmlNode> children;
    QString text;  // a text node's characters

    bool isText() const { return name.isEmpty(); }
    QString attribute(const QString& qualifiedName) const;
    bool hasAttribute(const QString& qualifiedName) const;
    void setAttribute(const QString& qualifiedName, const QString& value);
    // The first child element with this name, or none.
    const XmlNode* child(const QString& qualifiedName) const;
    XmlNode* child(const QString& qualifiedName);
};

struct XmlLimits {
    qsizetype maxBytes = 16 * 1024 * 1024;
    int maxNodes = 400000;
    int maxDepth = 64;
};

// The document element of the part; absent when it is not well-formed XML or breaks a limit.
std::optional<XmlNode> parseXml(const QByteArray& bytes, const XmlLimits& limits = {});
// The part with an XML declaration, the tree as it stands.
QByteArray writeXml(const XmlNode& root);

}  // namespace qm::odf
