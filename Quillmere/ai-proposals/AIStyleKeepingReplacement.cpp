/*
 * Gives a replacement text the formatting of the text it replaces, character by character. Both
 * texts are split into graphemes, each grapheme becomes a comparison key and then a small integer,
 * and a shortest edit script over those integers marks what was removed and what was inserted. The
 * kept characters are paired up and take the attributes of their old partners. Inserted ones
 * borrow from an old character at a matching place in the same gap, without its link or
 * attachment. The resulting string is exactly the new text.
 */
#include "ai-proposals/AIStyleKeepingReplacement.h"

#include "host-automation/richtext/AttributedTextRunIndex.h"

#include <foundation/Text.h>

#include <QHash>
#include <algorithm>

namespace qm::AIProposalFormatter {

namespace {

// Characters whose NFC form is themselves: printable ASCII and precomposed Hangul syllables.
bool styleKeepIsOwnCanonicalForm(const QString& c) {
    // A single UTF-16 unit is required, so surrogate pairs and letters with combining marks take
    // the slow route. False does not mean that NFC would change the character, just that it has to
    // be asked.
    if (c.size() != 1) return false;
    const char16_t u = c[0].unicode();
    return (u >= 0x20 && u < 0x7F) || (u >= 0xAC00 && u <= 0xD7A3);
}

// Myers' bisection over one window of both sequences (the middle snake found from both ends),
// then each half again; the arrays of one level are released before the next.
class StyleKeepDiffer {
public:
    // The output flags must already have the length of both sequences. The search only ever sets
    // them to true, so whatever it leaves alone counts as kept.
    StyleKeepDiffer(const std::vector<int>& a, const std::vector<int>& b, SequenceDifference& out)
        : m_a(a), m_b(b), m_out(out) {}

    // Windows are half-open and in absolute positions. With "abcd" against "abxd" the trimming
    // leaves "c" against "x"; they share no key, so one is marked removed and the other inserted.
    void run(int a0, int a1, int b0, int b1) {
        // The common head and tail are kept as they stand.
        while (a0 < a1 && b0 < b1 && m_a[a0] == m_b[b0]) ++a0, ++b0;
        while (a0 < a1 && b0 < b1 && m_a[a1 - 1] == m_b[b1 - 1]) --a1, --b1;
        if (a0 == a1) {
            for (int j = b0; j < b1; ++j) m_out.insertedNew[j] = true;
            return;
        }
        if (b0 == b1) {
            for (int i = a0; i < a1; ++i) m_out.removedOld[i] = true;
            return;
        }
        int x = -1, y = -1;
        // The cheap key test comes first and spares the search. If either call finds nothing in
        // common, the whole window is replaced.
        if (!sharesAKey(a0, a1, b0, b1) || !middle(a0, a1, b0, b1, x, y)) {
            for (int i = a0; i < a1; ++i) m_out.removedOld[i] = true;
            for (int j = b0; j < b1; ++j) m_out.insertedNew[j] = true;
            return;
        }
        // x and y count from the window's start, so a0 and b0 are added. The two halves meet at
        // that point and cover the window without overlap.
        run(a0, a0 + x, b0, b0 + y);
        run(a0 + x, a1, b0 + y, b1);
    }

private:
    // Two windows without a common key need no search (a wholly rewritten text is the
    // search's worst case).
    bool sharesAKey(int a0, int a1, int b0, int b1) {
        // A new stamp makes all earlier marks stale at once, so the table need not be cleared for
        // each window and the cost follows the window's length, not the number of keys.
        ++m_stamp;
        for (int i = a0; i < a1; ++i) {
            const size_t k = size_t(m_a[size_t(i)]);
            if (k >= m_seen.size()) m_seen.resize(k + 1, 0);
            m_seen[k] = m_stamp;
        }
        for (int j = b0; j < b1; ++j) {
            const size_t k = size_t(m_b[size_t(j)]);
            if (k < m_seen.size() && m_seen[k] == m_stamp) return true;
        }
        return false;
    }

    // A point (x, y), relative to the window, on a shortest path through it.
    bool middle(int a0, int a1, int b0, int b1, int& outX, int& outY) const {
        // v1 holds, for each diagonal k = x - y, the furthest x reached from the front; v2 holds
        // the same counted from the end. Each round allows one more edit on both sides until the
        // two paths overlap.
        const int n = a1 - a0, m = b1 - b0;
        // Each side needs at most half of all possible edits, rounded up: n = 3 and m = 4 give 4.
        // The arrays then have 10 places, and the neighbours read at k - 1 and k + 1 stay within 0
        // to 8.
        const int maxD = (n + m + 1) / 2;
        const int vOffset = maxD;
        const int vLength = 2 * maxD + 2;
        std::vector<int> v1(size_t(vLength), -1), v2(size_t(vLength), -1);
        // Seeds round 0: diagonal 0 reads its upper neighbour and so starts at x = 0.
        v1[size_t(vOffset + 1)] = 0;
        v2[size_t(vOffset + 1)] = 0;
        const int delta = n - m;
        // With an odd length difference the paths first overlap during a forward step, otherwise
        // during a backward one. The remainder is compared with 0 because it can be -1, as for n =
        // 3 and m = 4.
        const bool front = (delta % 2) != 0;
        int k1start = 0, k1end = 0, k2start = 0, k2end = 0;
        for (int d = 0; d < maxD; ++d) {
            for (int k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
                const int k1o = vOffset + k1;
                int x1;
                // Coming from diagonal k + 1 leaves x unchanged and takes one new character;
                // coming from k - 1 moves x on by one and drops an old character. The outermost
                // diagonals have a single neighbour to come from.
                if (k1 == -d || (k1 != d && v1[size_t(k1o - 1)] < v1[size_t(k1o + 1)]))
                    x1 = v1[size_t(k1o + 1)];
                else
                    x1 = v1[size_t(k1o - 1)] + 1;
                int y1 = x1 - k1;
                while (x1 < n && y1 < m && m_a[size_t(a0 + x1)] == m_b[size_t(b0 + y1)]) ++x1, ++y1;
                v1[size_t(k1o)] = x1;
                // A path that left the grid cannot come back, so its diagonal and those beyond it
                // are skipped in later rounds.
                if (x1 > n) {
                    k1end += 2;
                } else if (y1 > m) {
                    k1start += 2;
                } else if (front) {
                    // Finds the same diagonal as the backward search numbers it. There -1 means
                    // not reached yet. With n = 5 and v2 = 2 the backward path stands at x = 3, so
                    // the two meet once x1 is at least 3.
                    const int k2o = vOffset + delta - k1;
                    if (k2o >= 0 && k2o < vLength && v2[size_t(k2o)] != -1 && x1 >= n - v2[size_t(k2o)]) {
                        outX = x1;
                        outY = y1;
                        return true;
                    }
                }
            }
            // The same step mirrored: x2 and y2 count from the window's end, hence the indexing
            // back from a1 and b1.
            for (int k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
                const int k2o = vOffset + k2;
                int x2;
                if (k2 == -d || (k2 != d && v2[size_t(k2o - 1)] < v2[size_t(k2o + 1)]))
                    x2 = v2[size_t(k2o + 1)];
                else
                    x2 = v2[size_t(k2o - 1)] + 1;
                int y2 = x2 - k2;
                while (x2 < n && y2 < m && m_a[size_t(a1 - x2 - 1)] == m_b[size_t(b1 - y2 - 1)]) ++x2, ++y2;
                v2[size_t(k2o)] = x2;
                if (x2 > n) {
                    k2end += 2;
                } else if (y2 > m) {
                    k2start += 2;
                } else if (!front) {
                    const int k1o = vOffset + delta - k2;
                    if (k1o >= 0 && k1o < vLength && v1[size_t(k1o)] != -1) {
                        const int x1 = v1[size_t(k1o)];
                        // Recovers y from x and the diagonal. The forward point is returned here
                        // as well, so run() need not know which search closed the gap.
                        const int y1 = vOffset + x1 - k1o;
                        if (x1 >= n - x2) {
                            outX = x1;
                            outY = y1;
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    const std::vector<int>& m_a;
    const std::vector<int>& m_b;
    SequenceDifference& m_out;
    std::vector<unsigned> m_seen;  // per key: the stamp of the last window that holds it
    unsigned m_stamp = 0;
};

// A link or an attachment belongs to the character that carried it. Copied to an inserted one, it
// would stretch the link or repeat the attachment.
TextAttributes styleKeepBorrowed(TextAttributes a) {
    a.link.reset();
    a.attachment.reset();
    return a;
}

}  // namespace

// Each text keeps its range, which styledReplacement() needs to look up the attributes at that
// position.
std::vector<CharacterRange> characterRanges(const QString& s) {
    std::vector<CharacterRange> out;
    const auto ranges = text::graphemeRanges(s);
    out.reserve(ranges.size());
    for (const TextRange& r : ranges) out.push_back({s.mid(r.location, r.length), r});
    return out;
}

// CR, CRLF and LF share one key, so a different line ending does not count as an edit. A
// decomposed letter likewise matches its composed form.
QString characterComparisonKey(const QString& c) {
    if (c == u"\r" || c == u"\r\n") return QStringLiteral("\n");
    if (styleKeepIsOwnCanonicalForm(c)) return c;
    return text::nfc(c);
}

// Keys must not be negative, and should be dense, because they index a table as long as the
// largest key.
SequenceDifference shortestEditScript(const std::vector<int>& oldKeys, const std::vector<int>& newKeys) {
    SequenceDifference out;
    out.removedOld.assign(oldKeys.size(), false);
    out.insertedNew.assign(newKeys.size(), false);
    // A key found on one side only can never be kept: set those characters aside (removed or
    // inserted) and search the rest. The common subsequence found there is one of the
    // originals of the same length, so the script stays shortest, and a text rewritten
    // throughout leaves little to search.
    int maxKey = -1;
    for (int k : oldKeys) maxKey = std::max(maxKey, k);
    for (int k : newKeys) maxKey = std::max(maxKey, k);
    std::vector<unsigned char> sides(size_t(maxKey + 1), 0);
    // Bit 1 stands for the old side and bit 2 for the new, so 3 means both. For old 0,1,2 and new
    // 0,3,2, key 1 is removed and key 3 inserted at once, and both sides search just 0,2.
    for (int k : oldKeys) sides[size_t(k)] |= 1;
    for (int k : newKeys) sides[size_t(k)] |= 2;
    std::vector<int> oldShared, newShared, oldAt, newAt;
    for (size_t i = 0; i < oldKeys.size(); ++i) {
        if (sides[size_t(oldKeys[i])] == 3) {
            oldShared.push_back(oldKeys[i]);
            oldAt.push_back(int(i));
        } else {
            out.removedOld[i] = true;
        }
    }
    for (size_t j = 0; j < newKeys.size(); ++j) {
        if (sides[size_t(newKeys[j])] == 3) {
            newShared.push_back(newKeys[j]);
            newAt.push_back(int(j));
        } else {
            out.insertedNew[j] = true;
        }
    }
    SequenceDifference shared;
    shared.removedOld.assign(oldShared.size(), false);
    shared.insertedNew.assign(newShared.size(), false);
    StyleKeepDiffer(oldShared, newShared, shared).run(0, int(oldShared.size()), 0, int(newShared.size()));
    // oldAt and newAt lead from the shortened sequences back to the original positions.
    for (size_t i = 0; i < oldShared.size(); ++i)
        if (shared.removedOld[i]) out.removedOld[size_t(oldAt[i])] = true;
    for (size_t j = 0; j < newShared.size(); ++j)
        if (shared.insertedNew[j]) out.insertedNew[size_t(newAt[j])] = true;
    return out;
}

// Pairs are (new, old) and rise in both parts, as styledReplacement() expects. With the middle one
// of three characters replaced, they are (0,0) and (2,2).
std::vector<std::pair<int, int>> alignedPairs(const SequenceDifference& d) {
    std::vector<std::pair<int, int>> pairs;
    const int oldCount = int(d.removedOld.size()), newCount = int(d.insertedNew.size());
    int o = 0, n = 0;
    while (o < oldCount && n < newCount) {
        if (d.removedOld[size_t(o)]) {
            ++o;
        } else if (d.insertedNew[size_t(n)]) {
            ++n;
        } else {
            pairs.emplace_back(n, o);
            ++o, ++n;
        }
    }
    return pairs;
}

AttributedText styledReplacement(const QString& newText, TextRange range, const AttributedText& rich) {
    const AttributedText old = rich.substring(range);
    const std::vector<CharacterRange> oldChars = characterRanges(old.string());
    const std::vector<CharacterRange> newChars = characterRanges(newText);

    // Keys are compared as small integers.
    QHash<QString, int> ids;
    // Both calls share one table, so equal keys get equal numbers across the two texts. Numbers
    // are handed out from 0 without gaps, which keeps the tables indexed by key small.
    auto keysOf = [&ids](const std::vector<CharacterRange>& chars) {
        std::vector<int> keys;
        keys.reserve(chars.size());
        for (const CharacterRange& c : chars) {
            const QString key = characterComparisonKey(c.text);
            auto it = ids.constFind(key);
            if (it == ids.constEnd()) it = ids.insert(key, int(ids.size()));
            keys.push_back(*it);
        }
        return keys;
    };
    const std::vector<int> oldKeys = keysOf(oldChars);
    const std::vector<int> newKeys = keysOf(newChars);
    const auto pairs = alignedPairs(shortestEditScript(oldKeys, newKeys));

    AttributedText out;
    // Built over the cut-out old text, so positions count from its start and agree with the ranges
    // in oldChars.
    const AttributedTextRunIndex index(old);
    const int oldCount = int(oldChars.size()), newCount = int(newChars.size());
    size_t next = 0;  // first pair whose new position is at or above t
    for (int t = 0; t < newCount; ++t) {
        while (next < pairs.size() && pairs[next].first < t) ++next;
        if (next < pairs.size() && pairs[next].first == t) {
            // A kept character keeps all its attributes. Where only its spelling differs (CR for
            // LF, decomposed for composed), the new spelling is written so that the result
            // stays exactly the new text.
            const CharacterRange& kept = oldChars[size_t(pairs[next].second)];
            if (kept.text == newChars[size_t(t)].text)
                index.appendSubstring(kept.range, out);
            else
                out.appendText(newChars[size_t(t)].text, index.attributesAt(kept.range.location));
            continue;
        }
        // Replacing an empty range leaves nothing to borrow from, so the text is added without
        // attributes.
        if (oldCount == 0) {
            out.appendText(newChars[size_t(t)].text, {});
            continue;
        }
        // Places t in its gap between two kept characters: i to j are the inserted positions, p to
        // o the old ones removed there, with both ends at j and o excluded. At the edges of the
        // text the missing neighbour is replaced by the start or the end.
        const bool hasPrevious = next > 0;
        const bool hasNext = next < pairs.size();
        const int prevT = hasPrevious ? pairs[next - 1].first : -1;
        const int prevS = hasPrevious ? pairs[next - 1].second : -1;
        const int i = prevT + 1;
        const int j = hasNext ? pairs[next].first : newCount;
        const int p = prevS + 1;
        const int o = hasNext ? pairs[next].second : oldCount;
        int k;
        if (hasPrevious && p >= o) {
            // Nothing was removed in this gap, so the inserted text continues the style of the
            // kept character before it.
            k = prevS;
        } else if (!hasPrevious && o <= 0) {
            // Text inserted before the first kept character has nothing in front of it and takes
            // that character's style.
            k = hasNext ? pairs[next].second : 0;
        } else {
            // Spreads the removed styles evenly over the inserted characters. With i = 2, j = 6, p
            // = 2 and o = 4, the positions 2 to 5 borrow from 2, 2, 3 and 3. The wide type keeps
            // the product of two lengths from overflowing, and the limit keeps k below o.
            const long long spread = (long long)(t - i) * (o - p) / std::max(j - i, 1);
            k = p + int(std::min<long long>(spread, o - p - 1));
        }
        out.appendText(newChars[size_t(t)].text,
                       styleKeepBorrowed(index.attributesAt(oldChars[size_t(k)].range.location)));
    }
    return out;
}

}  // namespace qm::AIProposalFormatter
