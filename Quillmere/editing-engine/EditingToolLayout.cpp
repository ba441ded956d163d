#include "editing-engine/EditingToolLayout.h"

namespace qm {

EditingToolLayout EditingToolLayout::standard() {
    // One folder per tool category, then the AI folder. The local tool catalogue
    // fills the category folders' tool lists.
    static const std::pair<const char*, const char*> categories[] = {
        {"글자", "character"},      {"문단", "paragraphsign"}, {"숫자", "number"},
        {"기호", "quote.opening"}, {"변환", "arrow.left.arrow.right"}, {"설교 보조", "text.book.closed"},
    };
    EditingToolLayout layout;
    for (const auto& [name, icon] : categories)
        layout.folders.push_back({QUuid::createUuid(), QString::fromUtf8(name), QString::fromUtf8(icon), {}, {}});
    layout.folders.push_back({QUuid::createUuid(), QStringLiteral("AI 도움"), QStringLiteral("sparkles"), {}, allAIToolKinds()});
    return layout;
}

}  // namespace qm
