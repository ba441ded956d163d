/*
 * Decodes a property list on demand: the constructor settles once between the binary and XML
 * forms, and each node accessor then branches on whether it carries a parsed value or an object
 * index. A binary index goes through the offset table to a marker byte, the marker gives kind and
 * count, and the accessor checks that the payload ends before the offset table, then reads it.
 * Decoded objects are not cached, so asking a node twice decodes it twice. A malformed object goes
 * unnoticed until something reads it, because the constructor checks only the trailer.
 */
#include "foundation/PlistReader.h"

#include "foundation/Ids.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace qm::plist {

// Layout of the binary form: "bplist00", the objects, the offset table, and a 32-byte
// trailer (offset and reference widths, object count, top object, table offset). Every
// read is bounds-checked against the object area, so a forged count or offset fails here
// instead of reading past the bytes.
struct PlistDocument::Binary {
    // Points into the document's m_bytes and owns nothing; those bytes are not changed after
    // construction.
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    unsigned offsetSize = 0, refSize = 0;
    // tableOffset doubles as the end of the object area, which is why most reads pass it as their
    // limit.
    uint64_t objectCount = 0, top = 0, tableOffset = 0;

    struct Object {
        uint8_t kind = 0;      // high nibble of the marker
        uint8_t info = 0;      // low nibble
        uint64_t count = 0;    // element, byte or character count where the kind has one
        uint64_t payload = 0;  // offset of what follows the marker (and count)
    };

    [[noreturn]] static void fail(const char* what) { throw PlistError(what); }

    // Big-endian: bytes 01 02 with width 2 give 0x0102, or 258. The test at > limit has to come
    // before limit - at, which would otherwise wrap to a huge number and let the read through.
    uint64_t readUInt(uint64_t at, unsigned width, uint64_t limit) const {
        if (width == 0 || width > 8 || at > limit || limit - at < width) fail("property list value out of bounds");
        uint64_t v = 0;
        for (unsigned i = 0; i < width; ++i) v = (v << 8) | data[at + i];
        return v;
    }

    uint64_t offsetOf(uint64_t object) const {
        if (object >= objectCount) fail("property list reference out of range");
        // The product cannot wrap, since the constructor proved that objectCount entries fit
        // between the table and the trailer. The limit here is the start of the trailer, because
        // the table lies beyond the object area.
        const uint64_t at = readUInt(tableOffset + object * offsetSize, offsetSize, size - 32);
        // The first 8 bytes are the header. This check is also what lets object() read the marker
        // at the returned offset without another test.
        if (at < 8 || at >= tableOffset) fail("property list object outside its area");
        return at;
    }

    // The bytes [at, at + length) must lie inside the object area.
    void requireSpan(uint64_t at, uint64_t length) const {
        // Subtracts instead of testing at + length, which could wrap for a forged length.
        if (at > tableOffset || tableOffset - at < length) fail("property list value out of bounds");
    }

    Object object(uint64_t index) const {
        Object o;
        const uint64_t at = offsetOf(index);
        const uint8_t marker = data[at];
        o.kind = marker >> 4;
        o.info = marker & 0x0F;
        o.payload = at + 1;
        // For these kinds the low nibble is a count; for the others it is a size exponent or the
        // value itself, and count stays 0.
        if (o.kind == 0x4 || o.kind == 0x5 || o.kind == 0x6 || o.kind == 0xA || o.kind == 0xD) {
            o.count = o.info;
            // A nibble of 15 means the count follows as an integer of its own. Bytes 5F 10 14 are
            // a string: 10 announces a 1-byte count, 14 makes it 20, and payload moves from at + 1
            // to at + 3.
            if (o.info == 0x0F) {
                requireSpan(o.payload, 1);
                const uint8_t countMarker = data[o.payload];
                if ((countMarker >> 4) != 0x1 || (countMarker & 0x0F) > 3) fail("malformed property list count");
                const unsigned width = 1u << (countMarker & 0x0F);
                // Only the count's own bytes are checked here. Whoever uses the count must first
                // pass it through requireSpan or requireReferences.
                o.count = readUInt(o.payload + 1, width, tableOffset);
                o.payload += 1 + width;
            }
        }
        return o;
    }

    static PlistType typeOf(const Object& o) {
        switch (o.kind) {
        case 0x0:
            // 8 is false and 9 is true; any other low nibble of this kind ends in the failure
            // below.
            if (o.info == 0x8 || o.info == 0x9) return PlistType::Bool;
            break;
        case 0x1: return PlistType::Integer;
        case 0x2: return PlistType::Real;
        case 0x3:
            if (o.info == 0x3) return PlistType::Date;
            break;
        case 0x4: return PlistType::Data;
        // Both kinds are strings, one byte or two bytes per unit; string() tells them apart again
        // by kind.
        case 0x5:
        case 0x6: return PlistType::String;
        case 0xA: return PlistType::Array;
        case 0xD: return PlistType::Dictionary;
        default: break;
        }
        fail("unsupported property list value");
    }

    // Checks the type only. Size exponents in info are still unchecked for integers and reals, so
    // toInt and toReal test them themselves.
    Object expect(uint64_t index, PlistType type) const {
        const Object o = object(index);
        if (typeOf(o) != type) fail("property list value of another type");
        return o;
    }

    // Call requireReferences first. In a dictionary of n pairs, positions 0 to n - 1 are the keys
    // and n to 2n - 1 their values, in the same order.
    uint64_t reference(const Object& container, uint64_t position) const {
        // Reference widths are at most 8, so this cannot overflow once the count was checked.
        const uint64_t ref = readUInt(container.payload + position * refSize, refSize, tableOffset);
        if (ref >= objectCount) fail("property list reference out of range");
        return ref;
    }

    void requireReferences(const Object& container, uint64_t refs) const {
        // Dividing first keeps refs * refSize from wrapping below; refSize is at least 1 by the
        // constructor's check.
        if (refs > tableOffset / refSize) fail("property list container too large");
        requireSpan(container.payload, refs * refSize);
    }

    QString string(uint64_t index) const {
        const Object o = expect(index, PlistType::String);
        if (o.kind == 0x5) {
            requireSpan(o.payload, o.count);
            const char* p = reinterpret_cast<const char*>(data + o.payload);
            // fromLatin1 would accept bytes from 0x80 up and turn them into Latin-1 letters, so
            // they are refused beforehand.
            for (uint64_t i = 0; i < o.count; ++i)
                if (uint8_t(p[i]) >= 0x80) fail("non-ASCII byte in an ASCII string");
            return QString::fromLatin1(p, qsizetype(o.count));
        }
        if (o.count > tableOffset / 2) fail("property list string too long");
        requireSpan(o.payload, o.count * 2);
        QString s(qsizetype(o.count), Qt::Uninitialized);
        // Big-endian UTF-16 units: AC 00 becomes U+AC00. The count is in units, so a character
        // outside the basic plane takes two, and surrogates are copied without a pairing check.
        for (uint64_t i = 0; i < o.count; ++i)
            s[qsizetype(i)] = QChar(char16_t((data[o.payload + 2 * i] << 8) | data[o.payload + 2 * i + 1]));
        return s;
    }
};

namespace {

// The XML counterpart of Binary::expect; v must not be null.
const PlistValue& checked(const PlistValue* v, PlistType type) {
    if (v->type() != type) throw PlistError("property list value of another type");
    return *v;
}

}  // namespace

PlistDocument::PlistDocument(QByteArray bytes) : m_bytes(std::move(bytes)) {
    if (!m_bytes.startsWith("bplist00")) {
        // Tested after the full "bplist00" so that another binary version gets its own error
        // instead of being handed to the general parser.
        if (m_bytes.startsWith("bplist")) throw PlistError("unsupported binary property list version");
        m_xml = std::make_unique<PlistValue>(deserialize(m_bytes));
        return;
    }
    auto b = std::make_unique<Binary>();
    b->data = reinterpret_cast<const uint8_t*>(m_bytes.constData());
    b->size = uint64_t(m_bytes.size());
    // Room for header and trailer; it also keeps size - 32 from wrapping, here and in offsetOf.
    if (b->size < 8 + 32) throw PlistError("binary property list too short");
    const uint64_t trailer = b->size - 32;
    b->offsetSize = b->data[trailer + 6];
    b->refSize = b->data[trailer + 7];
    if (b->offsetSize < 1 || b->offsetSize > 8 || b->refSize < 1 || b->refSize > 8)
        throw PlistError("malformed binary property list trailer");
    b->objectCount = b->readUInt(trailer + 8, 8, b->size);
    b->top = b->readUInt(trailer + 16, 8, b->size);
    b->tableOffset = b->readUInt(trailer + 24, 8, b->size);
    // The bound on tableOffset is tested before the subtraction that relies on it, and dividing
    // avoids overflow in objectCount * offsetSize. With the table at 100, the trailer at 110 and
    // 2-byte offsets there is room for 5 entries, so a count of 6 is refused.
    if (b->objectCount == 0 || b->top >= b->objectCount || b->tableOffset < 9 || b->tableOffset > trailer ||
        (trailer - b->tableOffset) / b->offsetSize < b->objectCount)
        throw PlistError("malformed binary property list trailer");
    m_binary = std::move(b);
}

// Defined here because unique_ptr needs the complete Binary type to delete it, and the header only
// declares it.
PlistDocument::~PlistDocument() = default;

PlistNode PlistDocument::root() const {
    if (m_xml) return PlistNode(this, m_xml.get());
    return PlistNode(this, m_binary->top);
}

PlistType PlistNode::type() const {
    if (m_value) return m_value->type();
    const auto& b = *m_document->m_binary;
    return PlistDocument::Binary::typeOf(b.object(m_object));
}

bool PlistNode::toBool() const {
    if (m_value) return checked(m_value, PlistType::Bool).toBool();
    return m_document->m_binary->expect(m_object, PlistType::Bool).info == 0x9;
}

int64_t PlistNode::toInt() const {
    if (m_value) return checked(m_value, PlistType::Integer).toInt();
    const auto& b = *m_document->m_binary;
    const auto o = b.expect(m_object, PlistType::Integer);
    if (o.info > 4) throw PlistError("malformed property list integer");
    const unsigned width = 1u << o.info;
    // readUInt takes at most 8 bytes, so the value is read as two halves. The high half must be
    // the sign extension of the low one: 2^63 has high 0 but a low half whose top bit is set, so
    // it is refused.
    if (width == 16) {
        // Written for values beyond 64 bits; only a value that fits a signed 64-bit one is taken.
        const uint64_t high = b.readUInt(o.payload, 8, b.tableOffset);
        const uint64_t low = b.readUInt(o.payload + 8, 8, b.tableOffset);
        const bool negative = int64_t(low) < 0;
        if (high != (negative ? ~uint64_t(0) : 0)) throw PlistError("integer out of range");
        return int64_t(low);
    }
    // A single byte FF therefore yields 255, while -1 needs all 8 bytes set.
    const uint64_t v = b.readUInt(o.payload, width, b.tableOffset);
    return int64_t(v);  // 1, 2 and 4 bytes are unsigned, 8 bytes two's complement
}

double PlistNode::toReal() const {
    if (m_value) return checked(m_value, PlistType::Real).toReal();
    const auto& b = *m_document->m_binary;
    const auto o = b.expect(m_object, PlistType::Real);
    if (o.info == 2) {
        // readUInt has already put the bytes in native order, so copying the bits gives the float.
        // Infinities and NaN are returned as they are, unlike in toDate.
        const uint32_t bits = uint32_t(b.readUInt(o.payload, 4, b.tableOffset));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    if (o.info != 3) throw PlistError("malformed property list real");
    const uint64_t bits = b.readUInt(o.payload, 8, b.tableOffset);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

QString PlistNode::toString() const {
    if (m_value) return checked(m_value, PlistType::String).toString();
    return m_document->m_binary->string(m_object);
}

QByteArray PlistNode::toData() const {
    if (m_value) return checked(m_value, PlistType::Data).toData();
    const auto& b = *m_document->m_binary;
    const auto o = b.expect(m_object, PlistType::Data);
    b.requireSpan(o.payload, o.count);
    if (o.count > uint64_t(std::numeric_limits<qsizetype>::max())) throw PlistError("property list data too large");
    // The view owns nothing and, unlike an ordinary QByteArray, need not end in a NUL, so use its
    // size.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(b.data + o.payload), qsizetype(o.count));
}

QDateTime PlistNode::toDate() const {
    if (m_value) return checked(m_value, PlistType::Date).toDate();
    const auto& b = *m_document->m_binary;
    const auto o = b.expect(m_object, PlistType::Date);
    const uint64_t bits = b.readUInt(o.payload, 8, b.tableOffset);
    double seconds;
    std::memcpy(&seconds, &bits, sizeof seconds);
    // Far beyond any date a calendar can show; also keeps NaN out.
    if (!(std::fabs(seconds) < 1e14)) throw PlistError("property list date out of range");
    return fromReferenceSeconds(seconds);
}

// A dictionary's size is its number of pairs, though each pair takes two references. An array's
// count is returned only once its references are known to fit in the object area.
uint64_t PlistNode::size() const {
    if (m_value) {
        if (m_value->type() == PlistType::Array) return m_value->items().size();
        return checked(m_value, PlistType::Dictionary).entries().size();
    }
    const auto& b = *m_document->m_binary;
    const auto o = b.object(m_object);
    const PlistType t = PlistDocument::Binary::typeOf(o);
    if (t != PlistType::Array && t != PlistType::Dictionary) throw PlistError("property list value of another type");
    b.requireReferences(o, t == PlistType::Dictionary ? o.count * 2 : o.count);
    return o.count;
}

PlistNode PlistNode::at(uint64_t index) const {
    if (m_value) {
        const auto& items = checked(m_value, PlistType::Array).items();
        if (index >= items.size()) throw PlistError("array index out of range");
        return PlistNode(m_document, &items[index]);
    }
    const auto& b = *m_document->m_binary;
    const auto o = b.expect(m_object, PlistType::Array);
    b.requireReferences(o, o.count);
    // reference() checks only the object area, so without this an index past the count would read
    // whatever bytes follow the array as a reference.
    if (index >= o.count) throw PlistError("array index out of range");
    return PlistNode(m_document, b.reference(o, index));
}

std::optional<PlistNode> PlistNode::find(const QString& key) const {
    if (m_value) {
        const PlistValue* v = checked(m_value, PlistType::Dictionary).find(key);
        if (!v) return std::nullopt;
        return PlistNode(m_document, v);
    }
    const auto& b = *m_document->m_binary;
    const auto o = b.expect(m_object, PlistType::Dictionary);
    // Doubling a larger count would wrap to a small number and could pass the check below.
    if (o.count > std::numeric_limits<uint64_t>::max() / 2) throw PlistError("property list container too large");
    b.requireReferences(o, o.count * 2);
    bool asciiKey = true;
    for (QChar c : key) asciiKey = asciiKey && c.unicode() < 0x80;
    const QByteArray latin = asciiKey ? key.toLatin1() : QByteArray();
    std::optional<PlistNode> found;
    // Runs to the end even after a match, so a later duplicate replaces an earlier one: for keys
    // a, b, a the value at position 5 wins over the one at 3. A key that is not a string throws,
    // wherever it stands.
    for (uint64_t i = 0; i < o.count; ++i) {
        const uint64_t keyObject = b.reference(o, i);
        bool equal;
        const auto k = b.expect(keyObject, PlistType::String);
        if (asciiKey && k.kind == 0x5) {
            // The common case compared in place: no string is built per key.
            b.requireSpan(k.payload, k.count);
            // Comparing lengths first keeps memcmp inside both buffers. A stored byte of 0x80 or
            // above simply compares unequal here, whereas string() throws on it.
            equal = k.count == uint64_t(latin.size()) &&
                    std::memcmp(b.data + k.payload, latin.constData(), size_t(latin.size())) == 0;
        } else {
            equal = b.string(keyObject) == key;
        }
        if (equal) found = PlistNode(m_document, b.reference(o, o.count + i));
    }
    return found;
}

void PlistNode::forEachDistinctElement(const std::function<void(uint64_t, const PlistNode&)>& fn) const {
    if (m_value) {
        const auto& items = checked(m_value, PlistType::Array).items();
        for (size_t i = 0; i < items.size(); ++i) fn(i, PlistNode(m_document, &items[i]));
        return;
    }
    const auto& b = *m_document->m_binary;
    const auto o = b.expect(m_object, PlistType::Array);
    b.requireReferences(o, o.count);
    // Indexing by element is in range because reference() refuses anything from objectCount up.
    // References 5, 7, 5 call fn for positions 0 and 1 only; equal values stored as separate
    // objects are each visited.
    std::vector<bool> seen(b.objectCount, false);
    for (uint64_t i = 0; i < o.count; ++i) {
        const uint64_t element = b.reference(o, i);
        if (seen[element]) continue;
        seen[element] = true;
        fn(i, PlistNode(m_document, element));
    }
}

}  // namespace qm::plist
