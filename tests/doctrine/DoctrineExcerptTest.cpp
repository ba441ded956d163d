// Excerpts: which headings start one, where each ends, the trimmed body, the chapter and
// section context, ids; and whether an excerpt concerns a memo keyword.
#include "doctrine/ScrivelDoctrineExcerpt.h"

#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace qm;

namespace {


struct Expected {
    const char16_t* title;
    const char16_t* context;
    const char16_t* body;
    qsizetype location;
    qsizetype length;
};

std::vector<ScrivelDoctrineExcerpt> excerptsOf(const QString& body, int section = 7) {
    return ScrivelDoctrineExcerpt::parse(body, section, q(u"제7편 재판법"), ScrivelDoctrineHeading::parse(body));
}

void expectExcerpts(const QString& body, const std::vector<Expected>& expected) {
    const auto found = excerptsOf(body);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].sectionID, 7);
        EXPECT_EQ(found[i].sectionTitle, q(u"제7편 재판법"));
        EXPECT_EQ(found[i].title, q(expected[i].title));
        EXPECT_EQ(found[i].context, q(expected[i].context));
        EXPECT_EQ(found[i].body, q(expected[i].body));
        EXPECT_EQ(found[i].range.location, expected[i].location);
        EXPECT_EQ(found[i].range.length, expected[i].length);
    }
}

TEST(DoctrineExcerpts, StartAtChaptersSectionsArticlesDivisionsAndGroupsOnly) {
    // Lines start at 0 "머리말", 4 "제1장 총칙", 11 "제1조(목적) 글", 21 "1. 항목" (not a group),
    // 28 "제1절 통칙", 35 "【구분】 제2조 글", 47 "2. 묶음" (a group), 54 "끝"; the text is 56 units.
    const QString body = q(u"머리말\n제1장 총칙\n제1조(목적) 글\n1. 항목\n\n제1절 통칙\n【구분】 제2조 글\n\n2. 묶음\n\n끝\n");
    expectExcerpts(body, {
                             {u"제1장 총칙", u"제1장 총칙", u"제1장 총칙", 4, 7},
                             {u"제1조(목적)", u"제1장 총칙", u"제1조(목적) 글\n1. 항목", 11, 17},
                             {u"제1절 통칙", u"제1장 총칙 · 제1절 통칙", u"제1절 통칙", 28, 7},
                             {u"【구분】 제2조", u"제1장 총칙 · 제1절 통칙", u"【구분】 제2조 글", 35, 12},
                             {u"2. 묶음", u"제1장 총칙 · 제1절 통칙", u"2. 묶음\n\n끝", 47, 9},
                         });
}

TEST(DoctrineExcerpts, ContextHasOnlyWhatPrecedesTheStart) {
    // A section without a chapter before it; an article with nothing before it.
    expectExcerpts(q(u"제1조 가\n제2절 나\n제3조 다"), {
                                                           {u"제1조", u"", u"제1조 가", 0, 6},
                                                           {u"제2절 나", u"제2절 나", u"제2절 나", 6, 6},
                                                           {u"제3조", u"제2절 나", u"제3조 다", 12, 5},
                                                       });
    // A section before the chapter does not belong to the chapter's excerpts.
    expectExcerpts(q(u"제1절 가\n제2장 나\n제3조 다"), {
                                                           {u"제1절 가", u"제1절 가", u"제1절 가", 0, 6},
                                                           {u"제2장 나", u"제2장 나", u"제2장 나", 6, 6},
                                                           {u"제3조", u"제2장 나", u"제3조 다", 12, 5},
                                                       });
}

TEST(DoctrineExcerpts, AdjacentHeadingsEachGiveAnExcerptAndIdsNameSectionAndLocation) {
    const auto found = excerptsOf(q(u"  제1장 총칙\n\u3000제1절 통칙"), 11);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].body, q(u"제1장 총칙"));
    EXPECT_EQ(found[0].range.location, 2);
    EXPECT_EQ(found[0].range.length, 8);  // through the line end and the next line's blank
    EXPECT_EQ(found[0].id(), QStringLiteral("11-2"));
    EXPECT_EQ(found[1].id(), QStringLiteral("11-10"));
    EXPECT_TRUE(excerptsOf(QString()).empty());
}

struct RelatesRow {
    const char16_t* keyword;
    const char16_t* body;
    const char16_t* context;
    bool relates;
};

TEST(DoctrineExcerpts, RelatesToAKeyword) {
    const std::vector<RelatesRow> rows{
        {u"당회", u"당회의 의결", u"", true},
        {u"당회", u"지방회의 의결", u"제1장 당회", true},  // found in the context
        {u"당회", u"지방회의 의결", u"제1장 총칙", false},
        {u"직분", u"권사의 임기", u"", true},  // an office term only
        {u"직분", u"전도사 파송", u"", true},
        {u"직분", u"교인의 의무", u"제2장 장로", true},
        {u"직분", u"교인의 의무", u"", false},
        {u"직분 ", u"권사의 임기", u"", false},  // only the exact keyword expands
        {u"직분 ", u"직분 규정", u"", true},
        {u"Board", u"the BOARD meets", u"", true},  // case-insensitive
        {u"가", u"각 교회", u"", false},            // whole characters only
        {u"\u1100\u1161", u"가결", u"", true},      // decomposed matches precomposed
        {u"", u"무엇이든", u"", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.keyword).toStdString() + " / " + QString::fromUtf16(r.body).toStdString());
        ScrivelDoctrineExcerpt e;
        e.body = q(r.body);
        e.context = q(r.context);
        EXPECT_EQ(e.relates(q(r.keyword), QStringLiteral("ko_KR")), r.relates);
    }
}

TEST(DoctrineExcerpts, RelatesFoldsCaseInTheGivenLocale) {
    ScrivelDoctrineExcerpt e;
    e.body = QStringLiteral("KIRIK KILIT");
    // Turkish lower-cases I to dotless ı on both sides; so does the root locale (to i).
    EXPECT_TRUE(e.relates(QStringLiteral("kırık"), QStringLiteral("tr_TR")));
    EXPECT_FALSE(e.relates(QStringLiteral("kırık"), QStringLiteral("en_US")));
    EXPECT_TRUE(e.relates(QStringLiteral("kirik"), QStringLiteral("en_US")));
}

}  // namespace
