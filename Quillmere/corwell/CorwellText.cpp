#include "corwell/CorwellText.h"
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace qm::corwell {

text::Utf16Range trimmedRange(const QString& s, text::Utf16Range r) {
    const auto* u = reinterpret_cast<const UChar*>(s.constData());
    int32_t start = int32_t(r.location);
    int32_t end = int32_t(r.end());
    while (start < end) {
        int32_t next = start;
        UChar32 c;
        U16_NEXT(u, next, end, c);
        if (!u_isUWhiteSpace(c)) break;
        start = next;
    }
    while (end > start) {
        int32_t prev = end;
        UChar32 c;
        U16_PREV(u, start, prev, c);
        if (!u_isUWhiteSpace(c)) break;
        end = prev;
    }
    return {start, end - start};
}

bool isScalarBoundary(const QString& s, qsizetype offset) {
    if (offset <= 0 || offset >= s.size()) return true;
    return !(s.at(offset - 1).isHighSurrogate() && s.at(offset).isLowSurrogate());
}

qsizetype exactSingleOccurrence(const QString& haystack, const QString& needle) {
    if (needle.isEmpty()) return -1;
    const qsizetype first = exactIndexOf(haystack, needle);
    if (first < 0) return -1;
    return exactIndexOf(haystack, needle, first + 1) < 0 ? first : -1;
}

}  // namespace qm::corwell
