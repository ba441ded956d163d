// Sentences with exact positions, references kept with their sentence, contexts and the
// best sentence for a literal query.
#include "corwell/CorwellSentenceContext.h"
#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace qm;
using Sentence = CorwellSentenceContext::Sentence;

namespace qm {
void PrintTo(const CorwellSentenceContext::Sentence& s, std::ostream* os) {
    *os << "\"" << s.text.toStdString() << "\"@" << s.range.location << "+" << s.range.length;
}
}  // namespace qm

namespace {

// Sentences written as (text, location); the length is the text's.
std::vector<Sentence> expected(std::initializer_list<std::pair<const char16_t*, qsizetype>> list) {
    std::vector<Sentence> out;
    for (const auto& [t, at] : list) {
        const QString s = QString::fromUtf16(t);
        out.push_back({s, {at, s.size()}});
    }
    return out;
}

void expectSentences(const char16_t* text, const std::vector<Sentence>& want) {
    const QString s = QString::fromUtf16(text);
    const auto got = CorwellSentenceContext::sentences(s);
    EXPECT_EQ(got, want) << s.toStdString();
    for (const auto& g : got) EXPECT_EQ(s.mid(g.range.location, g.range.length), g.text);
}

TEST(Sentences, EmptyAndWhiteSpaceTextsHaveNone) {
    for (const char16_t* t : {u"", u"  \n\t\u3000 ", u"\r\n"}) {
        EXPECT_TRUE(CorwellSentenceContext::sentences(QString::fromUtf16(t)).empty());
        EXPECT_EQ(CorwellSentenceContext::best(QString::fromUtf16(t), {QStringLiteral("a")}), std::nullopt);
    }
}

TEST(Sentences, TrimmedWithTheirExactRanges) {
    expectSentences(u"  첫 문장입니다.  둘째 문장이 있나요?\n\n셋째!  ",
                    expected({{u"첫 문장입니다.", 2}, {u"둘째 문장이 있나요?", 12}, {u"셋째!", 25}}));
    expectSentences(u"\U0001F600 웃음.\r\n다음 줄", expected({{u"\U0001F600 웃음.", 0}, {u"다음 줄", 8}}));
}

TEST(Sentences, ReferenceAfterTheFullStopStaysWithItsSentence) {
    struct Row {
        const char16_t* text;
        std::vector<Sentence> sentences;
    };
    const Row rows[] = {
        {u"하나님은 사랑이시라.(요일 4:8) 그러므로 우리도 사랑합시다.",
         expected({{u"하나님은 사랑이시라.(요일 4:8)", 0}, {u"그러므로 우리도 사랑합시다.", 20}})},
        {u"그가 말씀하셨다.(요 3:16)", expected({{u"그가 말씀하셨다.(요 3:16)", 0}})},
        {u"그가 말씀하셨다.(요 3:16)\n다음 문장이다.", expected({{u"그가 말씀하셨다.(요 3:16)", 0}, {u"다음 문장이다.", 18}})},
        {u"사랑하라!(1 고린도전서 13:4-7) 끝.", expected({{u"사랑하라!(1 고린도전서 13:4-7)", 0}, {u"끝.", 22}})},
        {u"복이 있다?(마 5:3; 6:1) 그렇다.", expected({{u"복이 있다?(마 5:3; 6:1)", 0}, {u"그렇다.", 19}})},
        {u"하셨다.(  요 3:16  ) 이어서.", expected({{u"하셨다.(  요 3:16  )", 0}, {u"이어서.", 17}})},
        // Two cut references in a row: the second is found after the first rest is dropped.
        {u"가.(요 1:1)\n나.(요 1:2) 다.", expected({{u"가.(요 1:1)", 0}, {u"나.(요 1:2)", 10}, {u"다.", 20}})},
        // Not references: left as the sentence break made them.
        {u"하셨다.(이것은 예이다) 그러므로 끝.", expected({{u"하셨다.(", 0}, {u"이것은 예이다) 그러므로 끝.", 5}})},
        {u"하셨다.(요 3장 16절) 그러므로 끝.", expected({{u"하셨다.(", 0}, {u"요 3장 16절) 그러므로 끝.", 5}})},
        {u"하셨다.(요 3:16 그러므로 끝.", expected({{u"하셨다.(", 0}, {u"요 3:16 그러므로 끝.", 5}})},
    };
    for (const auto& row : rows) expectSentences(row.text, row.sentences);
}

TEST(Sentences, ReferenceJoinIsLimitedToOneHundredUnits) {
    // gap + reference + ")" = 0 + 99 + 1 = 100 joins; one more unit of gap does not.
    const QString reference = QStringLiteral("요") + QString(91, u' ') + QStringLiteral("3:16");  // 96 units
    const QString at100 = QStringLiteral("끝.(") + QStringLiteral("   ") + reference + QStringLiteral(") 다음.");
    const auto joined = CorwellSentenceContext::sentences(at100);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0].text, at100.left(3 + 3 + 96 + 1));
    const QString at101 = QStringLiteral("끝.(") + QStringLiteral("    ") + reference + QStringLiteral(") 다음.");
    const auto apart = CorwellSentenceContext::sentences(at101);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_EQ(apart[0].text, QStringLiteral("끝.("));
}

TEST(Sentences, ContextOfFirstMiddleLastAndOnlySentence) {
    const QString text = QStringLiteral("가 문장.  나 문장.\n\n다 문장.");
    const auto s = CorwellSentenceContext::sentences(text);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(CorwellSentenceContext::context(text, s, 0),
              (CorwellSearchContext{"", "가 문장.", "나 문장.", "가 문장.  나 문장."}));
    EXPECT_EQ(CorwellSentenceContext::context(text, s, 1),
              (CorwellSearchContext{"가 문장.", "나 문장.", "다 문장.", "가 문장.  나 문장.\n\n다 문장."}));
    EXPECT_EQ(CorwellSentenceContext::context(text, s, 2),
              (CorwellSearchContext{"나 문장.", "다 문장.", "", "나 문장.\n\n다 문장."}));
    const QString only = QStringLiteral("  홀로 선 문장.  ");
    const auto one = CorwellSentenceContext::sentences(only);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(CorwellSentenceContext::context(only, one, 0), (CorwellSearchContext{"", "홀로 선 문장.", "", "홀로 선 문장."}));
}

TEST(Sentences, BestHoldsMostTokensEarliestAmongEquals) {
    const QString text = QStringLiteral("은혜가 있다. 기도와 응답. 기도, 기도! 응답과 기도.");
    struct Row {
        QStringList tokens;
        const char* match;
    };
    const Row rows[] = {
        {{"기도", "응답"}, "기도와 응답."},  // two sentences hold both; the earlier wins
        {{"기도", "기도"}, "기도와 응답."},  // repeats count, but each once per sentence
        {{"은혜"}, "은혜가 있다."},
        {{"없는말"}, "은혜가 있다."},  // nothing found: the first sentence
        {{"grace"}, "Grace Abounds."},
    };
    for (const auto& row : rows) {
        const QString t = row.tokens == QStringList{"grace"} ? QStringLiteral("첫째. Grace Abounds.") : text;
        const auto best = CorwellSentenceContext::best(t, row.tokens);
        ASSERT_TRUE(best);
        EXPECT_EQ(best->match, QString::fromUtf8(row.match)) << row.tokens.join(',').toStdString();
    }
    // A text that is not all ASCII and Hangul syllables is folded sentence by sentence.
    EXPECT_EQ(QM_VALUE(CorwellSentenceContext::best(QStringLiteral("첫째. ΣΟΦΙΑ 말씀. 셋째."), {QStringLiteral("σοφια")})).match,
              QStringLiteral("ΣΟΦΙΑ 말씀."));
    // The winner's reference after its full stop, and the sentence after it, are part of its context.
    EXPECT_EQ(CorwellSentenceContext::best(QStringLiteral("기도합니다.(요 3:16) 다음 문장. 셋째."), {QStringLiteral("기도")}),
              (CorwellSearchContext{QString(), QStringLiteral("기도합니다.(요 3:16)"), QStringLiteral("다음 문장."),
                                    QStringLiteral("기도합니다.(요 3:16) 다음 문장.")}));
    EXPECT_EQ(CorwellSentenceContext::best(QStringLiteral("첫째. 기도와 응답. 셋째.(롬 8:28) 넷째 기도와 응답."),
                                           {QStringLiteral("기도"), QStringLiteral("응답")}),
              (CorwellSearchContext{QStringLiteral("첫째."), QStringLiteral("기도와 응답."), QStringLiteral("셋째.(롬 8:28)"),
                                    QStringLiteral("첫째. 기도와 응답. 셋째.(롬 8:28)")}));
    // Decomposed Hangul in the text is composed before counting.
    const QString decomposed = QStringLiteral("첫째. ") + QString::fromUtf16(u"\u1100\u1175\u1103\u1169.");
    EXPECT_EQ(QM_VALUE(CorwellSentenceContext::best(decomposed, {QStringLiteral("기도")})).match,
              QString::fromUtf16(u"\u1100\u1175\u1103\u1169."));
}

}  // namespace
