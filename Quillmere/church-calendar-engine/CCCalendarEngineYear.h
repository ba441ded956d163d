#pragma once
// The engine's validated year (inside the library's sources only).
#include "CCCalendarEngine.h"
#include "CCGregorianCalendar.h"
#include <map>

struct CCCalendarEngine::Year {
    CCGregorianCalendar calendar;
    QList<CCObservance> availableObservances;
    QString dataVersion;
    std::map<CCLocalDate, CCDayRecord> records;  // by date, so a date window is one range
    QList<CCPeriod> periods;                     // in file order
    QSet<int64_t> coveredYears;
};
