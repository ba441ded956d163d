#include "editing-engine/EditingToolLayout.h"

#include <algorithm>
#include <set>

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
    layout.folders.push_back({QUuid::createUuid(), rawValue(EditingToolCategory::ai), folderIcon(EditingToolCategory::ai), {}, allAIToolKinds()});
    return layout;
}

namespace {

template <class Tool> void keepFirstOccurrences(std::vector<Tool>& tools, std::set<Tool>& seen) {
    std::vector<Tool> kept;
    for (Tool tool : tools)
        if (seen.insert(tool).second) kept.push_back(tool);
    tools = std::move(kept);
}

}  // namespace

void EditingToolLayout::repair() {
    // 1. Duplicates: the first occurrence in folder order wins.
    std::set<LocalEditingTool> seenLocal;
    std::set<AIToolKind> seenAI;
    for (EditingToolFolder& folder : folders) {
        keepFirstOccurrences(folder.tools, seenLocal);
        keepFirstOccurrences(folder.aiTools, seenAI);
    }

    // 2. Missing local tools, to the first folder named exactly after their category.
    for (LocalEditingTool tool : allLocalEditingTools()) {
        if (seenLocal.count(tool)) continue;
        const EditingToolCategory c = category(tool);
        const QString name = rawValue(c);
        const auto home = std::find_if(folders.begin(), folders.end(),
                                       [&](const EditingToolFolder& f) { return f.name == name; });
        if (home != folders.end())
            home->tools.push_back(tool);
        else
            folders.push_back({QUuid::createUuid(), name, folderIcon(c), {tool}, {}});
    }

    // 3. Missing AI tools, together, to the first folder that holds an AI tool or is
    // named "AI 도움".
    std::vector<AIToolKind> missing;
    for (AIToolKind kind : allAIToolKinds())
        if (!seenAI.count(kind)) missing.push_back(kind);
    if (missing.empty()) return;
    const QString aiName = rawValue(EditingToolCategory::ai);
    const auto home = std::find_if(folders.begin(), folders.end(), [&](const EditingToolFolder& f) {
        return !f.aiTools.empty() || f.name == aiName;
    });
    if (home != folders.end())
        home->aiTools.insert(home->aiTools.end(), missing.begin(), missing.end());
    else
        folders.push_back({QUuid::createUuid(), aiName, folderIcon(EditingToolCategory::ai), {}, missing});
}

}  // namespace qm
