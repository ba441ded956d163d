/*
 * Measures nesting and value count on the raw bytes of a property list, before a parser builds
 * anything from them. The binary check follows object references from the top object with its own
 * stack and stores each finished result, so shared objects are walked once but counted at every
 * use. The XML check is a single pass over the tags. Both take the limits from the caller and
 * answer false when one is exceeded.
 */
#include "foundation/PlistDepthCheck.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace qm::plist::detail {

namespace {

struct BinaryTable {
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    unsigned offsetSize = 0, refSize = 0;
    uint64_t objectCount = 0, top = 0, tableOffset = 0;

    std::optional<uint64_t> readUInt(uint64_t at, unsigned width) const {
        // Comparing size - at with width, after at > size has been ruled out, cannot wrap as at +
        // width could.
        if (width == 0 || width > 8 || at > size || size - at < width) return std::nullopt;
        uint64_t v = 0;
        // Bytes are big-endian: 01 2C with width 2 gives 300.
        for (unsigned i = 0; i < width; ++i) v = (v << 8) | data[at + i];
        return v;
    }
    std::optional<uint64_t> offsetOf(uint64_t object) const {
        if (object >= objectCount) return std::nullopt;
        // The product cannot overflow, because the caller has checked that the whole offset table
        // lies before the trailer.
        return readUInt(tableOffset + object * offsetSize, offsetSize);
    }
    // An object's marker kind, element count and where its elements begin.
    struct Header {
        uint8_t kind;
        uint64_t count, pos;
    };
    std::optional<Header> header(uint64_t object) const {
        const auto at = offsetOf(object);
        if (!at || *at >= size) return std::nullopt;
        const uint8_t marker = data[*at];
        uint64_t count = marker & 0x0F, pos = *at + 1;
        // A low nibble of 15 means the count follows as an integer object, whose own low nibble is
        // the power of two of its width. DF 10 14 is thus a dictionary of 20 entries with its
        // references starting three bytes after the marker. Widths above 8 are refused by
        // readUInt().
        if (count == 0x0F) {
            if (pos >= size || (data[pos] >> 4) != 0x1) return std::nullopt;
            const unsigned width = 1u << (data[pos] & 0x0F);
            const auto n = readUInt(pos + 1, width);
            if (!n) return std::nullopt;
            count = *n;
            pos += 1 + width;
        }
        return Header{uint8_t(marker >> 4), count, pos};
    }
    // A string holding a NUL: the library asserts on such a dictionary key.
    bool holdsNul(uint64_t object) const {
        const auto h = header(object);
        if (!h || (h->kind != 0x5 && h->kind != 0x6)) return false;
        const uint64_t unit = h->kind == 0x6 ? 2 : 1;
        // Dividing the space left avoids the overflow that count * unit could have.
        if (h->pos > size || h->count > (size - h->pos) / unit) return false;  // the library refuses it
        for (uint64_t i = 0; i < h->count; ++i) {
            const uint8_t* c = data + h->pos + i * unit;
            // In UTF-16 one zero byte is normal, as in 00 41 for A, so both bytes of the unit must
            // be zero.
            if (c[0] == 0 && (unit == 1 || c[1] == 0)) return true;
        }
        return false;
    }
    // References held by a container object; empty for every other kind.
    std::optional<std::vector<uint64_t>> children(uint64_t object) const {
        const auto h = header(object);
        if (!h) return std::nullopt;
        const uint8_t kind = h->kind;
        if (kind != 0xA && kind != 0xC && kind != 0xD) return std::vector<uint64_t>{};
        const uint64_t count = h->count, pos = h->pos;
        // A dictionary stores all key references first, then all values: three entries make six
        // references, of which the first three are keys.
        const uint64_t refs = kind == 0xD ? count * 2 : count;
        // The count > size test also catches counts so large that doubling them wrapped. The min()
        // keeps the subtraction from going below zero when pos is past the end.
        if (count > size || refs > (size - std::min(pos, size)) / refSize) return std::nullopt;
        std::vector<uint64_t> out;
        out.reserve(refs);
        for (uint64_t i = 0; i < refs; ++i) {
            const auto r = readUInt(pos + i * refSize, refSize);
            if (!r || *r >= objectCount) return std::nullopt;
            if (kind == 0xD && i < count && holdsNul(*r)) return std::nullopt;
            out.push_back(*r);
        }
        return out;
    }
};

}  // namespace

bool binaryNestingWithin(const QByteArray& bytes, int maxDepth, uint64_t maxNodes) {
    BinaryTable t;
    t.data = reinterpret_cast<const uint8_t*>(bytes.constData());
    t.size = uint64_t(bytes.size());
    // Eight bytes of header and the 32-byte trailer are the least there can be. This also means
    // the three trailer reads below cannot fail, so their results are used unchecked.
    if (t.size < 8 + 32) return false;
    const uint64_t trailer = t.size - 32;
    t.offsetSize = t.data[trailer + 6];
    t.refSize = t.data[trailer + 7];
    t.objectCount = *t.readUInt(trailer + 8, 8);
    t.top = *t.readUInt(trailer + 16, 8);
    t.tableOffset = *t.readUInt(trailer + 24, 8);
    if (t.offsetSize < 1 || t.offsetSize > 8 || t.refSize < 1 || t.refSize > 8) return false;
    // An object count no larger than the input bounds the two vectors allocated below.
    if (t.objectCount == 0 || t.objectCount > t.size || t.top >= t.objectCount) return false;
    if (t.tableOffset > trailer || (trailer - t.tableOffset) / t.offsetSize < t.objectCount) return false;

    // Height and expanded size of each object's subtree, computed once per object;
    // height -2 marks an object on the current path, so a loop is caught.
    std::vector<int> height(t.objectCount, -1);
    // Shared objects count once per reference. An array of ten references to one number has 11
    // nodes, and an array of ten references to that array has 111, though only three objects are
    // stored.
    std::vector<uint64_t> nodes(t.objectCount, 0);
    // One container or leaf being walked. Keeping these in a vector instead of recursing means
    // deep input cannot exhaust the call stack.
    struct Frame {
        uint64_t object;
        std::vector<uint64_t> kids;
        size_t next = 0;
        int best = 0;
        uint64_t nodes = 1;
    };
    std::vector<Frame> stack;
    auto push = [&](uint64_t object) {
        auto kids = t.children(object);
        if (!kids) return false;
        height[object] = -2;
        stack.push_back({object, std::move(*kids)});
        return true;
    };
    if (!push(t.top)) return false;
    while (!stack.empty()) {
        // push() may reallocate the stack and leave f dangling, so after a push the loop starts
        // over and fetches it again. The child index is advanced before that.
        Frame& f = stack.back();
        if (f.next < f.kids.size()) {
            const uint64_t child = f.kids[f.next++];
            if (height[child] == -2) return false;
            if (height[child] >= 0) {
                f.best = std::max(f.best, height[child]);
                f.nodes += nodes[child];
                if (f.nodes > maxNodes) return false;
                continue;
            }
            // The stack size is the depth the child would have, so a long chain stops here early.
            if (int(stack.size()) > maxDepth || !push(child)) return false;
            continue;
        }
        // A leaf or empty container has height 0, and others one more than their tallest child: in
        // [[1]] the number has 0, the inner array 1 and the outer 2.
        const int h = f.best + (f.kids.empty() ? 0 : 1);
        const uint64_t count = f.nodes;
        height[f.object] = h;
        nodes[f.object] = count;
        stack.pop_back();
        if (!stack.empty()) {
            stack.back().best = std::max(stack.back().best, h);
            stack.back().nodes += count;
            if (stack.back().nodes > maxNodes) return false;
        }
    }
    // The stack test alone is not enough: a finished object met again deeper down is not pushed,
    // and its stored height can take the total over the limit.
    return height[t.top] <= maxDepth;
}

// Only looks at tags and does not validate. Malformed text can pass with true, and judging it is
// left to the parser.
bool xmlNestingWithin(const QByteArray& bytes, int maxDepth, uint64_t maxNodes) {
    const qsizetype n = bytes.size();
    const char* data = bytes.constData();
    int depth = 0;
    uint64_t nodes = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (data[i] != '<') continue;
        auto at = [&](const char* s) {
            const qsizetype len = qsizetype(std::strlen(s));
            return n - i >= len && std::memcmp(data + i, s, size_t(len)) == 0;
        };
        auto skipTo = [&](const char* end) {
            const qsizetype e = bytes.indexOf(end, i);
            i = e < 0 ? n : e;
        };
        // Comments and CDATA are skipped whole, since tags inside them are plain text and would
        // distort the counts. An unclosed one ends the scan.
        if (at("<!--")) {
            skipTo("-->");
            continue;
        }
        if (at("<![CDATA[")) {
            skipTo("]]>");
            continue;
        }
        if (at("</array") || at("</dict")) {
            // A stray closing tag must not take depth below zero, which would allow extra levels
            // later.
            if (depth > 0) --depth;
            continue;
        }
        if (i + 1 < n && (data[i + 1] == '/' || data[i + 1] == '?' || data[i + 1] == '!')) continue;
        // Every other element but the root and the keys is a value the library builds.
        if (!at("<plist") && !at("<key") && ++nodes > maxNodes) return false;
        if (!at("<array") && !at("<dict")) continue;
        const qsizetype close = bytes.indexOf('>', i);
        if (close < 0) return true;             // unterminated: the parser rejects it
        // An element such as <array/> has no closing tag to lower depth again, so it must not
        // raise it; it was already counted as a value above.
        if (bytes[close - 1] == '/') continue;  // empty element
        if (++depth > maxDepth) return false;
    }
    return true;
}

}  // namespace qm::plist::detail
