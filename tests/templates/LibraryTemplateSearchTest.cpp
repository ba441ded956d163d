// The template search: what a query typed in the search field keeps, and in which order.
#include "templates/LibraryTemplateSearch.h"
#include "foundation/Text.h"
#include <gtest/gtest.h>

namespace qm {
namespace {

// Pads n to twelve decimal digits in the last group, so id(1) ends in 000000000001. The digits
// stay decimal even though a UUID group is hexadecimal, and idsOf relies on that to turn an id
// back into its number.
QUuid id(int n) { return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

// Entries 1 and 3 share their second id and the text 주일 예배, so one query can hit both and show
// that the result keeps this order. Changing a text here can change the expected ids of several
// rows in the test below.
const std::vector<LibraryTemplateSearchEntry> kEntries{
    {
        id(1),
        id(10),
        QStringLiteral("주일 예배"),
        QStringLiteral("대표 기도"),
        QStringLiteral("은혜로우신 하나님"),
        QStringLiteral("은혜로우신 하나님 아버지"),
    },
    {
        id(2),
        id(11),
        QStringLiteral("광고"),
        QStringLiteral("Welcome"),
        QStringLiteral("환영합니다"),
        QStringLiteral("환영합니다 새신자"),
    },
    {
        id(3),
        id(10),
        QStringLiteral("주일 예배"),
        QStringLiteral("축도"),
        QStringLiteral("각 사람에게"),
        QStringLiteral("  각 사람에게 있을지어다"),
    },
};

// Undoes id(): the last twelve characters, such as 000000000003, are read as a decimal number and
// give 3. Order and repeats are kept, so a comparison with a row's ids checks the order of the
// hits too.
std::vector<int> idsOf(const std::vector<LibraryTemplateSearchEntry>& entries) {
    std::vector<int> out;
    for (const auto& e : entries) out.push_back(int(e.id.toString(QUuid::WithoutBraces).right(12).toInt()));
    return out;
}

// The row for 가 expects nothing although entry 3 holds 각: decomposed, 각 begins with the same two
// jamo as 가, so a plain code unit search over decomposed text would wrongly hit.
TEST(LibraryTemplateSearch, KeepsTheMatchingEntriesInTheirOrder) {
    const struct {
        const char* name;
        QString query;
        std::vector<int> ids;
    } rows[] = {
        {"a word with spaces around it", QStringLiteral("  은혜 \n"), {1}},
        {"a blank query keeps every entry", QStringLiteral(" \t\n"), {1, 2, 3}},
        {"an empty query keeps every entry", QString(), {1, 2, 3}},
        {"a hit only in the folder name", QStringLiteral("예배"), {1, 3}},
        {"an upper-case query", QStringLiteral("WELCOME"), {2}},
        {"an inner space must occur as written", QStringLiteral("대표 기도"), {1}},
        {"words in another order are no hit", QStringLiteral("기도 대표"), {}},
        {"decomposed Hangul finds the composed text", QString::fromUtf16(u"\u1112\u116A\u11AB\u110B\u1167\u11BC"), {2}},
        {"never inside a syllable", QStringLiteral("가"), {}},
        {"the ids are not searched", QStringLiteral("0000-4000"), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(idsOf(LibraryTemplateSearch::filter(kEntries, row.query)), row.ids);
    }
}

// Texts of ASCII, Hangul syllables and common punctuation take a quicker path; it must answer
// exactly as the full test does, at cluster boundaries too.
TEST(LibraryTemplateSearch, PlainTextsAnswerAsTheFullTest) {
    // In the row with a decomposed syllable the hit comes from the leading 가, not from the 각 after
    // it, which the row for 각 사람 shows is no match.
    const struct {
        QString haystack, needle;
        bool found;
    } rows[] = {
        {QStringLiteral("내용·표·글자 서식"), QStringLiteral("표·글자"), true},
        {QStringLiteral("‘주일’ 예배…"), QStringLiteral("주일’ 예"), true},
        {QStringLiteral("Sunday Worship"), QStringLiteral("sunday w"), true},
        {QStringLiteral("각 사람"), QStringLiteral("가"), false},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb"), true},
        // Queries without letters are compared code unit for code unit; with one, case is ignored.
        {QStringLiteral("템플릿 9999"), QStringLiteral("릿 99"), true},
        {QStringLiteral("템플릿 9998"), QStringLiteral("릿 9999"), false},
        {QStringLiteral("제 3-1 장"), QStringLiteral("3-1"), true},
        {QStringLiteral("PSALM 23"), QStringLiteral("m 2"), true},
        {QStringLiteral("psalm 23"), QStringLiteral("M 23"), true},
        {QStringLiteral("주일 K-1"), QStringLiteral("일 k"), true},
        // Not plain: a decomposed syllable in the text, an accent in the query.
        {QString::fromUtf16(u"\u1100\u1161 \uAC01"), QStringLiteral("가"), true},
        {QStringLiteral("cafe"), QString::fromUtf16(u"caf\u00E9"), true},
        {QString::fromUtf16(u"caf\u00C9"), QStringLiteral("cafe"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.haystack.toStdString() + " / " + row.needle.toStdString());
        // The folder name 폴더 holds none of the needles and the last two texts are empty, so a hit
        // can come from the haystack alone.
        const std::vector<LibraryTemplateSearchEntry> one{{id(1), id(2), QStringLiteral("폴더"), row.haystack, {}, {}}};
        EXPECT_EQ(!LibraryTemplateSearch::filter(one, row.needle).empty(), row.found);
        // The same pair goes to the full test, so both answers are pinned to one expected value.
        // No needle starts or ends with white space, so the filter's trimming of the query cannot
        // make the two calls differ.
        EXPECT_EQ(text::standardContains(row.haystack, row.needle), row.found);
    }
}

}  // namespace
}  // namespace qm
