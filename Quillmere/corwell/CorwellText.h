#pragma once
// Small text helpers shared by the corpus code (not part of its public surface).
#include "foundation/Text.h"
#include <QString>

namespace qm::corwell {

// White space and line breaks removed at both ends.
inline QString trimmed(const QString& s) { return text::trimmedUnicode(s); }
inline bool isBlank(const QString& s) { return trimmed(s).isEmpty(); }

// The part of range r of s left after white space at both ends is dropped.
text::Utf16Range trimmedRange(const QString& s, text::Utf16Range r);

// True when offset does not fall between the two halves of a surrogate pair.
bool isScalarBoundary(const QString& s, qsizetype offset);

// Index of the first occurrence of needle, or -1; exact UTF-16 comparison.
inline qsizetype exactIndexOf(const QString& haystack, const QString& needle, qsizetype from = 0) {
    return haystack.indexOf(needle, from, Qt::CaseSensitive);
}

// The one position at which needle occurs in haystack, or -1 when it occurs nowhere or
// more than once (a second search starts one unit after the first hit, so overlapping
// occurrences count). An empty needle occurs nowhere.
qsizetype exactSingleOccurrence(const QString& haystack, const QString& needle);

}  // namespace qm::corwell
