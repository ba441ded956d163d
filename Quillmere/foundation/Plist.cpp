/*
 * Converts between PlistValue trees and property list bytes, with libplist nodes as the step
 * between. serialize() builds nodes with toNode() and has libplist write them. deserialize() first
 * scans the raw bytes for nesting and value count, then lets libplist parse them and copies the
 * nodes out with fromNode(). Node owns each root, so a PlistError thrown midway still releases the
 * libplist tree.
 */
#include "foundation/Plist.h"

#include "foundation/Ids.h"
#include "foundation/InputLimits.h"
#include "foundation/PlistDepthCheck.h"

#include <plist/plist.h>
#include <QStringDecoder>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace qm::plist {

namespace {

// Text exactly as stored: a string or key that is not valid UTF-8 makes the whole list
// unreadable rather than arriving with replacement characters in it.
QString strictUtf8(QByteArrayView bytes) {
    // Stateless makes a sequence cut off at the end an error instead of input held back for a next
    // call. ConvertInitialBom keeps a leading byte order mark as a character. The result must be a
    // QString, since decode() is lazy and hasError() means nothing until the conversion has run.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) throw PlistError("a string is not valid UTF-8");
    return text;
}

// The root is at depth 0, so values down to depth 256 are accepted.
constexpr int kMaximumDepth = 256;
constexpr uint64_t kMaximumNodes = limits::kPlistValues;

struct NodeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// libplist 2.2 keeps every integer as uint64 and remembers, privately, whether it was
// written unsigned (above INT64_MAX). Its XML writer prints that flag, so a value with
// the top bit set is told apart by asking for its text: "-" means a genuine negative.
bool isGenuineNegative(plist_t node) {
    // For example, -5 is held as 18446744073709551611, the same bits as that unsigned number, and
    // only the printed text differs. If no text can be made the answer is false, and fromNode()
    // then refuses the value.
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    if (!xml) return false;
    const bool negative = std::strstr(xml, "<integer>-") != nullptr;
    plist_to_xml_free(xml);
    return negative;
}

// Returns a node the caller owns. Appending to an array or dictionary hands the child over to it,
// so only the outermost node needs freeing.
plist_t toNode(const PlistValue& v) {
    switch (v.type()) {
    case PlistType::Bool: return plist_new_bool(v.toBool() ? 1 : 0);
    case PlistType::Integer: return plist_new_uint(uint64_t(v.toInt()));  // two's complement kept
    case PlistType::Real: return plist_new_real(v.toReal());
    case PlistType::String: return plist_new_string(v.toString().toUtf8().constData());
    case PlistType::Data: return plist_new_data(v.toData().constData(), uint64_t(v.toData().size()));
    case PlistType::Date: {
        // The 2.2 API takes whole seconds as int32: about 1933 to 2069.
        const double s = v.toReal();
        // The test is written in the negative so that NaN, which fails both comparisons, is
        // refused as well. Without it the cast to int32_t would be undefined for values out of
        // range.
        if (!(s >= double(std::numeric_limits<int32_t>::min()) && s <= double(std::numeric_limits<int32_t>::max())))
            throw PlistError("date outside the range a property list can hold here");
        return plist_new_date(int32_t(s), 0);
    }
    case PlistType::Array: {
        // The guard frees the partly filled container if a nested toNode() throws, for instance on
        // a date out of range. release() gives up ownership only once all items are in.
        Node array(plist_new_array());
        for (const PlistValue& item : v.items()) plist_array_append_item(array.get(), toNode(item));
        return array.release();
    }
    case PlistType::Dictionary: {
        Node dict(plist_new_dict());
        for (const auto& [key, item] : v.entries())
            plist_dict_set_item(dict.get(), key.toUtf8().constData(), toNode(item));
        return dict.release();
    }
    }
    throw PlistError("unknown value type");
}

// Copies the node into a PlistValue and leaves the node itself to its owner. Each level of
// containers adds one to depth.
PlistValue fromNode(plist_t node, int depth) {
    if (depth > kMaximumDepth) throw PlistError("property list nested too deeply");
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return PlistValue(b != 0);
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // Values up to INT64_MAX pass without the costly text check. Above that the number is
        // either a negative one, which the cast below restores from its bits, or too large for
        // int64_t.
        if (u > uint64_t(std::numeric_limits<int64_t>::max()) && !isGenuineNegative(node))
            throw PlistError("integer out of range");
        return PlistValue(int64_t(u));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return PlistValue(d);
    }
    case PLIST_STRING: {
        // Read in place with its length: libplist's copying getter aborts the process on a
        // string holding a NUL character.
        uint64_t length = 0;
        const char* s = plist_get_string_ptr(node, &length);
        if (!s) length = 0;
        // The pointer test comes through length, which was set to 0 for a null string, so memchr
        // is not given a null pointer.
        if (length > 0 && std::memchr(s, 0, length)) throw PlistError("NUL character in a string");
        return PlistValue(strictUtf8(QByteArrayView(s ? s : "", qsizetype(length))));
    }
    case PLIST_DATA: {
        char* d = nullptr;
        uint64_t length = 0;
        // The getter allocates a copy of the bytes, which is freed below once QByteArray has its
        // own. Null gives empty data.
        plist_get_data_val(node, &d, &length);
        PlistValue v = PlistValue::data(QByteArray(d ? d : "", qsizetype(d ? length : 0)));
        std::free(d);
        return v;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Binary dates come back a microsecond short; whole seconds are what we store.
        return PlistValue::date(fromReferenceSeconds(std::round(double(sec) + double(usec) / 1e6)));
    }
    case PLIST_ARRAY: {
        std::vector<PlistValue> items;
        const uint32_t n = plist_array_get_size(node);
        items.reserve(n);
        for (uint32_t i = 0; i < n; ++i) items.push_back(fromNode(plist_array_get_item(node, i), depth + 1));
        return PlistValue::array(std::move(items));
    }
    case PLIST_DICT: {
        std::map<QString, PlistValue> entries;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        // The iterator is malloc memory owned by the caller. The guard frees it on the normal exit
        // and also when a key or a nested value throws.
        std::unique_ptr<void, decltype(&std::free)> iterGuard(it, &std::free);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            // A null item marks the end of the dictionary. The key is freed here too, which does
            // nothing if it is null.
            if (!item) {
                std::free(key);
                break;
            }
            // The key is a copy the caller must free, even if strictUtf8() throws. It is released
            // before the recursion, so that deep nesting does not hold one raw key per level.
            std::unique_ptr<char, decltype(&std::free)> keyGuard(key, &std::free);
            QString k = strictUtf8(QByteArrayView(key ? key : ""));
            keyGuard.reset();
            // If a key occurs twice, the later entry replaces the earlier one.
            entries.insert_or_assign(std::move(k), fromNode(item, depth + 1));
        }
        return PlistValue::dictionary(std::move(entries));
    }
    // Covers libplist node types without a PlistType, such as UIDs.
    default:
        throw PlistError("unsupported property list value");
    }
}

}  // namespace

PlistValue::PlistValue(bool b) : m_type(PlistType::Bool), m_bool(b) {}
PlistValue::PlistValue(int64_t i) : m_type(PlistType::Integer), m_int(i) {}
PlistValue::PlistValue(double d) : m_type(PlistType::Real), m_real(d) {}
PlistValue::PlistValue(const QString& s) : m_type(PlistType::String), m_string(s) {}

PlistValue PlistValue::data(const QByteArray& bytes) {
    PlistValue v;
    v.m_type = PlistType::Data;
    v.m_data = bytes;
    return v;
}

PlistValue PlistValue::date(const QDateTime& t) {
    if (!t.isValid()) throw PlistError("invalid date");
    PlistValue v;
    v.m_type = PlistType::Date;
    // Whole seconds let dates be compared exactly and make the int32_t cast in toNode() drop no
    // fraction.
    v.m_real = std::round(toReferenceSeconds(t));
    return v;
}

PlistValue PlistValue::array(std::vector<PlistValue> items) {
    PlistValue v;
    v.m_type = PlistType::Array;
    v.m_items = std::move(items);
    return v;
}

PlistValue PlistValue::dictionary(std::map<QString, PlistValue> entries) {
    PlistValue v;
    v.m_type = PlistType::Dictionary;
    v.m_entries = std::move(entries);
    return v;
}

QDateTime PlistValue::toDate() const { return fromReferenceSeconds(m_real); }

// The pointer leads into the map and lasts as long as that entry does. Values made as other types
// have an empty map and give null.
const PlistValue* PlistValue::find(const QString& key) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

bool PlistValue::operator==(const PlistValue& o) const {
    // No conversion between types takes place: integer 1 and real 1.0 differ. Arrays and
    // dictionaries compare their contents recursively through this operator.
    if (m_type != o.m_type) return false;
    switch (m_type) {
    case PlistType::Bool: return m_bool == o.m_bool;
    case PlistType::Integer: return m_int == o.m_int;
    case PlistType::Real:
    case PlistType::Date: return m_real == o.m_real;
    case PlistType::String: return m_string == o.m_string;
    case PlistType::Data: return m_data == o.m_data;
    case PlistType::Array: return m_items == o.m_items;
    case PlistType::Dictionary: return m_entries == o.m_entries;
    }
    return false;
}

QByteArray serialize(const PlistValue& v, Format format) {
    Node root(toNode(v));
    char* out = nullptr;
    uint32_t length = 0;
    if (format == Format::Binary) {
        plist_to_bin(root.get(), &out, &length);
    } else {
        plist_to_xml(root.get(), &out, &length);
    }
    // libplist leaves out null when it cannot write the tree. Otherwise the buffer is copied and
    // then returned to the release function of the same format.
    if (!out) throw PlistError("cannot write property list");
    QByteArray bytes(out, qsizetype(length));
    if (format == Format::Binary) plist_to_bin_free(out);
    else plist_to_xml_free(out);
    return bytes;
}

PlistValue deserialize(const QByteArray& bytes) {
    // libplist takes a 32-bit length, so a larger size would be cut by the casts below.
    if (bytes.isEmpty() || quint64(bytes.size()) > std::numeric_limits<uint32_t>::max())
        throw PlistError("not a property list");
    plist_t raw = nullptr;
    if (bytes.startsWith("bplist00")) {
        // The scan must come before the parser, so that excessive input is refused before a tree
        // is built from it. Its limit is one level looser than that of fromNode(), which makes the
        // exact cut at depth 256.
        if (!detail::binaryNestingWithin(bytes, kMaximumDepth + 1, kMaximumNodes)) throw PlistError("malformed or too deeply nested property list");
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &raw);
    } else {
        if (!detail::xmlNestingWithin(bytes, kMaximumDepth + 1, kMaximumNodes))
            throw PlistError("property list nested too deeply or with too many values");
        // XML has no NUL character; libplist would cut a key at one, or abort on a string.
        if (bytes.contains('\0')) throw PlistError("NUL character in an XML property list");
        plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &raw);
    }
    if (!raw) throw PlistError("not a property list");
    Node root(raw);
    return fromNode(root.get(), 0);
}

}  // namespace qm::plist
