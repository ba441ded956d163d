// The meaning search's local half: retrieval terms, the sentence index, candidate scores
// and limits, and mapping the model's ranking back to stored sentences.
#include "CorwellTestCollection.h"
#include "corwell/CorwellMeaningSearch.h"
#include "corwell/CorwellSermonError.h"
#include <gtest/gtest.h>

using namespace qm;
using Failure = CorwellMeaningSearch::Failure;
using qm::test::setPages;

namespace {

struct Picked {
    int64_t sermon;
    int64_t center;
    int64_t score;
    bool operator==(const Picked&) const = default;
};

void PrintTo(const Picked& p, std::ostream* os) { *os << p.sermon << "#" << p.center << "=" << p.score; }

std::vector<Picked> picked(const std::vector<CorwellMeaningSearch::Candidate>& list) {
    std::vector<Picked> out;
    for (const auto& c : list) out.push_back({c.sermon.number, c.center, c.score});
    return out;
}

// The generated collection (N = 150) with a few sermons rewritten for these tests. Every
// sermon keeps its vocabulary: the rewritten ones (none of which holds 절약, 청지기 or 낭비)
// end with a page holding 은혜, which stays in all 150.
const std::vector<CorwellMeaningSearch::IndexedSermon>& corpusIndex() {
    static const auto index = [] {
        CorwellSermonLibrary l = qm::test::smallCollection();
        const QString grace = QStringLiteral("하나. 둘. 셋. 은혜 쪽.");
        // "별" in sentences 0, 1, 3, 5, 7 and 9 of one sermon; 은혜 at 13.
        setPages(l, 2, {{21, QStringLiteral("별 가. 별 나. 다. 별 라. 마. 별 바. 사. 별 아. 자. 별 차.")}, {22, grace}});
        // A sentence that with its neighbour "하나." (3 characters) makes a window of exactly
        // 2000 characters, and one of 2001.
        setPages(l, 141, {{300, QStringLiteral("달") + QString(1995, u'가') + u'.'}, {301, grace}});
        setPages(l, 142, {{310, QStringLiteral("해") + QString(1996, u'가') + u'.'}, {311, grace}});
        // The same sentence on two pages.
        setPages(l, 143, {{320, QStringLiteral("첫 문장. 겹친 구름 문장이다.")}, {321, QStringLiteral("겹친 구름 문장이다. 끝. 은혜 쪽.")}});
        return CorwellMeaningSearch::index(l.sermons);
    }();
    return index;
}

int64_t candidateCount(const QString& term, int64_t limit) {
    return int64_t(CorwellMeaningSearch::candidates(corpusIndex(), {term}, limit).size());
}

TEST(RetrievalTerms, QuestionAndModelPhrasesWithTheirWords) {
    EXPECT_EQ(CorwellMeaningSearch::retrievalTerms(QStringLiteral("  돈을\n 아끼라 "), {"재물 사용에 대한 권면", "대한", " 절약 "}),
              (QStringList{"권면", "대한", "돈을 아끼라", "사용에", "재물", "재물 사용에 대한 권면", "절약"}));
    // Words are trimmed of punctuation; 2 to 20 characters; only the first six of a phrase.
    EXPECT_EQ(CorwellMeaningSearch::retrievalTerms(QStringLiteral("q"), {"「재물」, 가 나다 라마 바사 아자 차카 타파"}),
              (QStringList{"q", "「재물」, 가 나다 라마 바사 아자 차카 타파", "나다", "라마", "바사", "아자", "재물"}));
    EXPECT_EQ(CorwellMeaningSearch::retrievalTerms(QStringLiteral("q"), {QString(21, u'가') + QStringLiteral(" 나다")}),
              (QStringList{"q", QString(21, u'가') + QStringLiteral(" 나다"), "나다"}));
}

TEST(RetrievalTerms, FirstEightModelTermsOfAtMostSixtyCharacters) {
    QStringList ten;
    for (int i = 0; i < 10; ++i) ten << QStringLiteral("낱말%1").arg(i);
    EXPECT_EQ(CorwellMeaningSearch::retrievalTerms(QStringLiteral("질문"), ten),
              (QStringList{"낱말0", "낱말1", "낱말2", "낱말3", "낱말4", "낱말5", "낱말6", "낱말7", "질문"}));
    const QString sixty(60, u'가'), sixtyOne(61, u'나');
    EXPECT_EQ(CorwellMeaningSearch::retrievalTerms(sixtyOne, {sixty, sixtyOne}), QStringList{sixty});
    EXPECT_TRUE(CorwellMeaningSearch::retrievalTerms(QStringLiteral("  "), {" ", ""}).isEmpty());
    // Folding: composed, lower case, white space runs one space, punctuation kept.
    EXPECT_EQ(CorwellMeaningSearch::retrievalTerms(text::nfd(QStringLiteral("재물")), {"GRACE,\t\nAbounding!"}),
              (QStringList{"abounding", "grace", "grace, abounding!", "재물"}));
}

TEST(Index, SentencesOfEveryFullTextWithTheirFoldedForms) {
    std::vector<CorwellSermon> sermons(2);
    sermons[0].number = 1;
    sermons[0].fullText = QStringLiteral("  Grace  Abounds.\n\n기도,  응답!");
    sermons[1].number = 2;
    const auto index = CorwellMeaningSearch::index(sermons);
    ASSERT_EQ(index.size(), 2u);
    ASSERT_EQ(index[0].sentenceCount(), 2u);
    EXPECT_EQ(index[0].sentences[0], (CorwellSentenceContext::Sentence{"Grace  Abounds.", {2, 15}}));
    EXPECT_EQ(index[0].normalizedSentence(0), QStringLiteral("grace abounds."));
    EXPECT_EQ(index[0].normalizedSentence(1), QStringLiteral("기도, 응답!"));
    EXPECT_EQ(index[1].sentenceCount(), 0u);
    CancellationToken cancel;
    cancel.cancel();
    EXPECT_THROW(CorwellMeaningSearch::index(sermons, &cancel), CorwellCancelled);
}

TEST(Candidates, WeightsFollowHowManySermonsHoldTheTerm) {
    // Alone in its sentence and with no other term around it, a term scores w + 400:
    // w = 350 in 3 sermons, 340 in 4, 261 in 10 and 0 in all 150.
    EXPECT_EQ(picked(CorwellMeaningSearch::candidates(corpusIndex(), {"절약"}, 24)),
              (std::vector<Picked>{{11, 1, 750}, {57, 1, 750}, {123, 1, 750}}));
    EXPECT_EQ(picked(CorwellMeaningSearch::candidates(corpusIndex(), {"청지기"}, 24)),
              (std::vector<Picked>{{20, 1, 740}, {40, 1, 740}, {60, 1, 740}, {80, 1, 740}}));
    const auto waste = picked(CorwellMeaningSearch::candidates(corpusIndex(), {"낭비"}, 24));
    ASSERT_EQ(waste.size(), 10u);
    EXPECT_EQ(waste.front(), (Picked{5, 1, 661}));
    const auto grace = picked(CorwellMeaningSearch::candidates(corpusIndex(), {"은혜"}, 24));
    ASSERT_EQ(grace.size(), 24u);
    EXPECT_EQ(grace.front(), (Picked{1, 1, 400}));
    EXPECT_EQ(grace[1], (Picked{2, 13, 400}));
    EXPECT_EQ(grace[2], (Picked{3, 1, 400}));
}

TEST(Candidates, NeighbourTermsAddThreeQuartersOfTheirWeightAndThreeHundred) {
    // Sermon 11: "<I장>", 절약 sentence, 은혜 sentence. With both terms the 절약 sentence
    // scores 350 + 400 + (0 × 3 / 4 + 300); the 은혜 sentence 0 + 400 + (350 × 3 / 4 + 300).
    const auto list = picked(CorwellMeaningSearch::candidates(corpusIndex(), {"은혜", "절약", "절약"}, 24));
    ASSERT_GE(list.size(), 6u);
    EXPECT_EQ(list[0], (Picked{11, 1, 1050}));
    EXPECT_EQ(list[1], (Picked{57, 1, 1050}));
    EXPECT_EQ(list[2], (Picked{123, 1, 1050}));
    // 11's 은혜 sentence (center 2) is too close to the one taken; the next is another sermon's.
    EXPECT_EQ(list[3], (Picked{1, 1, 400}));
}

TEST(Candidates, AtMostFourPerSermonAndNoneTooClose) {
    // 별 at 0, 1, 3, 5, 7, 9: 1 is next to 0; 9 would be a fifth, though it outscores every
    // 은혜 candidate of the other sermons (and 2's own 은혜 at 13 would be a fifth too).
    const auto list = picked(CorwellMeaningSearch::candidates(corpusIndex(), {"별", "은혜"}, 24));
    ASSERT_EQ(list.size(), 24u);
    EXPECT_EQ(std::vector<Picked>(list.begin(), list.begin() + 6),
              (std::vector<Picked>{{2, 0, 750}, {2, 3, 750}, {2, 5, 750}, {2, 7, 750}, {1, 1, 400}, {3, 1, 400}}));
}

TEST(Candidates, WindowsOverTwoThousandCharactersGiveNone) {
    EXPECT_EQ(picked(CorwellMeaningSearch::candidates(corpusIndex(), {"달"}, 24)), (std::vector<Picked>{{141, 0, 750}}));
    EXPECT_TRUE(CorwellMeaningSearch::candidates(corpusIndex(), {"해"}, 24).empty());
}

TEST(Candidates, LimitIsClampedToOneAndTwentyFour) {
    EXPECT_EQ(candidateCount("은혜", 0), 1);
    EXPECT_EQ(candidateCount("은혜", -4), 1);
    EXPECT_EQ(candidateCount("은혜", 30), 24);
    EXPECT_EQ(candidateCount("은혜", 5), 5);
    EXPECT_TRUE(CorwellMeaningSearch::candidates(corpusIndex(), {" ", ""}, 24).empty());
}

std::vector<CorwellMeaningSearch::Candidate> graceCandidates() {
    return CorwellMeaningSearch::candidates(corpusIndex(), {"은혜"}, 24);
}

std::optional<Failure::Kind> resolveFailure(const QString& reply) {
    try {
        CorwellMeaningSearch::resolve(reply, graceCandidates());
    } catch (const Failure& e) {
        return e.kind();
    }
    return std::nullopt;
}

QString matches(const std::vector<std::pair<QString, QString>>& list) {
    QStringList items;
    for (const auto& [id, sentence] : list) items << QStringLiteral("{\"id\":%1,\"sentence\":%2}").arg(id, sentence);
    return QStringLiteral("{\"matches\":[") + items.join(u',') + QStringLiteral("]}");
}

TEST(Resolve, BadPicksRefuseTheWholeAnswer) {
    std::vector<std::pair<QString, QString>> many;
    for (int i = 0; i < 25; ++i) many.push_back({QString::number(i % 24), QStringLiteral("1")});
    EXPECT_EQ(resolveFailure(matches(many)), Failure::Kind::invalidResponse);
    many.pop_back();
    EXPECT_EQ(resolveFailure(matches(many)), std::nullopt);
    struct Row {
        const char* id;
        const char* sentence;
    };
    const Row bad[] = {{"24", "1"}, {"-1", "1"}, {"0", "3"}, {"0", "-1"}, {"1.5", "1"}, {"\"1\"", "1"}, {"true", "1"}, {"0", "1.0e0"}, {"null", "1"}};
    for (const auto& row : bad) {
        // A good pick first: it is dropped with the rest.
        const QString reply = matches({{"2", "1"}, {row.id, row.sentence}});
        const bool wholeNumbers = QString::fromUtf8(row.sentence) == QLatin1String("1.0e0");
        EXPECT_EQ(resolveFailure(reply), wholeNumbers ? std::nullopt : std::optional(Failure::Kind::invalidResponse))
            << reply.toStdString();
    }
    EXPECT_EQ(resolveFailure(QStringLiteral("{\"matches\":[{\"id\":0}]}")), Failure::Kind::invalidResponse);
    EXPECT_EQ(resolveFailure(QStringLiteral("{\"picks\":[]}")), Failure::Kind::invalidResponse);
}

TEST(Resolve, PicksBecomeResultsInTheModelsOrder) {
    const auto candidates = graceCandidates();
    // Repeats of one sentence give one result; 13 distinct picks give 12.
    std::vector<std::pair<QString, QString>> picks{{"0", "1"}, {"0", "1"}};
    for (int i = 1; i <= 12; ++i) picks.push_back({QString::number(i), QStringLiteral("1")});
    const auto results = CorwellMeaningSearch::resolve(matches(picks), candidates);
    ASSERT_EQ(results.size(), 12u);
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].score, 1000 - int64_t(i));
        EXPECT_EQ(results[i].sermonNumber, candidates[i].sermon.number);
    }
    EXPECT_EQ(results.back().score, 989);
}

TEST(Resolve, PassageAtTheFirstSentenceHasTwoSentences) {
    // 별 at sentence 0 of sermon 2: the passage is sentence 0 and sentence 1.
    const auto candidates = CorwellMeaningSearch::candidates(corpusIndex(), {"별"}, 24);
    ASSERT_EQ(candidates.front().center, 0);
    const auto results = CorwellMeaningSearch::resolve(QStringLiteral("{\"matches\":[{\"id\":0,\"sentence\":1}]}"), candidates);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].snippet, QStringLiteral("별 나."));
    EXPECT_EQ(results[0].readingRange, (text::Utf16Range{5, 4}));
    EXPECT_EQ(results[0].page, 21);
    EXPECT_EQ(results[0].context, (CorwellSearchContext{"별 가.", "별 나.", "다.", "별 가. 별 나. 다."}));
    EXPECT_THROW(CorwellMeaningSearch::resolve(QStringLiteral("{\"matches\":[{\"id\":0,\"sentence\":2}]}"), candidates), Failure);
}

TEST(Resolve, SentenceOnTwoPagesHasARangeButNoPage) {
    const auto candidates = CorwellMeaningSearch::candidates(corpusIndex(), {"구름"}, 24);
    ASSERT_EQ(picked(candidates), (std::vector<Picked>{{143, 1, 750}}));
    const auto results = CorwellMeaningSearch::resolve(QStringLiteral("```json\n{\"matches\":[{\"id\":0,\"sentence\":1},{\"id\":0,\"sentence\":2}]}\n```"), candidates);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].snippet, QStringLiteral("겹친 구름 문장이다."));
    EXPECT_EQ(results[0].page, std::nullopt);
    EXPECT_EQ(results[0].readingRange, (text::Utf16Range{6, 11}));
    EXPECT_EQ(results[1].snippet, QStringLiteral("겹친 구름 문장이다."));  // the copy on page 321
    EXPECT_EQ(results[1].page, std::nullopt);
    EXPECT_EQ(results[1].readingRange, (text::Utf16Range{19, 11}));
}

}  // namespace
