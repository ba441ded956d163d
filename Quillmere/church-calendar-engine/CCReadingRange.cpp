/*
 * Compares Bible ranges and converts them to and from JSON. Reading and writing share the same
 * seven keys, and an unset verse stays unset through both, so a whole-chapter range never turns
 * into one with a verse number.
 */
#include "CCReadingRange.h"
#include "CCJson.h"
#include "CCText.h"

using cc_json::JsonValue;

bool CCReadingRange::operator==(const CCReadingRange& o) const {
    return ccSameText(bookID, o.bookID) && ccSameText(bookName, o.bookName) && startChapter == o.startChapter &&
           startVerse == o.startVerse && endChapter == o.endChapter && endVerse == o.endVerse &&
           includesPartialVerse == o.includesPartialVerse;
}

CCReadingRange CCReadingRange::fromJson(const qm::json::JsonNode& node) {
    node.expect(cc_json::JsonType::Object);
    CCReadingRange r;
    r.bookID = node["bookID"].toString();
    r.bookName = node["bookName"].toString();
    r.startChapter = node["startChapter"].toInt64();
    // Left unset rather than 0 when absent, since equality treats an unset verse as different from
    // any number.
    if (auto v = node.optional("startVerse")) r.startVerse = v->toInt64();
    r.endChapter = node["endChapter"].toInt64();
    if (auto v = node.optional("endVerse")) r.endVerse = v->toInt64();
    r.includesPartialVerse = node["includesPartialVerse"].toBool();
    return r;
}

JsonValue CCReadingRange::toJson() const {
    JsonValue v = cc_json::object({{"bookID", JsonValue::string(bookID)},
                                   {"bookName", JsonValue::string(bookName)},
                                   {"startChapter", JsonValue::integer(startChapter)}});
    // Written only when set: a whole-chapter range gives five keys, one with both verses gives
    // seven.
    if (startVerse) v.insert("startVerse", JsonValue::integer(*startVerse));
    v.insert("endChapter", JsonValue::integer(endChapter));
    if (endVerse) v.insert("endVerse", JsonValue::integer(*endVerse));
    v.insert("includesPartialVerse", JsonValue::boolean(includesPartialVerse));
    return v;
}
