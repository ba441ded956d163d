// The header verse's stored text size: rounding, clamps, the flag, and the one-time move
// from 13 to 15.
#include "platform/testing/MemoryUserDefaults.h"
#include "settings/HeaderBibleFontPreference.h"
#include "settings/HeaderBibleTextSizePreference.h"
#include <gtest/gtest.h>
#include <limits>

using namespace qm;

TEST(HeaderBibleTextSizePreference, SaveAndLoad) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double size, stored;
    };
    for (const Row& r : {Row{12.5, 13}, Row{14.5, 15}, Row{30, 24}, Row{-3, 13}, Row{nan, 15}, Row{std::numeric_limits<double>::infinity(), 15}}) {
        auto defaults = makeMemoryUserDefaults();
        EXPECT_EQ(HeaderBibleTextSizePreference::save(r.size, *defaults), r.stored) << r.size;
        EXPECT_EQ(defaults->realValue(QStringLiteral("headerBibleTextSize")), r.stored);
        EXPECT_EQ(defaults->boolValue(QStringLiteral("headerBibleTextSize.default15Migrated")), true);
    }
    // A stored 13 before the migration becomes 15; saved after it, 13 stays.
    auto defaults = makeMemoryUserDefaults();
    defaults->set(QStringLiteral("headerBibleTextSize"), 13);
    EXPECT_EQ(HeaderBibleTextSizePreference::load(*defaults), 15);
    EXPECT_EQ(defaults->realValue(QStringLiteral("headerBibleTextSize")), 15);
    HeaderBibleTextSizePreference::save(13, *defaults);
    EXPECT_EQ(HeaderBibleTextSizePreference::load(*defaults), 13);
    // 30 before the migration reads 24 and stays stored as it was.
    auto large = makeMemoryUserDefaults();
    large->set(QStringLiteral("headerBibleTextSize"), 30);
    EXPECT_EQ(HeaderBibleTextSizePreference::load(*large), 24);
    EXPECT_EQ(large->realValue(QStringLiteral("headerBibleTextSize")), 30);
    EXPECT_EQ(large->boolValue(QStringLiteral("headerBibleTextSize.default15Migrated")), true);
    // A fresh store: 15 and the flag, the size itself still unset.
    auto fresh = makeMemoryUserDefaults();
    EXPECT_EQ(HeaderBibleTextSizePreference::load(*fresh), 15);
    EXPECT_EQ(fresh->boolValue(QStringLiteral("headerBibleTextSize.default15Migrated")), true);
    EXPECT_FALSE(fresh->contains(QStringLiteral("headerBibleTextSize")));
}

// Labels in people's order under Korean rules: Hangul before Latin, numbers by value, case not
// deciding, equal labels as found.
TEST(HeaderBibleFontPreference, LabelOrder) {
    using F = HeaderBibleFontPreference::Family;
    const std::vector<F> given{{"a10", "Font 10"}, {"b", QString::fromUtf8("나눔명조")}, {"a2", "Font 2"}, {"c", "font 3"}, {"d1", "Same"}, {"d2", "Same"}, {"e", "apple"}};
    std::vector<QString> names;
    for (const F& f : HeaderBibleFontPreference::sortedByLabel(given)) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<QString>{"b", "e", "a2", "c", "a10", "d1", "d2"}));
}
