/*
 * Checks how the alias table that maps typed book names to books is built and ordered. Small
 * libraries of names without chapters go through makeBibleIndex, and lookups take the first alias
 * that begins the input. The table's order therefore decides which book is found.
 */
#include "SermonTestData.h"
#include "sermon-data/SermonDataService.h"
#include <gtest/gtest.h>

using namespace qm;

namespace {

BibleLibrary library(const QString& translation, std::vector<std::tuple<QString, QString, QStringList>> books) {
    BibleLibrary lib;
    lib.version = 1;
    lib.translation = translation;
    for (auto& [name, shortName, aliases] : books) {
        BibleBook b;
        b.name = name;
        b.shortName = shortName;
        b.aliases = aliases;
        lib.books.push_back(std::move(b));
    }
    return lib;
}

// The book of the first alias that is a prefix of the compact input.
QString bookFor(const SermonDataService::BibleIndex& index, const QString& input) {
    // The input is compacted in the same way as the aliases, or spaces and case would defeat the
    // prefix match.
    const QString r = SermonDataService::compact(input);
    for (const auto& [alias, book] : index.aliases)
        if (r.startsWith(alias)) return index.library.books[book].name;
    return {};
}

TEST(BibleBookIndex, LongestAliasWinsAndEqualLengthsSortAscending) {
    const auto index = SermonDataService::makeBibleIndex(
        library("개역개정", {{"요한복음", "요", {}}, {"요한일서", "요일", {}}, {"Genesis", "Gen", {"Gn"}}}), nullptr, nullptr);
    // Both "요" and "요일" begin this input; with the shorter one first, 요한복음 would be found instead.
    EXPECT_EQ(bookFor(index, "요일 1:1"), "요한일서");
    EXPECT_EQ(bookFor(index, "요한 1:1"), "요한복음");
    EXPECT_EQ(bookFor(index, "요한1서 1:1"), "요한일서");
    EXPECT_EQ(bookFor(index, "gen 1:1"), "Genesis");
    for (size_t i = 1; i < index.aliases.size(); ++i) {
        const auto& a = index.aliases[i - 1].first;
        const auto& b = index.aliases[i].first;
        // Equal neighbours are allowed, since two books may share an alias.
        EXPECT_TRUE(a.size() > b.size() || (a.size() == b.size() && a <= b)) << a.toStdString() << " " << b.toStdString();
    }
}

TEST(BibleBookIndex, RepeatedCandidatesAreAddedOnceAndLxxGetsItsExtraName) {
    // The name "에스라" and the spaced alias "에 스 라" compact to the same key, which must be listed
    // once.
    const auto index = SermonDataService::makeBibleIndex(
        library("개역개정", {{"에스라", "라", {"에 스 라", "Ezra"}}, {"에스드라1서", "1에스", {}}}), nullptr, nullptr);
    int ezra = 0;
    for (const auto& [alias, book] : index.aliases) ezra += alias == u"에스라";
    EXPECT_EQ(ezra, 1);
    // The pair 라/스 lists each other.
    EXPECT_EQ(bookFor(index, "스 1:1"), "에스라");
    EXPECT_EQ(bookFor(index, "제3에스드라 1:1"), "");
    const auto lxx = SermonDataService::makeBibleIndex(
        library("LXX(칠십인역) 헬라어 성경", {{"에스드라1서", "1에스", {}}}), nullptr, nullptr);
    EXPECT_EQ(bookFor(lxx, "제3에스드라 1:1"), "에스드라1서");
}

TEST(BibleBookIndex, ExtraAliasTableHas48Shorts) {
    // Adding or removing a book's extra aliases means changing this count too.
    EXPECT_EQ(SermonDataService::extraAliasesByShort().size(), 48u);
    EXPECT_EQ(SermonDataService::extraAliasesByShort().at("요삼").size(), 4);
}

}  // namespace
