/*
 * Checks which form of five Korean particles goes with the word before it. A table pairs each word
 * with the form expected in each role, and a loop asks particle() for all five. A second test
 * covers withParticle(), which puts the chosen form straight after the word with no space between.
 */
#include "foundation/KoreanParticle.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TestSupport.h"

using namespace qm::korean;

// Four of the roles split on whether the last syllable read has a final consonant; direction
// splits differently, because a final ㄹ takes 로 just as an open syllable does. "Writer 1" is read
// 일 and so expects 을, 이, 은 and 과 but 로, while "Writer 3", read 삼, expects 으로.
TEST(KoreanParticle, FormFollowsTheLastSyllableAsRead) {
    struct Row {
        QString word, object, subject, topic, direction, with;
    };
    // Rows are filled by position, so the forms must stay in the order object, subject, topic,
    // direction, with.
    const Row rows[] = {
        // Hangul: open syllable, closed syllable, ㄹ.
        {q(u8"스크리벨"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"로"), q(u8"과")},
        {q(u8"찬송가 가사"), q(u8"를"), q(u8"가"), q(u8"는"), q(u8"로"), q(u8"와")},
        {q(u8"성경"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"으로"), q(u8"과")},
        {q(u8"개역개정"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"으로"), q(u8"과")},
        {q(u8"서식 텍스트"), q(u8"를"), q(u8"가"), q(u8"는"), q(u8"로"), q(u8"와")},
        // Latin words as usually read.
        {q("LibreOffice Writer"), q(u8"를"), q(u8"가"), q(u8"는"), q(u8"로"), q(u8"와")},
        {q("Quillmere Test Host"), q(u8"를"), q(u8"가"), q(u8"는"), q(u8"로"), q(u8"와")},
        {q("Google"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"로"), q(u8"과")},
        {q("Zoom"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"으로"), q(u8"과")},
        {q("Chat"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"으로"), q(u8"과")},
        {q("Word"), q(u8"를"), q(u8"가"), q(u8"는"), q(u8"로"), q(u8"와")},
        // Capitals read letter by letter.
        {q("XML"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"로"), q(u8"과")},
        {q("RTF"), q(u8"를"), q(u8"가"), q(u8"는"), q(u8"로"), q(u8"와")},
        {q("HTML"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"로"), q(u8"과")},
        {q("SCW"), q(u8"를"), q(u8"가"), q(u8"는"), q(u8"로"), q(u8"와")},
        {q("ESV"), q(u8"를"), q(u8"가"), q(u8"는"), q(u8"로"), q(u8"와")},
        {q("KJV"), q(u8"를"), q(u8"가"), q(u8"는"), q(u8"로"), q(u8"와")},
        {q("NIV"), q(u8"를"), q(u8"가"), q(u8"는"), q(u8"로"), q(u8"와")},
        {q("GPT-5 PRO"), q(u8"를"), q(u8"가"), q(u8"는"), q(u8"로"), q(u8"와")},
        {q("UN"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"으로"), q(u8"과")},
        // Digits as Sino-Korean numbers.
        {q("Writer 1"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"로"), q(u8"과")},
        {q("Writer 2"), q(u8"를"), q(u8"가"), q(u8"는"), q(u8"로"), q(u8"와")},
        {q("Writer 3"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"으로"), q(u8"과")},
        {q("Writer 6"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"으로"), q(u8"과")},
        {q("Writer 7"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"로"), q(u8"과")},
        {q("Writer 9"), q(u8"를"), q(u8"가"), q(u8"는"), q(u8"로"), q(u8"와")},
        {q("Writer 10"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"으로"), q(u8"과")},
        {q("Writer 2000"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"으로"), q(u8"과")},
        {q("0"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"으로"), q(u8"과")},
        // Closing marks are not read.
        {q(u8"‘말씀’"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"으로"), q(u8"과")},
        {q(u8"성경(개역개정)"), q(u8"을"), q(u8"이"), q(u8"은"), q(u8"으로"), q(u8"과")},
    };
    for (const auto& r : rows) {
        // The checks below are shared by all rows, so a failure needs the word to show which row
        // it came from.
        SCOPED_TRACE(r.word.toStdString());
        EXPECT_EQ(particle(r.word, Particle::object), r.object);
        EXPECT_EQ(particle(r.word, Particle::subject), r.subject);
        EXPECT_EQ(particle(r.word, Particle::topic), r.topic);
        EXPECT_EQ(particle(r.word, Particle::direction), r.direction);
        EXPECT_EQ(particle(r.word, Particle::with), r.with);
    }
}

// One open Hangul ending and one Latin word are enough here, since the choice of form is covered
// by the table above.
TEST(KoreanParticle, WithParticleJoinsWordAndParticle) {
    EXPECT_EQ(withParticle(q(u8"찬송가 가사"), Particle::object), q(u8"찬송가 가사를"));
    EXPECT_EQ(withParticle(q("LibreOffice Writer"), Particle::with), q(u8"LibreOffice Writer와"));
}
