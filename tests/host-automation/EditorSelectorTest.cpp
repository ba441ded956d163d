// The editor selector over in-memory host trees: one row per rule, each building the
// window it needs and naming the element that must (or must not) come back.
#include "HostTree.h"
#include "host-automation/ScrivelAXEditorSelector.h"
#include <gtest/gtest.h>
#include <functional>

namespace qm {
namespace {

using test::HostTree;
using Id = HostTree::Id;
using P = ScrivelAXEditorPurpose;

// Ids are valid only in the tree that built them, so a scene must be used together with that tree.
struct Scene {
    Id focus;
    Id window;
    std::optional<Id> expected;  // the editor that must be chosen, or none
};

// The builder gets an empty tree and returns which element has the focus, which window is the
// target and what must be chosen.
struct SelectorRow {
    const char* name;
    P purpose;
    std::function<Scene(HostTree&)> build;
};

// Turns the ids into elements and asks a new selector, so no state passes from one query to the
// next. The expected field of the scene is not read here.
std::optional<ScrivelAXEditorSnapshot> selectorRun(HostTree& t, const Scene& s, P purpose) {
    ScrivelAXEditorSelector selector(t.access);
    return selector.uniqueSnapshot(t.el(s.focus), t.el(s.window), purpose);
}

// Every builder starts from an element that would qualify and changes the one thing its row is
// about, so a refusal can be traced to that rule.
TEST(EditorSelector, ChoosesOnlyAUniqueEditor) {
    // The two numbers given to editor() are the location and length of the selection: "abcdef"
    // with 1, 2 selects "bc". Without a role argument the element is a text area.
    const SelectorRow rows[] = {
        {"focus on the editor", P::editableInsertion,
         [](HostTree& t) {
             auto w = t.window();
             auto e = t.editor(t.add(ax::role::ScrollArea, w), "본문 텍스트", 0, 2);
             return Scene{e, w, e};
         }},
        {"focus in the search field", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             t.editor(t.add(ax::role::ScrollArea, w), "본문", 0, 1);
             // The body editor in the same window would qualify, but focus in the search field
             // must give no editor at all instead of falling back to the body.
             auto search = t.editor(w, "찾기", 0, 2, QStringLiteral("AXComboBox"));
             t.ax.set(search, ax::attr::Subrole, AxValue::string(ax::subrole::SearchField));
             return Scene{search, w, std::nullopt};
         }},
        {"focus in a toolbar text field", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             t.editor(t.add(ax::role::ScrollArea, w), "본문", 0, 1);
             // The same holds for a toolbar field: the body text beside it must not be picked up
             // in its place.
             auto field = t.editor(t.add(ax::role::Toolbar, w), "160", 0, 3, ax::role::TextField);
             return Scene{field, w, std::nullopt};
         }},
        {"focus on a text area inside a toolbar", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             // The group between the toolbar and the text area makes sure that all ancestors are
             // checked, not just the direct parent.
             auto area = t.editor(t.add(ax::role::Group, t.add(ax::role::Toolbar, w)), "abc", 0, 1);
             return Scene{area, w, std::nullopt};
         }},
        {"focus in a menu", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto item = t.editor(t.add(ax::role::Menu, w), "abc", 0, 1);
             return Scene{item, w, std::nullopt};
         }},
        {"focus in a second window", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto other = t.window();
             auto e = t.editor(other, "abc", 0, 1);
             // Hangs the second window below the first, so that the parent chain does reach the
             // target window. The refusal then has to come from the other window in between, not
             // from a chain that ends too early.
             t.ax.set(other, ax::attr::Parent, AxValue::element(t.el(w)));
             return Scene{e, w, std::nullopt};
         }},
        {"focus on the window searches its subtree", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             // A toolbar elsewhere in the window does not spoil the search for the editor.
             t.add(ax::role::Toolbar, w);
             auto e = t.editor(t.chain(w, 3), "설교 본문", 3, 2);
             return Scene{w, w, e};
         }},
        {"two qualifying elements under the focused container", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto box = t.add(ax::role::Group, w);
             // Both children qualify equally, and the selector must not settle the tie by order.
             t.editor(box, "하나", 0, 1);
             t.editor(box, "둘", 0, 1);
             return Scene{box, w, std::nullopt};
         }},
        {"two qualifying elements under the focused window", P::editableInsertion,
         [](HostTree& t) {
             auto w = t.window();
             // Here the two candidates sit in separate branches, so uniqueness has to hold for the
             // whole window and not per container.
             t.editor(t.add(ax::role::Group, w), "하나", 0, 1);
             t.editor(t.add(ax::role::Group, w), "둘", 0, 1);
             return Scene{w, w, std::nullopt};
         }},
        {"a sibling of the focused text area is not examined", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto box = t.add(ax::role::Group, w);
             auto e = t.editor(box, "하나", 0, 1);
             // This second editor would make a search ambiguous, but a focused text area is taken
             // directly and no search takes place.
             t.editor(box, "둘", 0, 1);
             return Scene{e, w, e};
         }},
        {"focus 12 parent steps below the window", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             // Eleven groups plus the editor itself make 12 parent steps, the largest distance
             // accepted.
             auto e = t.editor(t.chain(w, 11), "abc", 0, 1);
             return Scene{e, w, e};
         }},
        {"focus 13 parent steps below the window", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             // One group more gives 13 steps, and the window is no longer found.
             auto e = t.editor(t.chain(w, 12), "abc", 0, 1);
             return Scene{e, w, std::nullopt};
         }},
        {"parent chain that loops", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto a = t.add(ax::role::Group);
             auto b = t.add(ax::role::Group, a);
             // Makes the two groups each other's parent. The walk upwards from the editor can
             // never arrive at the window and has to end by itself.
             t.ax.set(a, ax::attr::Parent, AxValue::element(t.el(b)));
             auto e = t.editor(b, "abc", 0, 1);
             return Scene{e, w, std::nullopt};
         }},
        {"editor 12 levels below the focused window", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             // The downward search has the same limit: eleven groups put the editor on level 12,
             // which is still examined.
             auto e = t.editor(t.chain(w, 11), "abc", 0, 1);
             return Scene{w, w, e};
         }},
        {"editor 12 levels below a focused group is 13 steps from the window", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto focus = t.add(ax::role::Group, w);
             // The editor is within reach of the search from the group, but the group is itself
             // one step below the window, so 12 + 1 = 13 steps are too many.
             t.editor(t.chain(focus, 11), "abc", 0, 1);
             return Scene{focus, w, std::nullopt};
         }},
        {"level 12 holds children", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto focus = t.add(ax::role::Group, w);
             t.editor(t.add(ax::role::Group, focus), "abc", 0, 1);  // found early, at level 2
             // Twelve nested groups and one more below them leave something on level 13 that the
             // search does not reach. A second editor could be there, so the one found at level 2
             // does not count as unique.
             t.add(ax::role::Group, t.chain(focus, 12));
             return Scene{focus, w, std::nullopt};
         }},
        {"element without an enabled state", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto e = t.editor(w, "abc", 0, 1);
             // A missing enabled state is handled like a disabled element, not like an enabled
             // one.
             t.ax.remove(e, ax::attr::Enabled);
             return Scene{e, w, std::nullopt};
         }},
        {"disabled element", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto e = t.editor(w, "abc", 0, 1);
             t.ax.set(e, ax::attr::Enabled, AxValue::boolean(false));
             return Scene{e, w, std::nullopt};
         }},
        {"editable insertion without settable selected text", P::editableInsertion,
         [](HostTree& t) {
             auto w = t.window();
             auto e = t.editor(w, "abc", 0, 1);
             // The selected text is the attribute an insertion needs to set, so a read-only one
             // rules the element out for this purpose.
             t.ax.setSettable(e, ax::attr::SelectedText, false);
             return Scene{e, w, std::nullopt};
         }},
        {"readSelection of another role with a selection that disagrees", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto e = t.editor(w, "abcdef", 1, 2, QStringLiteral("AXWebArea"));
             // The range 1, 2 covers "bc", but the element claims "cd". For a role other than a
             // text area, this contradiction is enough to refuse even a read.
             t.ax.set(e, ax::attr::SelectedText, AxValue::string("cd"));
             return Scene{e, w, std::nullopt};
         }},
        {"readSelection of another role with a proven selection", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             // The counterpart to the row above: range and selected text agree on "bc", so the
             // unusual role is accepted.
             auto e = t.editor(w, "abcdef", 1, 2, QStringLiteral("AXWebArea"));
             return Scene{e, w, e};
         }},
        {"two ranges in the plural channel", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto e = t.editor(w, "abcdef", 1, 2);
             // The first range matches the singular attribute, but a selection in several pieces
             // cannot be expressed as one range, so it is refused.
             t.ax.set(e, ax::attr::SelectedTextRanges, AxValue::list({AxValue::range(1, 2), AxValue::range(4, 1)}));
             return Scene{e, w, std::nullopt};
         }},
        {"empty plural list", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto e = t.editor(w, "abcdef", 1, 2);
             // An attribute that is present but empty is a contradiction to the singular range and
             // is not treated as if it were absent.
             t.ax.set(e, ax::attr::SelectedTextRanges, AxValue::list({}));
             return Scene{e, w, std::nullopt};
         }},
        {"singular and plural disagree", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto e = t.editor(w, "abcdef", 1, 2);
             // Both start at 1 but differ in length, 2 against 3, and neither channel is preferred
             // over the other.
             t.ax.set(e, ax::attr::SelectedTextRanges, AxValue::list({AxValue::range(1, 3)}));
             return Scene{e, w, std::nullopt};
         }},
        {"malformed singular range", P::readSelection,
         [](HostTree& t) {
             auto w = t.window();
             auto e = t.editor(w, "abcdef", 1, 2);
             // A value of the wrong kind is refused outright, whereas a text area with no range
             // attribute at all can still be read.
             t.ax.set(e, ax::attr::SelectedTextRange, AxValue::point(1, 2));
             return Scene{e, w, std::nullopt};
         }},
        {"toolbar purposes never get an editor", P::currentCursorPaste,
         [](HostTree& t) {
             auto w = t.window();
             // A perfectly good editor, refused on account of the purpose alone.
             auto e = t.editor(w, "abc", 0, 1);
             return Scene{e, w, std::nullopt};
         }},
        {"copy purpose never gets an editor", P::currentSelectionCopy,
         [](HostTree& t) {
             auto w = t.window();
             auto e = t.editor(w, "abc", 0, 1);
             return Scene{e, w, std::nullopt};
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new tree for each row, so that no element or attribute is left over from the row
        // before.
        HostTree t;
        Scene scene = row.build(t);
        auto result = selectorRun(t, scene, row.purpose);
        // This assertion leaves the whole test when it fails, so the rows after a failing one are
        // not run.
        ASSERT_EQ(result.has_value(), scene.expected.has_value());
        if (result) {
            EXPECT_EQ(t.ax.idOf(result->element), scene.expected);
        }
    }
}

// The search examines at most 400 elements: the window is the first, its children follow.
TEST(EditorSelector, NodeLimitIsInconclusiveOnlyWithEntriesLeft) {
    // With the window itself, 399 children make exactly 400 elements and 400 children make 401.
    for (int children : {399, 400}) {
        SCOPED_TRACE(children);
        HostTree t;
        auto w = t.window();
        std::optional<Id> editor;
        for (int i = 0; i < children; ++i) {
            // Index 398 is the 399th child and, counting the window, the 400th element, the last
            // one the limit allows. In both runs the editor is therefore examined.
            if (i == 398)
                editor = t.editor(w, "abc", 0, 1);  // the 400th examined element
            else
                t.add(ax::role::StaticText, w);
        }
        auto result = selectorRun(t, {w, w, editor}, P::readSelection);
        // With nothing left in the queue the search is complete and the editor is known to be
        // unique.
        if (children == 399) {
            ASSERT_TRUE(result);
            EXPECT_EQ(t.ax.idOf(result->element), editor);
        } else {
            EXPECT_FALSE(result);  // the 400th was the editor, but one entry was still queued
        }
    }
}

// Describes which of the two range attributes exist and can be set, and which one the snapshot
// must name. No channel means that the element has no range.
struct ChannelRow {
    const char* name;
    bool singlePresent;
    bool singleSettable;
    bool pluralPresent;
    bool pluralSettable;
    std::optional<ScrivelAXSelectionChannel> channel;
    bool editable;
};

TEST(EditorSelector, ChannelChoiceAndWritability) {
    using C = ScrivelAXSelectionChannel;
    // A settable channel wins over a read-only one, and the singular one wins a tie, whether both
    // are settable or neither is. The element is editable exactly when the chosen channel can be
    // set.
    const ChannelRow rows[] = {
        {"singular only, settable", true, true, false, false, C::singular, true},
        {"singular only, read-only", true, false, false, false, C::singular, false},
        {"both settable prefers singular", true, true, true, true, C::singular, true},
        {"neither settable stays singular", true, false, true, false, C::singular, false},
        {"singular read-only, plural settable", true, false, true, true, C::plural, true},
        {"plural only, settable", false, false, true, true, C::plural, true},
        {"plural only, read-only", false, false, true, false, C::plural, false},
        {"no range at all", false, false, false, false, std::nullopt, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HostTree t;
        auto w = t.window();
        // The selection 1, 2 covers the two middle syllables, one UTF-16 unit each, which the text
        // checks below rely on.
        auto e = t.editor(w, "가나다라", 1, 2);
        // editor() creates the singular range by itself, so rows without it have to take it away
        // again.
        if (!row.singlePresent) t.ax.remove(e, ax::attr::SelectedTextRange);
        t.ax.setSettable(e, ax::attr::SelectedTextRange, row.singleSettable);
        // Uses the same range as the singular attribute, because a disagreement would be refused
        // before any channel is chosen.
        if (row.pluralPresent) t.ax.set(e, ax::attr::SelectedTextRanges, AxValue::list({AxValue::range(1, 2)}));
        t.ax.setSettable(e, ax::attr::SelectedTextRanges, row.pluralSettable);

        auto snap = selectorRun(t, {e, w, e}, P::readSelection);
        ASSERT_TRUE(snap);
        EXPECT_EQ(snap->selectionChannel, row.channel);
        EXPECT_EQ(snap->isEditable, row.editable);
        // Channel and range come together or not at all.
        EXPECT_EQ(snap->selectionRange.has_value(), row.channel.has_value());
        if (snap->selectionRange) {
            EXPECT_EQ(*snap->selectionRange, (DocumentTextRange{1, 2}));
        }
        EXPECT_EQ(snap->document, QStringLiteral("가나다라"));
        // Holds in the row without a range too, so the selected text does not depend on one.
        EXPECT_EQ(snap->selectedText, QStringLiteral("나다"));

        // The same element is asked again for insertion: what a read reports as not editable must
        // give no snapshot here.
        auto insertion = selectorRun(t, {e, w, e}, P::editableInsertion);
        EXPECT_EQ(insertion.has_value(), row.editable);
        if (insertion) {
            EXPECT_TRUE(insertion->isEditable);
        }
    }
}

// Without a range nothing proves the selection. A text area may still be read on the strength of
// its role, while the web area is refused; insertion is refused for both.
TEST(EditorSelector, NoRangeQualifiesOnlyATextAreaForReading) {
    for (const QString& role : {ax::role::TextArea, QStringLiteral("AXWebArea")}) {
        SCOPED_TRACE(role.toStdString());
        HostTree t;
        auto w = t.window();
        auto e = t.editor(w, "abc", 0, 1, role);
        t.ax.remove(e, ax::attr::SelectedTextRange);
        auto read = selectorRun(t, {e, w, e}, P::readSelection);
        EXPECT_EQ(read.has_value(), role == ax::role::TextArea);
        if (read) {
            EXPECT_FALSE(read->selectionChannel);
            EXPECT_FALSE(read->selectionRange);
            EXPECT_FALSE(read->isEditable);
        }
        EXPECT_FALSE(selectorRun(t, {e, w, e}, P::editableInsertion));
    }
}

// An unreadable document does not prevent reading, but without it the range cannot be checked
// against the text, so the element loses its editability.
TEST(EditorSelector, TextAreaWithoutReadableTextIsReadOnly) {
    HostTree t;
    auto w = t.window();
    auto e = t.editor(w, "abc", 0, 1);
    t.ax.remove(e, ax::attr::Value);  // no count either: the whole text is unreadable
    auto snap = selectorRun(t, {e, w, e}, P::readSelection);
    ASSERT_TRUE(snap);
    EXPECT_FALSE(snap->document);
    // Comes from the element's own selected text, since there is no document from which it could
    // be cut.
    EXPECT_EQ(snap->selectedText, QStringLiteral("a"));
    // The channel is still reported, which shows that a known channel alone does not make an
    // element editable.
    EXPECT_EQ(snap->selectionChannel, ScrivelAXSelectionChannel::singular);
    EXPECT_FALSE(snap->isEditable);
    EXPECT_FALSE(selectorRun(t, {e, w, e}, P::editableInsertion));
}

// Location and length count UTF-16 units; proven tells whether the document's text at that range
// matches the selected text and the range is well formed.
struct ProofRow {
    const char* name;
    QString document;
    int64_t location, length;
    QString selected;
    bool proven;
};

TEST(EditorSelector, TextProofComparesUtf16UnitsAndNeverSplitsAPair) {
    const QString emoji = QStringLiteral("a😀b");                // a, high, low, b
    const QString decomposed = QStringLiteral("\u1100\u1161");  // 가, decomposed
    // The two rows that cut the pair take their selected text from the same units with mid(), so
    // the text does match and the split itself is the reason for refusal. The emoji document has 4
    // units, so 3 + 2 = 5 runs past the end, while an empty selection at 4 is allowed. The
    // canonical row compares two units with one: equal in meaning is not accepted here.
    const ProofRow rows[] = {
        {"whole emoji", emoji, 1, 2, QStringLiteral("😀"), true},
        {"location inside the pair", emoji, 2, 2, emoji.mid(2, 2), false},
        {"end inside the pair", emoji, 0, 2, emoji.mid(0, 2), false},
        {"empty selection inside the pair", emoji, 2, 0, QString(), false},
        {"empty selection at the end", emoji, 4, 0, QString(), true},
        {"range past the end", emoji, 3, 2, QStringLiteral("b"), false},
        {"canonically equal is not enough", decomposed, 0, 2, QStringLiteral("가"), false},
        {"same units", decomposed, 0, 2, decomposed, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HostTree t;
        auto w = t.window();
        // The web area role is used because it gets no snapshot without proof, so the presence of
        // a snapshot shows the result of the proof directly.
        auto e = t.editor(w, row.document, row.location, row.length, QStringLiteral("AXWebArea"));
        // Replaces the selected text that editor() derived from the range, so that a row can make
        // the two disagree.
        t.ax.set(e, ax::attr::SelectedText, AxValue::string(row.selected));
        EXPECT_EQ(selectorRun(t, {e, w, e}, P::editableInsertion).has_value(), row.proven);
        // A text area is read even unproven, but is then not editable.
        t.ax.set(e, ax::attr::Role, AxValue::string(ax::role::TextArea));
        // Same element and same selection, with the role as the only change: the proof now decides
        // whether it is editable and no longer whether it is found.
        auto read = selectorRun(t, {e, w, e}, P::readSelection);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->isEditable, row.proven);
    }
}

}  // namespace
}  // namespace qm
