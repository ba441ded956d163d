#pragma once
// Declared for bookmark-only stores; nothing implements or calls it.
#include "doctrine-core/DoctrineBookmark.h"
#include "foundation/Async.h"

#include <vector>

namespace doctrine {

class DoctrineBookmarkStore {
public:
    virtual ~DoctrineBookmarkStore() = default;
    virtual qm::Task<std::vector<DoctrineBookmark>> loadBookmarks() = 0;
    virtual qm::Task<void> saveBookmarks(std::vector<DoctrineBookmark> bookmarks) = 0;
};

}  // namespace doctrine
