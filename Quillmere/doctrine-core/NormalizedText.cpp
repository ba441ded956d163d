#include "doctrine-core/NormalizedText.h"

#include "doctrine-core/GraphemeWalker.h"
#include "foundation/Text.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace doctrine::detail {

namespace {

bool isSearchWhitespace(char32_t c) {
    if (c < 0x80) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x1680) return c == 0x85 || c == 0xA0;
    if (c > 0x3000) return false;  // Hangul, CJK and the rest hold no separators
    return qm::text::isWhitespaceOrNewline(c);
}

bool isWhitespaceCluster(QStringView cluster) {
    const auto* u = reinterpret_cast<const UChar*>(cluster.data());
    const int32_t n = int32_t(cluster.size());
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        U16_NEXT(u, i, n, c);
        if (!isSearchWhitespace(char32_t(c))) return false;
    }
    return n > 0;
}

// Lower case of a simple unit (see GraphemeWalker::isSimpleUnit) without ICU.
char16_t lowerSimple(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return char16_t(c + 0x20);
    return c;
}

void appendLowerCluster(QStringView cluster, QString& out) {
    UChar buf[64];
    UErrorCode st = U_ZERO_ERROR;
    // "" is the root locale: the default full mapping, the same in every locale.
    int32_t len = u_strToLower(buf, 64, reinterpret_cast<const UChar*>(cluster.data()), int32_t(cluster.size()), "", &st);
    if (U_SUCCESS(st)) {
        out.append(reinterpret_cast<const QChar*>(buf), len);
        return;
    }
    if (st != U_BUFFER_OVERFLOW_ERROR) {
        out.append(cluster);
        return;
    }
    std::vector<UChar> big(size_t(len) + 1);
    st = U_ZERO_ERROR;
    len = u_strToLower(big.data(), int32_t(big.size()), reinterpret_cast<const UChar*>(cluster.data()),
                       int32_t(cluster.size()), "", &st);
    if (U_SUCCESS(st)) out.append(reinterpret_cast<const QChar*>(big.data()), len);
    else out.append(cluster);
}

}  // namespace

NormalizedText::NormalizedText(QStringView input, Map map) {
    const qsizetype n = input.size();
    const bool mapped = map == Map::with;
    // Most clusters give one unit; the buffer is written directly and grows only for the
    // few lowercase forms longer than their cluster.
    m_text.resize(n);
    QChar* out = m_text.data();
    qsizetype used = 0;
    if (mapped) {
        m_offsets.reserve(size_t(n));
        m_lengths.reserve(size_t(n));
    }
    auto record = [&](qsizetype units, qsizetype o, qsizetype len) {
        if (!mapped) return;
        for (qsizetype i = 0; i < units; ++i) {
            m_offsets.push_back(int32_t(o));
            m_lengths.push_back(int32_t(len));
        }
    };
    GraphemeWalker walker(input);
    bool inWhitespace = false;
    for (qsizetype o = 0; o < n;) {
        const char16_t c = input[o].unicode();
        const bool single = GraphemeWalker::isSimpleUnit(c) && (o + 1 == n || GraphemeWalker::isSimpleUnit(input[o + 1].unicode()));
        const qsizetype end = single ? o + 1 : walker.next(o);
        const QStringView cluster = input.mid(o, end - o);
        const bool whitespace = single ? isSearchWhitespace(c) : isWhitespaceCluster(cluster);
        if (whitespace) {
            if (!inWhitespace) {
                out[used++] = QChar(u' ');
                record(1, o, end - o);
            } else if (mapped) {
                m_lengths.back() = int32_t(end - m_offsets.back());
            }
        } else if (single) {
            out[used++] = QChar(lowerSimple(c));
            record(1, o, 1);
        } else {
            QString lower;
            appendLowerCluster(cluster, lower);
            if (used + lower.size() > m_text.size()) {
                m_text.resize(used + lower.size() + (n - end));
                out = m_text.data();
            }
            std::copy(lower.cbegin(), lower.cend(), out + used);
            used += lower.size();
            record(lower.size(), o, end - o);
        }
        inWhitespace = whitespace;
        o = end;
    }
    m_text.resize(used);
}

std::optional<TextOffsetRange> NormalizedText::originalRange(qsizetype location, qsizetype length) const {
    if (location < 0 || length < 1 || location + length > m_text.size()) return std::nullopt;
    const size_t first = size_t(location);
    const size_t last = size_t(location + length - 1);
    return TextOffsetRange{m_offsets[first], int64_t(m_offsets[last]) + m_lengths[last] - m_offsets[first],
                           TextOffsetEncoding::utf16};
}

// Canonical matching over a haystack that is not in NFC: each cluster's NFC form is its
// key, and hits are found in the keys and reported in haystack units.
struct CanonicalFinder::Keyed {
    QString key;
    std::vector<qsizetype> keyBounds;   // cluster starts in key, plus the end
    std::vector<qsizetype> origBounds;  // the same boundaries in the haystack
};

CanonicalFinder::CanonicalFinder(const QString& haystack) : m_haystack(haystack) {
    if (isNfcText(haystack)) return;
    m_keyed = std::make_unique<Keyed>();
    GraphemeWalker walker(haystack);
    for (qsizetype pos = 0; pos < haystack.size();) {
        const qsizetype end = walker.next(pos);
        m_keyed->keyBounds.push_back(m_keyed->key.size());
        m_keyed->origBounds.push_back(pos);
        m_keyed->key += qm::text::nfc(haystack.mid(pos, end - pos));
        pos = end;
    }
    m_keyed->keyBounds.push_back(m_keyed->key.size());
    m_keyed->origBounds.push_back(haystack.size());
}

CanonicalFinder::~CanonicalFinder() = default;

std::optional<std::pair<qsizetype, qsizetype>> CanonicalFinder::find(const QString& needleKey, qsizetype from) const {
    if (needleKey.isEmpty() || from < 0) return std::nullopt;
    if (!m_keyed) {
        // In NFC the haystack is its own key; only the cluster boundaries need checking.
        GraphemeWalker walker(m_haystack);
        for (qsizetype pos = from;;) {
            pos = m_haystack.indexOf(needleKey, pos);
            if (pos < 0) return std::nullopt;
            const qsizetype end = pos + needleKey.size();
            if (walker.isBoundary(pos) && walker.isBoundary(end)) return std::pair{pos, needleKey.size()};
            ++pos;
        }
    }
    const Keyed& k = *m_keyed;
    const auto first = std::lower_bound(k.origBounds.begin(), k.origBounds.end(), from) - k.origBounds.begin();
    if (size_t(first) >= k.origBounds.size()) return std::nullopt;
    for (qsizetype pos = k.keyBounds[size_t(first)];;) {
        pos = k.key.indexOf(needleKey, pos);
        if (pos < 0) return std::nullopt;
        const qsizetype end = pos + needleKey.size();
        // The latest cluster starting at pos (clusters with an empty key are skipped), the earliest ending at end.
        const auto startIt = std::upper_bound(k.keyBounds.begin(), k.keyBounds.end(), pos) - 1;
        const auto endIt = std::lower_bound(k.keyBounds.begin(), k.keyBounds.end(), end);
        if (*startIt == pos && endIt != k.keyBounds.end() && *endIt == end) {
            const qsizetype a = k.origBounds[size_t(startIt - k.keyBounds.begin())];
            const qsizetype b = k.origBounds[size_t(endIt - k.keyBounds.begin())];
            if (a >= from) return std::pair{a, b - a};
        }
        ++pos;
    }
}

}  // namespace doctrine::detail
