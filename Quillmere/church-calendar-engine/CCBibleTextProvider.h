#pragma once
// Supplies passage text for a selected reading. The application implements it over its own
// Bible data; the calendar library defines it but never calls it.
#include "CCBibleLookupResult.h"
#include "CCBibleRequest.h"
#include <QCoroTask>

class CCBibleTextProvider {
public:
    virtual ~CCBibleTextProvider() = default;
    // Every outcome is one of the result's four cases; it never fails otherwise.
    virtual QCoro::Task<CCBibleLookupResult> lookup(CCBibleRequest request) = 0;
};
