// Grapheme-aligned searching: each grapheme cluster of the haystack is mapped to a key
// (its NFC form, or a case- and diacritic-folded form), the needle's key is searched in
// the concatenated keys, and a hit counts only when it starts and ends on cluster
// boundaries. Ranges are reported in the original string.
#include "Text.h"
#include "TextIcu.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

namespace qm::text {
using detail::alias;
using detail::fromIcu;

namespace {

struct KeyedText {
    QString key;
    std::vector<qsizetype> keyBounds;   // cluster boundaries in key, one more than clusters
    std::vector<qsizetype> origBounds;  // the same boundaries in the original string
};

using KeyFn = void (*)(QStringView cluster, QString& out);

bool allBelow(QStringView s, char16_t limit) {
    return std::all_of(s.begin(), s.end(), [limit](QChar c) { return c.unicode() < limit; });
}

const icu::Normalizer2& nfcNormalizer() {
    UErrorCode st = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(st);
    if (U_FAILURE(st)) throw std::runtime_error("NFC normalizer unavailable");
    return *n;
}

const icu::Normalizer2& nfdNormalizer() {
    UErrorCode st = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(st);
    if (U_FAILURE(st)) throw std::runtime_error("NFD normalizer unavailable");
    return *n;
}

icu::UnicodeString viewOf(QStringView s) {
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(s.data()), int32_t(s.size()));
}

void canonicalKey(QStringView cluster, QString& out) {
    // Code points below U+0300 never change under NFC on their own.
    if (allBelow(cluster, 0x300)) {
        out += cluster;
        return;
    }
    UErrorCode st = U_ZERO_ERROR;
    const icu::UnicodeString n = nfcNormalizer().normalize(viewOf(cluster), st);
    if (U_FAILURE(st)) {
        out += cluster;
        return;
    }
    out += fromIcu(n);
}

bool isHangulSyllable(char16_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

// Full case folding, then NFC. ASCII and precomposed Hangul syllables (most of a Korean
// text) fold to themselves or by a table, without ICU.
void caseFoldedCanonicalKey(QStringView cluster, QString& out) {
    if (allBelow(cluster, 0x80)) {
        for (QChar c : cluster) out += (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
        return;
    }
    if (cluster.size() == 1 && isHangulSyllable(cluster[0].unicode())) {
        out += cluster;
        return;
    }
    icu::UnicodeString u = viewOf(cluster);
    u.foldCase(U_FOLD_CASE_DEFAULT);
    UErrorCode st = U_ZERO_ERROR;
    const icu::UnicodeString n = nfcNormalizer().normalize(u, st);
    if (U_FAILURE(st)) {
        out += cluster;
        return;
    }
    out += fromIcu(n);
}

bool isFullWidthAscii(char16_t c) { return c >= 0xFF01 && c <= 0xFF5E; }

void standardKey(QStringView cluster, QString& out) {
    if (allBelow(cluster, 0x80)) {
        for (QChar c : cluster) out += (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
        return;
    }
    // A precomposed syllable folds to itself and decomposes into jamo, none of them a mark:
    // it is its own key, without the three passes through ICU below.
    if (cluster.size() == 1 && isHangulSyllable(cluster[0].unicode())) {
        out += cluster;
        return;
    }
    // Full-width Latin letters, digits and signs (typed in a Korean input mode) are the
    // ordinary ones.
    QString narrowed;
    if (std::any_of(cluster.begin(), cluster.end(), [](QChar c) { return isFullWidthAscii(c.unicode()); })) {
        narrowed = cluster.toString();
        for (QChar& c : narrowed)
            if (isFullWidthAscii(c.unicode())) c = QChar(c.unicode() - 0xFF01 + 0x21);
        cluster = narrowed;
    }
    icu::UnicodeString u = viewOf(cluster);
    u.foldCase(U_FOLD_CASE_DEFAULT);
    UErrorCode st = U_ZERO_ERROR;
    icu::UnicodeString d = nfdNormalizer().normalize(u, st);
    if (U_FAILURE(st)) {
        out += cluster;
        return;
    }
    icu::UnicodeString stripped;
    for (int32_t i = 0; i < d.length();) {
        const UChar32 c = d.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
        i += U16_LENGTH(c);
    }
    out += fromIcu(nfcNormalizer().normalize(stripped, st));
}

KeyedText keyed(const QString& s, KeyFn fn) {
    KeyedText k;
    const auto clusters = graphemeRanges(s);
    k.keyBounds.reserve(clusters.size() + 1);
    k.origBounds.reserve(clusters.size() + 1);
    k.key.reserve(s.size());
    for (const auto& r : clusters) {
        k.keyBounds.push_back(k.key.size());
        k.origBounds.push_back(r.location);
        fn(QStringView(s).mid(r.location, r.length), k.key);
    }
    k.keyBounds.push_back(k.key.size());
    k.origBounds.push_back(s.size());
    return k;
}

std::optional<Utf16Range> findKeyed(const KeyedText& k, const QString& needleKey, qsizetype from) {
    if (needleKey.isEmpty()) return std::nullopt;
    const auto firstCluster = std::lower_bound(k.origBounds.begin(), k.origBounds.end(), from) - k.origBounds.begin();
    if (size_t(firstCluster) >= k.origBounds.size()) return std::nullopt;
    qsizetype pos = k.keyBounds[size_t(firstCluster)];
    for (;;) {
        pos = k.key.indexOf(needleKey, pos);
        if (pos < 0) return std::nullopt;
        const qsizetype end = pos + needleKey.size();
        // Latest cluster starting at pos (skips clusters whose key is empty), earliest ending at end.
        const auto startIt = std::upper_bound(k.keyBounds.begin(), k.keyBounds.end(), pos) - 1;
        const auto endIt = std::lower_bound(k.keyBounds.begin(), k.keyBounds.end(), end);
        if (*startIt == pos && endIt != k.keyBounds.end() && *endIt == end) {
            const qsizetype a = k.origBounds[size_t(startIt - k.keyBounds.begin())];
            const qsizetype b = k.origBounds[size_t(endIt - k.keyBounds.begin())];
            if (a >= from) return Utf16Range{a, b - a};
        }
        ++pos;
    }
}

KeyFn keyFor(CanonicalMatching matching) {
    return matching == CanonicalMatching::caseInsensitive ? caseFoldedCanonicalKey : canonicalKey;
}

}  // namespace

struct CanonicalSearchText::Prepared {
    KeyedText keyed;
};

CanonicalSearchText::CanonicalSearchText(const QString& haystack, CanonicalMatching matching)
    : m_prepared(std::make_shared<Prepared>(Prepared{keyed(haystack, keyFor(matching))})), m_matching(matching) {}

std::vector<Utf16Range> CanonicalSearchText::findAll(const QString& needle) const {
    std::vector<Utf16Range> out;
    if (!m_prepared || needle.isEmpty()) return out;
    const QString n = keyed(needle, keyFor(m_matching)).key;
    qsizetype from = 0;
    while (auto r = findKeyed(m_prepared->keyed, n, from)) {
        out.push_back(*r);
        from = r->end();
    }
    return out;
}

std::optional<Utf16Range> CanonicalSearchText::find(const QString& needle, qsizetype from) const {
    if (!m_prepared || needle.isEmpty()) return std::nullopt;
    return findKeyed(m_prepared->keyed, keyed(needle, keyFor(m_matching)).key, std::max<qsizetype>(from, 0));
}

std::vector<Utf16Range> canonicalFindAll(const QString& haystack, const QString& needle, CanonicalMatching matching) {
    if (needle.isEmpty() || haystack.isEmpty()) return {};
    return CanonicalSearchText(haystack, matching).findAll(needle);
}

std::vector<Utf16Range> canonicalFindAll(const QString& haystack, const QString& needle) {
    return canonicalFindAll(haystack, needle, CanonicalMatching::exact);
}

std::optional<Utf16Range> canonicalFind(const QString& haystack, const QString& needle, qsizetype from) {
    if (needle.isEmpty() || haystack.isEmpty()) return std::nullopt;
    return findKeyed(keyed(haystack, canonicalKey), keyed(needle, canonicalKey).key, std::max<qsizetype>(from, 0));
}

bool standardContains(const QString& haystack, const QString& needle) {
    return standardRangeOf(haystack, needle).has_value();
}

std::optional<Utf16Range> standardRangeOf(const QString& haystack, const QString& needle, qsizetype from) {
    if (needle.isEmpty() || haystack.isEmpty()) return std::nullopt;
    // Printable ASCII and precomposed Hangul syllables (most names and Korean prose) are one
    // cluster per code unit, each its own key but for the ASCII capitals: no cluster breaking
    // and no ICU needed, with the same answer.
    const auto simple = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) {
            return (c.unicode() >= 0x20 && c.unicode() < 0x7F) || isHangulSyllable(c.unicode());
        });
    };
    if (simple(haystack) && simple(needle)) {
        const auto lowered = [](const QString& s) {
            QString out = s;
            for (QChar& c : out)
                if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
            return out;
        };
        const qsizetype at = lowered(haystack).indexOf(lowered(needle), std::max<qsizetype>(from, 0));
        if (at < 0) return std::nullopt;
        return Utf16Range{at, needle.size()};
    }
    return findKeyed(keyed(haystack, standardKey), keyed(needle, standardKey).key, std::max<qsizetype>(from, 0));
}

}  // namespace qm::text
