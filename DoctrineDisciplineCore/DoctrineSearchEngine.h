#pragma once
// Literal search in one edition of a corpus: regulation titles, hierarchy titles, block
// text and table cells. Case and whitespace differences are ignored; hits are reported in
// the stored text's UTF-16 units with a short excerpt. No index is kept.
#include "DoctrineDisciplineCore/DoctrineCorpus.h"
#include "DoctrineDisciplineCore/SearchResult.h"

#include <vector>

namespace doctrine {

class DoctrineSearchEngine {
public:
    explicit DoctrineSearchEngine(DoctrineCorpus corpus) : m_corpus(std::move(corpus)) {}
    const DoctrineCorpus& corpus() const { return m_corpus; }

    // At most `limit` hits in visiting order: units in corpus order, and in each its
    // regulation's title, its hierarchy titles, then each block's text and cells.
    std::vector<SearchResult> search(const QString& query, const EditionID& editionID, int64_t limit) const;

    // Units of context the excerpt keeps on each side of a hit.
    static constexpr qsizetype excerptContext = 24;

private:
    DoctrineCorpus m_corpus;
};

}  // namespace doctrine
