#include "editing-engine/EditingToolCategory.h"

namespace qm {

namespace {
struct Row {
    EditingToolCategory category;
    const char* raw;
    const char* icon;
};
const Row kRows[] = {
    {EditingToolCategory::text, "글자", "character"},
    {EditingToolCategory::paragraph, "문단", "paragraphsign"},
    {EditingToolCategory::number, "숫자", "number"},
    {EditingToolCategory::symbol, "기호", "quote.opening"},
    {EditingToolCategory::convert, "변환", "arrow.left.arrow.right"},
    {EditingToolCategory::sermon, "설교 보조", "text.book.closed"},
    {EditingToolCategory::ai, "AI 도움", "sparkles"},
};
const Row& row(EditingToolCategory c) { return kRows[size_t(c)]; }
}  // namespace

const std::vector<EditingToolCategory>& allEditingToolCategories() {
    static const std::vector<EditingToolCategory> all = [] {
        std::vector<EditingToolCategory> v;
        for (const Row& r : kRows) v.push_back(r.category);
        return v;
    }();
    return all;
}

QString rawValue(EditingToolCategory category) { return QString::fromUtf8(row(category).raw); }
QString folderIcon(EditingToolCategory category) { return QString::fromUtf8(row(category).icon); }

std::optional<EditingToolCategory> editingToolCategoryFromRawValue(const QString& raw) {
    for (const Row& r : kRows)
        if (raw == QString::fromUtf8(r.raw)) return r.category;
    return std::nullopt;
}

}  // namespace qm
