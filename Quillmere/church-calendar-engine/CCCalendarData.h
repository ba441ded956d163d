#pragma once
// One year of calendar data: the content of "calendar-2026.json". Decoding checks form only;
// the relations between fields are the engine's to check when it is built.
#include "CCDayRecord.h"
#include "CCPeriod.h"
#include <QByteArray>

struct CCCalendarData {
    int64_t schemaVersion = 0;  // the engine accepts 1
    QString dataVersion;
    int64_t year = 0;
    QString sourceURL;  // kept as text, never fetched
    QString checkedAt;  // kept as written
    QString rawSHA256;  // digest of the raw source material, only compared
    int64_t sourceRowCount = 0;
    QList<CCDayRecord> days;
    QList<CCPeriod> periods;

    // Throws qm::json::JsonDecodeError (with the key path) on malformed JSON, a missing or
    // null required key, a wrong type or an unknown raw value.
    static CCCalendarData decode(const QByteArray& utf8);
    static CCCalendarData fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
    QByteArray encode() const;  // indented UTF-8, keys in table order
};
