/*
 * Edits and queries styled text held as one string beside a list of run lengths with their
 * attributes. The run lengths add up to the string's length, no run is empty, and a run's position
 * is the sum of the lengths before it. Edits clamp the range, split runs at its two ends, change
 * the runs between them and then merge equal neighbours again. The paragraph functions work on the
 * plain string alone.
 */
#include "host-automation/richtext/AttributedText.h"

#include <algorithm>

namespace qm {

std::vector<TabStop> ParagraphStyle::defaultTabStops() {
    std::vector<TabStop> stops;
    for (int i = 1; i <= 12; ++i) stops.push_back({28.0 * i, TextAlignment::Left});
    return stops;
}

AttributedText::AttributedText(const QString& text, const TextAttributes& attributes) : m_text(text) {
    // An empty text has no runs at all, since a run of length zero would break the rule.
    if (!text.isEmpty()) m_runs.push_back({text.size(), attributes});
}

// The end is taken from the location as given, so the part outside the text is cut off: in a text
// of 12, {-2, 5} becomes {0, 3} and {8, 10} becomes {8, 4}.
TextRange AttributedText::clamp(TextRange r) const {
    qsizetype start = std::clamp<qsizetype>(r.location, 0, length());
    qsizetype end = std::clamp<qsizetype>(r.location + std::max<qsizetype>(r.length, 0), start, length());
    return {start, end - start};
}

// Walks the runs from the start, so the cost grows with their number. An index at or past the end
// gives default attributes and an empty range at the end.
const TextAttributes& AttributedText::attributesAt(qsizetype index, TextRange* effective) const {
    static const TextAttributes none;
    qsizetype start = 0;
    for (const Entry& e : m_runs) {
        if (index < start + e.length) {
            if (effective) *effective = {start, e.length};
            return e.attributes;
        }
        start += e.length;
    }
    if (effective) *effective = {length(), 0};
    return none;
}

// The attribute pointers lead into m_runs, so they hold only until the text is next changed or
// destroyed.
std::vector<AttributedText::Run> AttributedText::runs(TextRange range) const {
    range = clamp(range);
    std::vector<Run> out;
    qsizetype start = 0;
    for (const Entry& e : m_runs) {
        qsizetype s = std::max(start, range.location);
        qsizetype t = std::min(start + e.length, range.end());
        if (s < t) out.push_back({{s, t - s}, &e.attributes});
        start += e.length;
        if (start >= range.end()) break;
    }
    return out;
}

std::vector<TextRange> AttributedText::stretches(
    TextRange range, const std::function<bool(const TextAttributes&, const TextAttributes&)>& equal) const {
    std::vector<TextRange> out;
    const TextAttributes* last = nullptr;
    for (const Run& r : runs(range)) {
        if (last && equal(*last, *r.attributes)) {
            out.back().length += r.range.length;
        } else {
            out.push_back(r.range);
            // Stays at the first run of the stretch, with which each following run is compared.
            last = r.attributes;
        }
    }
    return out;
}

// Splitting a single run of 8 at 5 leaves runs of 5 and 3 and returns 1; an index at the end
// returns the number of runs. The two halves carry equal attributes, so callers finish with
// coalesce().
size_t AttributedText::splitAt(qsizetype index) {
    qsizetype start = 0;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        if (start == index) return i;
        if (index < start + m_runs[i].length) {
            Entry tail{start + m_runs[i].length - index, m_runs[i].attributes};
            m_runs[i].length = index - start;
            m_runs.insert(m_runs.begin() + i + 1, tail);
            return i + 1;
        }
        start += m_runs[i].length;
    }
    return m_runs.size();
}

void AttributedText::coalesce() {
    std::vector<Entry> out;
    for (Entry& e : m_runs) {
        if (e.length <= 0) continue;
        if (!out.empty() && out.back().attributes == e.attributes)
            out.back().length += e.length;
        else
            out.push_back(std::move(e));
    }
    m_runs = std::move(out);
}

void AttributedText::setAttributes(TextRange range, const TextAttributes& attributes) {
    modifyAttributes(range, [&](TextAttributes& a) { a = attributes; });
}

void AttributedText::modifyAttributes(TextRange range, const std::function<void(TextAttributes&)>& change) {
    range = clamp(range);
    if (range.length == 0) return;
    // The start is split first: a later split at the end cannot move the index in first, whereas
    // the reverse order could make last stale.
    size_t first = splitAt(range.location);
    size_t last = splitAt(range.end());
    for (size_t i = first; i < last; ++i) change(m_runs[i].attributes);
    coalesce();
}

void AttributedText::replace(TextRange range, const AttributedText& with) {
    range = clamp(range);
    size_t first = splitAt(range.location);
    size_t last = splitAt(range.end());
    // With an empty range first equals last, so nothing is erased and this is a plain insertion.
    m_runs.erase(m_runs.begin() + first, m_runs.begin() + last);
    m_runs.insert(m_runs.begin() + first, with.m_runs.begin(), with.m_runs.end());
    m_text.replace(range.location, range.length, with.m_text);
    coalesce();
}

void AttributedText::replace(TextRange range, const QString& with) {
    range = clamp(range);
    TextAttributes attrs;
    // At the end of the text there is no character to take attributes from, so the last one's are
    // used; an empty text gives the defaults.
    if (range.location < length())
        attrs = attributesAt(range.location);
    else if (length() > 0)
        attrs = attributesAt(length() - 1);
    replace(range, AttributedText(with, attrs));
}

void AttributedText::appendText(const QString& text, const TextAttributes& attributes) {
    if (text.isEmpty()) return;
    m_text += text;
    // Only the last run can equal the new one, so no full coalesce() is needed.
    if (!m_runs.empty() && m_runs.back().attributes == attributes)
        m_runs.back().length += text.size();
    else
        m_runs.push_back({text.size(), attributes});
}

AttributedText AttributedText::substring(TextRange range) const {
    range = clamp(range);
    AttributedText out;
    out.m_text = m_text.mid(range.location, range.length);
    for (const Run& r : runs(range)) out.m_runs.push_back({r.range.length, *r.attributes});
    return out;
}

bool AttributedText::operator==(const AttributedText& other) const {
    // Comparing run by run is enough because both sides are coalesced: equal styling means equal
    // runs.
    if (m_text != other.m_text || m_runs.size() != other.m_runs.size()) return false;
    for (size_t i = 0; i < m_runs.size(); ++i)
        if (m_runs[i].length != other.m_runs[i].length || !(m_runs[i].attributes == other.m_runs[i].attributes))
            return false;
    return true;
}

bool isParagraphSeparator(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x2029);
}

TextRange paragraphRange(const QString& s, TextRange range) {
    const qsizetype n = s.size();
    qsizetype loc = std::clamp<qsizetype>(range.location, 0, n);
    qsizetype last = std::clamp<qsizetype>(range.location + std::max<qsizetype>(range.length, 0), loc, n);
    // The LF of a CR LF pair belongs to the CR's paragraph.
    if (loc > 0 && loc < n && s[loc] == u'\n' && s[loc - 1] == u'\r') --loc;
    qsizetype start = loc;
    while (start > 0 && !isParagraphSeparator(s[start - 1])) --start;
    // The paragraph holding the range's last character (or its start when empty).
    qsizetype end = range.length > 0 ? last - 1 : loc;
    // A range clamped to nothing at the end of the text can put end before start: {2, 3} in "a\n"
    // gives start 2 and end 1.
    if (end < start) end = start;
    while (end < n && !isParagraphSeparator(s[end])) ++end;
    if (end < n) {
        if (s[end] == u'\r' && end + 1 < n && s[end + 1] == u'\n')
            end += 2;
        else
            end += 1;
    }
    return {start, end - start};
}

std::vector<TextRange> paragraphRanges(const QString& s) {
    std::vector<TextRange> out;
    qsizetype i = 0;
    while (i < s.size()) {
        TextRange r = paragraphRange(s, {i, 0});
        out.push_back(r);
        // Ends the loop if a range ever fails to move forward.
        if (r.end() <= i) break;
        i = r.end();
    }
    return out;
}

}  // namespace qm
