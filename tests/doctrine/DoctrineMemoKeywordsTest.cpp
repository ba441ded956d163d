// Memo keywords: the defaults, the keyword rules, the stored form and a collection's text.
#include "doctrine/ScrivelDoctrineMemoKeywords.h"

#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace qm;
namespace Memo = ScrivelDoctrineMemoKeywords;

namespace {


// Joining the list compares order, spelling and number at once.
TEST(DoctrineMemoKeywords, DefaultsAreTheFourteenInOrder) {
    EXPECT_EQ(Memo::defaults().join(u','), q(u"구역회,당회,지방회,연회,직분,목사,장로,권사,집사,임원,재판,선거,재산,은급"));
}

TEST(DoctrineMemoKeywords, NormalisingTrimsDropsEmptiesAndCanonicalDuplicates) {
    // Both spell the same syllable, one as a single code point and one as two combining letters,
    // so they differ as strings but are canonically equal.
    const QString ga = q(u"가결"), gaDecomposed = q(u"\u1100\u1161결");
    // Each row is the input and the expected list. Trimming comes before the comparison, so " a "
    // repeats "a", and it covers tabs, line breaks and the wide space U+3000.
    const std::vector<std::pair<QStringList, QStringList>> rows{
        {{QStringLiteral("a"), QStringLiteral(" a "), QString(), QStringLiteral("b")}, {QStringLiteral("a"), QStringLiteral("b")}},
        {{q(u"\t당회\n"), q(u"\u3000당회"), q(u"연회")}, {q(u"당회"), q(u"연회")}},
        {{gaDecomposed, ga}, {gaDecomposed}},                                                              // the first form stays
        {{QStringLiteral("Abc"), QStringLiteral("abc")}, {QStringLiteral("Abc"), QStringLiteral("abc")}},  // case counts
        {{QStringLiteral(" "), QStringLiteral("\n")}, {}},
    };
    for (const auto& [in, out] : rows) EXPECT_EQ(Memo::normalized(in), out) << in.join(u'|').toStdString();
}

TEST(DoctrineMemoKeywords, StoredFormIsCompactJsonWithEscapedSolidus) {
    EXPECT_EQ(Memo::encode({q(u"당회"), QStringLiteral("a/b"), QStringLiteral("q\"t"), QStringLiteral("tab\t")}),
              q(u"[\"당회\",\"a\\/b\",\"q\\\"t\",\"tab\\t\"]"));
    EXPECT_EQ(Memo::encode({}), QStringLiteral("[]"));

    // An empty list and no value are different answers: "[]" is a stored choice of no keywords,
    // while an empty, broken or non-array text, or an array holding anything but strings, gives
    // nullopt.
    const std::vector<std::pair<QString, std::optional<QStringList>>> rows{
        {q(u"[\"당회\",\"a\\/b\"]"), QStringList{q(u"당회"), QStringLiteral("a/b")}},
        {QStringLiteral(" [ \"x\" ] "), QStringList{QStringLiteral("x")}},
        {QStringLiteral("[]"), QStringList{}},
        {QString(), std::nullopt},  // never written
        {QStringLiteral("[1]"), std::nullopt},
        {QStringLiteral("[\"a\",null]"), std::nullopt},
        {QStringLiteral("{\"a\":1}"), std::nullopt},
        {QStringLiteral("\"a\""), std::nullopt},
        {QStringLiteral("[\"a\""), std::nullopt},
    };
    for (const auto& [stored, decoded] : rows) EXPECT_EQ(Memo::decode(stored), decoded) << stored.toStdString();
}

ScrivelOfficialDoctrineSection part(int id, const char16_t* title, const char16_t* body) {
    return ScrivelOfficialDoctrineSection::make(id, q(title), {}, q(body));
}

TEST(DoctrineMemoKeywords, CollectionNamesEachPartOnceAndSeparatesExcerpts) {
    // Part 3 matches in articles 1 and 3; article 2 lies between them without the word, so they
    // become two excerpts, each under its chapter heading, with the part title on the first only.
    // Part 5 has no match and is left out, title included.
    const std::vector<ScrivelOfficialDoctrineSection> parts{
        part(3, u"제3편 조직과 행정법", u"제1장 총칙\n제1조(목적) 당회의 목적\n제2조(정의) 다른 말\n제3조 당회의 구성"),
        part(5, u"제5편 교회 경제법", u"제1조 관계없는 말"),
        part(7, u"제7편 재판법", u"제1절 재판\n제9조 당회 재판"),
    };
    const QString rule = QString(20, QChar(0x2500));
    EXPECT_EQ(Memo::collectionText(parts, q(u"당회")),
              q(u"제3편 조직과 행정법\n\n제1장 총칙\n제1조(목적) 당회의 목적") + QStringLiteral("\n\n") + rule +
                  q(u"\n\n제1장 총칙\n제3조 당회의 구성") + QStringLiteral("\n\n") + rule +
                  q(u"\n\n제7편 재판법\n\n제1절 재판\n제9조 당회 재판"));
    EXPECT_EQ(Memo::collectionText(parts, q(u"없는말")), q(u"관련 내용을 찾지 못했습니다."));

    // The id is handed through unchanged, negative too. Without a match the collection still gets
    // its title, but no sources or headings.
    const auto c = Memo::collection(parts, q(u"없는말"), -4);
    EXPECT_EQ(c.id, -4);
    EXPECT_EQ(c.title, q(u"없는말 관련 내용"));
    EXPECT_TRUE(c.sources.empty());
    EXPECT_TRUE(c.headings.empty());
}

// The keyword itself appears nowhere in this text. Articles 1 and 3 are found through the office
// names they contain, while article 2 speaks of members in general and stays out.
TEST(DoctrineMemoKeywords, OfficeKeywordGathersEveryOfficeTerm) {
    const std::vector<ScrivelOfficialDoctrineSection> parts{
        part(2, u"제2편 헌법", u"제1조 권사의 임기\n제2조 교인의 의무\n제3조 전도사의 파송"),
    };
    const QString text = Memo::collectionText(parts, q(u"직분"));
    EXPECT_TRUE(text.contains(q(u"권사의 임기")));
    EXPECT_TRUE(text.contains(q(u"전도사의 파송")));
    EXPECT_FALSE(text.contains(q(u"교인의 의무")));
}

}  // namespace
