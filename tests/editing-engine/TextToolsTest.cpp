// The text category: spaces, case, sentences and emoji, over Hangul (also decomposed),
// characters outside the BMP and CR LF line breaks.
#include "EngineTestSupport.h"

namespace qm::test {
namespace {

using T = LocalEditingTool;

TEST(TextTools, Spaces) {
    expectTransforms({
        {T::collapseSpaces, u("a \t b"), u("a b")},
        {T::collapseSpaces, u("은혜가  충만합니다"), u("은혜가 충만합니다")},
        {T::collapseSpaces, u("\n\n a"), u("\n\n a")},                  // line breaks are no spaces
        {T::collapseSpaces, u("  앞\t\t"), u(" 앞 ")},                  // ends collapse, never vanish
        {T::collapseSpaces, u("x\u3000\u3000y"), u("x\u3000\u3000y")},  // ideographic space untouched
        {T::collapseSpaces, u("a  \r\n  b"), u("a \r\n b")},
        {T::collapseSpaces, u("\U0001F60A  \U0001F60A"), u("\U0001F60A \U0001F60A")},
        {T::collapseSpaces, u("\u1100\u1161  \u1102\u1161"), u("\u1100\u1161 \u1102\u1161")},
        {T::collapseSpaces, u("없음 없음"), u("없음 없음")},

        {T::trimLines, u("  a  \r\n\tb\t\r"), u("a\nb\n")},
        {T::trimLines, u("\u3000가\u3000\n\u00A0b\u2003"), u("가\nb")},  // every space separator
        {T::trimLines, u("a\n\n  \nb"), u("a\n\n\nb")},                  // blank lines stay, emptied
        {T::trimLines, u("\u200Bx "), u("\u200Bx")},                     // a zero-width space is no space
        {T::trimLines, u("\u2028 a"), u("\u2028 a")},                    // nor is a line separator
        {T::trimLines, u(" \u1100\u1161 \n \U0001F60A "), u("\u1100\u1161\n\U0001F60A")},

        {T::removeAllSpaces, u("함께 기도\t합니다\n다음 줄"), u("함께기도합니다\n다음줄")},
        {T::removeAllSpaces, u("a\u3000b\r\nc"), u("a\u3000b\r\nc")},
    });
}

TEST(TextTools, SpacingAroundPunctuationAndBrackets) {
    expectTransforms({
        {T::normalizeKoreanSpacing, u("은혜가 , 임했습니다 ."), u("은혜가, 임했습니다.")},
        {T::normalizeKoreanSpacing, u("( 안내 )"), u("(안내)")},
        {T::normalizeKoreanSpacing, u("「 말씀 」과 『 책 』"), u("「말씀」과 『책』")},
        {T::normalizeKoreanSpacing, u("【 제목 】《 책 》〈 장 〉[ 주 ]"), u("【제목】《책》〈장〉[주]")},
        {T::normalizeKoreanSpacing, u("a \t;b : c ? d !"), u("a;b: c? d!")},
        {T::normalizeKoreanSpacing, u("끝\n."), u("끝\n.")},           // a line break is kept
        {T::normalizeKoreanSpacing, u("（ 전각 ）"), u("（전각 ）")},  // the full-width closer is not listed
    });
}

TEST(TextTools, EnglishCaseTouchesOnlyAsciiLetters) {
    expectTransforms({
        {T::lowercaseEnglish, u("ÀBC ＡＢＣ"), u("Àbc ＡＢＣ")},
        {T::lowercaseEnglish, u("SCRIVEL Vantor 설교"), u("scrivel vantor 설교")},
        {T::lowercaseEnglish, u("\u0130 \U0001D400Z"), u("\u0130 \U0001D400z")},
        {T::uppercaseEnglish, u("ß straße ｂ"), u("ß STRAßE ｂ")},
        {T::uppercaseEnglish, u("grace\r\n은혜 \U0001F60Aok"), u("GRACE\r\n은혜 \U0001F60AOK")},
    });
}

TEST(TextTools, SentenceCapitals) {
    expectTransforms({
        {T::capitalizeSentences, u("grace is enough. love remains.\nnew line"), u("Grace is enough. Love remains.\nNew line")},
        {T::capitalizeSentences, u("설교 hello"), u("설교 hello")},  // Hangul letters clear the flag
        {T::capitalizeSentences, u("(hello)"), u("(Hello)")},
        {T::capitalizeSentences, u("ßtart. ßo"), u("SStart. SSo")},  // full case mapping
        {T::capitalizeSentences, u("1. item"), u("1. Item")},        // digits keep the flag
        {T::capitalizeSentences, u("a\r\nb"), u("A\r\nb")},          // CR LF is one other character
        {T::capitalizeSentences, u("a\rb?c!d"), u("A\rB?C!D")},
        {T::capitalizeSentences, u("e\u0301t\u00e9. \u00e9t\u00e9"), u("E\u0301t\u00e9. \u00c9t\u00e9")},
        {T::capitalizeSentences, u("hi! 世界 world"), u("Hi! 世界 world")},
        {T::capitalizeSentences, u("ok. \U0001F60A yes"), u("Ok. \U0001F60A Yes")},
        {T::capitalizeSentences, u("  ,hi"), u("  ,Hi")},
        {T::capitalizeSentences, u("\u1100\u1161 x. y"), u("\u1100\u1161 x. Y")},
        {T::capitalizeSentences, u("x.\u0301 y"), u("X.\u0301 y")},  // a marked full stop ends nothing
        {T::capitalizeSentences, u("ｂ. ｃ"), u("Ｂ. Ｃ")},          // full-width Latin letters
        {T::capitalizeSentences, u("!\n?\n.\nz"), u("!\n?\n.\nZ")},
        {T::capitalizeSentences, u("q"), u("Q")},
        {T::capitalizeSentences, QString(), QString()},
    });
}

TEST(TextTools, EmojiGoWhole) {
    expectTransforms({
        {T::removeEmoji, u("오늘도 평안하세요 \U0001F60A"), u("오늘도 평안하세요 ")},  // the space stays
        {T::removeEmoji, u("1\uFE0F\u20E3 x"), u(" x")},                               // keycap sequence
        {T::removeEmoji, u("\u2764\uFE0F love"), u(" love")},
        {T::removeEmoji, u("1 \u2665 # *"), u("1 \u2665 # *")},  // emoji only by property
        {T::removeEmoji, u("\U0001F468\u200D\U0001F469\u200D\U0001F467 가족"), u(" 가족")},
        {T::removeEmoji, u("\U0001F1F0\U0001F1F7 한국"), u(" 한국")},  // a flag
        {T::removeEmoji, u("\u00A9 \u00A9\uFE0F"), u("\u00A9 ")},
        {T::removeEmoji, u("\u1100\u1161\r\n\U0001D400"), u("\u1100\u1161\r\n\U0001D400")},
        {T::removeEmoji, u("\U0001F60A\U0001F60A가\U0001F60A"), u("가")},          // side by side, at both ends
        {T::removeEmoji, u("\U0001F44D\U0001F3FD 좋아요"), u(" 좋아요")},          // a skin tone
        {T::removeEmoji, u("\u2764\uFE0F\u200D\U0001F525!"), u("!")},              // ZWJ after a text-style heart
        {T::removeEmoji, u("\u0600\U0001F60A 끝"), u(" 끝")},                      // a prepended mark goes with it
        {T::removeEmoji, u("가\uFE0F\U0001F60A a\uFE0F"), u("가\uFE0F a\uFE0F")},  // a selector alone is not one
        {T::removeEmoji, u("\u231A\u2319"), u("\u2319")},
        {T::removeEmoji, QString(), QString()},
    });
}

}  // namespace
}  // namespace qm::test
