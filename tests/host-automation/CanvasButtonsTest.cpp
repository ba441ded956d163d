// The host's toolbar paste and copy buttons, found only when the focus is on the
// document canvas of an ordinary document window.
#include "HostTree.h"
#include "host-automation/ScrivelCanvasButtons.h"
#include <gtest/gtest.h>
#include <functional>

namespace qm {
namespace {

using test::HostTree;
using Id = HostTree::Id;

// A standard document window: a "붙이기" and a "복사하기" button directly in the window,
// and the canvas either directly in the window or before the splitter of a split group.
struct Host {
    HostTree t;
    Id window, canvas, paste, copy;
    // Set in the split layout only, so a row that dereferences it must have splitLayout true.
    std::optional<Id> split;

    // The order of the add calls is the order of the children, and the rows below rely on it. In
    // the split layout the group holds canvas, splitter and other pane at indexes 0, 1 and 2, and
    // the canvas starts with a ruler and a scroll bar as its children.
    explicit Host(bool splitLayout = false) {
        window = t.window();
        paste = t.add(ax::role::Button, window);
        t.label(paste, QStringLiteral("붙이기"));
        copy = t.add(ax::role::Button, window);
        t.label(copy, QStringLiteral("복사하기"));
        if (splitLayout) {
            split = t.add(ax::role::SplitGroup, window);
            canvas = t.add(ax::role::ScrollArea, *split);
            t.add(ax::role::Ruler, canvas);
            t.add(ax::role::ScrollBar, canvas);
            t.add(ax::role::Splitter, *split);
            t.add(ax::role::ScrollArea, *split);  // the pane after the splitter
        } else {
            canvas = t.add(ax::role::ScrollArea, window);
        }
    }
    // The canvas is passed as the focused element. By default the button is found in whatever
    // enabled state it is; the copy selector below offers no such choice.
    std::optional<AxElement> pasteButton(bool requiresEnabled = false) {
        return ScrivelCanvasPasteSelector(t.access).button(t.el(canvas), t.el(window), requiresEnabled);
    }
    std::optional<AxElement> copyButton() {
        return ScrivelCanvasCopySelector(t.access).button(t.el(canvas), t.el(window));
    }
};

struct CanvasRow {
    const char* name;
    bool splitLayout;
    std::function<void(Host&)> change;
    // Expected both of the window check and of the button lookup, which must agree.
    bool recognised;
};

// Starting from one of the two accepted layouts, a row makes a single change and states whether
// the canvas still counts. A missing enabled state is tolerated and an explicit false is not. The
// children of the canvas matter in the split layout only: a text area inside is accepted for a
// canvas directly in the window and refused for one in a split group.
TEST(CanvasButtons, RecognisesOnlyTheDocumentCanvas) {
    const CanvasRow rows[] = {
        {"canvas directly in the window", false, [](Host&) {}, true},
        {"canvas before the splitter", true, [](Host&) {}, true},
        {"second scroll area in the window", false, [](Host& h) { h.t.add(ax::role::ScrollArea, h.window); }, false},
        {"dialog window", false,
         [](Host& h) { h.t.ax.set(h.window, ax::attr::Subrole, AxValue::string("AXDialog")); }, false},
        {"window subrole unreadable", false, [](Host& h) { h.t.ax.remove(h.window, ax::attr::Subrole); }, false},
        {"sheet over the window", false, [](Host& h) { h.t.add(ax::role::Sheet, h.window); }, false},
        {"focus not a scroll area", false,
         [](Host& h) { h.t.ax.set(h.canvas, ax::attr::Role, AxValue::string(ax::role::TextArea)); }, false},
        {"canvas enabled state missing", false, [](Host& h) { h.t.ax.remove(h.canvas, ax::attr::Enabled); }, true},
        {"canvas disabled", false,
         [](Host& h) { h.t.ax.set(h.canvas, ax::attr::Enabled, AxValue::boolean(false)); }, false},
        {"canvas without parent", false, [](Host& h) { h.t.ax.remove(h.canvas, ax::attr::Parent); }, false},
        {"direct canvas children are not examined", false,
         [](Host& h) { h.t.add(ax::role::TextArea, h.canvas); }, true},
        {"split group with two splitters", true,
         [](Host& h) {
             // The panes are read before the second splitter is added, so indexes 1 and 2 are
             // still the first splitter and the other pane. The new splitter is then placed
             // between them, which leaves the canvas first and makes the number of splitters the
             // only thing wrong.
             auto panes = h.t.access.children(h.t.el(*h.split));
             auto second = h.t.add(ax::role::Splitter, *h.split);
             h.t.ax.setChildren(*h.split, {h.canvas, *h.t.ax.idOf((*panes)[1]), second, *h.t.ax.idOf((*panes)[2])});
         },
         false},
        {"canvas after the splitter", true,
         [](Host& h) {
             auto panes = h.t.access.children(h.t.el(*h.split));
             // canvas, splitter, other pane -> other pane, splitter, canvas
             h.t.ax.setChildren(*h.split, {*h.t.ax.idOf((*panes)[2]), *h.t.ax.idOf((*panes)[1]), h.canvas});
         },
         false},
        {"sheet inside the split group", true, [](Host& h) { h.t.add(ax::role::Sheet, *h.split); }, false},
        {"split canvas holding a text area", true, [](Host& h) { h.t.add(ax::role::TextArea, h.canvas); }, false},
        {"split canvas holding no children", true, [](Host& h) { h.t.ax.setChildren(h.canvas, {}); }, false},
        {"split canvas child with unreadable role", true,
         [](Host& h) { h.t.ax.remove(h.t.add(ax::role::Ruler, h.canvas), ax::attr::Role); }, false},
        {"scroll area beside the split group", true, [](Host& h) { h.t.add(ax::role::ScrollArea, h.window); },
         false},
        {"canvas parent is a plain group", true,
         [](Host& h) { h.t.ax.set(*h.split, ax::attr::Role, AxValue::string(ax::role::Group)); }, false},
        {"split group not among the window's children", true,
         [](Host& h) { h.t.ax.setChildren(h.window, {h.paste, h.copy}); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new tree for each row, because the change alters it for good.
        Host h(row.splitLayout);
        row.change(h);
        auto children = nativeCanvasWindowChildren(h.t.access, h.t.el(h.canvas), h.t.el(h.window));
        EXPECT_EQ(children.has_value(), row.recognised);
        EXPECT_EQ(h.pasteButton().has_value(), row.recognised);
        // The lookups must return these very buttons; having some value would not be enough.
        if (row.recognised) {
            EXPECT_TRUE(h.t.is(h.pasteButton(), h.paste));
            EXPECT_TRUE(h.t.is(h.copyButton(), h.copy));
        }
    }
}

struct LabelRow {
    const char* name;
    // An absent value means that the attribute is not there at all, which differs from an empty or
    // blank string.
    std::optional<QString> title, description, help;
    bool matches;
};

// The label comes from the title, or from the description or help when the title is blank, with
// outer whitespace trimmed. It matches when it equals the name or when an opening parenthesis
// follows the name directly. So the name with "(⌘V)" matches, but with a space before the
// parenthesis it does not. Composed and decomposed Hangul count as equal.
TEST(CanvasButtons, PasteLabelIsTheNameOrTheNameWithAHint) {
    const LabelRow rows[] = {
        {"title", QStringLiteral("붙이기"), std::nullopt, std::nullopt, true},
        {"empty title, description", QString(), QStringLiteral("붙이기"), std::nullopt, true},
        {"blank title, help", QStringLiteral("  "), std::nullopt, QStringLiteral(" 붙이기\n"), true},
        {"shortcut hint", QStringLiteral("붙이기(⌘V)"), std::nullopt, std::nullopt, true},
        {"bare opening parenthesis", QStringLiteral("붙이기("), std::nullopt, std::nullopt, true},
        {"space before the hint", QStringLiteral("붙이기 (⌘V)"), std::nullopt, std::nullopt, false},
        {"further words", QStringLiteral("붙이기 옵션"), std::nullopt, std::nullopt, false},
        {"longer word", QStringLiteral("붙이기기"), std::nullopt, std::nullopt, false},
        {"title wins over description", QStringLiteral("복사하기"), QStringLiteral("붙이기"), std::nullopt, false},
        {"decomposed Hangul", QStringLiteral("붙이기").normalized(QString::NormalizationForm_D), std::nullopt,
         std::nullopt, true},
        {"no label", std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Host h;
        // The constructor already gave the button a matching title. Without this removal a row
        // that has no title could match by the old one.
        h.t.ax.remove(h.paste, ax::attr::Title);
        h.t.label(h.paste, row.title, row.description, row.help);
        EXPECT_EQ(h.t.is(h.pasteButton(), h.paste), row.matches);
    }
}

TEST(CanvasButtons, ExactlyOneButtonDirectlyInTheWindow) {
    {
        Host h;
        // The shortcut hint makes this a second match for paste. Two candidates give no button at
        // all instead of the first one, and the copy lookup is not affected.
        h.t.label(h.t.add(ax::role::Button, h.window), QStringLiteral("붙이기(⌘V)"));
        EXPECT_FALSE(h.pasteButton()) << "two paste buttons";
        EXPECT_TRUE(h.t.is(h.copyButton(), h.copy));
    }
    {
        Host h;  // a paste button inside a toolbar group is not the host's own
        // This takes the original paste button out of the window's children, so the only matching
        // button left is the one inside the group.
        h.t.ax.setChildren(h.window, {h.copy, h.canvas});
        auto group = h.t.add(ax::role::Group, h.window);
        h.t.label(h.t.add(ax::role::Button, group), QStringLiteral("붙이기"));
        EXPECT_FALSE(h.pasteButton());
    }
    {
        Host h;  // listed among the window's children but reporting another parent
        auto toolbar = h.t.add(ax::role::Toolbar, h.window);
        // The window still lists the button, but the button names the toolbar as its parent. Both
        // directions have to agree.
        h.t.ax.set(h.paste, ax::attr::Parent, AxValue::element(h.t.el(toolbar)));
        EXPECT_FALSE(h.pasteButton());
    }
    {
        Host h;  // a static text labelled like the button is not a button
        h.t.ax.set(h.paste, ax::attr::Role, AxValue::string(ax::role::StaticText));
        EXPECT_FALSE(h.pasteButton());
    }
}

// When an enabled button is required, a missing state counts as disabled. That is stricter than
// for the canvas, where a missing state is accepted. The copy lookup behaves like the paste lookup
// that requires an enabled button.
TEST(CanvasButtons, EnabledStateOfTheButtons) {
    struct Row {
        const char* name;
        std::optional<bool> enabled;  // absent: no "AXEnabled"
        bool pasteAnyState, pasteEnabledOnly, copy;
    };
    const Row rows[] = {
        {"enabled", true, true, true, true},
        {"disabled", false, true, false, false},
        {"enabled state missing", std::nullopt, true, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Host h;
        // Both buttons get the same state, so one row covers both selectors.
        for (Id b : {h.paste, h.copy}) {
            if (row.enabled)
                h.t.ax.set(b, ax::attr::Enabled, AxValue::boolean(*row.enabled));
            else
                h.t.ax.remove(b, ax::attr::Enabled);
        }
        EXPECT_EQ(h.pasteButton(false).has_value(), row.pasteAnyState);
        EXPECT_EQ(h.pasteButton(true).has_value(), row.pasteEnabledOnly);
        EXPECT_EQ(h.copyButton().has_value(), row.copy);
    }
}

}  // namespace
}  // namespace qm
