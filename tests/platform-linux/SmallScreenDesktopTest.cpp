// The window on the screens of pastors' laptops: the real quillmere on a private desktop of
// the size its ctest entry chose (QM_DESKTOP_SCREEN: 1366 × 768 beside a 32-pixel panel,
// 1024 × 700, or 2732 × 1536 with the application scaled by 2). The window with its title bar
// lies inside the work area; every control of every section lies on the screen, or inside a
// scrolling pane that does; the first-run guide, the settings and a template sheet fit too.
// These tests are left out of the shared desktop's run (whose screen is larger).
#include "AppUnderTest.h"
#include "DesktopSession.h"
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <atspi/atspi.h>
#include "TestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

struct Placed {
    QString role, name;
    QRect rect;
    int parent = -1;    // index of its parent in the list, or none
    bool pane = false;  // it scrolls: it has a scroll bar of its own
};

QString ownedString(gchar* s) {
    const QString out = s ? QString::fromUtf8(s) : QString();
    g_free(s);
    return out;
}

void placeAll(AtspiAccessible* e, int parent, int depth, std::vector<Placed>& out) {
    if (!e || depth > 60 || out.size() > 8000) return;
    AtspiStateSet* states = atspi_accessible_get_state_set(e);
    const bool showing = states && atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
    if (states) g_object_unref(states);
    if (!showing && depth > 0) return;  // hidden pages and closed boxes
    Placed p;
    p.role = ownedString(atspi_accessible_get_role_name(e, nullptr));
    p.name = ownedString(atspi_accessible_get_name(e, nullptr));
    p.parent = parent;
    if (AtspiComponent* c = atspi_accessible_get_component_iface(e)) {
        if (AtspiRect* r = atspi_component_get_extents(c, ATSPI_COORD_TYPE_SCREEN, nullptr)) {
            p.rect = QRect(r->x, r->y, r->width, r->height);
            g_free(r);
        }
        g_object_unref(c);
    }
    // A scroll bar sits in its area's scroll bar box (Qt's container): the area scrolls.
    if (p.role == QLatin1String("scroll bar"))
        for (int a = parent, up = 0; a >= 0 && up < 2; a = out[size_t(a)].parent, ++up) out[size_t(a)].pane = true;
    out.push_back(p);
    const int self = int(out.size()) - 1;
    const int children = atspi_accessible_get_child_count(e, nullptr);
    for (int i = 0; i < children; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(e, i, nullptr);
        placeAll(child, self, depth + 1, out);
        if (child) g_object_unref(child);
    }
}

// A scrolling area whose scroll bars are not shown (a strip scrolled by the wheel or by the
// keyboard's focus): its first child, the viewport, holds one child larger than itself.
void markStrips(std::vector<Placed>& nodes) {
    std::vector<int> children(nodes.size(), 0);
    std::vector<int> first(nodes.size(), -1);
    for (size_t i = 0; i < nodes.size(); ++i)
        if (const int p = nodes[i].parent; p >= 0) {
            if (children[size_t(p)]++ == 0) first[size_t(p)] = int(i);
        }
    for (size_t c = 0; c < nodes.size(); ++c) {
        const int viewport = nodes[c].parent;
        if (viewport < 0 || children[size_t(viewport)] != 1 || nodes[c].rect.isEmpty()) continue;
        const int area = nodes[size_t(viewport)].parent;
        if (area < 0 || first[size_t(area)] != viewport) continue;
        if (!nodes[size_t(viewport)].rect.contains(nodes[c].rect)) nodes[size_t(area)].pane = true;
    }
}

// Everything window `index` of the application shows, with where it is on the screen.
std::vector<Placed> placedIn(const AtspiElement& app, int index) {
    std::vector<Placed> nodes = atspiCall(
                                    [app, index](const Deadline&) {
                                        std::vector<Placed> out;
                                        AtspiAccessible* window = atspi_accessible_get_child_at_index(app.get(), index, nullptr);
                                        placeAll(window, -1, 0, out);
                                        if (window) g_object_unref(window);
                                        return out;
                                    },
                                    60s)
                                    .value_or(std::vector<Placed>{});
    markStrips(nodes);
    return nodes;
}

bool isScreenControl(const QString& role) {
    static const QStringList roles{QStringLiteral("push button"), QStringLiteral("toggle button"), QStringLiteral("check box"),
                                   QStringLiteral("radio button"), QStringLiteral("combo box"), QStringLiteral("page tab"),
                                   QStringLiteral("push button menu"), QStringLiteral("link"), QStringLiteral("text"),
                                   QStringLiteral("entry"), QStringLiteral("slider"), QStringLiteral("spin button")};
    return roles.contains(role);
}

QString rectText(const QRect& r) { return QStringLiteral("(%1,%2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

class OnScreen {
public:
    // The screen the ctest entry asked for, as the X server has it, and its work area.
    ::testing::AssertionResult screenAsAsked() {
        static const QRegularExpression size(QStringLiteral("^(\\d+)x(\\d+)$"));
        const auto asked = size.match(qEnvironmentVariable("QM_DESKTOP_SCREEN"));
        if (!asked.hasMatch()) return ::testing::AssertionFailure() << "QM_DESKTOP_SCREEN names no screen (run through ctest)";
        const auto screen = screenSize();
        if (!screen || *screen != QSize(asked.captured(1).toInt(), asked.captured(2).toInt()))
            return ::testing::AssertionFailure() << "the X screen is not the one asked for";
        const auto area = workArea();
        const int panel = qEnvironmentVariableIntValue("QM_DESKTOP_PANEL");
        if (!area || *area != QRect(0, 0, screen->width(), screen->height() - panel))
            return ::testing::AssertionFailure() << "the work area does not leave room for the panel";
        m_area = *area;
        m_name = asked.captured(0);
        return ::testing::AssertionSuccess();
    }

    // Window `index` with its frame lies in the work area.
    ::testing::AssertionResult windowFits(AppUnderTest& app, int index) {
        const auto nodes = placedIn(app.application(), index);
        if (nodes.empty()) return ::testing::AssertionFailure() << "window " << index << " is not there";
        const auto framed = framedWindow(app.pid(), nodes.front().rect);
        if (!framed) return ::testing::AssertionFailure() << "no frame extents for the window";
        if (!m_area.contains(*framed))
            return ::testing::AssertionFailure() << nodes.front().name.toStdString() << " with its frame at "
                                                 << rectText(*framed).toStdString() << " leaves the work area "
                                                 << rectText(m_area).toStdString();
        return ::testing::AssertionSuccess();
    }

    // Every control shown in window `index` lies in the work area, or in a scrolling pane
    // that does (it is reached by scrolling).
    QStringList controlsOffScreen(AppUnderTest& app, int index) {
        QStringList off;
        const auto nodes = placedIn(app.application(), index);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const Placed& p = nodes[i];
            if ((!isScreenControl(p.role) && !p.pane) || p.rect.isEmpty()) continue;
            // What the user reaches it through: the outermost pane it scrolls in, or itself.
            QRect reach = p.rect;
            QString through = p.role + u' ' + p.name;
            for (int a = p.parent; a >= 0; a = nodes[size_t(a)].parent)
                if (nodes[size_t(a)].pane) {
                    reach = nodes[size_t(a)].rect;
                    through = nodes[size_t(a)].role + QStringLiteral(" around ") + p.role + u' ' + p.name;
                }
            if (!m_area.contains(reach)) off << through + u' ' + rectText(reach);
        }
        off.removeDuplicates();
        return off;
    }

    QString shot(const QString& what) const { return QStringLiteral("screen-%1-%2").arg(m_name, what); }

private:
    QRect m_area;
    QString m_name;
};

const char8_t* const kScreenSections[] = {u8"템플릿", u8"수정 도구", u8"예배 준비 도우미", u8"교리와 장정"};

// The application started, with empty settings, on the screen the ctest entry asked for.
::testing::AssertionResult startedOnTheAskedScreen(OnScreen& screen, AppUnderTest& app) {
    if (auto asked = screen.screenAsAsked(); !asked) return asked;
    if (const auto error = app.start()) return ::testing::AssertionFailure() << error->toStdString();
    return ::testing::AssertionSuccess();
}

bool openScreenSection(AppUnderTest& app, const QString& section) {
    if (!app.press(section)) return false;
    // The section's screen has drawn its own controls once its header button is checked.
    const auto button = app.waitFor(ax::role::Button, section, 10s);
    return button && pumpUntil([&] { return isChecked(button->element); }, 20s);
}

}  // namespace

TEST(SmallScreen, TheWindowTheGuideAndEveryControlOfEverySectionLieOnScreen) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    OnScreen screen;
    AppUnderTest app;
    ASSERT_TRUE(startedOnTheAskedScreen(screen, app));
    // The first-run guide opens with the window, on it.
    ASSERT_TRUE(app.waitFor(ax::role::Button, u(u8"나중에"), 30s)) << app.dump();
    ASSERT_TRUE(pumpUntil([&] { return screen.windowFits(app, 1); }, 20s)) << screen.windowFits(app, 1).message();
    screenshot(screen.shot(QStringLiteral("guide")));
    app.dismissFirstRunGuide();
    ASSERT_EQ(windowsOf(app.application()), 1);
    EXPECT_TRUE(screen.windowFits(app, 0));

    for (const char8_t* section : kScreenSections) {
        SCOPED_TRACE(u(section).toStdString());
        ASSERT_TRUE(openScreenSection(app, u(section))) << app.dump();
        // Rows are made after the section: read once nothing moves any more.
        QStringList off, last{QStringLiteral("-")};
        pumpUntil([&] {
            off = screen.controlsOffScreen(app, 0);
            const bool same = off == last;
            last = off;
            return same;
        },
                  10s);
        EXPECT_TRUE(off.isEmpty()) << "off the screen:\n  " << off.join(QStringLiteral("\n  ")).toStdString();
        screenshot(screen.shot(u(section)));
    }
}

TEST(SmallScreen, TheSettingsAndATemplateSheetFitOnTheWindow) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    OnScreen screen;
    AppUnderTest app;
    ASSERT_TRUE(startedOnTheAskedScreen(screen, app));
    app.dismissFirstRunGuide();
    ASSERT_EQ(windowsOf(app.application()), 1);

    ASSERT_TRUE(app.press(u(u8"설정"))) << app.dump();
    ASSERT_TRUE(pumpUntil([&] { return windowsOf(app.application()) == 2; }, 20s));
    ASSERT_TRUE(pumpUntil([&] { return screen.windowFits(app, 1); }, 20s)) << screen.windowFits(app, 1).message();
    EXPECT_EQ(screen.controlsOffScreen(app, 1).join(u'\n').toStdString(), "");
    screenshot(screen.shot(QStringLiteral("settings")));
    ASSERT_TRUE(app.press(u(u8"닫기")));
    ASSERT_TRUE(pumpUntil([&] { return windowsOf(app.application()) == 1; }, 20s));

    ASSERT_TRUE(app.press(u(u8"새 폴더"))) << app.dump();
    ASSERT_TRUE(pumpUntil([&] { return windowsOf(app.application()) == 2; }, 20s));
    ASSERT_TRUE(pumpUntil([&] { return screen.windowFits(app, 1); }, 20s)) << screen.windowFits(app, 1).message();
    EXPECT_EQ(screen.controlsOffScreen(app, 1).join(u'\n').toStdString(), "");
    screenshot(screen.shot(QStringLiteral("new-folder")));
}
