/*
 * Presents a flat list of contents entries as a tree that a Qt view walks through index, parent,
 * rowCount and data. The tree keeps its nodes in one vector, and an index carries its node's place
 * there plus one, so it holds a number and not a pointer. setEntries replaces the tree and the
 * unit lookup together inside a model reset. setOpenUnit uses that lookup to announce just the
 * rows whose font changes.
 */
#include "doctrine-ui/DoctrineDisciplineView/DoctrineTOCModel.h"

#include "foundation/KoreanParticle.h"

#include <QFont>

namespace doctrine {

DoctrineTOCModel::DoctrineTOCModel(QObject* parent) : QAbstractItemModel(parent) {}

void DoctrineTOCModel::setEntries(const std::vector<TableOfContentsEntry>& entries) {
    beginResetModel();
    m_tree = TOCTree::build(entries);
    m_nodesByUnit.clear();
    // Several entries may name the same unit, so the multimap keeps a node for each of them.
    for (size_t i = 0; i < m_tree.nodes.size(); ++i) m_nodesByUnit.emplace(m_tree.nodes[i].entry.unitID.rawValue(), i);
    endResetModel();
}

void DoctrineTOCModel::setOpenUnit(const std::optional<ContentUnitID>& unit) {
    if (unit == m_openUnit) return;
    const auto previous = m_openUnit;
    m_openUnit = unit;
    // m_openUnit must already hold the new unit here: a view answers dataChanged by calling
    // data(), which compares against it.
    refreshUnit(previous);
    refreshUnit(unit);
}

void DoctrineTOCModel::refreshUnit(const std::optional<ContentUnitID>& unit) {
    if (!unit) return;
    auto [first, last] = m_nodesByUnit.equal_range(unit->rawValue());
    for (auto it = first; it != last; ++it) {
        const QModelIndex i = indexOfNode(it->second);
        Q_EMIT dataChanged(i, i, {Qt::FontRole});
    }
}

QModelIndex DoctrineTOCModel::indexOfNode(size_t node) const {
    if (node >= m_tree.nodes.size()) return {};
    // Id 0 is kept for "no node", so node 4 gets id 5 and node() takes the one off again. The row
    // must be the place among the siblings, as index() counts it.
    return createIndex(int(m_tree.nodes[node].row), 0, quintptr(node + 1));
}

const TOCNode* DoctrineTOCModel::node(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == 0 || index.internalId() > m_tree.nodes.size()) return nullptr;
    return &m_tree.nodes[index.internalId() - 1];
}

QModelIndex DoctrineTOCModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column != 0) return {};
    const std::vector<size_t>* list = &m_tree.roots;
    if (parent.isValid()) {
        const TOCNode* p = node(parent);
        if (!p) return {};
        list = &p->children;
    }
    if (size_t(row) >= list->size()) return {};
    return createIndex(row, 0, quintptr((*list)[size_t(row)] + 1));
}

QModelIndex DoctrineTOCModel::parent(const QModelIndex& child) const {
    const TOCNode* n = node(child);
    // A root yields the invalid index, which stands for the top level in rowCount and index.
    if (!n || !n->parent) return {};
    return indexOfNode(*n->parent);
}

int DoctrineTOCModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return int(m_tree.roots.size());
    const TOCNode* p = node(parent);
    return p ? int(p->children.size()) : 0;
}

int DoctrineTOCModel::columnCount(const QModelIndex&) const { return 1; }

QVariant DoctrineTOCModel::data(const QModelIndex& index, int role) const {
    const TOCNode* n = node(index);
    if (!n) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return n->entry.title;
    case Qt::AccessibleTextRole:
        return qm::korean::withParticle(n->entry.title, qm::korean::Particle::direction) + QStringLiteral(" 이동");
    case unitIDRole: return n->entry.unitID.rawValue();
    case Qt::FontRole:
        if (m_openUnit && *m_openUnit == n->entry.unitID) {
            QFont f;
            f.setWeight(QFont::DemiBold);
            return f;
        }
        return {};
    default: return {};
    }
}

}  // namespace doctrine
