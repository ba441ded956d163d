#include "editing-engine/EditingToolLayout.h"

namespace qm {

EditingToolLayout EditingToolLayout::standard() {
    // One folder per tool category with its tools in case order, then the AI folder.
    EditingToolLayout layout;
    for (EditingToolCategory c : allEditingToolCategories()) {
        if (c == EditingToolCategory::ai) continue;
        EditingToolFolder folder{QUuid::createUuid(), rawValue(c), folderIcon(c), {}, {}};
        for (LocalEditingTool tool : allLocalEditingTools())
            if (category(tool) == c) folder.tools.push_back(tool);
        layout.folders.push_back(std::move(folder));
    }
    layout.folders.push_back({QUuid::createUuid(), rawValue(EditingToolCategory::ai),
                              folderIcon(EditingToolCategory::ai), {}, allAIToolKinds()});
    return layout;
}

}  // namespace qm
