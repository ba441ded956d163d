#pragma once
// The table of contents as a tree, built from the flat, depth-annotated entries in one forward
// pass. A node's children sit at the depth of its first child (not its own depth plus one); an
// entry shallower than the first entry ends the tree. Nodes live in one list and name each
// other by position, so neither building nor dropping an ever-deeper tree recurses.
#include "doctrine-core/TableOfContentsEntry.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace doctrine {

struct TOCNode {
    TableOfContentsEntry entry;
    std::vector<size_t> children;  // positions in TOCTree::nodes, in entry order
    std::optional<size_t> parent;  // absent for a top-level node
    size_t row = 0;                // position among its siblings
};

struct TOCTree {
    std::vector<TOCNode> nodes;  // in entry order: a parent always comes before its children
    std::vector<size_t> roots;

    static TOCTree build(const std::vector<TableOfContentsEntry>& entries);
};

}  // namespace doctrine
