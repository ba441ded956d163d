// The host toolbar's line-spacing field, found by its shape and the words around it.
#include "host-automation/ScrivelLineSpacingReader.h"

#include "HostTree.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using test::HostTree;
using Id = HostTree::Id;
// Process id that HostApp registers its application under; kPid + 1 therefore stands for a process
// with no application element.
constexpr int64_t kPid = 4242;

// The toolbar group as the host lays it out: a labelled control, the field, "%", the
// spacing kind pop-up and the stepper.
struct Group {
    // Ids of the five controls, kept so that a case can alter one of them after the group is
    // built.
    Id label, field, percent, popUp, stepper;
};

// The order of the add calls is part of the fixture, because the reader judges siblings by
// position. With the field at index i, the label is at i-1, the percent sign at i+1, the pop-up at
// i+2 and the stepper at i+3. The sibling distances in the cases below are counted from this
// layout.
Group addGroup(HostTree& t, Id parent, AxValue fieldValue = AxValue::string("160")) {
    Group g;
    g.label = t.add(ax::role::Button, parent);
    t.ax.set(g.label, ax::attr::Description, AxValue::string("Line Spacing"));
    g.field = t.add(ax::role::TextField, parent);
    t.ax.set(g.field, ax::attr::Value, fieldValue);
    g.percent = t.add(ax::role::StaticText, parent);
    t.ax.set(g.percent, ax::attr::Value, AxValue::string(" %\n"));
    g.popUp = t.add(ax::role::PopUpButton, parent);
    g.stepper = t.add(ax::role::Incrementor, parent);
    return g;
}

// Hands the parent's children, in tree order, straight to the sibling check, so no window search
// or visit limit plays a part. The parent must already have children, since the attribute is
// dereferenced without a test.
std::optional<double> readGroup(HostTree& t, Id parent) {
    std::vector<AxElement> siblings;
    const auto children = t.ax.attribute(t.el(parent), ax::attr::Children);
    for (const auto& v : children->items()) siblings.push_back(v.toElement());
    return ScrivelLineSpacingReader::percentFromSiblingControls(t.ax, siblings);
}

// One row: `change` edits a freshly built group that would read as 160, and `expected` is the
// reading afterwards, with nullopt meaning that no field was accepted.
struct GroupCase {
    const char* name;
    std::function<void(HostTree&, Id parent, Group&)> change;
    std::optional<double> expected;
};

// Replaces the field's value only; the label, percent sign and stepper stay valid, so the result
// depends on how the value is parsed and on its range.
void fieldValue(HostTree& t, Group& g, AxValue v) { t.ax.set(g.field, ax::attr::Value, std::move(v)); }

const std::vector<GroupCase> kGroupCases = {
    {"CapitalisedLabelIsFound", [](HostTree&, Id, Group&) {}, 160.0},
    {"ZoomInAnyCaseVetoes", [](HostTree& t, Id, Group& g) { t.ax.set(g.popUp, ax::attr::Title, AxValue::string("ZOOM")); },
     std::nullopt},
    {"KoreanZoomVetoes", [](HostTree& t, Id, Group& g) { t.ax.set(g.stepper, ax::attr::Help, AxValue::string("화면 배율")); },
     std::nullopt},
    {"LeftMarginAloneIsEnough",
     [](HostTree& t, Id, Group& g) { t.ax.set(g.label, ax::attr::Description, AxValue::string("왼쪽 여백")); }, 160.0},
    {"NoKeywordNoPercent",
     [](HostTree& t, Id, Group& g) { t.ax.set(g.label, ax::attr::Description, AxValue::string("글자 크기")); }, std::nullopt},
    {"PercentSignInTheField", [](HostTree& t, Id, Group& g) { fieldValue(t, g, AxValue::string("160%")); }, 160.0},
    {"SpacesAroundTheValue", [](HostTree& t, Id, Group& g) { fieldValue(t, g, AxValue::string(" 160 ")); }, 160.0},
    {"CommaIsADecimalPoint", [](HostTree& t, Id, Group& g) { fieldValue(t, g, AxValue::string("1,5")); }, std::nullopt},
    {"FiveHundredIsAccepted", [](HostTree& t, Id, Group& g) { fieldValue(t, g, AxValue::string("500")); }, 500.0},
    {"FiftyIsAccepted", [](HostTree& t, Id, Group& g) { fieldValue(t, g, AxValue::string("50")); }, 50.0},
    {"AboveFiveHundred", [](HostTree& t, Id, Group& g) { fieldValue(t, g, AxValue::string("500.5")); }, std::nullopt},
    {"BelowFifty", [](HostTree& t, Id, Group& g) { fieldValue(t, g, AxValue::string("49.9")); }, std::nullopt},
    {"NumericValueIsReadAsText", [](HostTree& t, Id, Group& g) { fieldValue(t, g, AxValue::real(172.5)); }, 172.5},
    {"NoDigits", [](HostTree& t, Id, Group& g) { fieldValue(t, g, AxValue::string("자동")); }, std::nullopt},
    {"NoStepper", [](HostTree& t, Id parent, Group& g) {
         // Changing the role instead of leaving the control out keeps five siblings at the same
         // positions, so only the lack of a stepper can cause the refusal.
         t.ax.set(g.stepper, ax::attr::Role, AxValue::string(ax::role::Button));
         (void)parent;
     },
     std::nullopt},
    {"DisabledStepper", [](HostTree& t, Id, Group& g) { t.ax.set(g.stepper, ax::attr::Enabled, AxValue::boolean(false)); }, std::nullopt},
    {"StepperDisabledAsZero", [](HostTree& t, Id, Group& g) { t.ax.set(g.stepper, ax::attr::Enabled, AxValue::integer(0)); }, std::nullopt},
    {"DisabledPercentLabelStillCounts", [](HostTree& t, Id, Group& g) { t.ax.set(g.percent, ax::attr::Enabled, AxValue::boolean(false)); }, 160.0},
    {"HiddenPercentLabelDoesNot", [](HostTree& t, Id, Group& g) { t.ax.set(g.percent, ax::attr::Visible, AxValue::boolean(false)); }, std::nullopt},
    {"UnreadableVisibilityCountsAsShown", [](HostTree& t, Id, Group& g) {
         // The stored value says hidden and the next line makes reading it fail. If the failure
         // were ignored, the field would be dropped; 160 shows that an unreadable visibility does
         // not hide it.
         t.ax.set(g.field, ax::attr::Visible, AxValue::boolean(false));
         t.ax.failReads(g.field, ax::attr::Visible);
     },
     160.0},
    {"VisibilityAsTextCountsAsShown", [](HostTree& t, Id, Group& g) { t.ax.set(g.field, ax::attr::Visible, AxValue::string("no")); }, 160.0},
    {"DisabledFieldIsNoCandidate", [](HostTree& t, Id, Group& g) { t.ax.set(g.field, ax::attr::Enabled, AxValue::boolean(false)); }, std::nullopt},
    {"DisabledLabelLeavesTheContext", [](HostTree& t, Id, Group& g) { t.ax.set(g.label, ax::attr::Enabled, AxValue::boolean(false)); }, std::nullopt},
    {"StepperSixAfterTheFieldIsTooFar", [](HostTree& t, Id parent, Group& g) {
         // The group's own stepper at i+3 would satisfy the search, so it becomes a plain button
         // first. The two buttons added next take i+4 and i+5, which puts the new stepper at i+6.
         t.ax.set(g.stepper, ax::attr::Role, AxValue::string(ax::role::Button));
         for (int i = 0; i < 2; ++i) t.add(ax::role::Button, parent);
         t.add(ax::role::Incrementor, parent);  // s[i+6]
     },
     std::nullopt},
    {"StepperFiveAfterTheFieldIsNear", [](HostTree& t, Id parent, Group& g) {
         // Same arrangement with one filler button at i+4, so the new stepper lands at i+5, the
         // last distance accepted.
         t.ax.set(g.stepper, ax::attr::Role, AxValue::string(ax::role::Button));
         t.add(ax::role::Button, parent);
         t.add(ax::role::Incrementor, parent);  // s[i+5]
     },
     160.0},
};

class LineSpacingGroup : public testing::TestWithParam<GroupCase> {};

// Each row gets its own tree, and the change runs after the group is complete because it needs the
// ids of all the controls.
TEST_P(LineSpacingGroup, Percent) {
    HostTree t;
    const Id toolbar = t.add(ax::role::Toolbar);
    Group g = addGroup(t, toolbar);
    GetParam().change(t, toolbar, g);
    EXPECT_EQ(readGroup(t, toolbar), GetParam().expected);
}

// The row names become test names, so they must be unique and made of letters, digits or
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Rows, LineSpacingGroup, testing::ValuesIn(kGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The keyword label sits at index 0, so the field's index is also its distance from the label. At
// 8 the label still counts as context, at 9 it does not.
TEST(LineSpacingReader, ContextReachesEightSiblingsBack) {
    for (const int distance : {8, 9}) {
        HostTree t;
        const Id toolbar = t.add(ax::role::Toolbar);
        const Id label = t.add(ax::role::StaticText, toolbar);
        t.ax.set(label, ax::attr::Value, AxValue::string("줄 간격"));
        // Adds distance - 2 fillers, since the label before them and the group's own label take
        // the other two places. For 8 that is six buttons at 1 to 6, the group's label at 7 and
        // the field at 8.
        for (int i = 2; i < distance; ++i) t.add(ax::role::Button, toolbar);  // the field lands at `distance`
        Group g = addGroup(t, toolbar);
        // Without this the group's own "Line Spacing" label would supply the keyword, and both
        // distances would be found.
        t.ax.set(g.label, ax::attr::Description, AxValue::string("굵게"));  // the label before the field
        const auto found = readGroup(t, toolbar);
        EXPECT_EQ(found.has_value(), distance <= 8) << distance;
    }
}

TEST(LineSpacingReader, ThreeSiblingsAreNeverExamined) {
    HostTree t;
    const Id toolbar = t.add(ax::role::Toolbar);
    const Id field = t.add(ax::role::TextField, toolbar);
    t.ax.set(field, ax::attr::Value, AxValue::string("160"));
    t.ax.set(field, ax::attr::Description, AxValue::string("line spacing"));
    t.ax.set(t.add(ax::role::StaticText, toolbar), ax::attr::Value, AxValue::string("%"));
    t.add(ax::role::PopUpButton, toolbar);
    EXPECT_EQ(readGroup(t, toolbar), std::nullopt);
    // The nullopt above would also follow from the missing stepper. The read count is what shows
    // that a group of three is passed over before its field is looked at.
    EXPECT_EQ(t.ax.readCount(field, ax::attr::Value), 0);
}

// A host application with windows; the group can be placed anywhere.
struct HostApp {
    // Must stay declared before `app`, whose initializer adds an element to this tree.
    HostTree t;
    Id app = t.add(ax::role::Application);
    HostApp() { t.ax.setApplication(kPid, app); }
    // The window list is one attribute that is replaced whole, so the earlier windows are read
    // back and the new one is appended. Windows thus stand in creation order, which the
    // visit-limit test relies on.
    Id window() {
        const Id w = t.window();
        auto list = t.ax.attribute(t.el(app), ax::attr::Windows);
        std::vector<AxElement> windows;
        if (list)
            for (const auto& v : list->items()) windows.push_back(v.toElement());
        windows.push_back(t.el(w));
        t.ax.set(app, ax::attr::Windows, AxValue::elements(windows));
        return w;
    }
    // Sets the focused window without touching the window list. Until this is called the
    // application has no focused window set, and the reader goes through the list.
    void focus(Id w) { t.ax.set(app, ax::attr::FocusedWindow, AxValue::element(t.el(w))); }
    std::optional<double> read() { return ScrivelLineSpacingReader::currentPercent(t.ax, kPid); }
};

// The palette holds a valid group but the focus is on the document, so nothing is found: a
// readable focused window rules out the others.
TEST(LineSpacingReader, FocusedWindowAloneIsSearched) {
    HostApp host;
    const Id document = host.window();
    const Id palette = host.window();
    addGroup(host.t, host.t.add(ax::role::Toolbar, palette));
    host.focus(document);
    EXPECT_EQ(host.read(), std::nullopt);

    // Once the focused window can't be read, the search falls back to the window list and reaches
    // the palette's group.
    host.t.ax.failReads(host.app, ax::attr::FocusedWindow);
    EXPECT_EQ(host.read(), 160.0);
}

// The visit budget is shared by the windows rather than renewed for each. With 399 leaves the
// first window uses 1 + 399 = 400 visits, and the second is not reached.
TEST(LineSpacingReader, FourHundredVisitsOverAllWindows) {
    for (const int leaves : {398, 399}) {
        HostApp host;
        const Id first = host.window();
        for (int i = 0; i < leaves; ++i) host.t.add(ax::role::Button, first);
        const Id second = host.window();
        addGroup(host.t, second);
        // first + its leaves, then the second window (the 400th visit) tests its children.
        EXPECT_EQ(host.read().has_value(), leaves == 398) << leaves;
    }
}

// The depth counted is that of the element holding the group; the controls themselves hang one
// level lower.
TEST(LineSpacingReader, TenLevelsBelowTheWindow) {
    for (const int depth : {10, 11}) {
        HostApp host;
        const Id window = host.window();
        host.focus(window);
        addGroup(host.t, host.t.chain(window, depth));
        EXPECT_EQ(host.read().has_value(), depth == 10) << depth;
    }
}

// The nested group lies deeper but under the window's first child, so a depth-first walk meets it
// before the toolbar. A breadth-first walk would return the toolbar's 160.
TEST(LineSpacingReader, FirstMatchingGroupInPreOrderWins) {
    HostApp host;
    const Id window = host.window();
    host.focus(window);
    const Id deep = host.t.add(ax::role::Group, window);
    Group inner = addGroup(host.t, host.t.add(ax::role::Group, deep));
    host.t.ax.set(inner.field, ax::attr::Value, AxValue::string("200"));
    addGroup(host.t, host.t.add(ax::role::Toolbar, window));
    EXPECT_EQ(host.read(), 200.0);
}

// Covers two separate gaps: a process id with no application, then a known application without any
// window.
TEST(LineSpacingReader, NoApplicationOrWindowsGivesNothing) {
    HostApp host;
    EXPECT_EQ(ScrivelLineSpacingReader::currentPercent(host.t.ax, kPid + 1), std::nullopt);
    EXPECT_EQ(host.read(), std::nullopt);
}

// A host's text attribute ("line-height" in LibreOffice Writer): only a positive percent
// counts, clamped as the toolbar's values are; an absolute height is no percent.
TEST(LineSpacingReader, TextAttributePercent) {
    // A value is parsed, refused if not positive, then clamped to 50 to 500: "1,5%" is 1.5 and
    // becomes 50, "1000%" becomes 500, while "0%" gives nothing. The overlong number is refused
    // too, not clamped to 500.
    const std::pair<const char*, std::optional<double>> rows[] = {
        {"160%", 160},
        {"115%", 115},
        {" 115 % ", 115},
        {"172.5%", 172.5},
        {"1,5%", 50},
        {"40%", 50},
        {"1000%", 500},
        {"100%", 100},
        {"0%", std::nullopt},
        {"%", std::nullopt},
        {"", std::nullopt},
        {"160", std::nullopt},
        {"0.5cm", std::nullopt},
        {"12pt", std::nullopt},
        {"-10%", std::nullopt},
        {".5%", std::nullopt},
        {"5.%", std::nullopt},
        {"1.2.3%", std::nullopt},
        {"1 60%", std::nullopt},
        {"١٦٠%", std::nullopt},
        {"99999999999999999%", std::nullopt},
    };
    for (const auto& [value, percent] : rows)
        EXPECT_EQ(ScrivelLineSpacingReader::percentFromTextAttribute(QString::fromUtf8(value)), percent) << value;
}

}  // namespace
}  // namespace qm
