#pragma once
// Reading large property lists without copying them. A binary property list is decoded
// lazily, one object at a time, straight from its bytes, and its data values are views
// into those bytes; an XML one goes through the general parser (Plist.h). Nothing here
// recurses, so a reference loop or deep nesting cannot hurt a caller that walks a known
// shape. The document must outlive every node and every data view taken from it.
#include "foundation/Plist.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm::plist {

class PlistDocument;

class PlistNode {
public:
    PlistType type() const;
    bool is(PlistType t) const { return type() == t; }

    // Each throws PlistError when the node has another type or is malformed.
    bool toBool() const;
    int64_t toInt() const;
    double toReal() const;
    QString toString() const;
    // For a binary document a view into its bytes (no copy): keep the document alive.
    QByteArray toData() const;
    QDateTime toDate() const;

    // Arrays and dictionaries.
    uint64_t size() const;
    PlistNode at(uint64_t index) const;                       // array element
    std::optional<PlistNode> find(const QString& key) const;  // dictionary value; the last duplicate wins
    // Calls fn for each element of an array, except an element object that an earlier
    // position already referred to: a forged array repeating one reference millions of
    // times costs one visit per distinct object (at most one bit per object of memory).
    void forEachDistinctElement(const std::function<void(uint64_t index, const PlistNode& element)>& fn) const;

private:
    friend class PlistDocument;
    PlistNode(const PlistDocument* document, uint64_t object) : m_document(document), m_object(object) {}
    PlistNode(const PlistDocument* document, const PlistValue* value) : m_document(document), m_value(value) {}

    const PlistDocument* m_document;
    uint64_t m_object = 0;                // binary: index in the object table
    const PlistValue* m_value = nullptr;  // XML: the parsed value
};

class PlistDocument {
public:
    // Throws PlistError when the bytes are neither a binary ("bplist00") property list
    // with a sound trailer nor an XML one the general parser accepts.
    explicit PlistDocument(QByteArray bytes);
    ~PlistDocument();
    PlistDocument(const PlistDocument&) = delete;
    PlistDocument& operator=(const PlistDocument&) = delete;

    PlistNode root() const;
    bool isBinary() const { return !m_xml; }

    struct Binary;  // the decoder of the binary form

private:
    friend class PlistNode;
    QByteArray m_bytes;
    std::unique_ptr<Binary> m_binary;
    std::unique_ptr<PlistValue> m_xml;
};

// Decodes the first `keep` elements of an array in order (repeats included) and checks
// the shape of every further distinct element with the same function, keeping nothing of
// it: enough to tell "too many" apart from "malformed" without building a forged array.
template <class T, class Decode>
std::vector<T> decodeLeadingElements(const PlistNode& array, uint64_t keep, Decode decode) {
    std::vector<T> out;
    const uint64_t count = array.size();
    for (uint64_t i = 0; i < count && i < keep; ++i) out.push_back(decode(array.at(i)));
    if (count > keep) array.forEachDistinctElement([&](uint64_t, const PlistNode& element) { (void)decode(element); });
    return out;
}

}  // namespace qm::plist
