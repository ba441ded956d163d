// The editing-tools screen state: initial values, the tool lists, the card height, and the
// drags from start to the one layout command a drop makes (or the refusal).
#include "AppModelWorld.h"
#include "editing-engine/EditingToolStore.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "platform/testing/FakeClock.h"
#include "templates/LibraryUsageStore.h"
#include "TestSupport.h"


namespace qm {
namespace {

using L = LocalEditingTool;
using A = AIToolKind;
using Item = EditingDragItem;
using Section = EditingLibrarySection;


// Fixed ids let a test name a folder as drop target or expected section without first reading it
// from the model.
const QUuid kWorkspaceA("{0000000a-0000-4000-8000-00000000000a}");
const QUuid kWorkspaceB("{0000000b-0000-4000-8000-00000000000b}");
const QUuid kWorkspaceC("{0000000c-0000-4000-8000-00000000000c}");
const QUuid kD("{0000000d-0000-4000-8000-00000000000d}");

// Folders A to D; A holds three local and two AI tools, B one of each.
EditingToolLayout smallLayout() {
    // Two empty folders follow B on purpose. With C and D behind it, landing before D and landing
    // at the end give different orders, and C can receive a tool without any of its own getting in
    // the way.
    EditingToolLayout layout;
    layout.folders = {
        {kWorkspaceA, u("A"), u("folder"), {L::collapseSpaces, L::trimLines, L::removeAllSpaces}, {A::polish, A::proofread}},
        {kWorkspaceB, u("B"), u("folder"), {L::joinLines}, {A::shorten}},
        {kWorkspaceC, u("C"), u("folder"), {}, {}},
        {kD, u("D"), u("folder"), {}, {}},
    };
    return layout;
}

// A workspace over a real model but without any view, so the tests drive selection, drags and
// drops by direct calls. It also counts how often the layout is written, which shows whether a
// drop issued a command, since a returned true alone does not.
struct World {
    World() {
        model = app.start();
        model->setEditingToolLayout(smallLayout());
        workspace = std::make_unique<EditingToolsWorkspace>(*model, *usage, clock, [this] { return pointer; });
        workspace->setSelectedSection(Section::folder(kWorkspaceA));
        // Connected after the layout has been set, so that first write is not counted and
        // layoutWrites starts at 0 for each test.
        writes = QObject::connect(&app.defaults(), &UserDefaults::valueChanged, [this](const QString& key) {
            // The comparison adds 1 for the layout's key and 0 for any other, so unrelated
            // settings do not disturb the count.
            layoutWrites += key == QLatin1String(EditingToolStore::layoutKey);
        });
    }
    // The connected lambda captures this and has no receiver object that would end it.
    // Disconnecting here, before the members are destroyed, keeps a late write from reaching a
    // World that is half gone.
    ~World() { QObject::disconnect(writes); }

    EditingDragSession& session() { return workspace->dragSession(); }
    QStringList folderNames(const std::vector<EditingToolFolder>& folders) const {
        QStringList names;
        for (const auto& f : folders) names << f.name;
        return names;
    }
    QStringList layoutNames() const { return folderNames(model->editingToolLayout().folders); }
    // Looks up by current position, not by id, so after a reorder the same index may mean another
    // folder. A position out of range throws.
    const EditingToolFolder& folder(int i) const { return model->editingToolLayout().folders.at(i); }

    // The order of these members matters. They are destroyed from the bottom up, so the workspace
    // goes before the clock, usage store and model it refers to, the store before its defaults,
    // and the model before the app world that made it.
    test::AppModelWorld app;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<UserDefaults> usageDefaults = makeMemoryUserDefaults(QStringLiteral("usage"));
    std::unique_ptr<LibraryUsageStore> usage = LibraryUsageStore::overDefaults(*usageDefaults);
    FakeClock clock;
    QPointF pointer{0, 0};
    std::unique_ptr<EditingToolsWorkspace> workspace;
    QMetaObject::Connection writes;
    int layoutWrites = 0;
};

// Reduces results to their ids in list order, so a failed comparison prints readable names.
QStringList ids(const std::vector<EditingLibraryResult>& results) {
    QStringList out;
    for (const auto& r : results) out << r.id();
    return out;
}

TEST(EditingToolsWorkspace, BothScreensStartFromTheSameState) {
    World w;
    // No folder means the full screen, an id the restricted one.
    const std::optional<QUuid> preparation[] = {std::nullopt, kWorkspaceB};
    for (const auto& folder : preparation) {
        // This workspace shares model and usage store with the one in World, which already has
        // folder A selected. That it still starts on the favourites shows that the section belongs
        // to each workspace and not to the model.
        EditingToolsWorkspace s(*w.model, *w.usage, w.clock, {}, folder);
        EXPECT_EQ(s.preparationFolderID(), folder);
        // The restricted workspace starts here too. Its folder is kept in preparationFolderID, and
        // constructing the workspace does not select it.
        EXPECT_EQ(s.selectedSection(), Section::favorites());
        EXPECT_EQ(s.uniformCardHeight(), 120);
        EXPECT_EQ(s.searchText, QString());
        EXPECT_FALSE(s.showNewFolder);
        EXPECT_EQ(s.newFolderName, QString());
        EXPECT_FALSE(s.renameFolder);
        EXPECT_EQ(s.renameFolderName, QString());
        EXPECT_FALSE(s.renameTool);
        EXPECT_EQ(s.renameToolName, QString());
        EXPECT_EQ(s.renameToolDetail, QString());
        EXPECT_FALSE(s.configuredAITool);
        EXPECT_FALSE(s.expandedAIOptionTool());
        EXPECT_FALSE(s.showUsageResetConfirmation);
        EXPECT_FALSE(s.keyboardFolderID || s.keyboardLocalTool || s.keyboardAITool);
        EXPECT_FALSE(s.accessibilityFolderID || s.accessibilityLocalTool || s.accessibilityAITool);
        EXPECT_FALSE(s.dragSession().source());
        // With no drag under way, tools may be run.
        EXPECT_TRUE(s.dragSession().canRunTool());
    }
}

TEST(EditingToolsWorkspace, ToolIdsUseAColonAndRenameKeysAFullStop) {
    const EditingLibraryResult result{kWorkspaceA, u("A"), A::polish};
    // The part after the separator is the tool's stored name: a Korean text for AI tools, the
    // plain case name for local ones. Usage entries use the colon form, so changing it would
    // orphan saved favourites and recent tools.
    EXPECT_EQ(result.id(), u("ai:윤문"));
    EXPECT_EQ(ToolRenameTarget{A::polish}.id(), u("ai.윤문"));
    EXPECT_EQ((EditingLibraryResult{kWorkspaceA, u("A"), L::trimLines}).id(), u("local:trimLines"));
    EXPECT_EQ(ToolRenameTarget{L::trimLines}.id(), u("local.trimLines"));
}

TEST(EditingToolsWorkspace, AllToolsAreListedFolderByFolderLocalThenAI) {
    World w;
    // A gives three local and two AI tools, then B one of each, and the empty folders C and D add
    // nothing: seven in all.
    EXPECT_EQ(ids(w.workspace->allToolResults()),
              (QStringList{"local:collapseSpaces", "local:trimLines", "local:removeAllSpaces", u("ai:윤문"), u("ai:오타·맞춤법 수정"),
                           "local:joinLines", u("ai:글자 수 줄이기")}));
    const auto results = w.workspace->allToolResults();
    // Index 4 is the last tool of A and index 5 the first of B, so these lines check the folder
    // data on both sides of the boundary.
    EXPECT_EQ(results[4].folderID, kWorkspaceA);
    EXPECT_EQ(results[4].folderName, u("A"));
    EXPECT_EQ(results[5].folderName, u("B"));

    w.model->setEditingToolLayout(EditingToolLayout::standard());
    const auto all = w.workspace->allToolResults();
    EXPECT_EQ(all.size(), 74u);
    EXPECT_EQ(all.front().id(), u("local:collapseSpaces"));
}

TEST(EditingToolsWorkspace, RecentToolsFollowTheUsageStoreAndSkipUnknownIds) {
    World w;
    // The store accepts the unknown id in the middle, so leaving it out is the work of the list.
    // The newest use comes first, which reverses the two that remain.
    for (const char* id : {"local:collapseSpaces", "local:gone", "local:joinLines"})
        ASSERT_TRUE(w.usage->markUsed(QString::fromLatin1(id), LibraryUsageStore::CollectionKind::tools));
    EXPECT_EQ(ids(w.workspace->recentToolResults()), (QStringList{"local:joinLines", "local:collapseSpaces"}));
    // The store was given just an id; the folder is looked up in the current layout.
    EXPECT_EQ(w.workspace->recentToolResults()[0].folderID, kWorkspaceB);

    // A layout that holds a tool twice is not fatal.
    auto twice = smallLayout();
    // joinLines is now in both B and C, yet it must appear once in the list, because it was used
    // as one id.
    twice.folders[2].tools.push_back(L::joinLines);
    w.model->setEditingToolLayout(twice);
    EXPECT_EQ(ids(w.workspace->recentToolResults()), (QStringList{"local:joinLines", "local:collapseSpaces"}));
}

TEST(EditingToolsWorkspace, TheCardHeightOnlyGrowsUntilTheSectionOrTheOpenAICardChanges) {
    World w;
    // 96.2 stays under the minimum of 120, 131.4 is rounded up to 132, and the smaller 118.0 that
    // follows does not shrink it again. One height shared by all cards thus fits the tallest one
    // reported so far.
    for (double h : {96.2, 131.4, 118.0}) w.workspace->reportCardHeight(h);
    EXPECT_EQ(w.workspace->uniformCardHeight(), 132);
    w.workspace->setSelectedSection(Section::all());
    EXPECT_EQ(w.workspace->uniformCardHeight(), 120);
    // Even a small fraction rounds up, 140.01 to 141, so that no card is cut off by part of a
    // pixel.
    w.workspace->reportCardHeight(140.01);
    EXPECT_EQ(w.workspace->uniformCardHeight(), 141);
    w.workspace->setExpandedAIOptionTool(A::translate);
    EXPECT_EQ(w.workspace->uniformCardHeight(), 120);
    w.workspace->reportCardHeight(125);
    w.workspace->setExpandedAIOptionTool(A::translate);  // no change, no reset
    EXPECT_EQ(w.workspace->uniformCardHeight(), 125);
}

// Folders A, B, C, D: a folder dragged over another, then dropped on its row.
TEST(EditingToolsWorkspace, FolderDragsPreviewAndCommitTheReorder) {
    // The dragged folder takes the place of the one it is over. Moving down, it lands behind that
    // folder: B over C gives A, C, B, D. Moving up, it lands in front: D over B gives A, D, B, C.
    const struct {
        QUuid dragged, over;
        QStringList preview;
    } rows[] = {
        {kWorkspaceB, kWorkspaceC, {"A", "C", "B", "D"}},
        {kWorkspaceB, kD, {"A", "C", "D", "B"}},
        {kD, kWorkspaceB, {"A", "D", "B", "C"}},
    };
    for (const auto& row : rows) {
        World w;
        SCOPED_TRACE(row.preview.join(QLatin1Char(',')).toStdString());
        auto provider = w.workspace->beginFolderDrag(row.dragged);
        ASSERT_FALSE(provider.isEmpty());
        const auto target = w.workspace->dropDelegate(Item::folder(row.over));
        ASSERT_TRUE(target.acceptsDrop());
        // Entering a target changes the preview alone; the model keeps its order until the drop.
        target.enter();
        EXPECT_EQ(w.folderNames(w.workspace->previewFolders()), row.preview);
        // A folder drag must leave the tool grid as it is, so its results pass through unchanged.
        EXPECT_EQ(ids(w.workspace->previewResults(w.workspace->allToolResults())), ids(w.workspace->allToolResults()));
        EXPECT_TRUE(w.workspace->dragAppearance(Item::folder(row.dragged)).isSource);
        EXPECT_TRUE(target.performDrop());
        EXPECT_EQ(w.layoutNames(), row.preview);
        // The whole drag costs one write, however the preview changed on the way.
        EXPECT_EQ(w.layoutWrites, 1);
        EXPECT_FALSE(w.session().source());
        // With the drag over, the preview falls back to the model's order, which now equals what
        // was shown, so the rows do not jump after the drop.
        EXPECT_EQ(w.folderNames(w.workspace->previewFolders()), row.preview);
    }
}

// The before-folder each drop passes to the model, seen through the command's own effect on
// a layout where the end and "before D" differ.
TEST(EditingToolsWorkspace, AFolderDroppedOnTheEmptyListAreaLandsWhereThePreviewShowed) {
    World w;
    auto provider = w.workspace->beginFolderDrag(kWorkspaceA);
    w.workspace->dropDelegate(Item::folder(kWorkspaceC)).enter();
    const auto area = w.workspace->containerDropDelegate(true);
    ASSERT_TRUE(area.acceptsDrop());
    // The argument chooses the container: true for the sidebar's list area, false for the tool
    // grid, which takes no folders.
    EXPECT_FALSE(w.workspace->containerDropDelegate(false).acceptsDrop());
    area.enter();  // the gap keeps the order last shown
    EXPECT_EQ(w.folderNames(w.workspace->previewFolders()), (QStringList{"B", "C", "A", "D"}));
    EXPECT_TRUE(area.performDrop());
    // A was moved to the place before D. Had the empty area meant the end of the list, the result
    // would be B, C, D, A.
    EXPECT_EQ(w.layoutNames(), (QStringList{"B", "C", "A", "D"}));
}

TEST(EditingToolsWorkspace, ADropThatMovedNothingSucceedsWithoutACommand) {
    World w;
    auto provider = w.workspace->beginToolDrag(Item::local(L::trimLines, kWorkspaceA));
    const auto grid = w.workspace->containerDropDelegate(false);
    // The pointer entered the grid but no other card, so the planned order still equals the
    // original one. The drop counts as handled, and the write count shows that no needless command
    // was sent.
    grid.enter();
    EXPECT_TRUE(grid.performDrop());
    EXPECT_EQ(w.layoutWrites, 0);
    EXPECT_EQ(w.model->editingToolLayout(), smallLayout());
}

TEST(EditingToolsWorkspace, LocalToolDragsReorderWithinTheFolderAndKeepItsAIToolsAfter) {
    World w;
    auto provider = w.workspace->beginToolDrag(Item::local(L::collapseSpaces, kWorkspaceA));
    ASSERT_FALSE(provider.isEmpty());
    // An AI card of the same folder takes no part; a folder row does.
    EXPECT_FALSE(w.workspace->dropDelegate(Item::ai(A::polish, kWorkspaceA)).acceptsDrop());
    EXPECT_FALSE(w.workspace->dropDelegate(Item::local(L::joinLines, kWorkspaceB)).acceptsDrop());
    EXPECT_TRUE(w.workspace->dropDelegate(Item::folder(kWorkspaceC)).acceptsDrop());
    // The first of three tools goes over the last, so the planned order is trimLines,
    // removeAllSpaces, collapseSpaces.
    w.workspace->dropDelegate(Item::local(L::removeAllSpaces, kWorkspaceA)).enter();

    // The grid as a search might list it, AI cards of A first and B's cards in between.
    const std::vector<EditingLibraryResult> shown{
        {kWorkspaceA, u("A"), A::proofread},
        {kWorkspaceA, u("A"), L::collapseSpaces},
        {kWorkspaceB, u("B"), L::joinLines},
        {kWorkspaceA, u("A"), A::polish},
        {kWorkspaceA, u("A"), L::trimLines},
        {kWorkspaceA, u("A"), L::removeAllSpaces},
    };
    // Cards of A hold places 0, 1, 3, 4 and 5 of the shown list, and those places are refilled:
    // first the local tools in planned order, then the AI tools in the order they were shown. B's
    // card keeps place 2. The AI tools follow the search's order here, proofread before polish,
    // and not the layout's.
    EXPECT_EQ(ids(w.workspace->previewResults(shown)),
              (QStringList{"local:trimLines", "local:removeAllSpaces", "local:joinLines", "local:collapseSpaces",
                           u("ai:오타·맞춤법 수정"), u("ai:윤문")}));
    EXPECT_EQ(w.folderNames(w.workspace->previewFolders()), (QStringList{"A", "B", "C", "D"}));

    // This is a new delegate for the card entered above. It can finish the drop because the plan
    // lives in the drag session and not in the delegate.
    EXPECT_TRUE(w.workspace->dropDelegate(Item::local(L::removeAllSpaces, kWorkspaceA)).performDrop());
    EXPECT_EQ(w.folder(0).tools, (std::vector<L>{L::trimLines, L::removeAllSpaces, L::collapseSpaces}));
    EXPECT_EQ(w.folder(0).aiTools, (std::vector<A>{A::polish, A::proofread}));
}

TEST(EditingToolsWorkspace, AnAIToolDraggedUpLandsBeforeTheCardItWasOver) {
    World w;
    auto provider = w.workspace->beginToolDrag(Item::ai(A::proofread, kWorkspaceA));
    // The second AI tool goes over the first, an upward move, so it lands in front of it.
    w.workspace->dropDelegate(Item::ai(A::polish, kWorkspaceA)).enter();
    EXPECT_TRUE(w.workspace->dropDelegate(Item::ai(A::polish, kWorkspaceA)).performDrop());
    EXPECT_EQ(w.folder(0).aiTools, (std::vector<A>{A::proofread, A::polish}));
}

TEST(EditingToolsWorkspace, AToolDroppedOnAFolderRowMovesToItsEndEvenItsOwnFolder) {
    World w;
    auto provider = w.workspace->beginToolDrag(Item::local(L::collapseSpaces, kWorkspaceA));
    w.workspace->dropDelegate(Item::local(L::removeAllSpaces, kWorkspaceA)).enter();
    const auto ownRow = w.workspace->dropDelegate(Item::folder(kWorkspaceA));
    ownRow.enter();  // the grid shows the original order again; the row is outlined
    // A folder row and a card are two different kinds of target. Entering the row discards the
    // order planned over removeAllSpaces, so the grid does not promise a position that the drop
    // will not use.
    EXPECT_EQ(w.session().plan()->previewIDs(), (QStringList{"local:collapseSpaces", "local:trimLines", "local:removeAllSpaces"}));
    EXPECT_TRUE(w.workspace->dragAppearance(Item::folder(kWorkspaceA)).isDestination);
    EXPECT_FALSE(w.workspace->dragAppearance(Item::folder(kWorkspaceB)).isDestination);
    EXPECT_FALSE(w.workspace->dragAppearance(Item::local(L::trimLines, kWorkspaceA)).isDestination);
    EXPECT_TRUE(ownRow.performDrop());
    // A drop on the tool's own folder is a real move: the first tool goes to the end, although the
    // preview showed the original order.
    EXPECT_EQ(w.folder(0).tools, (std::vector<L>{L::trimLines, L::removeAllSpaces, L::collapseSpaces}));

    // Into another folder; back over a card of its list the outline goes.
    provider = w.workspace->beginToolDrag(Item::ai(A::polish, kWorkspaceA));
    w.workspace->dropDelegate(Item::folder(kWorkspaceC)).enter();
    w.workspace->dropDelegate(Item::ai(A::proofread, kWorkspaceA)).enter();
    // Entering a card must clear the destination, or a drop there would send the tool to C instead
    // of reordering A.
    EXPECT_FALSE(w.session().destinationFolder());
    w.workspace->dropDelegate(Item::folder(kWorkspaceC)).enter();
    EXPECT_TRUE(w.workspace->dropDelegate(Item::folder(kWorkspaceC)).performDrop());
    EXPECT_EQ(w.folder(0).aiTools, std::vector<A>{A::proofread});
    EXPECT_EQ(w.folder(2).aiTools, std::vector<A>{A::polish});
}

TEST(EditingToolsWorkspace, RefusedDropsChangeNothingAndStillEndTheDrag) {
    const struct {
        // Each change happens between planning and dropping, so the plan no longer fits the model.
        // B over C plans to insert before D, which is why deleting D removes the anchor. Moving
        // joinLines into A gives that list four tools where the plan knows three. A destination
        // folder has a meaning for tools alone, so a folder drag that carries one is refused.
        const char* name;
        std::function<void(World&)> during;  // after the drag began and was planned
        bool folderDrag;
    } rows[] = {
        {"another folder deleted", [](World& w) { w.model->deleteEditingToolFolder(kWorkspaceC); }, true},
        {"the before-folder deleted", [](World& w) { w.model->deleteEditingToolFolder(kD); }, true},
        {"the tool's list changed", [](World& w) { w.model->moveLocalEditingTool(L::joinLines, kWorkspaceA); }, false},
        {"a folder dragged with a destination", [](World& w) { w.session().setDestinationFolder(kWorkspaceC); }, true},
        {"the destination folder deleted", [](World& w) {
             w.workspace->dropDelegate(Item::folder(kWorkspaceC)).enter();
             w.model->deleteEditingToolFolder(kWorkspaceC);
         },
         false},
        {"the model busy", [](World& w) { w.model->setIsBusy(true); }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        auto provider = row.folderDrag ? w.workspace->beginFolderDrag(kWorkspaceB)
                                       : w.workspace->beginToolDrag(Item::local(L::collapseSpaces, kWorkspaceA));
        // Without a running drag the commit would fail anyway and prove nothing about the change
        // under test.
        ASSERT_TRUE(w.session().source());
        // B over C (before D), or the first local tool over the last.
        w.workspace->dropDelegate(row.folderDrag ? Item::folder(kWorkspaceC) : Item::local(L::removeAllSpaces, kWorkspaceA)).enter();
        row.during(w);
        // Taken after the change, because some rows alter and write the layout themselves. What is
        // compared is the effect of the drop alone.
        const EditingToolLayout before = w.model->editingToolLayout();
        const int writes = w.layoutWrites;
        // Commits through the session rather than a drop target, because a target already declines
        // while the model is busy and the checks made at commit time would not be reached.
        EXPECT_FALSE(w.session().commitDrop([&] { return w.workspace->commitDrag(); }));
        EXPECT_EQ(w.model->editingToolLayout(), before);
        EXPECT_EQ(w.layoutWrites, writes);
        // A refusal must end the drag as well, or the preview and the dimmed source would outlast
        // the gesture.
        EXPECT_FALSE(w.session().source());
    }
}

TEST(EditingToolsWorkspace, WhichDragsMayStart) {
    // A tool drag needs an idle model, a folder's own section and no search, since otherwise the
    // grid does not show one folder's list in its order. A folder drag needs just the idle model.
    // Blanks, tabs and line breaks alone count as no search.
    const struct {
        const char* name;
        bool busy;
        const char* search;
        Section section;
        bool tool, folder;
    } rows[] = {
        {"a folder section", false, "", Section::folder(kWorkspaceA), true, true},
        {"only spaces searched", false, " \t\n", Section::folder(kWorkspaceA), true, true},
        {"a search", false, " 줄 ", Section::folder(kWorkspaceA), false, true},
        {"all tools", false, "", Section::all(), false, true},
        {"favourites", false, "", Section::favorites(), false, true},
        {"recent", false, "", Section::recent(), false, true},
        {"busy", true, "", Section::folder(kWorkspaceA), false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        w.model->setIsBusy(row.busy);
        w.workspace->searchText = u(row.search);
        w.workspace->setSelectedSection(row.section);
        EXPECT_EQ(!w.workspace->beginToolDrag(Item::local(L::trimLines, kWorkspaceA)).isEmpty(), row.tool);
        // The session must agree with the returned provider: a refused start leaves no source
        // behind.
        EXPECT_EQ(w.session().source().has_value(), row.tool);
        // Where the tool drag was allowed it is still running here, and a new drag may begin
        // without finishing it first.
        EXPECT_EQ(!w.workspace->beginFolderDrag(kWorkspaceB).isEmpty(), row.folder);
        EXPECT_EQ(w.session().source().has_value(), row.folder);
    }
}

TEST(EditingToolsWorkspace, DropTargetsTakePartOnlyInTheirOwnDrags) {
    // None of these targets is the item being dragged in the rows below, so the answers depend on
    // kind and folder and not on a card being dropped on itself.
    const Item local = Item::local(L::trimLines, kWorkspaceA), ai = Item::ai(A::polish, kWorkspaceA), folder = Item::folder(kWorkspaceB);
    // Cards accept their own kind of tool, a folder row accepts all three sources, the sidebar
    // area takes folders and the grid takes tools.
    const struct {
        Item source;
        bool localCard, aiCard, folderRow, sidebar, grid;
    } rows[] = {
        {Item::local(L::collapseSpaces, kWorkspaceA), true, false, true, false, true},
        {Item::ai(A::proofread, kWorkspaceA), false, true, true, false, true},
        {Item::folder(kWorkspaceA), false, false, true, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.source.id().toStdString());
        World w;
        auto provider = row.source.kind == Item::Kind::folder ? w.workspace->beginFolderDrag(kWorkspaceA)
                                                              : w.workspace->beginToolDrag(row.source);
        EXPECT_EQ(w.workspace->dropDelegate(local).acceptsDrop(), row.localCard);
        EXPECT_EQ(w.workspace->dropDelegate(ai).acceptsDrop(), row.aiCard);
        EXPECT_EQ(w.workspace->dropDelegate(folder).acceptsDrop(), row.folderRow);
        EXPECT_EQ(w.workspace->containerDropDelegate(true).acceptsDrop(), row.sidebar);
        EXPECT_EQ(w.workspace->containerDropDelegate(false).acceptsDrop(), row.grid);
        w.model->setIsBusy(true);
        EXPECT_FALSE(w.workspace->dropDelegate(folder).acceptsDrop());
        // Passing row.sidebar picks the container that accepted this source a moment ago: the
        // sidebar for the folder, the grid for the tools. The refusal is therefore due to the busy
        // model.
        EXPECT_FALSE(w.workspace->containerDropDelegate(row.sidebar).acceptsDrop());
        // Busy is cleared before the drag is finished, so the last refusal can come only from the
        // missing source.
        w.model->setIsBusy(false);
        w.session().finish();
        EXPECT_FALSE(w.workspace->dropDelegate(folder).acceptsDrop());
    }
}

}  // namespace
}  // namespace qm
