/*
 * Builds the two results that carry no reading and compares results field by field. Both factories
 * start from a default object and set status and kind, leaving texts, ranges and notices empty.
 */
#include "CCSelectedReading.h"
#include "CCText.h"
#include <algorithm>

namespace {
// Two absent texts are equal, but an absent one differs from a present empty one. The !a test
// keeps *a and *b from being read when both are absent.
bool sameOptional(const std::optional<QString>& a, const std::optional<QString>& b) {
    return a.has_value() == b.has_value() && (!a || ccSameText(*a, *b));
}
}  // namespace

CCSelectedReading CCSelectedReading::existingMode(CCReadingKind kind) {
    CCSelectedReading r;
    r.status = CCReadingSelectionStatus::existingMode;
    r.kind = kind;
    return r;
}

CCSelectedReading CCSelectedReading::yearPreparing(CCReadingKind kind) {
    CCSelectedReading r;
    r.status = CCReadingSelectionStatus::yearPreparing;
    r.kind = kind;
    return r;
}

bool CCSelectedReading::operator==(const CCSelectedReading& o) const {
    return status == o.status && kind == o.kind && sameOptional(bundleID, o.bundleID) &&
           sameOptional(bundleName, o.bundleName) && sameOptional(originalNotation, o.originalNotation) &&
           sameOptional(selectedAlternativeNotation, o.selectedAlternativeNotation) && ranges == o.ranges &&
           std::equal(notices.begin(), notices.end(), o.notices.begin(), o.notices.end(), ccSameText);
}
