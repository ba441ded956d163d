#pragma once
// The file "official-doctrine-2025.json": its strict reader, the acceptance test of the
// complete official text, and its division into the book's twelve parts.
#include "doctrine/ScrivelOfficialDoctrineSection.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace qm {

struct ScrivelOfficialDoctrineEdition {
    QDateTime fetchedAt;
    std::vector<ScrivelOfficialDoctrineArticle> articles;

    static constexpr const char* fileName = "official-doctrine-2025.json";
    static constexpr const char* resourceName = "official-doctrine-2025";
    // Far above the real text (a few megabytes); checked before any byte is read.
    static constexpr qint64 maximumFileBytes = 64ll * 1024 * 1024;
    static constexpr int64_t firstArticleID = 195580;
    static constexpr int articleCount = 19;
    static constexpr int partCount = 12;

    // Strict: every key present with its type, "fetchedAt" an internet date-time with a
    // zone and no fraction, every "sourceURL" a URL. Throws json::JsonDecodeError with the
    // key path.
    static ScrivelOfficialDoctrineEdition decode(const QByteArray& utf8);

    // 19 articles with the ids 195580...195598, each with a title, a body and a source
    // address on `publisherHost` (compared exactly as written).
    bool isCompleteOfficialText(const QString& publisherHost) const;

    // The twelve parts in order, or none when the articles do not fall into exactly
    // parts 1 to 12.
    std::optional<std::vector<ScrivelOfficialDoctrineSection>> sections() const;
};

// The part number in an article title: its second piece when split at U+0020 (empty
// pieces dropped), read as an optional sign and ASCII digits; 0 for anything else.
int64_t officialDoctrinePartNumber(const QString& title);
// "제3편 조직과 행정법"; empty outside 1...12.
QString officialDoctrinePartTitle(int part);
// The host of an absolute address exactly as written (no case folding); none when the
// address has no authority.
std::optional<QString> literalUrlHost(const QString& address);

}  // namespace qm
