#pragma once
// The calendar the header uses: the installed data pack's own copy when the pack carries both
// "calendar-2026" and "integrity" (verified; a copy that fails throws, with no fall-back to
// the built-in year, so a damaged pack is noticed), else the built-in year; always in Seoul.
#include "church-calendar-engine/CCCalendarEngine.h"

namespace qm {

class PackResourceLookup;

namespace ScrivelBaseCalendar {
// Throws the engine's loading errors.
CCCalendarEngine load(const PackResourceLookup& pack);
}  // namespace ScrivelBaseCalendar

}  // namespace qm
