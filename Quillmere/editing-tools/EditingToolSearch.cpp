/*
 * Derives the tool list and its texts from the workspace's section, search text and preparation
 * folder. visibleToolResults first picks the section's tools, then keeps those that matches
 * accepts, in the order the section gave them. The heading and the empty state read the same
 * trimmed query, so a search of blanks alone counts as no search in all of them. The preparation
 * folder decides how far a folder search reaches and which hints are shown.
 */
#include "editing-tools/EditingToolSearch.h"

#include "host-automation/HostName.h"

#include "editing-tools/EditingToolsModel.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "foundation/Text.h"
#include "templates/LibraryUsageStore.h"

#include <algorithm>

namespace qm {

namespace {

// The variant has two alternatives, so what is not a local tool is an AI tool;
// toolSearchShownDetail relies on the same.
QString toolSearchShownName(const EditingToolsModel& model, const EditingLibraryResult& r) {
    if (const auto* local = std::get_if<LocalEditingTool>(&r.kind)) return model.editingName(*local);
    return model.editingName(std::get<AIToolKind>(r.kind));
}

QString toolSearchShownDetail(const EditingToolsModel& model, const EditingLibraryResult& r) {
    if (const auto* local = std::get_if<LocalEditingTool>(&r.kind)) return model.editingDetail(*local);
    return model.editingDetail(std::get<AIToolKind>(r.kind));
}

}  // namespace

QString EditingToolSearch::query(const QString& searchText) {
    return text::trimmedWhitespaceAndNewlines(searchText);
}

bool EditingToolSearch::matches(const QString& query, const QString& name, const QString& detail,
                                const QString& folderName) {
    return text::standardContains(name, query) || text::standardContains(detail, query) ||
           text::standardContains(folderName, query);
}

std::vector<EditingLibraryResult> EditingToolSearch::visibleToolResults(const EditingToolsWorkspace& workspace) {
    const QString q = query(workspace.searchText);
    const EditingLibrarySection& section = workspace.selectedSection();
    std::vector<EditingLibraryResult> list;
    switch (section.kind) {
    case EditingLibrarySection::Kind::all:
        list = workspace.allToolResults();
        break;
    case EditingLibrarySection::Kind::favorites: {
        const auto& favourites = workspace.usage().favoriteToolIDs();
        // allToolResults returns a fresh vector, so its elements can be moved out; the favourites
        // come in layout order.
        for (auto& r : workspace.allToolResults())
            if (favourites.contains(r.id())) list.push_back(std::move(r));
        break;
    }
    case EditingLibrarySection::Kind::recent:
        list = workspace.recentToolResults();
        break;
    // A folder id that is not in the layout matches no tool, so without a query the list is empty.
    case EditingLibrarySection::Kind::folder:
        // A search from a folder of the full screen covers every folder; the restricted
        // screen keeps to its own.
        for (auto& r : workspace.allToolResults())
            if ((!q.isEmpty() && !workspace.preparationFolderID()) || r.folderID == section.folderID)
                list.push_back(std::move(r));
        break;
    }
    if (q.isEmpty()) return list;
    // Names and descriptions are asked of the model on every call, so a search follows the texts
    // it gives now.
    const EditingToolsModel& model = workspace.model();
    std::vector<EditingLibraryResult> hits;
    for (auto& r : list)
        if (matches(q, toolSearchShownName(model, r), toolSearchShownDetail(model, r), r.folderName))
            hits.push_back(std::move(r));
    return hits;
}

QString EditingToolSearch::sectionTitle(const EditingToolsWorkspace& workspace) {
    const bool searching = !query(workspace.searchText).isEmpty();
    const EditingLibrarySection& section = workspace.selectedSection();
    switch (section.kind) {
    case EditingLibrarySection::Kind::all:
        return searching ? QStringLiteral("전체 검색 결과") : QStringLiteral("전체 도구");
    case EditingLibrarySection::Kind::favorites:
        return searching ? QStringLiteral("즐겨찾기 검색 결과") : QStringLiteral("즐겨찾기");
    case EditingLibrarySection::Kind::recent:
        return searching ? QStringLiteral("최근 사용 검색 결과") : QStringLiteral("최근 사용");
    case EditingLibrarySection::Kind::folder:
        if (searching) return QStringLiteral("전체 검색 결과");
        for (const auto& f : workspace.model().editingToolLayout().folders)
            if (f.id == section.folderID) return f.name;
        // Reached when the selected folder is not in the layout.
        return QStringLiteral("편집 도구");
    }
    return {};
}

QString EditingToolSearch::sectionSubtitle(const EditingToolsWorkspace& workspace) {
    switch (workspace.selectedSection().kind) {
    case EditingLibrarySection::Kind::favorites:
        return QStringLiteral("별표로 표시한 문서 도구와 AI 도구를 한곳에서 봅니다.");
    case EditingLibrarySection::Kind::recent:
        return QStringLiteral("성공적으로 완료한 최근 도구를 순서대로 다시 찾습니다.");
    // Covers all tools and single folders; the hint follows the preparation folder, not which of
    // the two is selected.
    default:
        return workspace.preparationFolderID()
                   ? QStringLiteral("%1에서 영역을 선택한 뒤 이 폴더의 도구를 실행하세요.").arg(hostName())
                   : QStringLiteral("%1에서 영역을 선택한 뒤 도구를 실행하세요. 모든 폴더를 검색할 수 있습니다.").arg(hostName());
    }
}

// Depends on the preparation folder alone, not on the selected section.
QString EditingToolSearch::searchPrompt(const EditingToolsWorkspace& workspace) {
    return workspace.preparationFolderID() ? QStringLiteral("이 폴더의 도구 검색") : QStringLiteral("모든 폴더의 도구 검색");
}

// Does not look at the results, so the text fits only when visibleToolResults came back empty. The
// search is tested first: no hits among the favourites must not read as having no favourites.
EditingToolEmptyState EditingToolSearch::emptyState(const EditingToolsWorkspace& workspace) {
    if (!query(workspace.searchText).isEmpty())
        return {QStringLiteral("검색 결과가 없습니다"), QStringLiteral("magnifyingglass"),
                QStringLiteral("다른 이름, 설명 또는 폴더 이름으로 검색해 보세요.")};
    switch (workspace.selectedSection().kind) {
    case EditingLibrarySection::Kind::favorites:
        return {QStringLiteral("즐겨찾는 도구가 없습니다"), QStringLiteral("star"),
                QStringLiteral("도구 카드의 별표를 눌러 여기에 모아 둘 수 있습니다.")};
    case EditingLibrarySection::Kind::recent:
        return {QStringLiteral("최근 사용한 도구가 없습니다"), QStringLiteral("clock"),
                QStringLiteral("도구 작업이 성공적으로 끝나면 최근 사용에 표시됩니다.")};
    default:
        return {QStringLiteral("폴더가 비어 있습니다"), QStringLiteral("tray"),
                QStringLiteral("다른 폴더의 도구를 이 폴더로 이동할 수 있습니다.")};
    }
}

int EditingToolSearch::columnCount(int width) {
    // n columns need 300n + 12(n - 1) points, so one gap is added to the width before dividing by
    // 312. A width of 923 gives 935 / 312 = 2 columns and 924 gives 936 / 312 = 3; below 300 the
    // result is held at 1.
    return std::max(1, (width + columnSpacing) / (minimumColumnWidth + columnSpacing));
}

}  // namespace qm
