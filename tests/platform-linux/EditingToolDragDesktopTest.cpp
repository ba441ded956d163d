// Dragging tool cards with the real pointer: the tool contents of the editing section in this
// process on the test desktop, the pointer moved and pressed by XTest (xdotool, a separate
// process, so that it keeps going while QDrag::exec runs its own event loop here).
#include "DesktopSession.h"
#include "app/AppModel.h"
#include "app/ui/editing-tools/EditingDragAutoScroll.h"
#include "app/ui/editing-tools/EditingToolContents.h"
#include "app/ui/editing-tools/LocalToolCard.h"
#include "editing-tools/EditingToolsWorkspace.h"
#include "platform/Clock.h"
#include "platform/testing/MemoryUserDefaults.h"
#include "templates/LibraryUsageStore.h"
#include <gtest/gtest.h>
#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

using namespace qm;
using namespace qm::test;

namespace {

using L = LocalEditingTool;
const QUuid kFirst("{0000000a-0000-4000-8000-00000000000a}");
const QUuid kSecond("{0000000b-0000-4000-8000-00000000000b}");
const QUuid kThird("{0000000c-0000-4000-8000-00000000000c}");

struct DragDesk {
    DragDesk() {
        services.defaults = defaults.get();
        services.supportDirectory = support.path();
        model = std::make_unique<AppModel>(services.completed());
        EditingToolLayout layout;
        // The first folder holds more cards than a short window shows.
        layout.folders = {{kFirst, QString::fromUtf8("설교 다듬기"), QStringLiteral("folder"), {L::collapseSpaces, L::trimLines, L::removeAllSpaces, L::joinLines, L::removeBlankLines, L::bulletList, L::normalizeEllipsis, L::tabsToSpaces}, {AIToolKind::polish, AIToolKind::titles}},
                          {kSecond, QString::fromUtf8("번역과 요청"), QStringLiteral("folder"), {}, {AIToolKind::translate}},
                          {kThird, QString::fromUtf8("빈 폴더"), QStringLiteral("folder"), {}, {}}};
        model->setEditingToolLayout(layout);
        ws = std::make_unique<EditingToolsWorkspace>(*model, *model->services().libraryUsageStore, *clock,
                                                     [] { return QPointF(QCursor::pos()); });
        ws->setSelectedSection(EditingLibrarySection::folder(kFirst));
        list = std::make_unique<EditingToolContents>(*model, *ws, *clock, [] { return QCursor::pos(); });
        new EditingDragBoundary(list.get(), ws->dragSession(), [] { return QCursor::pos(); });
        list->setWindowTitle(QString::fromUtf8("수정 도구 끌기"));
        list->resize(760, 560);
        list->move(40, 40);
        list->show();
        list->raise();
        list->activateWindow();
    }
    EditingToolsWorkspace& workspace() { return *ws; }
    QWidget* card(L tool) {
        for (auto* c : list->cards())
            if (c->item().id() == QStringLiteral("local:") + rawValue(tool)) return c;
        return nullptr;
    }
    QPoint centreOf(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

    std::unique_ptr<UserDefaults> defaults = makeMemoryUserDefaults(QStringLiteral("drag-desktop"));
    QTemporaryDir support;
    AppServices services;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<Clock> clock = makeSystemClock();
    std::unique_ptr<EditingToolsWorkspace> ws;
    std::unique_ptr<EditingToolContents> list;
};

// xdotool with these arguments, run beside our event loop until it ends.
bool pointer(const QStringList& arguments, std::chrono::milliseconds timeout = 30s) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForStarted(5000)) return false;
    return pumpUntil([&] { return xdotool.state() == QProcess::NotRunning; }, timeout) && xdotool.exitCode() == 0;
}

QStringList moveTo(QPoint p) { return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}; }
QStringList pause(double seconds) { return {QStringLiteral("sleep"), QString::number(seconds)}; }

// Press on `from`, move in small steps to `to` (so the drag starts and sees every card on the
// way), hold there `hold` seconds, then release or press Escape.
QStringList dragScript(QPoint from, QPoint to, double hold, bool escape) {
    QStringList a = moveTo(from) + pause(0.2) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) a += moveTo(from + (to - from) * i / steps) + pause(0.04);
    a += pause(hold);
    a += moveTo(to + QPoint(0, 1)) + pause(0.1);
    if (escape) a += QStringList{QStringLiteral("key"), QStringLiteral("Escape")} + pause(0.3);
    a += QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
    return a;
}

bool desktopReady(DragDesk& desk) {
    return pumpUntil([&] { return desk.list->isActiveWindow() || desk.list->windowHandle()->isExposed(); }, 10s) &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

}  // namespace

TEST(EditingToolDragDesktop, AnXTestDragReordersTwoCards) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    DragDesk desk;
    ASSERT_TRUE(desktopReady(desk));
    QWidget* first = desk.card(L::collapseSpaces);
    QWidget* second = desk.card(L::trimLines);
    ASSERT_TRUE(first && second);
    // A picture while the drag is under way, taken from inside QDrag::exec's loop.
    bool sawDrag = false;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (sawDrag || !desk.workspace().dragSession().source()) return;
        if (desk.workspace().dragSession().plan()->previewIDs().first() != QStringLiteral("local:trimLines")) return;
        sawDrag = true;
        screenshot(QStringLiteral("editing-tools-drag-under-way"));
    });
    watch.start();
    ASSERT_TRUE(pointer(dragScript(desk.centreOf(first), desk.centreOf(second) + QPoint(0, 10), 0.4, false)));
    ASSERT_TRUE(pumpUntil([&] { return !desk.workspace().dragSession().source(); }, 5s));
    EXPECT_TRUE(sawDrag) << "the preview never showed the new order during the drag";
    EXPECT_EQ(desk.model->editingToolLayout().folders[0].tools.front(), L::trimLines);
    EXPECT_EQ(desk.model->editingToolLayout().folders[0].tools[1], L::collapseSpaces);
}

TEST(EditingToolDragDesktop, ACardHeldAtTheBottomEdgeScrollsAndEscapeEndsTheDrag) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    DesktopLock lock;
    DragDesk desk;
    desk.list->resize(760, 360);
    ASSERT_TRUE(desktopReady(desk));
    pumpUntil([] { return false; }, 300ms);
    QScrollBar* bar = desk.list->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    EXPECT_EQ(bar->value(), 0);
    QWidget* viewport = desk.list->scrollArea()->viewport();
    const QPoint bottomEdge = viewport->mapToGlobal(QPoint(viewport->width() / 2, viewport->height() - 3));
    const auto before = desk.model->editingToolLayout();
    ASSERT_TRUE(pointer(dragScript(desk.centreOf(desk.card(L::collapseSpaces)), bottomEdge, 1.0, true)));
    ASSERT_TRUE(pumpUntil([&] { return !desk.workspace().dragSession().source(); }, 5s));
    // About a second near the edge at up to 540 points a second.
    EXPECT_GT(bar->value(), 150);
    // Escape ended the drag without a drop: the saved order is the old one.
    ASSERT_FALSE(desk.model->editingToolLayout().folders.empty());
    ASSERT_FALSE(before.folders.empty());
    EXPECT_EQ(desk.model->editingToolLayout().folders[0].tools, before.folders[0].tools);
    EXPECT_FALSE(desk.workspace().dragSession().plan());
}
