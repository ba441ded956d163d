// The working state after start-up and the few rules the model applies on assignment.
#include "AppModelWorld.h"

namespace qm {
namespace {

using test::AppModelWorld;

// Pins the state of a freshly built model over a newly made in-memory store, before a setter has
// run. The selections start at the first choice: bible material, old testament, law, and 1 for the
// quick ranges.
TEST(AppModelWorkingState, InitialValuesAfterStartUp) {
    AppModelWorld world;
    const auto m = world.start();
    EXPECT_EQ(m->sermonMaterialKind(), SermonMaterialKind::bible);
    EXPECT_EQ(m->lastPreparationMaterialKind, SermonMaterialKind::bible);
    EXPECT_EQ(m->sermonLoadingState(), SermonLoadingState::idle());
    EXPECT_EQ(m->selectedBibleQuickTestament(), BibleTestament::oldTestament);
    EXPECT_EQ(m->selectedBibleQuickCategory(), BibleQuickBookCategory::law);
    EXPECT_FALSE(m->sermonPreviewKind());
    EXPECT_EQ(m->selectedResponsiveReadingQuickRangeStart(), 1);
    EXPECT_EQ(m->selectedHymnQuickRangeStart(), 1);
    EXPECT_EQ(m->selectedHymnCategoryStart(), 1);
    EXPECT_EQ(m->selectedHymnTopicStart(), 1);
    EXPECT_EQ(m->selectedCorwellQuickRangeStart(), 1);
    EXPECT_EQ(m->corwellSearchMode(), CorwellSearchMode::number);
    EXPECT_EQ(m->headerBibleVerse().reference, QStringLiteral("데살로니가전서 5:16-18"));
    EXPECT_EQ(m->headerBibleVerse().text, QStringLiteral("항상 기뻐하라\n쉬지 말고 기도하라\n범사에 감사하라"));
    // The header verse already carries a reference and text while its loading state is still
    // preparing and nothing is resolved. The built-in verse and the resolved content are therefore
    // separate values, and the text has to be usable without the second.
    EXPECT_EQ(m->headerBibleLoadingState(), HeaderBibleLoadingState::preparing());
    EXPECT_FALSE(m->headerBibleResolvedContent());
    EXPECT_TRUE(m->sermonPreviewAllowsExport());
    // The two request ids are created with the model, so code comparing against them never meets a
    // null id.
    EXPECT_FALSE(m->sermonPreviewScrollRequest().isNull());
    EXPECT_FALSE(m->corwellSearchGeneration.isNull());
    EXPECT_FALSE(m->activeAIRequest);
    EXPECT_FALSE(m->sermonLoadingTask);  // start-up starts no task
    EXPECT_FALSE(m->corwellLoadTask);
}

TEST(AppModelWorkingState, CorwellKindDoesNotReplaceTheLastPreparationKind) {
    AppModelWorld world;
    const auto m = world.start();
    int changed = 0;
    // Connected after start-up, so the count covers the assignments below and not what the
    // constructor may emit.
    QObject::connect(m.get(), &AppModel::sermonMaterialKindChanged, [&] { ++changed; });
    // Each row gives the kind to assign and the last preparation kind expected afterwards. Corwell
    // is assigned twice after hymn: the current kind follows, the last kind stays hymn. Responsive
    // reading then moves both.
    const struct {
        SermonMaterialKind assign;
        SermonMaterialKind last;
    } steps[] = {
        {SermonMaterialKind::hymn, SermonMaterialKind::hymn},
        {SermonMaterialKind::corwell, SermonMaterialKind::hymn},
        {SermonMaterialKind::corwell, SermonMaterialKind::hymn},
        {SermonMaterialKind::responsiveReading, SermonMaterialKind::responsiveReading},
    };
    for (const auto& step : steps) {
        m->setSermonMaterialKind(step.assign);
        EXPECT_EQ(m->sermonMaterialKind(), step.assign);
        EXPECT_EQ(m->lastPreparationMaterialKind, step.last);
    }
    // Four assignments give four signals, so the repeated corwell row notifies as well.
    EXPECT_EQ(changed, 4);
}

TEST(AppModelWorkingState, ExportIsBlockedByAnyBlockingNotice) {
    AppModelWorld world;
    const auto m = world.start();
    // This notice reports an omission but does not stop an export, which shows that the mere
    // presence of a notice is not the criterion.
    const BibleContentQualityNotice omission{BibleContentQualityState::confirmedOmission, QStringLiteral("개역개정"),
                                             QStringLiteral("마태복음"), 17, 21, false};
    BibleContentQualityNotice missing = omission;
    missing.state = BibleContentQualityState::missingMaterial;
    missing.blocksExport = true;
    m->setSermonPreviewBibleContentQualityNotices({omission});
    EXPECT_TRUE(m->sermonPreviewAllowsExport());
    // The blocking notice sits between two harmless ones, so looking at just the first or the last
    // entry would give the wrong answer.
    m->setSermonPreviewBibleContentQualityNotices({omission, missing, omission});
    EXPECT_FALSE(m->sermonPreviewAllowsExport());
    // The answer follows the current list: assigning an empty one lifts the block at once.
    m->setSermonPreviewBibleContentQualityNotices({});
    EXPECT_TRUE(m->sermonPreviewAllowsExport());
}

TEST(AppModelWorkingState, EveryAssignmentNotifiesEvenWhenUnchanged) {
    AppModelWorld world;
    const auto m = world.start();
    int status = 0, busy = 0;
    QObject::connect(m.get(), &AppModel::statusChanged, [&] { ++status; });
    QObject::connect(m.get(), &AppModel::isBusyChanged, [&] { ++busy; });
    // Hands the status its own current value. The signal still fires, so listeners must accept
    // notifications without a change.
    m->setStatus(m->status());
    m->setIsBusy(false);
    m->setIsBusy(false);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(busy, 2);
    // Published properties are reachable through the meta-object too.
    EXPECT_TRUE(m->setProperty("isBusy", true));
    // Writing through the meta-object ends in the same state and the same signal as the setter:
    // the third busy notification after the two above.
    EXPECT_TRUE(m->isBusy());
    EXPECT_EQ(busy, 3);
}

// Both models come from one world and share its defaults store, so ids that differ must be made
// per model rather than read from the store.
TEST(AppModelWorkingState, TwoModelsGetFreshRequestIds) {
    AppModelWorld world;
    const auto a = world.start();
    const auto b = world.start();
    EXPECT_NE(a->sermonPreviewScrollRequest(), b->sermonPreviewScrollRequest());
    EXPECT_NE(a->corwellSearchGeneration, b->corwellSearchGeneration);
    // The size checks stop the test before index 0 is read from an empty list.
    ASSERT_FALSE(b->folders().empty());
    ASSERT_FALSE(a->folders().empty());
    EXPECT_NE(a->folders()[0].id, b->folders()[0].id);  // a new unsaved folder each time
}

TEST(AppModelWorkingState, PreparationFoldersFollowTheLayoutAndIgnoreUnknownIds) {
    AppModelWorld world;
    const auto m = world.start();
    // A reference into the model's layout. The size check below protects the use of index 2.
    const auto& folders = m->editingToolLayout().folders;
    ASSERT_GE(folders.size(), 3u);
    const QUuid unknown = QUuid::createUuid();
    // The ids arrive as third, unknown, first. The folders come back as first, third: order is
    // taken from the layout, and an id without a folder is skipped.
    m->setPreparationEditingFolderIDs({folders[2].id, unknown, folders[0].id});
    const auto shown = m->preparationEditingFolders();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, folders[0].id);  // layout order
    EXPECT_EQ(shown[1].id, folders[2].id);
    EXPECT_EQ(m->preparationEditingFolderIDs().size(), 3u);  // the set is not cleaned
}

TEST(AppModelWorkingState, ServicesAreTheOnesPassedIn) {
    AppModelWorld world;
    int writes = 0;
    AppServices services = world.services();
    // Counts calls by reference, so a count of 1 at the end proves that the model holds this very
    // function.
    services.templateClipboardWriter.writeValue = [&](const QString&, const std::vector<StoredPasteboardItem>&) {
        ++writes;
        return TemplateClipboardWriter::Result::success();
    };
    auto packs = std::make_shared<test::InstalledPackStore>(world.support + QStringLiteral("/VantorPacks"));
    services.vantorPackStore = packs;
    // Built straight from the altered services. Calling world.start() would assemble a new set and
    // lose both replacements.
    AppModel m(services);
    EXPECT_EQ(m.vantorPackStore(), packs);
    EXPECT_TRUE(m.hasVantorPack());
    EXPECT_EQ(m.vantorPackSummary(), packs->installedSummary());
    EXPECT_TRUE(m.templateClipboardWriter().writeValue(QStringLiteral("x"), {}).copied);
    EXPECT_EQ(writes, 1);
}

}  // namespace
}  // namespace qm
