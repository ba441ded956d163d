// The reading-time report and Bible references.
#include "EngineTestSupport.h"

namespace qm::test {
namespace {

using T = LocalEditingTool;

// A tool that gives no report shows up as "(none)" in the failed comparison instead of ending the
// test on an empty optional.
QString report(T tool, const QString& text) { return LocalEditingEngine::report(tool, text).value_or(u("(none)")); }

// The count comes as text because the report groups its digits, as in "1,000".
QString minutesReport(const char* count, int slow, int normal, int fast) {
    return u("공백 제외 글자 수: ") + u(count) + u("자\n\n천천히: 약 ") + QString::number(slow) + u("분\n보통 속도: 약 ") +
           QString::number(normal) + u("분\n빠르게: 약 ") + QString::number(fast) + u("분");
}

// Minutes are rounded up and are at least 1, even for empty text. The slow pace changes between
// 260 and 261 characters, so 1,000 characters take 1000 / 260 = 3.85, reported as 4.
TEST(SermonTools, ReadingTime) {
    QString thousand;
    // Each pass adds one syllable and one or two white-space characters, so the text is 2,143
    // characters long while the count must be exactly 1,000.
    for (int i = 0; i < 1000; ++i) thousand += (i % 7 == 0) ? u("은 \n") : u("혜\t");
    const struct {
        QString text;
        QString expected;
    } rows[] = {
        {QString(), u("공백 제외 글자 수: 0자\n\n천천히: 약 1분\n보통 속도: 약 1분\n빠르게: 약 1분")},
        {thousand, minutesReport("1,000", 4, 4, 3)},
        {QString(260, QLatin1Char('a')), minutesReport("260", 1, 1, 1)},
        {QString(261, QLatin1Char('a')), minutesReport("261", 2, 1, 1)},
        // graphemes: a ZWJ family is one, CR LF and U+3000 are white space, decomposed 가 is one
        {u("가\u3000\U0001F468\u200D\U0001F469 \r\n\u1100\u1161"), minutesReport("3", 1, 1, 1)},
    };
    for (const auto& row : rows) EXPECT_EQ(report(T::estimateSermonTime, row.text), row.expected);
}

// A chapter and verse are rewritten only after a book name standing as its own word: 수요일 contains
// 요 but is left alone, and so is a bare "3장 16절". A chapter with a leading zero is not matched
// either.
TEST(SermonTools, NormalisingReferences) {
    // The book name keeps its spelling, full or short, and a range keeps its own dash or tilde
    // with the spaces around it, while one space is put between book and chapter where there was
    // none. In "창 1장 1절~2장 말씀" the second chapter has no verse, so only the start becomes 1:1 and
    // the tail stays.
    expectTransforms({
        {T::normalizeBibleReferences, u("요한복음 3장 16절"), u("요한복음 3:16")},
        {T::normalizeBibleReferences, u("요3장16절"), u("요 3:16")},
        {T::normalizeBibleReferences, u("창세기 1장 1-3절"), u("창세기 1:1-3")},
        {T::normalizeBibleReferences, u("창 1 장 1 ~ 3 절"), u("창 1:1 ~ 3")},
        {T::normalizeBibleReferences, u("요 3:16"), u("요 3:16")},
        {T::normalizeBibleReferences, u("3장 16절"), u("3장 16절")},
        {T::normalizeBibleReferences, u("창세기 01장 1절"), u("창세기 01장 1절")},
        {T::normalizeBibleReferences, u("수요일 3장 1절"), u("수요일 3장 1절")},
        {T::normalizeBibleReferences, u("고린도전서 13장 4절과 고전 13장 4–7절"), u("고린도전서 13:4과 고전 13:4–7")},
        {T::normalizeBibleReferences, u("요한일서 1장 9절, 예레미야애가 3장 22절"), u("요한일서 1:9, 예레미야애가 3:22")},
        {T::normalizeBibleReferences, u("(시 23장\n1절)"), u("(시 23:1)")},
        // A range's start may carry its own 절, and a range may run into another chapter.
        {T::normalizeBibleReferences, u("요한복음 3장 16절-18절을 읽자."), u("요한복음 3:16-18을 읽자.")},
        {T::normalizeBibleReferences, u("창세기 1장 1절~2장 3절"), u("창세기 1:1~2:3")},
        {T::normalizeBibleReferences, u("롬 8장 28절 ~ 39절, 마 5장 3 - 7장 29절"), u("롬 8:28 ~ 39, 마 5:3 - 7:29")},
        {T::normalizeBibleReferences, u("요 3장 16절-18절과 요 3장 16절-18"), u("요 3:16-18과 요 3:16-18")},
        {T::normalizeBibleReferences, u("창 1장 1절~2장 말씀"), u("창 1:1~2장 말씀")},
        {T::normalizeBibleReferences, u("창 1장 1절-요 3장 16절"), u("창 1:1-요 3:16")},
    });
}

// References are listed in text order as they were written, neither normalised nor merged: the
// same verse twice counts as 2, and 고린도전서 and 고전 remain separate entries. Particles such as 과 or 을
// after a reference are not part of it. With no match the report is a fixed sentence without a
// count.
TEST(SermonTools, AuditingReferences) {
    const struct {
        const char* text;
        const char* expected;
    } rows[] = {
        {"요 3:16, 롬 8:28", "찾은 성경구절 2개\n\n1. 요 3:16\n2. 롬 8:28"},
        {"창세기 1장 1절과 창세기 1장 1절", "찾은 성경구절 2개\n\n1. 창세기 1장 1절\n2. 창세기 1장 1절"},
        {"고린도전서 13:4 그리고 고전 13:4", "찾은 성경구절 2개\n\n1. 고린도전서 13:4\n2. 고전 13:4"},
        {"데살로니가전서 5장 16~18절을 시 23:1-6 말씀과", "찾은 성경구절 2개\n\n1. 데살로니가전서 5장 16~18절\n2. 시 23:1-6"},
        {"수요일 3:1", "본문에서 성경 장·절 표기를 찾지 못했습니다."},
        // Ranges into another chapter, and a range's start with its own 절, are read whole.
        {"요 3:16과 창 1:1-2:3을 보라.", "찾은 성경구절 2개\n\n1. 요 3:16\n2. 창 1:1-2:3"},
        {"요한복음 3장 16절-18절을 읽고 창세기 1장 1절~2장 3절을", "찾은 성경구절 2개\n\n1. 요한복음 3장 16절-18절\n2. 창세기 1장 1절~2장 3절"},
        {"마 5:3 - 7:29, 롬 8:28-39", "찾은 성경구절 2개\n\n1. 마 5:3 - 7:29\n2. 롬 8:28-39"},
        {"성경 구절이 없는 글", "본문에서 성경 장·절 표기를 찾지 못했습니다."},
    };
    // Each row is a single check, so the text streamed after it is enough to identify a failing
    // row.
    for (const auto& row : rows) EXPECT_EQ(report(T::auditBibleReferences, u(row.text)), u(row.expected)) << row.text;
}

}  // namespace
}  // namespace qm::test
