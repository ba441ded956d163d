#pragma once
// The synthetic church year 2026 that ships as the calendar library's built-in data: a
// source table shaped like a denomination's published calendar (seasons, colours, named
// Sundays, weekday feasts, seasons as periods, four readings with alternatives, partial
// verses, optional passages in parentheses and dedicated reading sets). The calendar is
// made up here; it is not any church body's published calendar.
#include "church-calendar-engine/CCCalendarData.h"

namespace calendar_gen {

// The whole year file, with every reading's alternatives computed by the library's own
// reference parser. Throws CCReferenceError if a notation of the table does not parse.
CCCalendarData syntheticYear2026();

}  // namespace calendar_gen
