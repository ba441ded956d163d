// A generated pack dropped on the window, with the window's hooks wired to the model the way
// the program wires them: the pack is installed for real, the status line says so, and the
// header shows the day's verse.
#include "../../FakePackStore.h"
#include "../WindowWorld.h"
#include "app/ui/shell/ModelWindowActions.h"
#include "app/ui/shell/RootContentView.h"
#include "app/CorwellPackCollectionCheck.h"
#include "sermon-data/SermonDataService.h"
#include <QDropEvent>
#include <QMimeData>

namespace qm {
namespace {

TEST(PackDrop, ADroppedPackIsInstalledAndTheHeaderShowsTheVerse) {
    test::AppModelWorld world;
    auto store = std::make_shared<VantorPackStore>(world.support + "/VantorPacks", checkPackSermonCollection);
    AppServices services = world.services();
    services.vantorPackStore = store;
    services.sermonDataService = std::make_shared<SermonDataService>(
        ResourceBundle(QStringLiteral("built"), {QStringLiteral(QM_RESOURCES_BUILD_DIR)}), store);
    AppModel model(std::move(services));
    test::WindowWorld window;
    WindowContext context = window.context();
    context.model = &model;
    connectModelWindowActions(context.actions, model);
    RootContentView root(context, QStringLiteral("템플릿"));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral(QM_GENERATED_PACK))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&root, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(&root, &drop);
    ASSERT_TRUE(drop.isAccepted());

    const QString done = "반토르 팩을 가져왔습니다. 교회력과 교리 자료는 앱을 다시 열면 사용할 수 있습니다.";
    // Installing the real pack takes seconds of its own; on a busy machine well over five.
    ASSERT_TRUE(test::pumpUntil([&] { return model.status() == done && !model.isBusy(); }, 60000))
        << model.status().toStdString();
    EXPECT_EQ(store->installedSummary(), model.vantorPackSummary());
    EXPECT_EQ(model.vantorPackSummary()->name, "퀼미어 합성 자료 팩");
    EXPECT_TRUE(store->resourceURL("SermonData/BibleHebrew.json"));
    ASSERT_TRUE(test::pumpUntil(
        [&] { return model.headerBibleLoadingState().kind() == HeaderBibleLoadingState::Case::ready; }, 60000));
    EXPECT_EQ(model.headerBibleResolvedContent()->verse.text,
              "데살로니가전서 5장 16절 본문 자리\n데살로니가전서 5장 17절 본문 자리\n데살로니가전서 5장 18절 본문 자리");
}

}  // namespace
}  // namespace qm
