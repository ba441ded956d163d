// Sermon-number input and the rule that hands a content search over to the meaning search.
#include "corwell/CorwellSearchMode.h"
#include "corwell/CorwellSearchResult.h"
#include "corwell/CorwellSearchRouting.h"
#include "corwell/CorwellSermonNumberQuery.h"
#include <gtest/gtest.h>

using namespace qm;

namespace {

TEST(SermonNumberQuery, ParsesNumbersInTheirTypedForms) {
    struct Row {
        const char* input;
        std::optional<int64_t> number;
    };
    // 제, 설교 and the spaces are optional, and at most one of 편 and 번 may follow. One to three ASCII
    // digits are read as decimal, so 007 is 7 while 1234 and full-width digits are refused. The
    // parser does not check that such a sermon exists: 0 and 999 are returned as numbers.
    const Row rows[] = {
        {"12", 12},
        {"12편", 12},
        {"12번", 12},
        {"12 편", 12},
        {"제12편", 12},
        {"제 12 번", 12},
        {"설교 12", 12},
        {"설교제12편", 12},
        {"설교 제 12 번", 12},
        {"  12\n", 12},
        {"007", 7},
        {"0", 0},
        {"0편", 0},
        {"150", 150},
        {"999번", 999},
        {"1234", std::nullopt},
        {"12장", std::nullopt},
        {"제12편입니다", std::nullopt},
        {"십이", std::nullopt},
        {"１２", std::nullopt},
        {"", std::nullopt},
        {"편", std::nullopt},
        {"12편번", std::nullopt},
        {"-12", std::nullopt},
        {"설교", std::nullopt},
        {"12 12", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CorwellSermonNumberQuery::parse(QString::fromUtf8(row.input)), row.number) << row.input;
}

TEST(SearchRouting, WhenTheMeaningSearchFollows) {
    // One default-built result is enough, since these rows vary only whether the content search
    // found something.
    const std::vector<CorwellSearchResult> some(1);
    const std::vector<CorwellSearchResult> none;
    struct Row {
        const char* query;
        bool found;
        bool needsAI;
    };
    // Blank input and sermon numbers never lead to the meaning search, even with no results.
    // Otherwise an empty result list does, and so does a query worded as a question or request,
    // whatever was found. Spacing matters: 기도에 대한 설교 counts as such a request, 기도에대한설교 does not. A
    // tab or a full-width space separates words as well.
    const Row rows[] = {
        {"", true, false},
        {"   \n", false, false},
        {"제12편", false, false},
        {"0편", false, false},
        {"1편", false, false},
        {"은혜가 무엇인가?", true, true},
        {"은혜?", true, true},
        {"은혜？", true, false},
        {"은혜？", false, true},  // a full-width mark is no question
        {"기도에 대한 설교", true, true},
        {"기도에대한설교", true, false},
        {"기도 응답", true, false},
        {"기도 응답", false, true},
        {"돈에 관해 재물을 아끼라는 설교 본문", true, true},
        {"설교문 찾아", true, true},
        {"어떻게\t살까", true, true},
        {"인용\u3000추천", true, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CorwellSearchRouting::needsAI(QString::fromUtf8(row.query), row.found ? some : none), row.needsAI)
            << row.query << (row.found ? " (results)" : " (none)");
}

TEST(SearchMode, RawValuesAreTheKoreanTitles) {
    EXPECT_EQ(rawValue(CorwellSearchMode::number), QStringLiteral("번호"));
    EXPECT_EQ(rawValue(CorwellSearchMode::content), QStringLiteral("내용 검색"));
    EXPECT_EQ(rawValue(CorwellSearchMode::meaning), QStringLiteral("의미 검색"));
    EXPECT_EQ(corwellSearchModeFromRawValue(QStringLiteral("의미 검색")), CorwellSearchMode::meaning);
    // The lookup is exact: without its space the title matches no mode, and the answer is nullopt,
    // not a default mode.
    EXPECT_EQ(corwellSearchModeFromRawValue(QStringLiteral("의미검색")), std::nullopt);
}

}  // namespace
