/*
 * Turns the snapshot's Sunday flag and data status into Korean label texts for display.
 */
#include "CCSnapshot.h"

QString CCSnapshot::sundayLabel() const {
    return isTodaySunday ? QStringLiteral(u"오늘 주일") : QStringLiteral(u"다가오는 주일");
}

QString CCSnapshot::dataStatusLabel() const {
    return dataStatus == CCDataStatus::yearPreparing ? QStringLiteral(u"해당 연도 교회력 준비 중") : QString();
}
