#pragma once
// What the template screen lists and says, worked out from the library and the usage record
// alone (no widgets): the rows of each section, the search over them, the heading and empty
// state texts, the one-step move checks and the names offered for an export.
#include "app/ui/templates/TemplateLibrarySection.h"
#include "templates/TemplateFolder.h"
#include <QSet>
#include <QStringList>
#include <optional>
#include <vector>

namespace qm {

// One row of the list: a template with the folder holding it.
struct TemplateLibraryResult {
    QUuid folderID;
    QString folderName;
    const SavedTemplate* savedTemplate = nullptr;  // into the folders the list was made from
    quint8 plainTexts = 0;                         // LibraryTemplateQuery::plainTexts of the template, when worked out
};
using TemplateLibraryResults = std::vector<TemplateLibraryResult>;

namespace TemplateLibraryLists {

// A template's id as the usage record names it: lower-case UUID text.
QString usageID(const QUuid& id);
// Every template with its folder, in library order.
TemplateLibraryResults allResults(const TemplateFolderList& folders);
// The results named by the recent list, newest first; ids of no template are skipped.
TemplateLibraryResults recentResults(const TemplateLibraryResults& all, const QStringList& recentIDs);
// The favourite results in library order.
TemplateLibraryResults favoriteResults(const TemplateLibraryResults& all, const QSet<QString>& favoriteIDs);

// The rows shown for a section and search text: the section's base list (a folder with a query
// searches every folder), narrowed by the template search and kept in base order.
TemplateLibraryResults visibleResults(const TemplateLibrarySection& section, const QString& searchText,
                                      const TemplateLibraryResults& all, const TemplateLibraryResults& favorites,
                                      const TemplateLibraryResults& recent);

QString sectionTitle(const TemplateLibrarySection& section, const QString& searchText, const TemplateFolderList& folders);
QString sectionSubtitle(const TemplateLibrarySection& section);
QString emptyTitle(const TemplateLibrarySection& section, const QString& searchText);
QString emptyIcon(const TemplateLibrarySection& section, const QString& searchText);
QString emptyDetail(const TemplateLibrarySection& section, const QString& searchText);

bool canMoveFolder(const TemplateFolderList& folders, const QUuid& folderID, int offset);
bool canMoveTemplate(const TemplateFolderList& folders, const QUuid& templateID, const QUuid& folderID, int offset);

// The file name offered when exporting the whole library (no folder) or one folder: the
// folder's name with "/", "\" and control characters made "_", cut at a character boundary to
// fit 255 UTF-8 bytes with ".json".
QString suggestedExportName(const std::optional<TemplateFolder>& folder);

// Every local and AI tool's usage id ("local:" and "ai:" with the raw value).
QSet<QString> allToolUsageIDs();

}  // namespace TemplateLibraryLists

// The three lists, kept while the library and the usage record are unchanged: a revision of
// each is handed in, and a list is built again only when one of them moved.
class TemplateLibraryListCache {
public:
    struct Lists {
        TemplateLibraryResults all, favorites, recent;
    };
    const Lists& lists(const TemplateFolderList& folders, quint64 libraryRevision, const QSet<QString>& favoriteIDs,
                       const QStringList& recentIDs, quint64 usageRevision);

private:
    std::optional<quint64> m_libraryRevision, m_usageRevision;
    Lists m_lists;
};

}  // namespace qm
