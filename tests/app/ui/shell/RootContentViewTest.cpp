// The main window's content: dropped packs, opened files, the settings request, the
// calendar header, activation, the preserved-result notice and the section screens.
#include "../EventWaits.h"
#include "../WindowWorld.h"
#include "app/ui/shell/AfterWindowPaint.h"
#include "app/ui/shell/PreservedResultNotice.h"
#include "app/ui/components/QMEmptyState.h"
#include "app/ui/shell/QuillmereApp.h"
#include "app/ui/shell/RootContentView.h"
#include "app/ui/shell/HeaderNavigation.h"
#include "church-calendar/ScrivelChurchCalendarViewModel.h"
#include <QDropEvent>
#include <cstdlib>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace qm {
namespace {

using test::WindowWorld;

bool drop(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    // A drag enters before it drops; the enter makes the widget the drop's target.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

TEST(RootContentView, DropTakesExactlyOnePackFileWhateverTheCaseOfItsExtension) {
    const QUrl upper = QUrl::fromLocalFile(QStringLiteral("/tmp/자료/Pack.QUILLMEREPACK"));
    const QUrl lower = QUrl::fromLocalFile(QStringLiteral("/tmp/pack.quillmerepack"));
    struct Row {
        QList<QUrl> urls;
        bool accepted;
    };
    const Row rows[] = {
        {{upper}, true},
        {{lower}, true},
        {{lower, upper}, false},
        {{}, false},
        {{QUrl::fromLocalFile(QStringLiteral("/tmp/pack.quillmerepack.zip"))}, false},
        {{QUrl::fromLocalFile(QStringLiteral("/tmp/quillmerepack"))}, false},
    };
    for (const Row& row : rows) {
        WindowWorld world;
        RootContentView root(world.context(), QStringLiteral("템플릿"));
        root.show();
        EXPECT_EQ(drop(&root, row.urls), row.accepted) << row.urls.size();
        EXPECT_TRUE(world.imports.empty());  // the import runs after the drop has answered
        WindowWorld::settle();
        EXPECT_EQ(world.imports, row.accepted ? std::vector<QUrl>{row.urls[0]} : std::vector<QUrl>{});
    }
}

TEST(RootContentView, OpenedFilesAreAllHandedToTheImport) {
    WindowWorld world;
    QuillmereApp app(world.context());
    const QList<QUrl> urls{QUrl::fromLocalFile(QStringLiteral("/tmp/a.quillmerepack")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"))};
    app.openFiles(urls);
    WindowWorld::settle();
    EXPECT_EQ(world.imports, (std::vector<QUrl>{urls[0], urls[1]}));  // the import checks them
}

TEST(RootContentView, SettingsRequestOpensTheSheetOnceAndClearsTheFlag) {
    WindowWorld world;
    RootContentView root(world.context(), QStringLiteral("템플릿"));
    root.show();
    world.model->setRequestsSettings(true);
    EXPECT_FALSE(world.model->requestsSettings());
    ASSERT_TRUE(root.settingsSheet());
    QDialog* sheet = root.settingsSheet();
    world.model->setRequestsSettings(true);
    EXPECT_EQ(root.settingsSheet(), sheet);  // not a second sheet
    EXPECT_EQ(root.findChildren<QDialog*>().size() + root.window()->findChildren<QDialog*>().size() > 0, true);
    sheet->accept();
    WindowWorld::settle();
    EXPECT_FALSE(root.settingsSheet());
}

// The settings are a sheet of the main window: modal to it alone, opened on its centre and
// following it when it moves. (Centred up to the frames the platform draws, which a window
// learns only once it is shown.)
TEST(RootContentView, TheSettingsSheetIsModalToTheWindowAndStaysOnItsCentre) {
    WindowWorld world;
    RootContentView root(world.context(), QStringLiteral("템플릿"));
    root.move(0, 0);
    root.show();
    ASSERT_TRUE(test::waitUntil([&] { return root.windowHandle() && root.windowHandle()->isExposed(); }));
    root.showSettings();
    QDialog* sheet = root.settingsSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget()->window(), &root);
    const auto onCentre = [&] {
        const QPoint off = sheet->frameGeometry().center() - root.frameGeometry().center();
        return sheet->isVisible() && std::abs(off.x()) <= 8 && std::abs(off.y()) <= 8;
    };
    EXPECT_TRUE(test::waitUntil(onCentre)) << "sheet at " << sheet->frameGeometry().center().x() << ","
                                           << sheet->frameGeometry().center().y();
    // Moved where the sheet still has room on the screen on every side.
    const QRect screen = root.screen()->availableGeometry();
    const QPoint to = screen.width() >= 1400 ? QPoint(200, 100) : QPoint(-120, 0);
    root.move(to);
    ASSERT_TRUE(test::waitUntil([&] { return root.pos() == to; })) << "the window did not move";
    EXPECT_TRUE(test::waitUntil(onCentre)) << "sheet at " << sheet->frameGeometry().center().x() << ","
                                           << sheet->frameGeometry().center().y();
    sheet->reject();
}

TEST(RootContentView, CalendarHeaderLoadsOncePerWindowAndFailsSilently) {
    WindowWorld world;
    int attempts = 0;
    auto context = world.context();
    context.actions.makeChurchCalendarModel = [&]() -> std::unique_ptr<ScrivelChurchCalendarViewModel> {
        ++attempts;
        throw std::runtime_error("no calendar");
    };
    RootContentView failing(context, QStringLiteral("템플릿"));
    failing.show();
    EXPECT_TRUE(test::waitUntil([&] { return attempts == 1; }));
    EXPECT_FALSE(failing.hasCalendarHeader());
    EXPECT_TRUE(failing.findChild<QWidget*>(QStringLiteral("scrivel.header"))->isVisible());
    failing.hide();
    failing.show();  // came on screen again: tried again
    EXPECT_TRUE(test::waitUntil([&] { return attempts == 2; }));

    int built = 0;
    context.actions.makeChurchCalendarModel = [&] {
        ++built;
        return std::make_unique<ScrivelChurchCalendarViewModel>(
            CCCalendarEngine::bundled(CCCalendarEngine::seoulTimeZone()), nullptr,
            ChurchCalendarPreferencesStore::overDefaults(world.model->defaults(), &world.hub));
    };
    RootContentView loading(context, QStringLiteral("템플릿"));
    loading.show();
    loading.hide();
    loading.show();
    EXPECT_TRUE(test::waitUntil([&] { return loading.hasCalendarHeader(); }));
    loading.hide();
    loading.show();
    // Past the re-show's first paint and the work the view hangs on that paint: its two
    // zero timers are queued by the time this wait's work has run, ahead of the marker.
    bool repainted = false;
    runAfterNextWindowPaint(&loading, [&] { repainted = true; });
    ASSERT_TRUE(test::waitUntil([&] { return repainted; }));
    ASSERT_TRUE(test::deliverQueued());
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(loading.hasCalendarHeader());
    EXPECT_FALSE(loading.findChild<QWidget*>(QStringLiteral("scrivel.header")));  // the plain band is gone
    // The calendar band shows the one section picker, and the model has its first snapshot.
    ASSERT_TRUE(loading.headerChurchCalendarModel());
    EXPECT_TRUE(loading.headerChurchCalendarModel()->snapshot());
    EXPECT_TRUE(loading.findChild<QWidget*>(QStringLiteral("scrivel.header.calendar"))->isAncestorOf(loading.navigation()));
}

// The calendar and the first data load wait until the window has drawn its first frame: the
// first frame shows the plain header, and the calendar band then takes its place.
TEST(RootContentView, CalendarAndFirstLoadWaitForTheWindowsFirstPaint) {
    WindowWorld world;
    auto context = world.context();
    bool painted = false;
    std::vector<bool> paintedWhenBuilt;
    context.actions.makeChurchCalendarModel = [&] {
        paintedWhenBuilt.push_back(painted);
        return std::make_unique<ScrivelChurchCalendarViewModel>(
            CCCalendarEngine::bundled(CCCalendarEngine::seoulTimeZone()), nullptr,
            ChurchCalendarPreferencesStore::overDefaults(world.model->defaults(), &world.hub));
    };
    RootContentView root(context, QStringLiteral("템플릿"));
    struct PaintSeen : QObject {
        QWidget* window;
        bool& seen;
        PaintSeen(QWidget* w, bool& s) : window(w), seen(s) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == window) seen = true;
            return false;
        }
    } paintSeen(&root, painted);
    QApplication::instance()->installEventFilter(&paintSeen);

    root.show();
    EXPECT_TRUE(paintedWhenBuilt.empty());
    EXPECT_EQ(world.sermonLoads, 0);
    ASSERT_TRUE(root.findChild<QWidget*>(QStringLiteral("scrivel.header")));
    EXPECT_TRUE(root.findChild<QWidget*>(QStringLiteral("scrivel.header"))->isAncestorOf(root.navigation()));

    ASSERT_TRUE(test::waitUntil([&] { return root.hasCalendarHeader(); }));
    EXPECT_EQ(paintedWhenBuilt, std::vector<bool>{true});
    EXPECT_FALSE(root.findChild<QWidget*>(QStringLiteral("scrivel.header")));
    EXPECT_TRUE(root.findChild<QWidget*>(QStringLiteral("scrivel.header.calendar"))->isAncestorOf(root.navigation()));
    ASSERT_TRUE(root.headerChurchCalendarModel());
    EXPECT_TRUE(root.headerChurchCalendarModel()->snapshot());
    EXPECT_TRUE(test::waitUntil([&] { return world.sermonLoads == 1; }));
    QApplication::instance()->removeEventFilter(&paintSeen);
}

TEST(RootContentView, AppearanceAndActivationRefreshTrustAndData) {
    WindowWorld world;
    auto context = world.context();
    bool drawn = false;  // asked for with the work that waits for the window's first frame
    context.actions.makeChurchCalendarModel = [&] {
        drawn = true;
        return std::unique_ptr<ScrivelChurchCalendarViewModel>();
    };
    RootContentView root(context, QStringLiteral("템플릿"));
    world.models.trust->trusted = true;
    root.show();
    EXPECT_TRUE(world.model->isAccessibilityTrusted());
    EXPECT_EQ(world.packRefreshes, 0);

    // The activation that comes with the first showing: this start has just read the pack.
    world.models.trust->trusted = false;
    root.handleActivation();
    EXPECT_FALSE(world.model->isAccessibilityTrusted());
    EXPECT_EQ(world.packRefreshes, 0);

    // Once the window has drawn, every activation reads the pack again.
    ASSERT_TRUE(test::waitUntil([&] { return drawn; }));
    const int before = world.packRefreshes;
    world.models.trust->trusted = true;
    root.handleActivation();
    EXPECT_TRUE(world.model->isAccessibilityTrusted());
    EXPECT_EQ(world.packRefreshes, before + 1);
}

// The first data load waits until the window is in front, so its render timing can count.
TEST(RootContentView, FirstLoadBeginsOnceWhenTheWindowComesToTheFront) {
    WindowWorld world;
    RootContentView root(world.context(), QStringLiteral("템플릿"));
    root.show();
    ASSERT_TRUE(test::waitUntil([&] { return root.isActiveWindow(); }));
    EXPECT_TRUE(test::waitUntil([&] { return world.sermonLoads == 1; }));
    // The one-second fallback, once it has run out, does not begin a second load.
    const QPointer<QTimer> fallback = root.findChild<QTimer*>(QStringLiteral("scrivel.firstLoadFallback"));
    ASSERT_TRUE(test::waitUntil([&] { return !fallback || !fallback->isActive(); }, 10000));
    EXPECT_EQ(world.sermonLoads, 1);
}

// The load's first drawing is measured on the sermon screen; a load that is ready while
// another section is shown ends its measurement as cancelled at once (a sermon screen
// showing it measures it itself).
TEST(RootContentView, AReadyLoadNobodyCanSeeEndsItsMeasurementAsCancelled) {
    for (bool sermonShown : {false, true}) {
        SCOPED_TRACE(sermonShown ? "sermon screen shown" : "templates shown");
        WindowWorld world;
        std::vector<std::pair<QUuid, GUIPerformanceOutcome>> finished;
        WindowContext context = world.context();
        context.actions.finishMeasurement = [&](const QUuid& id, GUIPerformanceOutcome o) { finished.push_back({id, o}); };
        RootContentView root(context, sermonShown ? QStringLiteral("예배 준비 도우미") : QStringLiteral("템플릿"));
        const QUuid id = QUuid::createUuid();
        world.model->setSermonInitialLoadRenderRequest(id);
        world.model->setSermonLoadingState(SermonLoadingState::loading(id, 0.5));
        EXPECT_TRUE(finished.empty());
        world.model->setSermonLoadingState(SermonLoadingState::ready());
        if (sermonShown) {
            EXPECT_TRUE(finished.empty());
            EXPECT_EQ(world.model->sermonInitialLoadRenderRequest(), std::optional(id));
        } else {
            EXPECT_EQ(finished, (std::vector<std::pair<QUuid, GUIPerformanceOutcome>>{{id, GUIPerformanceOutcome::cancelled}}));
            EXPECT_FALSE(world.model->sermonInitialLoadRenderRequest());
        }
    }
}

// A screen opens at its top, also when the user left it scrolled down.
TEST(RootContentView, OpeningAScreenStartsItAtTheTop) {
    WindowWorld world;
    WindowContext context = world.context();
    QScrollArea* area = nullptr;
    context.actions.makeSectionScreen = [&area](MainSection section, QWidget* parent) -> QWidget* {
        if (section != MainSection::sermon) return nullptr;
        auto* screen = new QWidget(parent);
        auto* layout = new QVBoxLayout(screen);
        area = new QScrollArea;
        auto* tall = new QWidget;
        tall->setMinimumHeight(4000);
        area->setWidget(tall);
        layout->addWidget(area);
        return screen;
    };
    RootContentView root(context, QStringLiteral("템플릿"));
    root.resize(1000, 760);
    root.show();
    root.setSection(MainSection::sermon);
    ASSERT_TRUE(area);
    QApplication::processEvents();
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    area->verticalScrollBar()->setValue(1500);
    root.setSection(MainSection::templates);
    root.setSection(MainSection::sermon);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
}

TEST(RootContentView, PreservedResultNoticeFollowsTheTitleAndCopyNeedsTextAndIdle) {
    WindowWorld world;
    RootContentView root(world.context(), QStringLiteral("템플릿"));
    root.show();
    auto* notice = root.findChild<PreservedResultNotice*>();
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->isVisible());
    world.model->setPendingAITitle(QStringLiteral("맞춤법 교정"));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->copyButton()->isEnabled());  // title but no text
    world.model->setPendingAIText(QStringLiteral("고친 글"));
    EXPECT_TRUE(notice->copyButton()->isEnabled());
    world.model->setIsBusy(true);
    EXPECT_FALSE(notice->copyButton()->isEnabled());
    world.model->setIsBusy(false);
    notice->copyButton()->click();
    EXPECT_EQ(world.copies, 1);
    notice->reviewButton()->click();
    EXPECT_TRUE(root.preservedResultSheet());
}

TEST(RootContentView, EverySectionNotYetBuiltShowsItsTitleInAnEmptyState) {
    WindowWorld world;
    world.installPack();
    world.model->setCorwellSeparateTab(true);
    RootContentView root(world.context(), QStringLiteral("템플릿"));
    for (MainSection s : allMainSections) {
        root.setSection(s);
        auto* empty = qobject_cast<QMEmptyState*>(root.currentScreen());
        ASSERT_TRUE(empty) << rawValue(s).toStdString();
        EXPECT_EQ(empty->titleLabel()->text(), rawValue(s));
    }
    // Small enough to fit a laptop's screen with its panel and the window's title bar.
    EXPECT_EQ(root.minimumSize(), QSize(960, 580));
}

}  // namespace
}  // namespace qm
