// The primary destinations, their digits and raw values, and the contract's look-up.
#include "suite-ui/VantorPrimaryNavigationContract.h"
#include <gtest/gtest.h>

namespace {
using D = VantorPrimaryDestination;
}

TEST(PrimaryNavigation, DestinationsTitlesAndDigits) {
    struct Row {
        D destination;
        const char* title;
        int digit;
    };
    // The rows stand in the same order as allCases, because the loop compares the two by index; a
    // reordered list fails even if every title and digit is still right.
    const Row rows[] = {{D::templates, "템플릿", 1}, {D::editingTools, "수정 도구", 2}, {D::sermonAssistant, "설교 작성 도우미", 3}};
    // An ASSERT, not an EXPECT, since the loop below reads allCases[0] to allCases[2] and must not
    // run on a shorter list.
    ASSERT_EQ(VantorPrimaryDestinations::allCases.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.title);
        EXPECT_EQ(VantorPrimaryDestinations::allCases[i], r.destination);
        EXPECT_EQ(rawValue(r.destination), QString::fromUtf8(r.title));
        EXPECT_EQ(digit(r.destination), r.digit);
        EXPECT_EQ(vantorPrimaryDestination(QString::fromUtf8(r.title)), r.destination);
        // The title look-up is an exact match: one trailing space is enough to get nullopt, so
        // nothing is trimmed.
        EXPECT_EQ(vantorPrimaryDestination(QString::fromUtf8(r.title) + QLatin1Char(' ')), std::nullopt);
    }
    EXPECT_EQ(vantorPrimaryDestination(QStringLiteral("예배 준비 도우미")), std::nullopt);
}

TEST(PrimaryNavigation, ShortcutLookUp) {
    // The two entries for templates differ in digit, flag and description, so comparing whole
    // entries shows which of them the look-up returned.
    const VantorShortcutAvailability disabledTemplates{D::templates, 1, false, QStringLiteral("다른 앱이 사용 중")};
    const VantorShortcutAvailability enabledTemplates{D::templates, 7, true, std::nullopt};
    const VantorShortcutAvailability tools{D::editingTools, 2, true, std::nullopt};
    struct Row {
        const char* name;
        std::vector<VantorShortcutAvailability> shortcuts;
        D asked;
        std::optional<VantorShortcutAvailability> expected;
    };
    // The last two rows hold the same pair in opposite order. The first match wins in both, so a
    // disabled entry is returned as it is and not passed over for an enabled one.
    const std::vector<Row> rows{
        {"empty list", {}, D::templates, std::nullopt},
        {"destination missing", {tools}, D::sermonAssistant, std::nullopt},
        {"first of two, disabled", {disabledTemplates, enabledTemplates}, D::templates, disabledTemplates},
        {"first of two, enabled", {tools, enabledTemplates, disabledTemplates}, D::templates, enabledTemplates},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const VantorPrimaryNavigationContract contract{QStringLiteral("퀼미어"), r.shortcuts};
        EXPECT_EQ(contract.shortcut(r.asked), r.expected);
    }
    // Absent against empty description: not equal.
    EXPECT_NE((VantorShortcutAvailability{D::templates, 1, true, std::nullopt}),
              (VantorShortcutAvailability{D::templates, 1, true, QString()}));
}
