// The top reading model: the two action predicates over every state, equality field by
// field, and the reading size setting of a new installation.
#include "suite-ui/VantorReadingSettingsAdapter.h"
#include "suite-ui/VantorTopReadingActionPolicy.h"
#include <gtest/gtest.h>

namespace {

// Both reading flags are parameters because the policy tests vary them one at a time; size
// defaults to 15, so only the equality test has to name it.
VantorTopReadingContent content(const QString& text, bool chooseAnother, bool openFull, double size = 15) {
    return VantorTopReadingContent(QStringLiteral("개역한글"), QStringLiteral("오늘의 말씀"), QStringLiteral("p"),
                                   QStringLiteral("f"), chooseAnother, openFull, text, QStringLiteral("요한복음 3:16"),
                                   QStringLiteral("개역한글"), size);
}

}  // namespace

TEST(TopReadingActionPolicy, PredicatesByStateFlagAndText) {
    struct Row {
        const char* name;
        VantorTopReadingSnapshot snapshot;
        bool chooseAnother, openFull;
    };
    // Mixes ASCII blanks with U+3000, the ideographic space, and U+2028, the line separator, so a
    // check that strips only ASCII white space would take this text for a passage.
    const QString blank = QStringLiteral(" \t\n \u3000\u2028");
    // An action needs three things at once: the ready state, its own flag, and text with at least
    // one character that is not white space. The rows break one condition at a time; "only choose
    // offered" and "only open offered" show that neither flag influences the other action. The
    // failed and unavailable rows carry a non-empty message, which must not count as passage text.
    const std::vector<Row> rows{
        {"ready, both offered, text", VantorTopReadingSnapshot::ready(content("가", true, true)), true, true},
        {"one letter between spaces", VantorTopReadingSnapshot::ready(content("  가  ", true, true)), true, true},
        {"spaces, tab, line breaks only", VantorTopReadingSnapshot::ready(content(blank, true, true)), false, false},
        {"empty text", VantorTopReadingSnapshot::ready(content("", true, true)), false, false},
        {"only choose offered", VantorTopReadingSnapshot::ready(content("가", true, false)), true, false},
        {"only open offered", VantorTopReadingSnapshot::ready(content("가", false, true)), false, true},
        {"neither offered", VantorTopReadingSnapshot::ready(content("가", false, false)), false, false},
        {"preparing", VantorTopReadingSnapshot::preparing(), false, false},
        {"failed", VantorTopReadingSnapshot::failed(QStringLiteral("가")), false, false},
        {"unavailable", VantorTopReadingSnapshot::unavailable(QStringLiteral("가")), false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(VantorTopReadingActionPolicy::canChooseAnother(r.snapshot), r.chooseAnother);
        EXPECT_EQ(VantorTopReadingActionPolicy::canOpenFullReading(r.snapshot), r.openFull);
    }
}

TEST(TopReadingModel, EqualityFieldByField) {
    EXPECT_EQ(VantorTopReadingSnapshot::preparing(), VantorTopReadingSnapshot::preparing());
    // Both sides carry the same message, so only the state can make them differ; the next line
    // keeps the state and changes the message.
    EXPECT_NE(VantorTopReadingSnapshot::unavailable(QStringLiteral("x")), VantorTopReadingSnapshot::failed(QStringLiteral("x")));
    EXPECT_NE(VantorTopReadingSnapshot::failed(QStringLiteral("x")), VantorTopReadingSnapshot::failed(QStringLiteral("y")));
    // Only the size differs here, 15 against 16, so the display size takes part in equality along
    // with the texts and flags.
    EXPECT_NE(content("가", true, true, 15), content("가", true, true, 16));
    EXPECT_EQ(content("가", true, true), content("가", true, true));
    // An absent caption equals only an absent one.
    const VantorTopReadingContent noReference(QStringLiteral("t"), QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("f"),
                                              false, false, QStringLiteral("가"), std::nullopt, std::nullopt, 15);
    // QString() is passed as a value, so the optional is engaged and holds an empty string. With
    // std::nullopt above and all other arguments equal, the reference alone decides the result.
    const VantorTopReadingContent emptyReference(QStringLiteral("t"), QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("f"),
                                                 false, false, QStringLiteral("가"), QString(), std::nullopt, 15);
    EXPECT_NE(noReference, emptyReference);
    // The passage is kept exactly as produced.
    EXPECT_EQ(content(" 가 ", false, false).previewText(), QStringLiteral(" 가 "));
}

TEST(ReadingSettingsAdapter, NewInstallationAndResolvedSize) {
    // The expected values are spelled out so that a changed default shows up here: 18 points, with
    // 12 and 40 as the two limits.
    EXPECT_EQ(VantorReadingSettingsAdapter::newInstallation(),
              VantorReadingSettingsAdapter(VantorReadingSizeMode::points(18.0), 12.0, 40.0));
    // 50 lies above the upper limit of 40 and still comes back as 50: resolving the size does not
    // clamp it to the limits.
    EXPECT_EQ(VantorReadingSettingsAdapter(VantorReadingSizeMode::points(50.0), 12, 40).resolvedDisplaySize(),
              VantorReadingSizeMode::points(50.0));
    // The system mode also passes through unchanged and is not turned into a number of points.
    EXPECT_EQ(VantorReadingSettingsAdapter(VantorReadingSizeMode::system(), 12, 40).resolvedDisplaySize(),
              VantorReadingSizeMode::system());
    EXPECT_EQ(VantorReadingSizeMode::points(18.0), VantorReadingSizeMode::points(18.0));
    EXPECT_NE(VantorReadingSizeMode::points(18.0), VantorReadingSizeMode::system());
    // The mode and lower limit match the defaults and only the upper limit differs, 41 against 40,
    // so the limits count in equality.
    EXPECT_NE(VantorReadingSettingsAdapter::newInstallation(),
              VantorReadingSettingsAdapter(VantorReadingSizeMode::points(18.0), 12.0, 41.0));
}
