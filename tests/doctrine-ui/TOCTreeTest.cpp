// The table of contents as a tree: children at the depth of the first child, a shallower entry
// than the first ends the tree, and an ever-deeper list builds and goes away without recursion.
#include "doctrine-ui/DoctrineDisciplineView/DoctrineTOCModel.h"
#include "doctrine-ui/DoctrineDisciplineView/TOCNode.h"

#include <QFont>
#include <gtest/gtest.h>

using namespace doctrine;

namespace {

std::vector<TableOfContentsEntry> tocEntries(const std::vector<int64_t>& depths) {
    std::vector<TableOfContentsEntry> entries;
    for (size_t i = 0; i < depths.size(); ++i) {
        TableOfContentsEntry e;
        e.id = QStringLiteral("e%1").arg(i);
        e.title = QStringLiteral("항목 %1").arg(i);
        e.depth = depths[i];
        e.unitID = ContentUnitID(QStringLiteral("u%1").arg(i));
        entries.push_back(e);
    }
    return entries;
}

// The tree written as text: an entry's id, its children in brackets.
QString tocShape(const TOCTree& tree, const std::vector<size_t>& list) {
    QStringList parts;
    for (size_t i : list) {
        const TOCNode& n = tree.nodes[i];
        parts << n.entry.id + (n.children.empty() ? QString() : QStringLiteral("[") + tocShape(tree, n.children) + QStringLiteral("]"));
    }
    return parts.join(QLatin1Char(' '));
}

struct TOCShapeCase {
    std::vector<int64_t> depths;
    const char* shape;
};

}  // namespace

TEST(TOCTree, BuildsTheTabledShapes) {
    const TOCShapeCase cases[] = {
        {{}, ""},
        {{0, 1, 1, 0}, "e0[e1 e2] e3"},
        // Children sit at the first child's depth; the entry of depth 2 returns to the roots.
        {{1, 3, 2}, "e0[e1] e2"},
        // An entry shallower than the first ends the tree: it and all later entries are left out.
        {{2, 1, 2}, "e0"},
        // Shallower than its siblings but not than their parent's level: a sibling of the parent.
        {{0, 2, 2, 1, 0}, "e0[e1 e2] e3 e4"},
        {{0, 1, 2, 1, 3, 0}, "e0[e1[e2] e3[e4]] e5"},
        {{3, 3, 3}, "e0 e1 e2"},
    };
    for (const auto& c : cases) {
        const TOCTree tree = TOCTree::build(tocEntries(c.depths));
        EXPECT_EQ(tocShape(tree, tree.roots), QString::fromUtf8(c.shape)) << c.shape;
        for (size_t i = 0; i < tree.nodes.size(); ++i) {
            const auto& siblings = tree.nodes[i].parent ? tree.nodes[*tree.nodes[i].parent].children : tree.roots;
            EXPECT_EQ(siblings[tree.nodes[i].row], i) << c.shape;
        }
    }
}

TEST(TOCTree, AHundredThousandDeepChainBuildsAndServesRows) {
    std::vector<int64_t> depths(100000);
    for (size_t i = 0; i < depths.size(); ++i) depths[i] = int64_t(i);
    {
        DoctrineTOCModel model;
        model.setEntries(tocEntries(depths));
        const auto& tree = model.tree();
        ASSERT_EQ(tree.roots.size(), 1u);
        ASSERT_EQ(tree.nodes.size(), 100000u);
        EXPECT_EQ(tree.nodes[99999].parent, std::optional<size_t>(99998));
        EXPECT_TRUE(tree.nodes[99999].children.empty());
        // The deepest row answers like any other, and its parent chain leads to the root.
        const QModelIndex deepest = model.indexOfNode(99999);
        EXPECT_EQ(deepest.data(Qt::DisplayRole).toString(), QStringLiteral("항목 99999"));
        EXPECT_EQ(model.parent(deepest), model.indexOfNode(99998));
        EXPECT_EQ(model.rowCount(model.indexOfNode(99998)), 1);
        EXPECT_EQ(model.rowCount(deepest), 0);
    }  // dropping the chain does not recurse either
}

TEST(TOCTree, RowsNameTheirEntryAndMarkTheOpenUnit) {
    auto entries = tocEntries({0, 1, 0});
    entries[2].unitID = entries[0].unitID;  // two entries open the same unit
    entries[2].title = QStringLiteral("제1장 총칙");
    DoctrineTOCModel model;
    model.setEntries(entries);
    model.setOpenUnit(ContentUnitID(QStringLiteral("u0")));
    const QModelIndex first = model.index(0, 0), child = model.index(0, 0, first), second = model.index(1, 0);
    EXPECT_EQ(first.data(Qt::AccessibleTextRole).toString(), QStringLiteral("항목 0으로 이동"));
    EXPECT_EQ(child.data(Qt::AccessibleTextRole).toString(), QStringLiteral("항목 1로 이동"));
    EXPECT_EQ(second.data(Qt::AccessibleTextRole).toString(), QStringLiteral("제1장 총칙으로 이동"));
    EXPECT_EQ(first.data(DoctrineTOCModel::unitIDRole).toString(), QStringLiteral("u0"));
    EXPECT_EQ(first.data(Qt::FontRole).value<QFont>().weight(), QFont::DemiBold);
    EXPECT_EQ(second.data(Qt::FontRole).value<QFont>().weight(), QFont::DemiBold);
    EXPECT_FALSE(child.data(Qt::FontRole).isValid());
    model.setOpenUnit(std::nullopt);
    EXPECT_FALSE(first.data(Qt::FontRole).isValid());
}
