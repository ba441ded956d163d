#include "doctrine-ui/DoctrineDisciplineView/TOCNode.h"

namespace doctrine {

TOCTree TOCTree::build(const std::vector<TableOfContentsEntry>& entries) {
    TOCTree tree;
    if (entries.empty()) return tree;
    tree.nodes.reserve(entries.size());

    // One frame per level being collected: its level and the node whose children it collects.
    struct Level {
        int64_t depth;
        std::optional<size_t> parent;
    };
    std::vector<Level> levels{{entries.front().depth, std::nullopt}};
    size_t cursor = 0;
    while (!levels.empty()) {
        const Level level = levels.back();
        if (cursor >= entries.size() || entries[cursor].depth < level.depth) {
            levels.pop_back();  // the caller's level looks at the same entry
            continue;
        }
        const size_t index = tree.nodes.size();
        TOCNode node;
        node.entry = entries[cursor];
        node.parent = level.parent;
        std::vector<size_t>& siblings = level.parent ? tree.nodes[*level.parent].children : tree.roots;
        node.row = siblings.size();
        siblings.push_back(index);
        const int64_t depth = node.entry.depth;
        tree.nodes.push_back(std::move(node));
        ++cursor;
        if (cursor < entries.size() && entries[cursor].depth > depth) levels.push_back({entries[cursor].depth, index});
    }
    return tree;
}

}  // namespace doctrine
