#pragma once
// Where a day record or period was taken from: the source page, the row of its table, and
// that row's texts kept verbatim.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace qm::json {
class JsonNode;
class JsonValue;
}  // namespace qm::json

struct CCSource {
    QString url;           // equals the file's sourceURL
    QString checkedAt;     // equals the file's checkedAt
    QString rawSHA256;     // equals the file's rawSHA256
    int64_t rowIndex = 0;  // 0-based row of the source table
    QString originalDate;
    QString originalCalendar;
    QList<QStringList> originalReadingGroups;

    bool operator==(const CCSource& o) const;

    static CCSource fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
