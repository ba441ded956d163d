#pragma once
// The rows of the synthetic 2026 source table (see SyntheticYear.h).
#include "church-calendar-engine/CCLiturgicalColor.h"
#include "church-calendar-engine/CCReadingKind.h"
#include <vector>

namespace calendar_gen {

struct ReadingRow {
    CCReadingKind kind;
    const char8_t* notation;
};

struct BundleRow {
    const char* id;
    const char8_t* name;
    bool dedicated;
    std::vector<ReadingRow> readings;
};

struct ObservanceRow {
    const char* id;
    const char8_t* name;
};

struct DayRow {
    int month, day;
    const char8_t* season;     // may be empty (a weekday service named only by its bundle)
    const char* observanceID;  // nullptr: the day is no named observance
    CCLiturgicalColor color;
    std::vector<ObservanceRow> commemorations;
    std::vector<BundleRow> bundles;
};

// A period is printed with the day row of its first day; one that starts on no such day has
// a row of its own.
struct PeriodRow {
    const char* id;
    ObservanceRow observance;
    int startMonth, startDay, endMonth, endDay;
};

const std::vector<DayRow>& dayRows();
const std::vector<PeriodRow>& periodRows();

}  // namespace calendar_gen
