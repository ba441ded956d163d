// Reads of the host through the element access: three-valued ranges, the bounded
// whole-text read, enabled state and control labels.
#include "HostTree.h"
#include "host-automation/ScrivelAXControlLabel.h"
#include "host-automation/ScrivelAXRangeDecoder.h"
#include <gtest/gtest.h>

namespace qm {
namespace {

using test::HostTree;
using RangeRead = ScrivelAXAttribute<DocumentTextRange>;
using RangesRead = ScrivelAXAttribute<std::vector<DocumentTextRange>>;

// The value is one unit longer than the most the counted path accepts (4,000,000), yet it comes
// back whole, so that ceiling binds only text fetched by count and range. The count of 1
// contradicts the value on purpose, and the final check proves it was not even read.
TEST(ElementAccess, WholeTextFromValueIsUnbounded) {
    HostTree t;
    auto e = t.add(ax::role::TextArea);
    QString big(4'000'001, u'가');
    t.ax.set(e, ax::attr::Value, AxValue::string(big));
    t.ax.set(e, ax::attr::NumberOfCharacters, AxValue::integer(1));
    EXPECT_EQ(t.access.fullDocument(t.el(e)), big);
    EXPECT_EQ(t.ax.readCount(e, ax::attr::NumberOfCharacters), 0);
}

struct CountedRead {
    const char* name;
    // With nullopt the attribute is left unset, so the row covers a host that reports no count.
    std::optional<AxValue> count;     // "AXNumberOfCharacters"
    // Kept apart from count so that a row can make the answer disagree with the length asked for;
    // nullopt makes the host answer nothing.
    std::optional<int> returnedSize;  // length of the text "AXStringForRange" answers
    // Separates a refusal made from the count alone from one made after looking at the returned
    // text. Both end without text, but only the second costs a host call.
    bool asksForString;
    bool gives;
};

// No value attribute is stored here, which sends fullDocument to the count and the ranged read.
// The count must be an integer from 0 to 4,000,000, so real 5.0 and string "5" are refused, and
// the answer must have exactly the counted length.
TEST(ElementAccess, WholeTextThroughCountAndRangedRead) {
    const CountedRead rows[] = {
        {"at the limit", AxValue::integer(4'000'000), 4'000'000, true, true},
        {"over the limit", AxValue::integer(4'000'001), 4'000'001, false, false},
        {"negative count", AxValue::integer(-1), 0, false, false},
        {"whole real count", AxValue::real(5.0), 5, false, false},
        {"count as string", AxValue::string("5"), 5, false, false},
        {"count missing", std::nullopt, 5, false, false},
        {"zero asks for empty range", AxValue::integer(0), 0, true, true},
        {"host answers one unit short", AxValue::integer(5), 4, true, false},
        {"host answers one unit long", AxValue::integer(5), 6, true, false},
        {"host answers nothing", AxValue::integer(5), std::nullopt, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HostTree t;
        auto e = t.add(ax::role::TextArea);
        if (row.count) t.ax.set(e, ax::attr::NumberOfCharacters, *row.count);
        auto size = row.returnedSize;
        // The callback ignores the requested range and answers by the row's size alone. That is
        // how a request for 5 units can get 4 or 6 back.
        t.ax.setParameterized(e, ax::param::StringForRange, [size](const AxValue&) -> std::optional<AxValue> {
            if (!size) return std::nullopt;
            return AxValue::string(QString(*size, u'x'));
        });
        auto text = t.access.fullDocument(t.el(e));
        EXPECT_EQ(text.has_value(), row.gives);
        if (text) {
            EXPECT_EQ(text->size(), *row.returnedSize);
        }
        auto calls = t.ax.parameterizedCalls();
        // An assertion rather than an expectation, because calls[0] is indexed below.
        ASSERT_EQ(calls.size(), row.asksForString ? 1u : 0u);
        if (row.asksForString) {
            EXPECT_EQ(calls[0].name, ax::param::StringForRange);
            ASSERT_EQ(calls[0].parameter.kind(), AxValue::Kind::Range);
            // The request starts at 0 and spans the whole count, so a count of 0 still asks for
            // {0, 0}. Rows that expect a call must have a count, since it is dereferenced here.
            EXPECT_EQ(calls[0].parameter.toRange(), (AxRange{0, row.count->toInteger()}));
        }
    }
}

TEST(ElementAccess, RangedReadCountsUtf16Units) {
    HostTree t;
    auto e = t.add(ax::role::TextArea);
    // The emoji takes a surrogate pair, giving 1 + 2 + 1 = 4 units. Comparing the count of 4 with
    // characters would find 3 and reject a correct answer.
    const QString text = QStringLiteral("a😀b");  // 4 UTF-16 units, 3 characters
    t.ax.set(e, ax::attr::NumberOfCharacters, AxValue::integer(4));
    t.ax.setParameterized(e, ax::param::StringForRange, [&](const AxValue&) { return AxValue::string(text); });
    EXPECT_EQ(t.access.fullDocument(t.el(e)), text);
}

struct SingularRow {
    const char* name;
    std::optional<AxValue> stored;
    bool fails;
    RangeRead expected;
};

// Missing means nothing could be read, whether the attribute is absent or the read failed.
// Malformed means something was read but is not a range with non-negative location and length. An
// empty selection at {0, 0} is a proper value and must not be mistaken for either.
TEST(ElementAccess, SingularRangeIsThreeValued) {
    const SingularRow rows[] = {
        {"range", AxValue::range(3, 2), false, RangeRead::value({3, 2})},
        {"empty selection", AxValue::range(0, 0), false, RangeRead::value({0, 0})},
        {"absent", std::nullopt, false, RangeRead::missing()},
        {"read fails", AxValue::range(3, 2), true, RangeRead::missing()},
        {"negative location", AxValue::range(-1, 2), false, RangeRead::malformed()},
        {"negative length", AxValue::range(1, -2), false, RangeRead::malformed()},
        {"a number", AxValue::integer(3), false, RangeRead::malformed()},
        {"a point", AxValue::point(3, 2), false, RangeRead::malformed()},
        {"a list of one range", AxValue::list({AxValue::range(3, 2)}), false, RangeRead::malformed()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HostTree t;
        auto e = t.add(ax::role::TextArea);
        if (row.stored) t.ax.set(e, ax::attr::SelectedTextRange, *row.stored);
        // The valid range stays stored, so a missing result can come only from the failed read.
        if (row.fails) t.ax.failReads(e, ax::attr::SelectedTextRange);
        EXPECT_EQ(t.access.singularRange(t.el(e)), row.expected);
    }
}

struct PluralRow {
    const char* name;
    std::optional<AxValue> stored;
    RangesRead expected;
};

// One bad element makes the whole list malformed instead of being dropped, so callers never act on
// part of a selection. An empty list is still a value, and ranges are not sorted: {9, 1} stays
// ahead of {2, 3}.
TEST(ElementAccess, PluralRangesAreThreeValued) {
    const PluralRow rows[] = {
        {"one range", AxValue::list({AxValue::range(1, 0)}), RangesRead::value({{1, 0}})},
        {"host order kept", AxValue::list({AxValue::range(9, 1), AxValue::range(2, 3)}),
         RangesRead::value({{9, 1}, {2, 3}})},
        {"empty list", AxValue::list({}), RangesRead::value({})},
        {"absent", std::nullopt, RangesRead::missing()},
        {"not a list", AxValue::range(1, 0), RangesRead::malformed()},
        {"one bad element", AxValue::list({AxValue::range(1, 0), AxValue::string("x")}), RangesRead::malformed()},
        {"one negative range", AxValue::list({AxValue::range(1, 0), AxValue::range(-4, 1)}), RangesRead::malformed()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The same row goes through the decoder directly and then through the element access, so
        // the two must agree.
        EXPECT_EQ(ScrivelAXRangeDecoder::plural(row.stored), row.expected);
        HostTree t;
        auto e = t.add(ax::role::TextArea);
        if (row.stored) t.ax.set(e, ax::attr::SelectedTextRanges, *row.stored);
        EXPECT_EQ(t.access.pluralRanges(t.el(e)), row.expected);
    }
}

TEST(ElementAccess, EnabledKeepsAbsentApartFromFalse) {
    HostTree t;
    auto on = t.add(ax::role::Button);
    auto off = t.add(ax::role::Button, std::nullopt, false);
    t.ax.set(off, ax::attr::Enabled, AxValue::boolean(false));
    auto missing = t.add(ax::role::Button, std::nullopt, false);
    auto number = t.add(ax::role::Button, std::nullopt, false);
    // An integer 1 is not converted to true; a wrong kind reads as unknown.
    t.ax.set(number, ax::attr::Enabled, AxValue::integer(1));
    auto timedOut = t.add(ax::role::Button);
    // This button would read as enabled like the first one, so nullopt here shows that a failed
    // read is not replaced by a default.
    t.ax.failReads(timedOut, ax::attr::Enabled);

    EXPECT_EQ(t.access.enabled(t.el(on)), true);
    EXPECT_EQ(t.access.enabled(t.el(off)), false);
    EXPECT_EQ(t.access.enabled(t.el(missing)), std::nullopt);
    EXPECT_EQ(t.access.enabled(t.el(number)), std::nullopt);
    EXPECT_EQ(t.access.enabled(t.el(timedOut)), std::nullopt);
}

TEST(ElementAccess, PlainReadsRequireTheirKind) {
    HostTree t;
    auto w = t.window();
    auto e = t.add(ax::role::TextArea, w);
    auto odd = t.add(ax::role::Group, w);
    t.ax.set(odd, ax::attr::Parent, AxValue::string("window"));
    // A single non-element child makes children() return nullopt for the whole list, not a
    // shortened one.
    t.ax.set(odd, ax::attr::Children, AxValue::list({AxValue::element(t.el(e)), AxValue::integer(2)}));
    t.ax.set(odd, ax::attr::Role, AxValue::integer(3));

    EXPECT_TRUE(t.is(t.access.parent(t.el(e)), w));
    EXPECT_EQ(t.access.parent(t.el(odd)), std::nullopt);
    EXPECT_EQ(t.access.children(t.el(odd)), std::nullopt);
    EXPECT_EQ(t.access.role(t.el(odd)), std::nullopt);
    auto kids = t.access.children(t.el(w));
    ASSERT_TRUE(kids);
    // Overwriting the parent of odd does not take it out of the window's own child list, so both
    // children remain, in the order they were added.
    ASSERT_EQ(kids->size(), 2u);
    EXPECT_TRUE(t.access.isSameElement((*kids)[0], t.el(e)));
    EXPECT_FALSE(t.access.isSameElement((*kids)[1], t.el(e)));
}

TEST(ElementAccess, SettableChecksAreFalseWhenTheQueryFails) {
    HostTree t;
    auto e = t.editor(t.window(), "abc", 0, 1);
    // Made settable first, so the false below comes from the failing query and not from an
    // attribute that was never settable.
    t.ax.setSettable(e, ax::attr::SelectedTextRanges);
    t.ax.failSettableQuery(e, ax::attr::SelectedTextRanges);
    EXPECT_TRUE(t.access.canSetSingularRange(t.el(e)));
    EXPECT_TRUE(t.access.canSetSelectedText(t.el(e)));
    EXPECT_FALSE(t.access.canSetPluralRanges(t.el(e)));
}

struct AccessLabelRow {
    std::optional<QString> title, description, help;
    QString expected;
};

// Title, description and help are tried in that order, and blank text counts as absent. Trimming
// covers Unicode spaces such as U+3000 and U+2028 but only at the ends, so " a  b " becomes "a  b"
// with its inner spaces kept. When nothing is left the label is empty.
TEST(ControlLabel, FirstNonBlankTrimmedText) {
    const AccessLabelRow rows[] = {
        {QStringLiteral("   "), QStringLiteral("\n 붙이기 "), QStringLiteral("도움말"), QStringLiteral("붙이기")},
        {std::nullopt, std::nullopt, std::nullopt, QString()},
        {QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\u3000\u00A0"), QString()},
        {QStringLiteral("복사하기(⌘C)"), QStringLiteral("x"), std::nullopt, QStringLiteral("복사하기(⌘C)")},
        {std::nullopt, std::nullopt, QStringLiteral("\u2028도움\u2029"), QStringLiteral("도움")},
        {QStringLiteral(" a  b "), std::nullopt, std::nullopt, QStringLiteral("a  b")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ScrivelAXControlLabel::resolve(row.title, row.description, row.help), row.expected);
}

}  // namespace
}  // namespace qm
