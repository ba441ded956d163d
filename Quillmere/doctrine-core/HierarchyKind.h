#pragma once
// The kind of one level of the book's outline; the raw value is the case name.
#include <QString>
#include <array>
#include <optional>

namespace doctrine {

enum class HierarchyKind { part,
                           chapter,
                           section,
                           article,
                           paragraph,
                           item,
                           addendum,
                           appendix,
                           narrative,
                           custom };

inline constexpr std::array<HierarchyKind, 10> allHierarchyKinds{
    HierarchyKind::part, HierarchyKind::chapter, HierarchyKind::section, HierarchyKind::article,
    HierarchyKind::paragraph, HierarchyKind::item, HierarchyKind::addendum, HierarchyKind::appendix,
    HierarchyKind::narrative, HierarchyKind::custom};

QString rawValue(HierarchyKind k);
// Exact, case-sensitive: "Article" is not a kind.
std::optional<HierarchyKind> hierarchyKindFromRaw(const QString& raw);

}  // namespace doctrine
