#pragma once
// Korean Bible reference notation as the church calendar prints it ("창세기 1:1-5, 7",
// "이사야 9:1-7 (8-10)", "마태복음 5:1-12 혹은 마태복음 5:1-10") into alternatives of OSIS ranges.
// A pure function: no state, safe on any number of threads.
#include "CCReadingAlternative.h"
#include "CCReferenceError.h"

namespace CCReferenceParser {

// One alternative per part of the notation split at " 혹은 ", in order. Throws
// CCReferenceError for the first part that fails; nothing of a failed parse is returned.
QList<CCReadingAlternative> parse(const QString& notation);

// The remarks an alternative may carry.
QString parenthesesNotice();   // a parenthesised optional passage was left out
QString partialVerseNotice();  // a verse letter (8a) was kept in the notation only

}  // namespace CCReferenceParser
