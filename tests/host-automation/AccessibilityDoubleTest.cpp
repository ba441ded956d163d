// The platform's typed reads and the in-memory element tree that host tests run on.
#include "platform/testing/MemoryAccessibility.h"
#include <gtest/gtest.h>

namespace qm {
namespace {

// A read gives one of three results: the value, missing when the attribute is absent, or malformed
// when it is present with another type. No conversion is tried between types.
TEST(AccessibilityReads, TypedReadsAreThreeValued) {
    MemoryAccessibility ax;
    auto e = ax.add(ax::role::TextField);
    auto el = ax.element(e);
    ax.set(e, ax::attr::Value, AxValue::string("160"));
    // A whole number stored as a real still fails the integer read below, so 3.0 is malformed and
    // not 3.
    ax.set(e, ax::attr::NumberOfCharacters, AxValue::real(3));
    ax.set(e, ax::attr::Enabled, AxValue::integer(1));
    ax.set(e, ax::attr::SelectedTextRange, AxValue::range(1, 2));
    // One null element spoils the whole list, while a null single element, as in Parent on the
    // next line, reads as missing and not as malformed.
    ax.set(e, ax::attr::Children, AxValue::list({AxValue::element(el), AxValue::element(AxElement())}));
    ax.set(e, ax::attr::Parent, AxValue::element(AxElement()));

    EXPECT_EQ(ax.stringAttribute(el, ax::attr::Value), AxRead<QString>::value("160"));
    EXPECT_EQ(ax.stringAttribute(el, ax::attr::Title), AxRead<QString>::missing());
    EXPECT_EQ(ax.stringAttribute(el, ax::attr::Enabled), AxRead<QString>::malformed());
    EXPECT_EQ(ax.integerAttribute(el, ax::attr::NumberOfCharacters), AxRead<int64_t>::malformed());
    EXPECT_EQ(ax.boolAttribute(el, ax::attr::Enabled), AxRead<bool>::malformed());
    EXPECT_EQ(ax.rangeAttribute(el, ax::attr::SelectedTextRange), AxRead<AxRange>::value({1, 2}));
    EXPECT_TRUE(ax.elementListAttribute(el, ax::attr::Children).isMalformed());  // a null element inside
    EXPECT_TRUE(ax.elementAttribute(el, ax::attr::Parent).isMissing());

    ax.failReads(e, ax::attr::Value);  // as a time-out would
    EXPECT_TRUE(ax.stringAttribute(el, ax::attr::Value).isMissing());
    // The two reads are the one that returned "160" and the one that was made to fail, so a failed
    // read counts too.
    EXPECT_EQ(ax.readCount(e, ax::attr::Value), 2);
}

TEST(AccessibilityReads, TreeIdentityWritesAndActions) {
    MemoryAccessibility ax;
    MemoryAccessibility other;
    auto app = ax.add(ax::role::Application);
    auto w = ax.add(ax::role::Window, app);
    auto area = ax.add(ax::role::TextArea, w);
    ax.setApplication(42, app);
    ax.set(app, ax::attr::FocusedUIElement, AxValue::element(ax.element(area)));

    auto appEl = ax.applicationElement(42);
    // A process id that was never registered gives a null element, not some default application.
    EXPECT_TRUE(ax.applicationElement(7).isNull());
    auto focused = ax.elementAttribute(appEl, ax::attr::FocusedUIElement);
    ASSERT_TRUE(focused.hasValue());
    EXPECT_TRUE(ax.isSameElement(*focused, ax.element(area)));
    // An element belongs to its tree as well as to its node: the same id taken from another tree
    // is a different element.
    EXPECT_FALSE(ax.isSameElement(ax.element(area), other.element(area)));
    // The test never sets Parent itself; passing the window to add is what makes it readable here.
    auto parent = ax.elementAttribute(ax.element(area), ax::attr::Parent);
    ASSERT_TRUE(parent.hasValue());
    EXPECT_TRUE(ax.isSameElement(*parent, ax.element(w)));

    // Writes need a settable attribute and are then visible to reads.
    EXPECT_EQ(ax.isAttributeSettable(ax.element(area), ax::attr::SelectedTextRange), false);
    EXPECT_FALSE(ax.setAttribute(ax.element(area), ax::attr::SelectedTextRange, AxValue::range(0, 1)));
    ax.setSettable(area, ax::attr::SelectedTextRange);
    EXPECT_TRUE(ax.setAttribute(ax.element(area), ax::attr::SelectedTextRange, AxValue::range(0, 1)));
    EXPECT_EQ(ax.rangeAttribute(ax.element(area), ax::attr::SelectedTextRange), AxRead<AxRange>::value({0, 1}));
    // The write refused before setSettable leaves no record, so the list holds the accepted one
    // alone.
    ASSERT_EQ(ax.writes().size(), 1u);
    EXPECT_EQ(ax.writes()[0].node, area);
    ax.failSettableQuery(area, ax::attr::SelectedTextRange);
    // A query that fails gives nullopt, which callers must keep apart from a plain false.
    EXPECT_EQ(ax.isAttributeSettable(ax.element(area), ax::attr::SelectedTextRange), std::nullopt);

    EXPECT_TRUE(ax.performAction(ax.element(w), ax::action::Press));
    ax.refuseAction(w, ax::action::Press);
    EXPECT_FALSE(ax.performAction(ax.element(w), ax::action::Press));
    EXPECT_FALSE(ax.performAction(other.element(w), ax::action::Press));
    // Neither the refused press nor the press on the other tree's element is recorded.
    ASSERT_EQ(ax.actions().size(), 1u);
    EXPECT_EQ(ax.actions()[0].node, w);

    EXPECT_TRUE(ax.isProcessTrusted(true));
    ax.setTrusted(false);
    EXPECT_FALSE(ax.isProcessTrusted(false));
    // Two trust queries were made, and one of them counts as a prompt.
    EXPECT_EQ(ax.trustPrompts(), 1);
}

}  // namespace
}  // namespace qm
