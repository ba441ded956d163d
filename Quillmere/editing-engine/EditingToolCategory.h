#pragma once
// The seven tool categories; a category's raw value is its Korean name, which is also the
// name of the folder made for it.
#include <QString>
#include <optional>
#include <vector>

namespace qm {

enum class EditingToolCategory { text,
                                 paragraph,
                                 number,
                                 symbol,
                                 convert,
                                 sermon,
                                 ai };

const std::vector<EditingToolCategory>& allEditingToolCategories();  // in this order
QString rawValue(EditingToolCategory category);
// Only an exact raw value names a category.
std::optional<EditingToolCategory> editingToolCategoryFromRawValue(const QString& raw);
// The symbol of a folder created for the category.
QString folderIcon(EditingToolCategory category);

}  // namespace qm
