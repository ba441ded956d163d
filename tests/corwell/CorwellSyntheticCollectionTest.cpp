// The generated collection is what the tests and benchmarks rely on: it passes the full
// validation, carries the features it promises and is the same for the same options.
#include "CorwellTestCollection.h"
#include <gtest/gtest.h>
#include <set>

using namespace qm;

namespace {

std::set<int64_t> sermonsContaining(const CorwellSermonLibrary& library, const QString& word) {
    std::set<int64_t> out;
    for (const auto& s : library.sermons) {
        bool found = s.fullText.contains(word) || s.koreanTitle.contains(word);
        for (const auto& p : s.pages) found = found || p.text.contains(word);
        if (found) out.insert(s.number);
    }
    return out;
}

TEST(SyntheticCollection, FullSizePassesValidationWithKnownShape) {
    const QByteArray bytes = synthetic::corwellCollectionBytes();
    EXPECT_GT(bytes.size(), 10'000'000);
    EXPECT_LT(bytes.size(), 30'000'000);
    const auto library = CorwellSermonService::decodeAndValidate(bytes);
    size_t pages = 0;
    for (const auto& s : library.sermons) pages += s.pages.size();
    EXPECT_EQ(pages, 2663u);  // 2,680 printed pages less one gap in each of 17 sermons
    EXPECT_EQ(synthetic::corwellCollectionBytes(), bytes);
    EXPECT_NE(synthetic::corwellCollectionBytes({.seed = 7}), bytes);
}

TEST(SyntheticCollection, VocabularyHasItsDocumentFrequencies) {
    const auto& library = qm::test::smallCollection();
    EXPECT_EQ(sermonsContaining(library, QStringLiteral("절약")), (std::set<int64_t>{11, 57, 123}));
    EXPECT_EQ(sermonsContaining(library, QStringLiteral("청지기")), (std::set<int64_t>{20, 40, 60, 80}));
    EXPECT_EQ(sermonsContaining(library, QStringLiteral("낭비")),
              (std::set<int64_t>{5, 20, 35, 50, 65, 80, 95, 110, 125, 140}));
    EXPECT_EQ(sermonsContaining(library, QStringLiteral("은혜")).size(), 150u);
}

TEST(SyntheticCollection, CarriesTheFeaturesTheCodeMustHandle) {
    const auto& l = qm::test::smallCollection();
    const auto& byNumber = [&](int64_t n) -> const CorwellSermon& {
        return *std::find_if(l.sermons.begin(), l.sermons.end(), [&](const auto& s) { return s.number == n; });
    };
    // Section lines rendered in the full text: ASCII, number forms with spaces and a tab, small forms.
    EXPECT_TRUE(byNumber(1).fullText.startsWith(QStringLiteral("<I장>\n")));
    EXPECT_TRUE(byNumber(2).fullText.startsWith(QStringLiteral("  <I장>\t\n")));
    EXPECT_TRUE(byNumber(5).fullText.startsWith(QStringLiteral("<I장>\n")));
    EXPECT_TRUE(byNumber(2).pages.front().text.startsWith(QString::fromUtf16(u"  \u2160\t\n")));
    EXPECT_TRUE(byNumber(5).pages.front().text.startsWith(QString::fromUtf16(u"\u2170\n")));
    EXPECT_TRUE(byNumber(99).fullText.contains(QStringLiteral("\nIIII\r\n")));
    // CR LF pages (99 is one of them), references after a full stop, titles present, absent and null.
    EXPECT_TRUE(byNumber(3).pages.front().text.contains(QStringLiteral("\r\n")));
    EXPECT_FALSE(byNumber(4).pages.front().text.contains(u'\r'));
    EXPECT_EQ(std::count_if(l.sermons.begin(), l.sermons.end(),
                            [](const auto& s) { return s.fullText.contains(QStringLiteral(".(요 3:16)")); }) > 20,
              true);
    EXPECT_EQ(byNumber(3).englishTitle, std::nullopt);
    EXPECT_EQ(byNumber(7).englishTitle, std::nullopt);
    EXPECT_EQ(byNumber(8).englishTitle, QStringLiteral("Synthetic Sermon 8"));
    EXPECT_EQ(byNumber(15).scripture, std::nullopt);
    // Reading texts: a real one joins the pages by one line feed and a space where a
    // sentence runs across the page break; a blank one falls back to the pages.
    const auto& six = byNumber(6);
    ASSERT_TRUE(six.readingText);
    EXPECT_TRUE(six.fullText.contains(QStringLiteral("다음 쪽으로 이어지는 문장의 끝입니다.")));
    EXPECT_FALSE(six.fullText.contains(QStringLiteral("\n\n")));
    const auto& twelve = byNumber(12);
    ASSERT_TRUE(twelve.readingText);
    EXPECT_TRUE(twelve.fullText.contains(QStringLiteral("\n\n")));
    // Gaps inside a page range.
    const auto& four = byNumber(4);
    EXPECT_EQ(four.pages[2].page, four.startPage + 3);
}

}  // namespace
