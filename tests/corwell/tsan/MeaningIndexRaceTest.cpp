// Two first meaning searches at once on one service: both build the sentence index outside
// the lock, both succeed, and the first index stored is the one that stays. Built a second
// time under ThreadSanitizer (tests_corwell_tsan).
#include "../CorwellTestCollection.h"
#include "corwell/CorwellMeaningSearch.h"
#include "corwell/CorwellSermonError.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace qm;

namespace {

TEST(MeaningIndexRace, TwoFirstSearchesAtOnceShareOneCachedIndex) {
    const auto service = qm::test::serviceOver(qm::test::smallCollection());
    ASSERT_EQ(service->cachedMeaningIndex(), nullptr);
    const QStringList terms{QStringLiteral("절약"), QStringLiteral("은혜")};
    std::atomic<int> ready{0};
    std::vector<CorwellMeaningCandidate> first, second;
    auto search = [&](std::vector<CorwellMeaningCandidate>& out) {
        ++ready;
        while (ready.load() < 2) std::this_thread::yield();
        out = service->meaningCandidates(terms, 24);
    };
    std::thread a(search, std::ref(first));
    std::thread b(search, std::ref(second));
    a.join();
    b.join();

    const auto cached = service->cachedMeaningIndex();
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->size(), 150u);
    ASSERT_EQ(first.size(), 24u);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].sermon.number, second[i].sermon.number);
        EXPECT_EQ(first[i].center, second[i].center);
        EXPECT_EQ(first[i].score, second[i].score);
    }
    EXPECT_EQ(first.front().score, 1050);
    // Later searches reuse the stored index.
    service->meaningCandidates(terms, 24);
    EXPECT_EQ(service->cachedMeaningIndex(), cached);
}

TEST(MeaningIndexRace, CancelledBuildIsNotCached) {
    const auto service = qm::test::serviceOver(qm::test::smallCollection());
    CancellationToken cancel;
    cancel.cancel();
    EXPECT_THROW(service->meaningCandidates({QStringLiteral("절약")}, 24, &cancel), CorwellCancelled);
    EXPECT_EQ(service->cachedMeaningIndex(), nullptr);
    EXPECT_EQ(service->meaningCandidates({QStringLiteral("절약")}, 24).size(), 3u);
    EXPECT_NE(service->cachedMeaningIndex(), nullptr);
}

}  // namespace
