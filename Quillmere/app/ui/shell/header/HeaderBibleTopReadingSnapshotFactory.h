#pragma once
// What the header's reading slot shows, as the suite kit's reading snapshot: the day's verse
// from the model's header-verse state, or the coming Sunday's lectionary verse from the
// calendar view model. Pure.
#include "app/HeaderBibleVerse.h"
#include "suite-ui/VantorTopReadingSnapshot.h"
#include <optional>

namespace qm {

class ScrivelChurchCalendarViewModel;

namespace HeaderBibleTopReadingSnapshotFactory {

// The plain header's slot. A ready verse whose text is blank is `unavailable`.
VantorTopReadingSnapshot make(const HeaderBibleLoadingState& loading,
                              const std::optional<HeaderBibleResolvedContent>& resolved, double textSize);
// The calendar slot's day's verse: the same without the blank test.
VantorTopReadingSnapshot normalReading(const HeaderBibleLoadingState& loading,
                                       const std::optional<HeaderBibleResolvedContent>& resolved, double textSize);
// The calendar slot while the lectionary is followed (calendar on, lectionary mode).
VantorTopReadingSnapshot lectionaryReading(const ScrivelChurchCalendarViewModel& calendar, double textSize);
// Whether the calendar slot follows the lectionary.
bool usesLectionary(const ScrivelChurchCalendarViewModel& calendar);

}  // namespace HeaderBibleTopReadingSnapshotFactory

}  // namespace qm
