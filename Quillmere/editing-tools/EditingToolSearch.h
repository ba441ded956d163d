#pragma once
// What the contents area of an editing-tools screen shows for its state: which tools, in
// which order, filtered by the search, and the texts of the heading, the search field and the
// empty state. Worked out afresh from the workspace each time; nothing is cached.
#include "editing-tools/EditingLibraryResult.h"
#include <QString>
#include <vector>

namespace qm {

class EditingToolsWorkspace;

struct EditingToolEmptyState {
    QString title;
    QString icon;  // symbol name
    QString detail;
    bool operator==(const EditingToolEmptyState&) const = default;
};

struct EditingToolSearch {
    // The search text without white space and line breaks at either end; empty: no search.
    static QString query(const QString& searchText);
    // The shown name, then the shown description, then the folder name, stopping at the first
    // that contains the query (case- and diacritic-insensitive, never inside a syllable).
    static bool matches(const QString& query, const QString& name, const QString& detail, const QString& folderName);

    static std::vector<EditingLibraryResult> visibleToolResults(const EditingToolsWorkspace& workspace);
    static QString sectionTitle(const EditingToolsWorkspace& workspace);
    static QString sectionSubtitle(const EditingToolsWorkspace& workspace);
    static QString searchPrompt(const EditingToolsWorkspace& workspace);
    static EditingToolEmptyState emptyState(const EditingToolsWorkspace& workspace);

    // Columns of at least 300 points with 12 between them, as many as the width takes.
    static constexpr int minimumColumnWidth = 300;
    static constexpr int columnSpacing = 12;
    static int columnCount(int width);
};

}  // namespace qm
