// Numbers in the text, read with the Korean locale's digit grouping.
#include "EngineTestSupport.h"

namespace qm::test {
namespace {

using T = LocalEditingTool;

TEST(NumberTools, Separators) {
    expectTransforms({
        {T::addThousandsSeparators, u("1200000원"), u("1,200,000원")},
        {T::addThousandsSeparators, u("1234.5678"), u("1,234.5678")},  // fractions are never grouped
        {T::addThousandsSeparators, u("999"), u("999")},
        {T::addThousandsSeparators, u("12345,6"), u("12345,6")},
        // Years and dates are not amounts.
        {T::addThousandsSeparators, u("2026년"), u("2026년")},
        {T::addThousandsSeparators, u("2026 년 12000년 1200000원"), u("2026 년 12,000년 1,200,000원")},
        {T::addThousandsSeparators, u("2025-03-01 2025/3/1 2025.03.01"), u("2025-03-01 2025/3/1 2025.03.01")},
        {T::addThousandsSeparators, u("2026. 9. 3.(목) 2026. 09.09 (수요일)"), u("2026. 9. 3.(목) 2026. 09.09 (수요일)")},
        {T::addThousandsSeparators, u("03/01/2025 1-2-2025"), u("03/01/2025 1-2-2025")},
        {T::addThousandsSeparators, u("1500-2000명 5000/2500 1234.56.789"), u("1,500-2,000명 5,000/2,500 1,234.56.789")},
        {T::addThousandsSeparators, u("-1234567 a12345b .1234"), u("-1,234,567 a12,345b .1234")},
        {T::addThousandsSeparators, u("１２３４"), u("１２３４")},
        // A 0-led digit string, a telephone number and an account number are not amounts.
        {T::addThousandsSeparators, u("전화 01012345678"), u("전화 01012345678")},
        {T::addThousandsSeparators, u("0012345 0.12345"), u("0012345 0.12345")},
        {T::addThousandsSeparators, u("010-1234-5678, 02 1234 5678, 031-123-4567"),
         u("010-1234-5678, 02 1234 5678, 031-123-4567")},
        {T::addThousandsSeparators, u("계좌 123-456789-01 헌금 125000원"), u("계좌 123-456789-01 헌금 125,000원")},
        {T::addThousandsSeparators, u("9월 3일 12월 25000명"), u("9월 3일 12월 25,000명")},

        {T::removeNumberSeparators, u("1,200,000원"), u("1200000원")},
        {T::removeNumberSeparators, u("12,345.67"), u("12345.67")},
        {T::removeNumberSeparators, u("1,2345 1,234,56 12,34"), u("1,2345 1,234,56 12,34")},
        {T::removeNumberSeparators, u("0,123 01,234,567"), u("0,123 01,234,567")},  // 0-led: not a grouped number
    });
}

TEST(NumberTools, TelephoneNumbers) {
    expectTransforms({
        {T::normalizePhoneNumbers, u("01012345678"), u("010-1234-5678")},
        {T::normalizePhoneNumbers, u("02 123 4567"), u("02-123-4567")},
        {T::normalizePhoneNumbers, u("0212345678"), u("02-1234-5678")},
        {T::normalizePhoneNumbers, u("0311234567"), u("031-123-4567")},
        {T::normalizePhoneNumbers, u("123456789"), u("123456789")},
        {T::normalizePhoneNumbers, u("123456789012"), u("123456789012")},
        {T::normalizePhoneNumbers, u("010-1234-5678"), u("010-1234-5678")},
        {T::normalizePhoneNumbers, u("전화: 010 1234 5678."), u("전화: 010-1234-5678.")},
        {T::normalizePhoneNumbers, u("02-1234-56789"), u("021-2345-6789")},  // eleven digits split 3-4-4
        // Only a 0-led area or mobile prefix makes a telephone number.
        {T::normalizePhoneNumbers, u("계좌 123-456789-01"), u("계좌 123-456789-01")},
        {T::normalizePhoneNumbers, u("1012345678 12345678901 0012345678"), u("1012345678 12345678901 0012345678")},
        {T::normalizePhoneNumbers, u("번호 1-0212345678"), u("번호 1-0212345678")},  // joined to other digits
        {T::normalizePhoneNumbers, u("(0701234567) 0511234567"), u("(070-123-4567) 051-123-4567")},
    });
}

TEST(NumberTools, ExtractingAndCircledNumerals) {
    expectTransforms({
        {T::extractNumbers, u("인원 25명, 예산 300만원"), u("25\n300")},
        {T::extractNumbers, u("-3.5도와 1,234,567원"), u("-3.5\n1,234,567")},
        {T::extractNumbers, u("숫자 없음"), u("숫자 없음")},
        {T::extractNumbers, u("+7과 1,23"), u("+7\n1\n23")},
        // A hyphen after a digit or letter joins; it is no minus sign.
        {T::extractNumbers, u("3-5절"), u("3\n5")},
        {T::extractNumbers, u("요 3:16-18, A-5, 기온 -3도"), u("3\n16\n18\n5\n-3")},
        {T::extractNumbers, u("\U0001D400-5 ①+2 (-1) +4"), u("5\n2\n-1\n+4")},  // a letter past U+FFFF, a circled number
        // Dates are not numbers; a 0-led digit string comes out as written.
        {T::extractNumbers, u("2026-09-03 예배 25명, 2026. 9. 3.(목) 2026년 9월 3일 300명"), u("25\n300")},
        {T::extractNumbers, u("2026.09.03"), u("2026.09.03")},
        {T::extractNumbers, u("전화 010-1234-5678"), u("010\n1234\n5678")},

        {T::arabicToCircled, u("1 2 3"), u("① ② ③")},
        {T::arabicToCircled, u("10과 20"), u("⑩과 ⑳")},
        {T::arabicToCircled, u("21 0 100 05"), u("21 0 100 05")},
        {T::arabicToCircled, u("3.5"), u("③.⑤")},
        {T::arabicToCircled, u("2026. 9. 3.(목) 3/1/2026 9월 3일 12월 2 3"), u("2026. 9. 3.(목) 3/1/2026 9월 3일 12월 ② ③")},
        {T::circledToArabic, u("① ② ③"), u("1 2 3")},
        {T::circledToArabic, u("⑳번 ㉑"), u("20번 ㉑")},
        {T::circledToArabic, u("①②⑳"), u("1220")},                             // side by side, at both ends
        {T::circledToArabic, u("①\u20DD ⑤\u0903 ⑥"), u("①\u20DD ⑤\u0903 6")},  // a mark makes another character
        {T::circledToArabic, u("\u0600① \u200D②"), u("\u0600① \u200D2")},      // so does a prepended one
        {T::circledToArabic, u("\u245F\u2474"), u("\u245F\u2474")},            // the neighbours are not numerals
    });
}

TEST(NumberTools, KoreanMoneyWords) {
    expectTransforms({
        {T::koreanMoney, u("125000원"), u("금 십이만오천원정 (₩125,000)")},
        {T::koreanMoney, u("₩ 1,200,000"), u("금 백이십만원정 (₩1,200,000)")},
        {T::koreanMoney, u("0"), u("금 영원정 (₩0)")},
        {T::koreanMoney, u("  10000원\n"), u("금 일만원정 (₩10,000)")},
        {T::koreanMoney, u("110000"), u("금 십일만원정 (₩110,000)")},
        {T::koreanMoney, u("100000000"), u("금 일억원정 (₩100,000,000)")},
        {T::koreanMoney, u("1234"), u("금 천이백삼십사원정 (₩1,234)")},
        {T::koreanMoney, u("1000000"), u("금 백만원정 (₩1,000,000)")},
        {T::koreanMoney, u("100010001"), u("금 일억일만일원정 (₩100,010,001)")},  // zero groups skipped
        {T::koreanMoney, u("9223372036854775807"),
         u("금 구백이십이경삼천삼백칠십이조삼백육십팔억오천사백칠십칠만오천팔백칠원정 (₩9,223,372,036,854,775,807)")},
        {T::koreanMoney, u("9223372036854775808"), u("9223372036854775808")},  // past 64 bits
        {T::koreanMoney, u("12345678901234567890"), u("12345678901234567890")},
        {T::koreanMoney, u("12만원"), u("12만원")},
        {T::koreanMoney, u("1,2345원"), u("1,2345원")},
        {T::koreanMoney, u("12.5원"), u("12.5원")},
        {T::koreanMoney, u("금 5원"), u("금 5원")},
        // The full-width won sign Korean input types is a won sign; an amount after a won
        // sign is rewritten inside a longer text too, the rest kept.
        {T::koreanMoney, u("헌금 ￦125,000"), u("헌금 금 십이만오천원정 (₩125,000)")},
        {T::koreanMoney, u("헌금 ₩125,000"), u("헌금 금 십이만오천원정 (₩125,000)")},
        {T::koreanMoney, u("￦ 1,200,000원"), u("금 백이십만원정 (₩1,200,000)")},
        {T::koreanMoney, u("감사 ₩5000원과 건축 ￦ 1,000,000원을 드림."),
         u("감사 금 오천원정 (₩5,000)과 건축 금 백만원정 (₩1,000,000)을 드림.")},
        {T::koreanMoney, u("헌금 125,000원, ₩1,2345, ₩12.5, ₩0125"), u("헌금 125,000원, ₩1,2345, ₩12.5, ₩0125")},
        {T::koreanMoney, u("건축 ₩12345678901234567890"), u("건축 ₩12345678901234567890")},
        {T::koreanMoney, u("헌금 금 십이만오천원정 (₩125,000)"), u("헌금 금 십이만오천원정 (₩125,000)")},  // run again
        {T::koreanMoney, u("0125000원"), u("0125000원")},                                                  // a 0-led digit string is not an amount
        {T::koreanMoney, u("00"), u("00")},
    });
}

TEST(NumberTools, ChangeBetweenTwoNumbers) {
    expectTransforms({
        {T::changeAnalysis, u("100 125"), u("기준: 100\n변경: 125\n증감: +25\n증감률: +25.0%")},
        {T::changeAnalysis, u("0 5"), u("기준: 0\n변경: 5\n증감: +5\n증감률: 계산 불가")},
        {T::changeAnalysis, u("200 150"), u("기준: 200\n변경: 150\n증감: -50\n증감률: -25.0%")},
        {T::changeAnalysis, u("7 7"), u("기준: 7\n변경: 7\n증감: +0\n증감률: +0.0%")},
        {T::changeAnalysis, u("1,000원에서 1,234.567원"), u("기준: 1,000\n변경: 1,234.57\n증감: +234.57\n증감률: +23.5%")},
        {T::changeAnalysis, u("-3.5 +1.25"), u("기준: -3.5\n변경: 1.25\n증감: +4.75\n증감률: -135.7%")},
        {T::changeAnalysis, u("0 0.125"), u("기준: 0\n변경: 0.12\n증감: +0.12\n증감률: 계산 불가")},  // half to even
        {T::changeAnalysis, u("0 -0"), u("기준: 0\n변경: 0\n증감: +0\n증감률: 계산 불가")},
        {T::changeAnalysis, u("1"), u("1")},
        {T::changeAnalysis, u("1 2 3"), u("1 2 3")},
        // Dates are not values, and a hyphen between numbers is no minus sign.
        {T::changeAnalysis, u("2025년 100명, 2026년 125명"), u("기준: 100\n변경: 125\n증감: +25\n증감률: +25.0%")},
        {T::changeAnalysis, u("2025-09-07 80명 → 2026. 9. 6. 100명"), u("기준: 80\n변경: 100\n증감: +20\n증감률: +25.0%")},
        {T::changeAnalysis, u("200-150"), u("기준: 200\n변경: 150\n증감: -50\n증감률: -25.0%")},
    });
}

}  // namespace
}  // namespace qm::test
