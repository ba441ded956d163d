#pragma once
// The reader's whole personal library: bookmarks and recent units in stored order, and the
// last reading position per edition. The records enforce no uniqueness; the library store
// refuses to merge a list that holds one identity twice.
#include "doctrine-core/DoctrineBookmark.h"
#include "doctrine-core/DoctrineLastReadPosition.h"
#include "doctrine-core/DoctrineRecentItem.h"

#include <unordered_map>
#include <vector>

namespace doctrine {

struct DoctrineUserLibraryState {
    std::vector<DoctrineBookmark> bookmarks;
    std::vector<DoctrineRecentItem> recent;
    std::unordered_map<EditionID, DoctrineLastReadPosition> lastReadByEdition;

    // Lists element by element in order; the maps as sets of pairs.
    bool operator==(const DoctrineUserLibraryState& o) const;
    // "lastReadByEdition" is one flat array [edition, position, edition, position, ...]: an odd
    // length fails, and an edition named twice keeps its later position.
    static DoctrineUserLibraryState fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};

}  // namespace doctrine
