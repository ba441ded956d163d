// What the tool contents show for a screen state: the containment test, the sections and the
// search over shown names, descriptions and folder names, and the heading, prompt and
// empty-state texts.
#include "TestSupport.h"
#include "AppModelWorld.h"
#include "editing-tools/EditingToolSearch.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "platform/testing/FakeClock.h"
#include "templates/LibraryUsageStore.h"

namespace qm {
namespace {

using L = LocalEditingTool;
using A = AIToolKind;
using Section = EditingLibrarySection;


// Fixed ids let a row name a folder before its world exists. The first three are in
// searchLayout(); kSearchGone is in no layout, which is how the rows below reach the case of a
// selected folder that has vanished.
const QUuid kSearchA("{0000000a-0000-4000-8000-00000000000a}");
const QUuid kSearchB("{0000000b-0000-4000-8000-00000000000b}");
const QUuid kSearchC("{0000000c-0000-4000-8000-00000000000c}");
const QUuid kSearchGone("{000000ff-0000-4000-8000-0000000000ff}");

// A: 중복 공백 정리, 줄 앞뒤 공백 제거, 윤문 ("…번역투를…" in its description);
// B ("번역과 요청"): 줄바꿈을 문장으로 합치기, 번역, 제목 추천; C: empty.
EditingToolLayout searchLayout() {
    // The expected lists depend on the order built here: folders A, B, C and, within a folder,
    // local tools ahead of AI tools. Moving an entry changes the lists of several tests.
    EditingToolLayout layout;
    layout.folders = {
        {kSearchA, u("설교 다듬기"), u("folder"), {L::collapseSpaces, L::trimLines}, {A::polish}},
        {kSearchB, u("번역과 요청"), u("folder"), {L::joinLines}, {A::translate, A::titles}},
        {kSearchC, u("빈 폴더"), u("folder"), {}, {}},
    };
    return layout;
}

// A model with the layout above and a workspace over it. Members are destroyed in reverse order,
// so the workspace goes before the clock, usage store and model it was given; keep it declared
// last.
struct SearchWorld {
    // Without an argument the workspace is the full screen; a folder id restricts it to that
    // folder. It can only be given here, so a test that varies it needs a new world per row.
    explicit SearchWorld(std::optional<QUuid> preparation = std::nullopt) {
        model = app.start();
        model->setEditingToolLayout(searchLayout());
        // usage can already be dereferenced although it is declared after model: member
        // initializers run before the constructor body. The layout is set first, so the workspace
        // starts on the test's folders.
        workspace = std::make_unique<EditingToolsWorkspace>(
            *model, *usage, clock, [] { return QPointF(); }, preparation);
    }
    // Sets both section and text on every call, so one call does not inherit either from the call
    // before. The ids come back in the order of the results, so comparing them checks the order as
    // well as the selection.
    QStringList shown(const Section& section, const char* search) {
        workspace->setSelectedSection(section);
        workspace->setSearchText(u(search));
        QStringList ids;
        for (const auto& r : EditingToolSearch::visibleToolResults(*workspace)) ids << r.id();
        return ids;
    }

    test::AppModelWorld app;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<UserDefaults> usageDefaults = makeMemoryUserDefaults(QStringLiteral("usage"));
    std::unique_ptr<LibraryUsageStore> usage = LibraryUsageStore::overDefaults(*usageDefaults);
    FakeClock clock;
    std::unique_ptr<EditingToolsWorkspace> workspace;
};

// Canonical decomposition turns a Hangul syllable into its separate letters: 윤 becomes three code
// points, 유 two. Those two are also the first two of 윤, so a plain substring search on decomposed
// text would wrongly find 유 in 윤문.
QString nfd(const QString& s) { return s.normalized(QString::NormalizationForm_D); }

// A query has to occur whole within one field. For "공백 제거" the name ends in 공백 and the description
// starts with 제거, so a search that split the query, or joined the fields with a space, would
// wrongly hit.
TEST(EditingToolSearch, ContainmentIgnoresCaseAndMarksButNeverSplitsASyllable) {
    const struct {
        QString query, name, detail, folder;
        bool hit;
    } rows[] = {
        {u("ai"), u("AI 윤문"), u(""), u(""), true},      // letter case
        {u("CAFE"), u("café 안내"), u(""), u(""), true},  // Latin diacritics
        {u("naïve"), u("Naive 번역"), u(""), u(""), true},
        {nfd(u("윤문")), u("윤문"), u(""), u(""), true},  // Korean typed decomposed
        {u("윤문"), nfd(u("윤문 도구")), u(""), u(""), true},
        {u("유"), u("윤문"), u(""), u(""), false},  // part of a syllable
        {nfd(u("유")), nfd(u("윤문")), u(""), u(""), false},
        {u("ㅇ"), u("윤문"), u(""), u(""), false},           // an initial consonant
        {u("ｐｄｆ"), u("PDF 복사문"), u(""), u(""), true},  // full-width letters
        {u("PDF"), u("ＰＤＦ 정리"), u(""), u(""), true},
        {u("번역"), u("윤문"), u("어색한 번역투"), u(""), true},              // the description
        {u("요청"), u("윤문"), u("다듬습니다"), u("번역과 요청"), true},      // the folder name
        {u("공백 제거"), u("모든 공백"), u("제거합니다"), u("정리"), false},  // no splitting into words
        {u("합치기"), u(""), u(""), u(""), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE((r.query + " in " + r.name + " / " + r.detail + " / " + r.folder).toStdString());
        // The raw query goes in here, without passing through query() first; the trimming is
        // checked separately below.
        EXPECT_EQ(EditingToolSearch::matches(r.query, r.name, r.detail, r.folder), r.hit);
    }
    // Blanks go at both ends, the ideographic space U+3000 included, while the one between the
    // words stays.
    EXPECT_EQ(EditingToolSearch::query(u(" \t 번역 요청\n\u3000")), u("번역 요청"));
    // An empty and a null QString compare equal, so this asks only that nothing is left.
    EXPECT_EQ(EditingToolSearch::query(u(" \n\t")), QString());
}

TEST(EditingToolSearch, SectionsAndSearchListToolsInLayoutOrder) {
    const struct {
        const char* what;
        // A folder id here restricts the screen, and with it the search; nullopt lets the search
        // from a folder reach the whole layout.
        std::optional<QUuid> preparation;
        Section section;
        const char* search;
        QStringList ids;
    } rows[] = {
        {"a blank query is no search", std::nullopt, Section::folder(kSearchA), " \n\t ", {u("local:collapseSpaces"), u("local:trimLines"), u("ai:윤문")}},
        {"every tool", std::nullopt, Section::all(), "", {u("local:collapseSpaces"), u("local:trimLines"), u("ai:윤문"), u("local:joinLines"), u("ai:번역"), u("ai:제목 추천")}},
        // From a folder of the full screen the search covers every folder: a description hit
        // in A, the folder name of B for all three of its tools.
        {"full screen, folder selected", std::nullopt, Section::folder(kSearchA), "번역", {u("ai:윤문"), u("local:joinLines"), u("ai:번역"), u("ai:제목 추천")}},
        {"full screen, empty folder selected", std::nullopt, Section::folder(kSearchC), "공백", {u("local:collapseSpaces"), u("local:trimLines")}},
        {"restricted screen stays in its folder", kSearchA, Section::folder(kSearchA), "번역", {u("ai:윤문")}},
        {"restricted screen, nothing in its folder", kSearchA, Section::folder(kSearchA), "제목", {}},
        {"the folder name lists all its tools", std::nullopt, Section::all(), "번역과 요청", {u("local:joinLines"), u("ai:번역"), u("ai:제목 추천")}},
        {"no hit", std::nullopt, Section::all(), "찬송", {}},
        {"a folder that no longer exists", std::nullopt, Section::folder(kSearchGone), "", {}},
        {"a folder that no longer exists, searched", std::nullopt, Section::folder(kSearchGone), "윤문", {u("ai:윤문")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SearchWorld w(row.preparation);
        // The vanished folder shows both halves of the rule: with no text it lists nothing, but a
        // search from it covers the whole layout and so finds 윤문 in A.
        EXPECT_EQ(w.shown(row.section, row.search), row.ids);
    }
}

TEST(EditingToolSearch, ACustomNameOrDescriptionIsSearchedInsteadOfTheCatalogues) {
    SearchWorld w;
    // Custom texts are keyed with a dot ("local.trimLines"), result ids with a colon
    // ("local:trimLines"). The id keeps the raw name 윤문 after the renaming, yet searching 윤문 finds
    // nothing, so ids are not searched.
    w.model->setEditingToolNames({{u("local.trimLines"), u("가장자리 다듬기")}, {u("ai.윤문"), u("문장 손질")}});
    // Only 윤문 gets its own description. trimLines has a custom name alone, which is why its
    // catalogue description can still be found: name and description are replaced independently.
    w.model->setEditingToolDetails({{u("ai.윤문"), u("자연스럽게 고칩니다")}});
    const struct {
        const char* search;
        QStringList ids;
    } rows[] = {
        {"가장자리", {u("local:trimLines")}},
        {"줄 앞뒤", {}},  // the catalogue's title is not searched any more
        {"손질", {u("ai:윤문")}},
        {"윤문", {}},
        {"번역투", {}},  // nor its description
        {"고칩니다", {u("ai:윤문")}},
        {"시작과 끝", {u("local:trimLines")}},  // the catalogue's description still is
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.search);
        EXPECT_EQ(w.shown(Section::all(), row.search), row.ids);
    }
}

TEST(EditingToolSearch, FavouritesFollowTheLayoutAndRecentsTheirOwnOrder) {
    SearchWorld w;
    // Marked in this order; an id that names no tool of the layout shows nothing.
    for (const char* id : {"ai:제목 추천", "ai:없는 도구", "local:collapseSpaces", "ai:윤문"})
        ASSERT_TRUE(w.usage->toggle(u(id), LibraryUsageStore::CollectionKind::tools));
    // 제목 추천 was marked first but comes last, since its folder B follows A. The store accepted the
    // unknown id, so it is dropped when the results are built, not when it is marked.
    EXPECT_EQ(w.shown(Section::favorites(), ""), (QStringList{u("local:collapseSpaces"), u("ai:윤문"), u("ai:제목 추천")}));
    EXPECT_EQ(w.shown(Section::favorites(), "추천"), (QStringList{u("ai:제목 추천")}));
    // A favourites search stays among the favourites.
    EXPECT_EQ(w.shown(Section::favorites(), "줄"), QStringList());

    for (const char* id : {"local:trimLines", "ai:번역", "local:없는도구", "local:joinLines"})
        ASSERT_TRUE(w.usage->markUsed(u(id), LibraryUsageStore::CollectionKind::tools));
    // Latest use first: trimLines, 번역 and joinLines were used in that order and come out reversed.
    // The unknown id between them leaves no gap.
    EXPECT_EQ(w.shown(Section::recent(), ""), (QStringList{u("local:joinLines"), u("ai:번역"), u("local:trimLines")}));
    // Searching filters the recents without sorting them again; layout order would put trimLines
    // ahead of joinLines.
    EXPECT_EQ(w.shown(Section::recent(), "줄"), (QStringList{u("local:joinLines"), u("local:trimLines")}));
}

TEST(EditingToolSearch, HeadingPromptAndEmptyStateTexts) {
    // This text and the next are chosen by whether the screen is restricted, not by the selected
    // section: folder B on the full screen still gets this one.
    const QString anywhere = u("LibreOffice Writer에서 영역을 선택한 뒤 도구를 실행하세요. 모든 폴더를 검색할 수 있습니다.");
    const QString here = u("LibreOffice Writer에서 영역을 선택한 뒤 이 폴더의 도구를 실행하세요.");
    const QString favourites = u("별표로 표시한 문서 도구와 AI 도구를 한곳에서 봅니다.");
    const QString recents = u("성공적으로 완료한 최근 도구를 순서대로 다시 찾습니다.");
    const EditingToolEmptyState noHits{u("검색 결과가 없습니다"), u("magnifyingglass"),
                                       u("다른 이름, 설명 또는 폴더 이름으로 검색해 보세요.")};
    const EditingToolEmptyState noFavourites{u("즐겨찾는 도구가 없습니다"), u("star"),
                                             u("도구 카드의 별표를 눌러 여기에 모아 둘 수 있습니다.")};
    const EditingToolEmptyState noRecents{u("최근 사용한 도구가 없습니다"), u("clock"),
                                          u("도구 작업이 성공적으로 끝나면 최근 사용에 표시됩니다.")};
    // Also expected for sections that do list tools, such as all tools without a search:
    // emptyState() goes by section and search text and does not look at the results.
    const EditingToolEmptyState emptyFolder{u("폴더가 비어 있습니다"), u("tray"),
                                            u("다른 폴더의 도구를 이 폴더로 이동할 수 있습니다.")};
    const struct {
        std::optional<QUuid> preparation;
        Section section;
        const char* search;
        // Any real search from a folder changes the title to that of a search over everything,
        // even on the restricted screen. The blank " \n" is no search and keeps the folder's name.
        QString title, subtitle;
        EditingToolEmptyState empty;
    } rows[] = {
        {std::nullopt, Section::all(), "", u("전체 도구"), anywhere, emptyFolder},
        {std::nullopt, Section::all(), "x", u("전체 검색 결과"), anywhere, noHits},
        {std::nullopt, Section::favorites(), "", u("즐겨찾기"), favourites, noFavourites},
        {std::nullopt, Section::favorites(), "x", u("즐겨찾기 검색 결과"), favourites, noHits},
        {std::nullopt, Section::recent(), "", u("최근 사용"), recents, noRecents},
        {std::nullopt, Section::recent(), "x", u("최근 사용 검색 결과"), recents, noHits},
        {std::nullopt, Section::folder(kSearchB), "", u("번역과 요청"), anywhere, emptyFolder},
        {std::nullopt, Section::folder(kSearchB), " \n", u("번역과 요청"), anywhere, emptyFolder},
        {std::nullopt, Section::folder(kSearchB), "x", u("전체 검색 결과"), anywhere, noHits},
        {std::nullopt, Section::folder(kSearchGone), "", u("편집 도구"), anywhere, emptyFolder},
        {kSearchA, Section::folder(kSearchA), "", u("설교 다듬기"), here, emptyFolder},
        {kSearchA, Section::folder(kSearchA), "x", u("전체 검색 결과"), here, noHits},
    };
    for (const auto& row : rows) {
        SearchWorld w(row.preparation);
        w.workspace->setSelectedSection(row.section);
        w.workspace->setSearchText(u(row.search));
        SCOPED_TRACE((row.title + " / " + u(row.search)).toStdString());
        EXPECT_EQ(EditingToolSearch::sectionTitle(*w.workspace), row.title);
        EXPECT_EQ(EditingToolSearch::sectionSubtitle(*w.workspace), row.subtitle);
        EXPECT_EQ(EditingToolSearch::emptyState(*w.workspace), row.empty);
        // The prompt depends on the restriction alone, so it is the same for every section of the
        // full screen.
        EXPECT_EQ(EditingToolSearch::searchPrompt(*w.workspace),
                  row.preparation ? u("이 폴더의 도구 검색") : u("모든 폴더의 도구 검색"));
    }
}

TEST(EditingToolSearch, ColumnsOfAtLeast300PointsWith12Between) {
    // n columns need 300n + 12(n - 1) points: 612 for two, 924 for three, 1236 for four. One point
    // less gives one column fewer, and below 300, even at 0, one column remains.
    const struct {
        int width, columns;
    } rows[] = {{0, 1}, {299, 1}, {611, 1}, {612, 2}, {923, 2}, {924, 3}, {1236, 4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        EXPECT_EQ(EditingToolSearch::columnCount(row.width), row.columns);
    }
}

TEST(EditingToolSearch, ANewSearchTextEndsTheDragAndIsSignalledOnce) {
    SearchWorld w;
    w.workspace->setSelectedSection(Section::folder(kSearchA));
    int heard = 0;
    QObject::connect(w.workspace.get(), &EditingToolsWorkspace::searchTextChanged, [&] { ++heard; });
    // The result is held to the end of the test, so the source checked below cannot have gone
    // because the provider was released.
    auto provider = w.workspace->beginToolDrag(EditingDragItem::local(L::trimLines, kSearchA));
    // Without a running drag the check after the new text would pass for no reason.
    ASSERT_TRUE(w.workspace->dragSession().source());
    w.workspace->setSearchText(u("줄"));
    EXPECT_FALSE(w.workspace->dragSession().source());
    // The same text again is no change, so the count stays at one.
    w.workspace->setSearchText(u("줄"));
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace qm
