/*
 * Keeps each category's raw name and folder icon in one table and answers the lookups from it. A
 * category finds its texts by using its enum value as the row index, while a raw name is matched
 * by scanning the rows.
 */
#include "editing-engine/EditingToolCategory.h"

namespace qm {

namespace {
struct CategoryRow {
    EditingToolCategory category;
    const char* raw;
    const char* icon;
};
// Rows must stand in the enum's order, since row() indexes by position: convert has the value 4
// and so reads the fifth row. A category without a row here would read past the array.
const CategoryRow kCategoryRows[] = {
    {EditingToolCategory::text, "글자", "character"},
    {EditingToolCategory::paragraph, "문단", "paragraphsign"},
    {EditingToolCategory::number, "숫자", "number"},
    {EditingToolCategory::symbol, "기호", "quote.opening"},
    {EditingToolCategory::convert, "변환", "arrow.left.arrow.right"},
    {EditingToolCategory::sermon, "설교 보조", "text.book.closed"},
    {EditingToolCategory::ai, "AI 도움", "sparkles"},
};
const CategoryRow& row(EditingToolCategory c) { return kCategoryRows[size_t(c)]; }
}  // namespace

const std::vector<EditingToolCategory>& allEditingToolCategories() {
    static const std::vector<EditingToolCategory> all = [] {
        std::vector<EditingToolCategory> v;
        for (const CategoryRow& r : kCategoryRows) v.push_back(r.category);
        return v;
    }();
    return all;
}

QString rawValue(EditingToolCategory category) { return QString::fromUtf8(row(category).raw); }
QString folderIcon(EditingToolCategory category) { return QString::fromUtf8(row(category).icon); }

std::optional<EditingToolCategory> editingToolCategoryFromRawValue(const QString& raw) {
    for (const CategoryRow& r : kCategoryRows)
        if (raw == QString::fromUtf8(r.raw)) return r.category;
    return std::nullopt;
}

}  // namespace qm
