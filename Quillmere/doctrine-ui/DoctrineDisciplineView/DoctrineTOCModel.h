#pragma once
// The table-of-contents tree for a tree view: titles, the open unit in semibold, and the
// accessible name title + "으로 이동" or "로 이동", as the title is read. Rows are made lazily
// by the view from the node list.
#include "doctrine-ui/DoctrineDisciplineView/TOCNode.h"

#include <QAbstractItemModel>
#include <optional>
#include <unordered_map>

namespace doctrine {

class DoctrineTOCModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int unitIDRole = Qt::UserRole + 1;

    explicit DoctrineTOCModel(QObject* parent = nullptr);

    void setEntries(const std::vector<TableOfContentsEntry>& entries);
    void setOpenUnit(const std::optional<ContentUnitID>& unit);
    const TOCTree& tree() const { return m_tree; }
    QModelIndex indexOfNode(size_t node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const TOCNode* node(const QModelIndex& index) const;
    void refreshUnit(const std::optional<ContentUnitID>& unit);

    TOCTree m_tree;
    std::optional<ContentUnitID> m_openUnit;
    std::unordered_multimap<QString, size_t> m_nodesByUnit;
};

}  // namespace doctrine
