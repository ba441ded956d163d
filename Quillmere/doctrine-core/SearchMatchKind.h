#pragma once
// Which field of a unit a search hit lies in.
#include <QString>
#include <array>
#include <optional>

namespace doctrine {

enum class SearchMatchKind { bodyText,
                             hierarchyTitle,
                             regulationTitle,
                             tableCellText };

inline constexpr std::array<SearchMatchKind, 4> allSearchMatchKinds{
    SearchMatchKind::bodyText, SearchMatchKind::hierarchyTitle, SearchMatchKind::regulationTitle,
    SearchMatchKind::tableCellText};

QString rawValue(SearchMatchKind k);
std::optional<SearchMatchKind> searchMatchKindFromRaw(const QString& raw);

}  // namespace doctrine
