#pragma once
// The doctrine library's one read interface for screens. A consumer awaits load(), then
// reads loadState(); the data operations serve only while the last load left the source
// ready, and otherwise fail with DoctrineDataSourceError::notLoaded. Absent editions,
// units or hits are empty results, never errors. Implementations own their state behind
// one lock; every operation is a coroutine that callers await.
#include "doctrine-core/ContentUnit.h"
#include "doctrine-core/DoctrineComparisonResult.h"
#include "doctrine-core/DoctrineDataLoadState.h"
#include "doctrine-core/Edition.h"
#include "doctrine-core/Regulation.h"
#include "doctrine-core/SearchResult.h"
#include "doctrine-core/TableOfContentsEntry.h"

#include "foundation/Async.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace doctrine {

class DoctrineDataSource {
public:
    virtual ~DoctrineDataSource() = default;

    virtual qm::Task<DoctrineDataLoadState> loadState() = 0;
    // Never fails; the outcome is left in loadState(). May be called again at any time.
    virtual qm::Task<void> load() = 0;
    virtual qm::Task<std::vector<Edition>> editions() = 0;
    virtual qm::Task<std::vector<Regulation>> regulations(EditionID edition) = 0;
    virtual qm::Task<std::vector<TableOfContentsEntry>> tableOfContents(EditionID edition) = 0;
    virtual qm::Task<std::optional<ContentUnit>> unit(ContentUnitID id) = 0;
    virtual qm::Task<std::vector<SearchResult>> search(QString query, EditionID edition, int64_t limit) = 0;
    virtual qm::Task<std::vector<DoctrineComparisonResult>> comparisons(EditionID from, EditionID to) = 0;
    // The bytes of an image block's picture; by default a source has none.
    virtual qm::Task<std::optional<QByteArray>> assetData(ImageContent image);
};

}  // namespace doctrine
