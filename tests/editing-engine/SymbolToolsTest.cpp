// Dashes, ellipses, punctuation, brackets, symbols, tabs and character widths.
#include "EngineTestSupport.h"

namespace qm::test {
namespace {

using T = LocalEditingTool;

// Each tool works on a closed set of characters, and the rows that come back unchanged mark its
// limits: some dash shapes, mixed runs and corner brackets stay as they are.
TEST(SymbolTools, MarksAndBrackets) {
    expectTransforms({
        {T::normalizeDashes, u("은혜—사랑–소망"), u("은혜-사랑-소망")},
        {T::normalizeDashes, u("a−b ‐ ― －"), u("a-b ‐ ― －")},

        {T::normalizeEllipsis, u("잠시만......"), u("잠시만…")},
        {T::normalizeEllipsis, u("잠시만.."), u("잠시만…")},
        {T::normalizeEllipsis, u("……"), u("…")},
        {T::normalizeEllipsis, u("."), u(".")},
        {T::normalizeEllipsis, u(".…"), u(".…")},  // a mixed run is not joined
        {T::normalizeEllipsis, u("a...b....c"), u("a…b…c")},

        {T::removeRepeatedPunctuation, u("정말입니까???"), u("정말입니까?")},
        {T::removeRepeatedPunctuation, u("정말?!"), u("정말?!")},
        {T::removeRepeatedPunctuation, u("!!??"), u("!?")},
        {T::removeRepeatedPunctuation, u("。。！！？？..."), u("。！？...")},

        {T::normalizeBrackets, u("（안내）"), u("(안내)")},
        {T::normalizeBrackets, u("【안내】「말」"), u("【안내】「말」")},
        {T::normalizeBrackets, u("［１］｛x｝"), u("[１]{x}")},

        {T::wrapParentheses, u("참고"), u("(참고)")},
        {T::wrapParentheses, u("a\r\nb\n"), u("(a\r\nb\n)")},
        {T::wrapCornerQuotes, u("믿음"), u("「믿음」")},
    });
}

// Removed symbols leave no space behind, so "3-1" becomes 31. Plain ASCII quotes, brackets and
// sentence marks stay, but curly quotes and corner brackets go. A combining accent goes while its
// base letter stays.
TEST(SymbolTools, RemovingSymbols) {
    expectTransforms({
        {T::removeSymbols, u("안내◆ 말씀★"), u("안내 말씀")},
        {T::removeSymbols, u("3-1 50%"), u("31 50")},
        {T::removeSymbols, u("A·B"), u("AB")},
        {T::removeSymbols, u("①번 Ⅻ"), u("①번 Ⅻ")},  // numbers of every kind stay
        {T::removeSymbols, u("“인용” …「끝」"), u("인용 끝")},
        {T::removeSymbols, u("'a' \"b\" (c) [d]; e: f, g. h! i?"), u("'a' \"b\" (c) [d]; e: f, g. h! i?")},
        {T::removeSymbols, u("e\u0301 \u1100\u1161\u3000₩1,000\r\n\U0001F60Ax"), u("e \u1100\u1161\u30001,000\r\nx")},
    });
}

// A tab is four spaces whatever its column. Going back, each full group of four becomes a tab and
// the rest follows it: five spaces give a tab and one space.
TEST(SymbolTools, TabsAndWidths) {
    expectTransforms({
        {T::tabsToSpaces, u("항목\t탭\t내용"), u("항목    탭    내용")},
        {T::spacesToTabs, u("a     b"), u("a\t b")},
        {T::spacesToTabs, u("a        b"), u("a\t\tb")},
        {T::spacesToTabs, u("a   b"), u("a   b")},
        {T::fullWidthToHalfWidth, u("ＡＢＣ１２３ ｚＺ０９"), u("ABC123 zZ09")},
        {T::fullWidthToHalfWidth, u("！\u3000（"), u("！\u3000（")},
        {T::halfWidthToFullWidth, u("ABC123"), u("ＡＢＣ１２３")},
        {T::halfWidthToFullWidth, u("a-b c! \U0001F60A"), u("ａ-ｂ ｃ! \U0001F60A")},
    });
    // The round trip holds because the two spaces do not touch a tab. Next to one they would make
    // a run of six, which would come back as a tab followed by two spaces.
    const QString start = u("a\tb  c\r\n\t");
    EXPECT_EQ(LocalEditingEngine::transform(LocalEditingEngine::transform(start, T::tabsToSpaces), T::spacesToTabs), start);
}

}  // namespace
}  // namespace qm::test
