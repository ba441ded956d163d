#pragma once
// What a caller wants quoted: passages in one translation (named in the provider's terms).
#include "CCReadingRange.h"
#include <QList>

struct CCBibleRequest {
    QString translationID;
    QList<CCReadingRange> ranges;  // in order

    CCBibleRequest(QString translationID, QList<CCReadingRange> ranges)
        : translationID(std::move(translationID)), ranges(std::move(ranges)) {}
};
