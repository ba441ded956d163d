// Paragraphs, lists and line order. Line tools always answer with LF line breaks.
#include "EngineTestSupport.h"

namespace qm::test {
namespace {

using T = LocalEditingTool;

TEST(LineTools, BlankLinesAndJoining) {
    expectTransforms({
        {T::collapseBlankLines, u("첫 문단\n\n\n둘째 문단"), u("첫 문단\n\n둘째 문단")},
        {T::collapseBlankLines, u("a\n  \n\nb"), u("a\n\nb")},
        {T::collapseBlankLines, u("a\n\n\n"), u("a\n\n")},
        {T::collapseBlankLines, u("\n\n\nx"), u("\n\nx")},  // no break before the first empty line
        {T::collapseBlankLines, u("a\r\n\r\n\r\nb"), u("a\n\nb")},
        {T::collapseBlankLines, u("a\n \t\nb"), u("a\n \t\nb")},  // one blank line stays as it is
        {T::collapseBlankLines, u("a\rb"), u("a\nb")},

        {T::removeBlankLines, u("a\n  \nb\n"), u("a\nb")},
        {T::removeBlankLines, u("\u3000\n가\r\n\t"), u("가")},
        {T::removeBlankLines, u(" x \n\n"), u(" x ")},  // kept lines are not trimmed

        {T::joinLines, u("a\n\nb"), u("a b")},
        {T::joinLines, u("a \n b"), u("a b")},
        {T::joinLines, u("한 문장이\r\n두 줄로  끊겼습니다.\n"), u("한 문장이 두 줄로 끊겼습니다. ")},
        {T::joinLines, u("x\u3000\ny"), u("x\u3000 y")},

        {T::splitSentences, u("기도합니다. 함께합니다."), u("기도합니다.\n함께합니다.")},
        {T::splitSentences, u("a.\n\nb"), u("a.\nb")},
        {T::splitSentences, u("3.14 원"), u("3.14 원")},
        {T::splitSentences, u("정말? 네！ 좋아요。 끝"), u("정말?\n네！\n좋아요。\n끝")},
        {T::splitSentences, u("끝.\r\n다음 \U0001F60A. x"), u("끝.\n다음 \U0001F60A.\nx")},
        // Dates, among them the application's own forms, stay on one line.
        {T::splitSentences, u("예배는 2026. 9. 3.(목) 입니다. 오세요."), u("예배는 2026. 9. 3.(목) 입니다.\n오세요.")},
        {T::splitSentences, u("2026. 09. 09. (수) 모임. 끝"), u("2026. 09. 09. (수) 모임.\n끝")},
        {T::splitSentences, u("2026. 09.09 (수요일)"), u("2026. 09.09 (수요일)")},
        {T::splitSentences, u("합계 25.\n3번 찬송. 4장"), u("합계 25.\n3번 찬송.\n4장")},
        {T::splitSentences, u("마쳤습니다. 2부는 3시."), u("마쳤습니다.\n2부는 3시.")},
    });
}

TEST(LineTools, PdfCleanup) {
    expectTransforms({
        {T::pdfCleanup, u("PDF에서\n끊긴 문장을\n가져왔습니다."), u("PDF에서 끊긴 문장을 가져왔습니다.")},
        {T::pdfCleanup, u("a\n\n\n\nb"), u("a\n\n\n\nb")},  // the empty middle paragraph survives
        {T::pdfCleanup, u("a\r\n b \r\n\r\nc"), u("a b\n\nc")},
        {T::pdfCleanup, u("a\n\n\nb"), u("a\n\nb")},        // a paragraph starting with a break
        {T::pdfCleanup, u("하이\n-\n픈"), u("하이 - 픈")},  // hyphens are not rejoined
        {T::pdfCleanup, u("a\n  \nb"), u("a b")},           // a spaces-only line separates nothing
        {T::pdfCleanup, u("x\u2028y\u2029z\rw"), u("x y z w")},
    });
}

TEST(LineTools, Lists) {
    expectTransforms({
        {T::bulletList, u("기도\n\n- 말씀"), u("• 기도\n\n• 말씀")},
        {T::numberedList, u("기도\n  \n말씀"), u("1. 기도\n\n2. 말씀")},
        {T::numberedList, u("3) a\n9. b"), u("1. a\n2. b")},
        {T::numberedList, u("１. 전각 숫자"), u("1. 전각 숫자")},  // any decimal digit makes a marker
        {T::bulletList, u("2024. 5. 3 일정"), u("• 5. 3 일정")},
        {T::dashList, u("-"), u("- ")},
        {T::squareList, u("• 기도\r\n○ 말씀"), u("□ 기도\n□ 말씀")},
        {T::circleList, u("  ※ 참고  "), u("○ 참고")},
        {T::referenceList, u("＊별"), u("※ ＊별")},
        {T::asteriskList, u("+ 항목\n* 항목"), u("* 항목\n* 항목")},
        {T::bulletList, u("•• 두 번"), u("• • 두 번")},  // one marker goes
        {T::bulletList, u("\u1100\u1161\n\U0001F60A"), u("• \u1100\u1161\n• \U0001F60A")},

        {T::quoteLines, u("a\n"), u("> a\n")},
        {T::quoteLines, u("a\n  \r\nb"), u("> a\n>   \n> b")},
        {T::indentLines, u("새 문단입니다.\n\n둘째"), u("\u3000새 문단입니다.\n\n\u3000둘째")},
    });
}

TEST(LineTools, Order) {
    expectTransforms({
        {T::sortLines, u("item10\nitem2\nItem1"), u("Item1\nitem2\nitem10")},
        {T::sortLines, u("b\na\n"), u("\na\nb")},  // the empty last line sorts first
        {T::sortLines, u("다윗\r\n가인\r\n바울"), u("가인\n다윗\n바울")},
        {T::sortLines, u("b\nB\na"), u("a\nb\nB")},  // equal by case: order kept
        {T::sortLines, u("10장\n2장\n1장"), u("1장\n2장\n10장")},
        {T::sortLinesDescending, u("가인\n다윗\n바울"), u("바울\n다윗\n가인")},
        {T::sortLinesDescending, u("b\nB\na"), u("b\nB\na")},
        {T::sortLinesDescending, u("item2\nitem10"), u("item10\nitem2")},

        {T::removeDuplicateLines, u("기도\n말씀\n기도"), u("기도\n말씀")},
        {T::removeDuplicateLines, u("가\n\u1100\u1161"), u("가")},  // canonically equal
        {T::removeDuplicateLines, u("a \na\nA"), u("a \na\nA")},
        {T::removeDuplicateLines, u("\n\nx\n"), u("\nx")},

        {T::reverseLines, u("a\nb\n"), u("\nb\na")},
        {T::reverseLines, u("1\r\n2\r3"), u("3\n2\n1")},
    });
}

}  // namespace
}  // namespace qm::test
