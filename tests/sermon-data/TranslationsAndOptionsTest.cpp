/*
 * Pins the texts and tables behind the sermon options, and the invisible direction marks of the
 * Hebrew preview. The enum tests go both ways, from value to raw text and back, by exact match,
 * because the raw texts are also what JSON values hold. The category tests tie canonical book
 * orders to testaments and labels. The layout tests compare whole output strings, so a missing,
 * extra or misplaced mark fails them.
 */
#include "SermonTestData.h"
#include "sermon-data/BibleDisplayOptions.h"
#include "sermon-data/BibleQuickBookCategory.h"
#include "sermon-data/BibleTranslation.h"
#include "sermon-data/HebrewBiblePreviewLayout.h"
#include <gtest/gtest.h>

using namespace qm;

namespace {

TEST(BibleTranslation, RawValuesResourcesAndTabs) {
    struct Row {
        BibleTranslation t;
        const char* raw;
        const char* resource;
        std::vector<BibleTestament> tabs;
    };
    // Short names for the tab lists below. Their order matters, because the lists are compared as
    // ordered vectors.
    constexpr auto O = BibleTestament::oldTestament, N = BibleTestament::newTestament, A = BibleTestament::apocrypha;
    const std::vector<Row> rows{
        {BibleTranslation::revisedKorean, "개역개정", "Bible", {O, N}},
        {BibleTranslation::revisedKoreanClassic, "개역한글", "BibleKRV", {O, N}},
        {BibleTranslation::newKorean, "새번역", "BibleNew", {O, N}},
        {BibleTranslation::catholic, "가톨릭 성경", "BibleCatholic", {O, N, A}},
        {BibleTranslation::common, "공동번역", "BibleCommon", {O, N, A}},
        {BibleTranslation::easy, "쉬운성경", "BibleEasy", {O, N}},
        {BibleTranslation::niv, "NIV", "BibleNIV", {O, N}},
        {BibleTranslation::kjv, "KJV", "BibleKJV", {O, N}},
        {BibleTranslation::nlt, "NLT", "BibleNLT", {O, N}},
        {BibleTranslation::hebrew, "BHS 히브리어 성경", "BibleHebrew", {O}},
        {BibleTranslation::greek, "GNT 헬라어 성경", "BibleGreek", {N}},
        {BibleTranslation::lxx, "LXX(칠십인역) 헬라어 성경", "BibleLXX", {O, A}},
        {BibleTranslation::vulgate, "VUL 불가타 라틴어 성경", "BibleVUL", {O, N, A}},
    };
    // A translation added to the enum without a row here stops the test at this point. The equal
    // sizes also keep all[i] within range in the loop.
    ASSERT_EQ(rows.size(), EnumCases<BibleTranslation>::all.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        EXPECT_EQ(EnumCases<BibleTranslation>::all[i], r.t);
        EXPECT_EQ(rawValue(r.t), QString::fromUtf8(r.raw));
        EXPECT_EQ(resourceName(r.t), QString::fromUtf8(r.resource));
        EXPECT_EQ(quickPickerTestaments(r.t), r.tabs) << r.raw;
        // The apocrypha tab comes last wherever there is one, so looking at the last tab is
        // enough. No row has an empty list, which back() relies on.
        EXPECT_EQ(hasSeparateApocryphaSection(r.t), r.tabs.back() == A) << r.raw;
        EXPECT_EQ(fromRawValue<BibleTranslation>(QString::fromUtf8(r.raw)), r.t);
    }
    EXPECT_EQ(fromRawValue<BibleTranslation>("개역한글"), BibleTranslation::revisedKoreanClassic);
    // Near misses: a shortened name, wrong case, part of a name, an empty text and a trailing
    // space. Nothing is trimmed or folded, so each gives no value, and the two-argument form gives
    // its fallback.
    for (QString text : {"개역", "kjv", "BHS", "", "개역한글 "}) {
        EXPECT_FALSE(fromRawValue<BibleTranslation>(text).has_value()) << text.toStdString();
        EXPECT_EQ(fromRawValue(text, BibleTranslation::revisedKorean), BibleTranslation::revisedKorean);
    }
    EXPECT_EQ(fromRawValue(QStringLiteral("NLT"), BibleTranslation::revisedKorean), BibleTranslation::nlt);
}

TEST(BibleDisplayOptions, RawValuesReadBackExactly) {
    EXPECT_EQ(fromRawValue<BibleReferenceDisplayStyle>("줄임말"), BibleReferenceDisplayStyle::compact);
    EXPECT_EQ(fromRawValue<BibleBodyLayout>("줄글형"), BibleBodyLayout::continuous);
    EXPECT_EQ(fromRawValue<BibleContinuousVerseNumberStyle>("16."), BibleContinuousVerseNumberStyle::period);
    EXPECT_EQ(fromRawValue<SermonLineSpacingMode>("직접 설정"), SermonLineSpacingMode::custom);
    EXPECT_EQ(fromRawValue<HebrewPreviewAlignment>("오른쪽 정렬"), HebrewPreviewAlignment::right);
    EXPECT_EQ(fromRawValue<HebrewVerseNumberPosition>("왼쪽"), HebrewVerseNumberPosition::left);
    // "custom" is the name of the enumerator in code, not its raw text "직접 설정".
    EXPECT_FALSE(fromRawValue<SermonLineSpacingMode>("custom").has_value());
    // This text belongs to HebrewPreviewAlignment. The two enums have similar wording, and neither
    // may accept the other's.
    EXPECT_FALSE(fromRawValue<HebrewVerseNumberPosition>("왼쪽 정렬").has_value());
    EXPECT_EQ(rawValue(BibleReferenceDisplayStyle::full), "전체 이름");
    EXPECT_EQ(rawValue(BibleBodyLayout::paragraphs), "문단형");
    EXPECT_EQ(rawValue(SermonLineSpacingMode::document), "용지 설정에 맞춤");
    EXPECT_EQ(rawValue(HebrewPreviewAlignment::left), "왼쪽 정렬");
    EXPECT_EQ(rawValue(HebrewVerseNumberPosition::right), "오른쪽");

    const std::vector<std::tuple<BibleContinuousVerseNumberStyle, int, const char*>> markers{
        {BibleContinuousVerseNumberStyle::verseSuffix, 16, "16절"}, {BibleContinuousVerseNumberStyle::period, 16, "16."}, {BibleContinuousVerseNumberStyle::numberOnly, 16, "16"}, {BibleContinuousVerseNumberStyle::verseSuffix, 100, "100절"}, {BibleContinuousVerseNumberStyle::period, 100, "100."}, {BibleContinuousVerseNumberStyle::numberOnly, 100, "100"}};
    for (const auto& [style, verse, expected] : markers) {
        EXPECT_EQ(marker(style, verse), QString::fromUtf8(expected));
        // The raw text of a style is its own marker for verse 16, such as "16절" or "16.". Changing
        // how a marker looks would therefore also change the text that is read back.
        EXPECT_EQ(rawValue(style), marker(style, 16));
    }
}

TEST(BibleDisplayOptions, JsonValuesAreRawValueTexts) {
    // "paragraphs" is an enumerator name, whose raw text is "문단형". Decoding it must throw, unlike
    // the fallback form of fromRawValue, which would hide the bad value.
    const auto doc = json::parse(R"({"t": "새번역", "layout": "줄글형", "bad": "paragraphs"})");
    const json::JsonNode root(doc);
    EXPECT_EQ(decodeRawValue<BibleTranslation>(root["t"]), BibleTranslation::newKorean);
    EXPECT_EQ(decodeRawValue<BibleBodyLayout>(root["layout"]), BibleBodyLayout::continuous);
    EXPECT_THROW(decodeRawValue<BibleBodyLayout>(root["bad"]), json::JsonDecodeError);
}

TEST(BibleQuickBookCategory, LabelsRangesAndFirstOfTestament) {
    EXPECT_EQ(fromRawValue<BibleQuickBookCategory>("역사서"), BibleQuickBookCategory::oldHistory);
    EXPECT_EQ(fromRawValue<BibleQuickBookCategory>("신약 역사서"), BibleQuickBookCategory::newHistory);
    // Both history categories are shown as "역사서", so the display name cannot identify one. The raw
    // texts differ: the New Testament one is "신약 역사서".
    EXPECT_EQ(displayName(BibleQuickBookCategory::newHistory), "역사서");
    EXPECT_EQ(categoryDetail(BibleQuickBookCategory::law), "창·출·레·민·신");
    EXPECT_EQ(firstCategory(BibleTestament::apocrypha), BibleQuickBookCategory::apocrypha);
    EXPECT_EQ(firstCategory(BibleTestament::newTestament), BibleQuickBookCategory::gospels);
    EXPECT_EQ(firstCategory(BibleTestament::oldTestament), BibleQuickBookCategory::law);

    // Filters by testament and order together, as either alone can let in too much. It returns a
    // list so that overlaps and gaps are both visible.
    auto categoriesOf = [](BibleTestament t, int64_t order) {
        std::vector<BibleQuickBookCategory> out;
        for (auto c : EnumCases<BibleQuickBookCategory>::all)
            if (testament(c) == t && containsOrder(c, order)) out.push_back(c);
        return out;
    };
    using C = BibleQuickBookCategory;
    EXPECT_EQ(categoriesOf(BibleTestament::newTestament, 43), std::vector<C>{C::newHistory});
    EXPECT_EQ(categoriesOf(BibleTestament::newTestament, 65), std::vector<C>{C::prophecy});
    EXPECT_EQ(categoriesOf(BibleTestament::apocrypha, 66), std::vector<C>{C::apocrypha});
    // A book of order 66 has a category only under the apocrypha. Filed under the Old Testament,
    // it matches none.
    EXPECT_TRUE(categoriesOf(BibleTestament::oldTestament, 66).empty());
    // Every order 0..65 is in exactly one category.
    for (int64_t order = 0; order <= 65; ++order) {
        int count = 0;
        // Adds each bool as 0 or 1 and leaves the testament out, so a count of 0 shows a gap
        // between ranges and 2 an overlap.
        for (auto c : EnumCases<C>::all) count += containsOrder(c, order);
        EXPECT_EQ(count, 1) << order;
    }
}

// Unicode marks that cannot be seen in output: right-to-left isolate, left-to-right isolate, the
// mark that closes either, and the word joiner, which forbids a line break. Each isolate opened in
// the expected strings needs its own PDI.
const QString RLI(QChar(0x2067)), LRI(QChar(0x2066)), PDI(QChar(0x2069)), WJ(QChar(0x2060));

TEST(HebrewBiblePreviewLayout, IsolatesNumbersAndBodies) {
    const QString text = "1 בראשית 2 ברא";                       // numbers at 0 and 9
    // Position and length in UTF-16 units. The "2" is at 9 because "1", a space, six letters and
    // another space come before it.
    const std::vector<text::Utf16Range> ranges{{9, 1}, {0, 1}};  // given out of order
    const QString right = HebrewBiblePreviewLayout::text(text, ranges, HebrewVerseNumberPosition::right);
    // Nesting from the outside in: the line, then each verse, then its number and its body side by
    // side. The body keeps the spaces of the source, with a word joiner after the leading one. The
    // last three PDI close the second body, its verse and the line.
    EXPECT_EQ(right, RLI + RLI + LRI + "1" + WJ + PDI + RLI + " " + WJ + "בראשית " + PDI + PDI +
                         RLI + LRI + "2" + WJ + PDI + RLI + " " + WJ + "ברא" + PDI + PDI + PDI);
    // Only the isolate around each verse changes, from RLI to LRI, which puts the number on the
    // left. The line and the bodies stay right-to-left.
    const QString left = HebrewBiblePreviewLayout::text(text, ranges, HebrewVerseNumberPosition::left);
    EXPECT_EQ(left, RLI + LRI + LRI + "1" + WJ + PDI + RLI + " " + WJ + "בראשית " + PDI + PDI +
                        LRI + LRI + "2" + WJ + PDI + RLI + " " + WJ + "ברא" + PDI + PDI + PDI);
}

// With no ranges given, a number is recognized at the start of a line if a full stop ends it. It
// may be a span with a hyphen or an en dash.
TEST(HebrewBiblePreviewLayout, LinesWithoutGivenRanges) {
    const auto layout = [](const QString& t) { return HebrewBiblePreviewLayout::text(t, {}, HebrewVerseNumberPosition::right); };
    EXPECT_EQ(layout(""), "");
    EXPECT_EQ(layout("3-4. אב"), RLI + RLI + LRI + "3-4." + WJ + PDI + RLI + " " + WJ + "אב" + PDI + PDI + PDI);
    // No space follows the number in the source and none is added; the body starts directly with
    // the word joiner.
    EXPECT_EQ(layout("3–4.x"), RLI + RLI + LRI + "3–4." + WJ + PDI + RLI + WJ + "x" + PDI + PDI + PDI);
    // A bracketed line is isolated left-to-right. Line breaks are kept as they were, "\r\n" or
    // "\n", and stay outside the isolates, and an empty line gets no marks.
    EXPECT_EQ(layout("[자료 안내]\r\nאב\r\n\nx"),
              LRI + "[자료 안내]" + PDI + "\r\n" + RLI + "אב" + PDI + "\r\n" + "\n" + RLI + "x" + PDI);
    EXPECT_EQ(layout("12 x"), RLI + "12 x" + PDI);  // no full stop: not a number
    // A range that spans a line break belongs to no line; overlapping ranges do not fail.
    EXPECT_EQ(HebrewBiblePreviewLayout::text("a\nb", {{0, 3}}, HebrewVerseNumberPosition::right),
              RLI + "a" + PDI + "\n" + RLI + "b" + PDI);
    // The second range lies inside the first. The test asks only for some output and does not fix
    // which range wins.
    EXPECT_FALSE(HebrewBiblePreviewLayout::text("123 x", {{0, 3}, {1, 1}}, HebrewVerseNumberPosition::left).isEmpty());
}

}  // namespace
