#pragma once
// Literal search in one edition of a corpus: regulation titles, hierarchy titles, block
// text and table cells. Case and whitespace differences are ignored; hits are reported in
// the stored text's UTF-16 units with a short excerpt. The searchable form of an edition's
// texts is built on its first search and kept, so later queries only scan.
#include "doctrine-core/DoctrineCorpus.h"
#include "doctrine-core/SearchResult.h"

#include <QHash>
#include <memory>
#include <mutex>
#include <vector>

namespace doctrine {

class DoctrineSearchEngine {
public:
    explicit DoctrineSearchEngine(DoctrineCorpus corpus);
    ~DoctrineSearchEngine();
    const DoctrineCorpus& corpus() const { return m_corpus; }

    // At most `limit` hits in visiting order: units in corpus order, and in each its
    // regulation's title, its hierarchy titles, then each block's text and cells.
    std::vector<SearchResult> search(const QString& query, const EditionID& editionID, int64_t limit) const;

    // Units of context the excerpt keeps on each side of a hit.
    static constexpr qsizetype excerptContext = 24;

    struct EditionTexts;

private:
    std::shared_ptr<const EditionTexts> textsOf(const EditionID& editionID) const;

    DoctrineCorpus m_corpus;
    mutable std::mutex m_lock;
    mutable QHash<EditionID, std::shared_ptr<const EditionTexts>> m_editions;
};

}  // namespace doctrine
