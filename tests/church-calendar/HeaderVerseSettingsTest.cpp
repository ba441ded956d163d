// The header verse's settings: override keys, the legacy migration, what is shown and
// stored, the clamps, and the stored text size.
#include "CalendarTestWorld.h"
#include "church-calendar/HeaderBibleDisplaySettings.h"
#include "church-calendar/HeaderBibleLayoutPreference.h"
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <cmath>
#include <limits>

using namespace qm;
using namespace qm::test;
namespace Layout = HeaderBibleLayoutPreference;

// Digests written out here (SHA-256 of the UTF-8 bytes, computed outside this program).
TEST(HeaderBibleLayoutPreference, Keys) {
    const QString reference = u(u8"데살로니가전서 5:16-18");
    const QString krv = u(u8"개역한글"), rnv = u(u8"개역개정"), fresh = u(u8"새번역");
    EXPECT_EQ(Layout::key(reference, krv, u(u8"항상 기뻐하라")),
              QStringLiteral("headerBible.displayLayout.3454fc226b9bc96adf1516b771c7b63d13148672699efa3e40d3e09bd2177641"));
    // The verse text does not enter the key; the translation does.
    EXPECT_EQ(Layout::key(reference, rnv, u(u8"가")), Layout::key(reference, rnv, u(u8"나")));
    EXPECT_NE(Layout::key(reference, rnv, u(u8"가")), Layout::key(reference, fresh, u(u8"가")));
    // Absent and empty are the same; the key is the prefix and 64 lower-case hex digits.
    EXPECT_EQ(Layout::key(std::nullopt, std::nullopt, u(u8"가")), Layout::key(QString(), QString(), u(u8"가")));
    EXPECT_EQ(Layout::key(std::nullopt, std::nullopt, u(u8"가")),
              QStringLiteral("headerBible.displayLayout.6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"));
    const QString k = Layout::key(reference, krv, {});
    // The prefix "headerBible.displayLayout." is 26 characters, and a SHA-256 digest is 32 bytes,
    // written as two hex digits each.
    EXPECT_EQ(k.size(), 26 + 64);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^headerBible\\.displayLayout\\.[0-9a-f]{64}$")).match(k).hasMatch());
    // The same three inputs give a different digest under the legacy scheme, so both entries can
    // sit in one store; the migration below depends on that.
    EXPECT_EQ(Layout::legacyKey(reference, krv, u(u8"항상 기뻐하라")),
              QStringLiteral("headerBible.displayLayout.eb315597d50a418d9bcd7d062a1205fb919acd73fbe5e2b08e6587a9762e4788"));
}

// The legacy text is copied only when the current key has no entry at all and the legacy text is
// not empty. Whatever already stands at the current key wins, even an empty string.
TEST(HeaderBibleLayoutPreference, Migration) {
    const QString ref = u(u8"요한복음 3:16"), name = u(u8"개역한글"), original = u(u8"하나님이 세상을");
    const QString key = Layout::key(ref, name, original), legacy = Layout::legacyKey(ref, name, original);
    struct Row {
        const char* name;
        // nullopt means the entry is never written, while QString() writes an entry holding an
        // empty string. The first two rows differ only in this, and only the absent entry lets the
        // legacy text through.
        std::optional<QString> atKey, atLegacy;
        std::optional<QString> expectedAtKey;
    };
    const std::vector<Row> rows{
        {"legacy copied", std::nullopt, u(u8"하나님이\n세상을"), u(u8"하나님이\n세상을")},
        {"empty key blocks it", QString(), u(u8"하나님이\n세상을"), QString()},
        {"own override kept", u(u8"내 줄바꿈"), u(u8"하나님이\n세상을"), u(u8"내 줄바꿈")},
        {"empty legacy copies nothing", std::nullopt, QString(), std::nullopt},
        {"nothing anywhere", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto defaults = makeMemoryUserDefaults();
        if (r.atKey) defaults->set(key, PlistValue(*r.atKey));
        if (r.atLegacy) defaults->set(legacy, PlistValue(*r.atLegacy));
        Layout::migrate(*defaults, ref, name, original);
        // The second run must change nothing. The legacy entry is still there after the first run,
        // so the migration meets it again each time and has to leave the key as it stands.
        Layout::migrate(*defaults, ref, name, original);
        // The comparison is between optionals, so an absent entry and an empty one are different
        // results: an empty string written for "empty legacy copies nothing" would fail here.
        EXPECT_EQ(defaults->stringValue(key), r.expectedAtKey);
        EXPECT_EQ(defaults->stringValue(legacy), r.atLegacy);  // the legacy entry stays
    }
}

TEST(HeaderBibleLayoutPreference, ShownAndApplied) {
    const QString original = u(u8"항상 기뻐하라\n쉬지 말고 기도하라");
    EXPECT_EQ(Layout::shownText(original, QString()), original);
    // An override made only of white space counts as none, and the ideographic space U+3000 is
    // white space too.
    EXPECT_EQ(Layout::shownText(original, QStringLiteral(" \n\u3000 ")), original);
    // Blankness only decides which text is shown; an override with content comes back untrimmed,
    // outer spaces included.
    EXPECT_EQ(Layout::shownText(original, u(u8" 항상\n기뻐하라 ")), u(u8" 항상\n기뻐하라 "));

    auto defaults = makeMemoryUserDefaults();
    const QString key = QStringLiteral("headerBible.displayLayout.x");
    // Applying the unchanged original stores an empty string instead of a copy. shownText() reads
    // that as the original, and because the entry exists, migrate() will not bring a legacy
    // override back over it.
    Layout::apply(*defaults, key, original, original);
    EXPECT_EQ(defaults->stringValue(key), QString());
    Layout::apply(*defaults, key, original, u(u8"  항상\n기뻐하라\n"));
    EXPECT_EQ(defaults->stringValue(key), u(u8"  항상\n기뻐하라\n"));
}

// Finite values outside a range go to its nearest bound, while NaN and infinity go to the
// setting's default. The second half checks that read() applies the same rules to stored values.
TEST(HeaderBibleDisplay, Clamps) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        double value, expected;
        // A plain function pointer lets one table cover every clamp. captionSize() also takes the
        // default as its second argument, so captureless lambdas fix it: 12 for the reference, 11
        // for the translation.
        double (*read)(double);
    };
    // Caption sizes become whole numbers with halves going up: 12.5 gives 13, where rounding half
    // to even would give 12. Line spacing keeps its fraction, so 2.5 stays 2.5. An infinite
    // caption size gives the default 12, not the upper bound 24.
    const std::vector<Row> rows{
        {"line spacing 20", 20, 12, &HeaderBibleDisplay::lineSpacing},
        {"line spacing -2", -2, 0, &HeaderBibleDisplay::lineSpacing},
        {"line spacing 2.5", 2.5, 2.5, &HeaderBibleDisplay::lineSpacing},
        {"line spacing NaN", nan, 3, &HeaderBibleDisplay::lineSpacing},
        {"reference 9.5", 9.5, 10, [](double v) { return HeaderBibleDisplay::captionSize(v, 12); }},
        {"reference 13.5", 13.5, 14, [](double v) { return HeaderBibleDisplay::captionSize(v, 12); }},
        {"reference 9.6", 9.6, 10, [](double v) { return HeaderBibleDisplay::captionSize(v, 12); }},
        {"reference 40", 40, 24, [](double v) { return HeaderBibleDisplay::captionSize(v, 12); }},
        {"reference infinite", inf, 12, [](double v) { return HeaderBibleDisplay::captionSize(v, 12); }},
        {"translation NaN", nan, 11, [](double v) { return HeaderBibleDisplay::captionSize(v, 11); }},
        {"translation 12.5", 12.5, 13, [](double v) { return HeaderBibleDisplay::captionSize(v, 11); }},
        {"top spacing 20", 20, 16, &HeaderBibleDisplay::metadataSpacing},
        {"top spacing -1", -1, 0, &HeaderBibleDisplay::metadataSpacing},
        {"top spacing NaN", nan, 4, &HeaderBibleDisplay::metadataSpacing},
        {"body 40", 40, 36, &HeaderBibleDisplay::bodySize},
        {"body 5", 5, 8, &HeaderBibleDisplay::bodySize},
        {"body NaN", nan, 15, &HeaderBibleDisplay::bodySize},
    };
    // Exact comparison is fine, as all the expected values are whole numbers or 2.5. A NaN that
    // slipped through would fail, since NaN equals nothing.
    for (const Row& r : rows) EXPECT_EQ(r.read(r.value), r.expected) << r.name;

    auto defaults = makeMemoryUserDefaults();
    // With nothing stored, every setting reads as its default.
    HeaderBibleDisplay::Settings s = HeaderBibleDisplay::read(*defaults);
    EXPECT_EQ(s.lineSpacing, 3);
    EXPECT_EQ(s.metadataSpacing, 4);
    EXPECT_EQ(s.referenceSize, 12);
    EXPECT_EQ(s.translationSize, 11);
    EXPECT_EQ(s.fontName, QString());
    // The raw values go into the store as they are; the limits are applied on reading, so 20 comes
    // back as 12, 13.5 as 14 and NaN as 11.
    defaults->set(QStringLiteral("headerBible.lineSpacing"), 20);
    defaults->set(QStringLiteral("headerBibleReferenceTextSize"), 13.5);
    defaults->set(QStringLiteral("headerBibleTranslationTextSize"), nan);
    defaults->set(QStringLiteral("headerBibleFontName"), PlistValue(u(u8"나눔명조")));
    s = HeaderBibleDisplay::read(*defaults);
    EXPECT_EQ(s.lineSpacing, 12);
    EXPECT_EQ(s.referenceSize, 14);
    EXPECT_EQ(s.translationSize, 11);
    EXPECT_EQ(s.fontName, u(u8"나눔명조"));
}
