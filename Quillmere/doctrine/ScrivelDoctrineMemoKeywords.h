#pragma once
// Memo keywords of the doctrine reader: the default list, the keyword rules, the stored
// form (a compact JSON array of strings) and the text of a keyword's collection.
#include "doctrine/ScrivelOfficialDoctrineSection.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qm::ScrivelDoctrineMemoKeywords {

// The fourteen buttons of a first start, in order.
const QStringList& defaults();

// Trimmed of white space and line breaks; empty ones and later duplicates (canonically
// equal, letter case counts) dropped; first occurrences keep their order.
QStringList normalized(const QStringList& keywords);
// Keywords compare by canonical equivalence; letter case counts.
bool equal(const QString& a, const QString& b);
// Whether the list holds a keyword canonically equal to `keyword`.
bool contains(const QStringList& keywords, const QString& keyword);
// The first position of a canonically equal keyword, or -1.
qsizetype indexOf(const QStringList& keywords, const QString& keyword);

// Compact JSON, non-ASCII written as UTF-8, "/" written as "\/".
std::optional<QString> encode(const QStringList& keywords);
// A JSON array of strings, or none (anything else, the empty never-written value included).
std::optional<QStringList> decode(const QString& stored);

// Between two excerpts of a collection: two line feeds, twenty U+2500, two line feeds.
QString separator();
// The text of a keyword's collection: the related excerpts of every part in order, each part
// named before its first excerpt, each excerpt after its context.
QString collectionText(const std::vector<ScrivelOfficialDoctrineSection>& sections, const QString& keyword);
// A keyword's collection as a section of its own (titled "<keyword> 관련 내용").
ScrivelOfficialDoctrineSection collection(const std::vector<ScrivelOfficialDoctrineSection>& sections,
                                          const QString& keyword, int id);

}  // namespace qm::ScrivelDoctrineMemoKeywords
