/*
 * Turns the folder list into what the template screen shows: one flat list of results, the
 * favourites and recent ones picked from it, the part that fits section and search text, and the
 * titles and hints around it. It also tells whether a move stays within the list and proposes an
 * export file name. Results point at the templates inside the folder list instead of copying them,
 * so they hold only while that list stays alive and unchanged. The cache at the end keeps the
 * three lists between calls and rebuilds them by revision number.
 */
#include "app/ui/templates/TemplateLibraryLists.h"

#include "host-automation/HostName.h"

#include "editing-engine/AIToolKind.h"
#include "editing-engine/LocalEditingTool.h"
#include "foundation/Text.h"
#include "templates/LibraryTemplateSearch.h"

#include <QHash>

namespace qm {

namespace {

using Kind = TemplateLibrarySection::Kind;

// The longest file name the file systems here take, in UTF-8 bytes.
constexpr qsizetype kFileNameBytes = 255;

}  // namespace

// The spelling under which favourites and recent use are looked up: lower case, no braces. The
// drag payload writes upper case, so the two strings must not be compared directly.
QString TemplateLibraryLists::usageID(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toLower(); }

// Folder order, then template order within each folder. Each result stores the address of its
// template in folders, so a change to that list can leave it dangling. The plain texts for
// searching are made here once, so that filtering does not have to derive them for each query.
TemplateLibraryResults TemplateLibraryLists::allResults(const TemplateFolderList& folders) {
    TemplateLibraryResults out;
    size_t count = 0;
    for (const TemplateFolder& f : folders) count += f.templates.size();
    out.reserve(count);
    for (const TemplateFolder& f : folders)
        for (const SavedTemplate& t : f.templates)
            out.push_back({f.id, f.name, &t, LibraryTemplateQuery::plainTexts(t.name, t.preview, t.text, f.name)});
    return out;
}

// The order is that of recentIDs, not of the folders. Ids without a template are passed over: {B,
// X, A} with X deleted gives B, A. An id listed twice would appear twice.
TemplateLibraryResults TemplateLibraryLists::recentResults(const TemplateLibraryResults& all, const QStringList& recentIDs) {
    if (recentIDs.isEmpty()) return {};
    // Points into all, which outlives this function's work. The results themselves are copied out
    // below.
    QHash<QString, const TemplateLibraryResult*> byID;
    byID.reserve(qsizetype(all.size()));
    for (const TemplateLibraryResult& r : all) byID.insert(usageID(r.savedTemplate->id), &r);
    TemplateLibraryResults out;
    for (const QString& id : recentIDs)
        if (const auto* r = byID.value(id)) out.push_back(*r);
    return out;
}

// Keeps the order of all, since a set has none of its own.
TemplateLibraryResults TemplateLibraryLists::favoriteResults(const TemplateLibraryResults& all,
                                                             const QSet<QString>& favoriteIDs) {
    TemplateLibraryResults out;
    if (favoriteIDs.isEmpty()) return out;
    for (const TemplateLibraryResult& r : all)
        if (favoriteIDs.contains(usageID(r.savedTemplate->id))) out.push_back(r);
    return out;
}

// Picks the source list first, then filters it. With folder A selected and no query only A's
// templates come back. With a query typed the same section takes all as its source and a match
// from folder B shows too.
TemplateLibraryResults TemplateLibraryLists::visibleResults(const TemplateLibrarySection& section, const QString& searchText,
                                                            const TemplateLibraryResults& all,
                                                            const TemplateLibraryResults& favorites,
                                                            const TemplateLibraryResults& recent) {
    const LibraryTemplateQuery q(searchText);
    // A folder with a query searches every folder.
    const bool oneFolder = section.kind == Kind::folder && q.isBlank();
    const TemplateLibraryResults& source =
        section.kind == Kind::favorites ? favorites : section.kind == Kind::recent ? recent
                                                                                   : all;
    // Nothing to filter: the whole source list is returned as a copy.
    if (q.isBlank() && !oneFolder) return source;
    TemplateLibraryResults out;
    for (const TemplateLibraryResult& r : source) {
        // True only with a blank query, so comparing the folder id is the whole test and matches()
        // is not needed.
        if (oneFolder) {
            if (r.folderID == section.folderID) out.push_back(r);
            continue;
        }
        const SavedTemplate& t = *r.savedTemplate;
        if (q.matches(t.name, t.preview, t.text, r.folderName, r.plainTexts)) out.push_back(r);
    }
    return out;
}

// Must agree with visibleResults(): a search within a folder covers every folder, so it gets the
// title of the search over all. White space alone does not count as searching. A folder id that is
// no longer in the list gives the general "템플릿".
QString TemplateLibraryLists::sectionTitle(const TemplateLibrarySection& section, const QString& searchText,
                                           const TemplateFolderList& folders) {
    const bool searching = !text::trimmedWhitespaceAndNewlines(searchText).isEmpty();
    switch (section.kind) {
    case Kind::all: return searching ? QStringLiteral("전체 검색 결과") : QStringLiteral("전체 템플릿");
    case Kind::favorites: return searching ? QStringLiteral("즐겨찾기 검색 결과") : QStringLiteral("즐겨찾기");
    case Kind::recent: return searching ? QStringLiteral("최근 사용 검색 결과") : QStringLiteral("최근 사용");
    case Kind::folder:
        if (searching) return QStringLiteral("전체 검색 결과");
        for (const TemplateFolder& f : folders)
            if (f.id == section.folderID) return f.name;
        return QStringLiteral("템플릿");
    }
    return {};
}

QString TemplateLibraryLists::sectionSubtitle(const TemplateLibrarySection& section) {
    switch (section.kind) {
    case Kind::favorites: return QStringLiteral("별표로 표시한 템플릿을 모든 폴더에서 모아 봅니다.");
    case Kind::recent: return QStringLiteral("문서에 성공적으로 붙인 최근 템플릿을 다시 찾습니다.");
    case Kind::all:
    case Kind::folder: return QStringLiteral("자주 쓰는 내용과 서식을 폴더와 관계없이 검색할 수 있습니다.");
    }
    return {};
}

// A search without hits comes before the section, so an empty favourites list with a query typed
// speaks of the search. emptyDetail() makes the same test, which keeps title and detail in
// agreement.
QString TemplateLibraryLists::emptyTitle(const TemplateLibrarySection& section, const QString& searchText) {
    if (!text::trimmedWhitespaceAndNewlines(searchText).isEmpty()) return QStringLiteral("검색 결과가 없습니다");
    switch (section.kind) {
    case Kind::favorites: return QStringLiteral("즐겨찾는 템플릿이 없습니다");
    case Kind::recent: return QStringLiteral("최근 사용한 템플릿이 없습니다");
    case Kind::all:
    case Kind::folder: return QStringLiteral("저장된 템플릿이 없습니다");
    }
    return {};
}

// Favourites and recent keep their own symbol during a search. Only the other two kinds look at
// the text.
QString TemplateLibraryLists::emptyIcon(const TemplateLibrarySection& section, const QString& searchText) {
    switch (section.kind) {
    case Kind::favorites: return QStringLiteral("star");
    case Kind::recent: return QStringLiteral("clock");
    case Kind::all:
    case Kind::folder:
        // The text as typed: only white space already shows the search symbol.
        return searchText.isEmpty() ? QStringLiteral("doc.badge.plus") : QStringLiteral("magnifyingglass");
    }
    return {};
}

QString TemplateLibraryLists::emptyDetail(const TemplateLibrarySection& section, const QString& searchText) {
    if (!text::trimmedWhitespaceAndNewlines(searchText).isEmpty())
        return QStringLiteral("다른 이름, 내용 또는 폴더 이름으로 검색해 보세요.");
    switch (section.kind) {
    case Kind::favorites: return QStringLiteral("템플릿 카드의 별표를 눌러 여기에 모아 둘 수 있습니다.");
    case Kind::recent: return QStringLiteral("템플릿을 %1 문서에 붙이면 최근 사용에 표시됩니다.").arg(hostName());
    case Kind::all:
    case Kind::folder: return QStringLiteral("%1에서 선택한 내용·표·글자 서식을 템플릿으로 저장할 수 있습니다.").arg(hostName());
    }
    return {};
}

// True when the folder exists and its place plus offset is still in the list. With 3 folders, the
// first and -1 gives -1, false; the second and +1 gives 2, true. An unknown id is false, an offset
// of 0 true for a known one.
bool TemplateLibraryLists::canMoveFolder(const TemplateFolderList& folders, const QUuid& folderID, int offset) {
    for (size_t i = 0; i < folders.size(); ++i)
        if (folders[i].id == folderID) {
            // Signed 64-bit on purpose: in size_t, 0 plus -1 would wrap round to a huge number and
            // the test for below 0 could not work.
            const qint64 target = qint64(i) + offset;
            return target >= 0 && target < qint64(folders.size());
        }
    return false;
}

// The same range test inside one folder. The template has to be in the folder named by folderID;
// if it sits in another one the answer is false.
bool TemplateLibraryLists::canMoveTemplate(const TemplateFolderList& folders, const QUuid& templateID,
                                           const QUuid& folderID, int offset) {
    for (const TemplateFolder& f : folders) {
        if (f.id != folderID) continue;
        for (size_t i = 0; i < f.templates.size(); ++i)
            if (f.templates[i].id == templateID) {
                const qint64 target = qint64(i) + offset;
                return target >= 0 && target < qint64(f.templates.size());
            }
        // The folder was found but does not hold the template, so the search ends without looking
        // at the others.
        return false;
    }
    return false;
}

QString TemplateLibraryLists::suggestedExportName(const std::optional<TemplateFolder>& folder) {
    const QString suffix = QStringLiteral(".json");
    if (!folder) return QStringLiteral("퀼미어 템플릿") + suffix;
    // A "/" would make the panel propose another folder; control characters are no file name.
    QString base;
    for (const QChar c : folder->name)
        base += (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) ? QChar(u'_') : c;
    // The limit counts bytes, not characters, and the suffix takes its share first: 255 - 5 leaves
    // 250. A Hangul syllable takes 3 bytes in UTF-8, so 83 of them (249) fit and an 84th (252)
    // does not.
    const qsizetype budget = kFileNameBytes - suffix.toUtf8().size();
    if (base.toUtf8().size() > budget) {
        // Whole characters only: the longest grapheme prefix that fits.
        QString cut;
        qsizetype bytes = 0;
        for (const QString& g : text::graphemes(base)) {
            const qsizetype size = g.toUtf8().size();
            // Stops at the first grapheme that does not fit instead of trying shorter ones after
            // it, so the result stays a true beginning of the name.
            if (bytes + size > budget) break;
            cut += g;
            bytes += size;
        }
        base = cut;
    }
    return base + suffix;
}

// The prefixes keep the two kinds of tool apart even if a local and an AI tool had the same raw
// value.
QSet<QString> TemplateLibraryLists::allToolUsageIDs() {
    QSet<QString> ids;
    for (LocalEditingTool tool : allLocalEditingTools()) ids.insert(QStringLiteral("local:") + rawValue(tool));
    for (AIToolKind tool : allAIToolKinds()) ids.insert(QStringLiteral("ai:") + rawValue(tool));
    return ids;
}

// Favourites and recent are copied from all, pointers included, so a new library revision rebuilds
// all three, while a new usage revision rebuilds only those two. Typing in the search field
// changes neither and costs nothing here. The caller must pass a new library revision whenever
// folders changes, or the lists keep pointers into the old content. The returned reference is to
// the cache itself, and the next call may replace what it holds.
const TemplateLibraryListCache::Lists& TemplateLibraryListCache::lists(const TemplateFolderList& folders,
                                                                       quint64 libraryRevision,
                                                                       const QSet<QString>& favoriteIDs,
                                                                       const QStringList& recentIDs,
                                                                       quint64 usageRevision) {
    const bool library = m_libraryRevision != libraryRevision;
    if (library) {
        m_lists.all = TemplateLibraryLists::allResults(folders);
        m_libraryRevision = libraryRevision;
    }
    if (library || m_usageRevision != usageRevision) {
        m_lists.favorites = TemplateLibraryLists::favoriteResults(m_lists.all, favoriteIDs);
        m_lists.recent = TemplateLibraryLists::recentResults(m_lists.all, recentIDs);
        m_usageRevision = usageRevision;
    }
    return m_lists;
}

}  // namespace qm
