// Which entry point answers for which tool, and what every tool does with nothing.
#include "EngineTestSupport.h"

namespace qm::test {
namespace {

using T = LocalEditingTool;

// The zone is spelled out because this constant is built during static initialization, where
// relying on the process's default zone would depend on what had run before.
const QDateTime kWednesday(QDate(2026, 9, 9), QTime(9, 30), QTimeZone("Asia/Seoul"));

// The sample has a CRLF, doubled spaces and trailing spaces, so even a harmless-looking
// normalization on the way through transform would fail here.
TEST(LocalEditingEngineEntryPoints, InsertionAndReportToolsLeaveTheTextAlone) {
    const QString text = u("요한복음 3장 16절\r\n  은혜  ");
    for (T tool : {T::todayDate, T::previousSunday, T::nextMonthRange, T::estimateSermonTime, T::auditBibleReferences})
        EXPECT_EQ(LocalEditingEngine::transform(text, tool), text) << rawValue(tool).toStdString();
}

TEST(LocalEditingEngineEntryPoints, OnlyTheirOwnToolsReportOrInsert) {
    for (T tool : allLocalEditingTools()) {
        SCOPED_TRACE(rawValue(tool).toStdString());
        const bool reports = tool == T::estimateSermonTime || tool == T::auditBibleReferences;
        // This relies on the enumerators from todayDate to nextMonthRange being contiguous. A tool
        // added between them is expected to insert text, and a date tool added outside them is
        // expected not to.
        const bool inserts = int(tool) >= int(T::todayDate) && int(tool) <= int(T::nextMonthRange);
        EXPECT_EQ(LocalEditingEngine::report(tool, u("창 1:1")).has_value(), reports);
        EXPECT_EQ(LocalEditingEngine::insertionText(tool, kWednesday, NumericDateFormat::yearMonthDayWeekday).has_value(),
                  inserts);
    }
    EXPECT_FALSE(LocalEditingEngine::report(T::collapseSpaces, u("a  b")));
    EXPECT_FALSE(LocalEditingEngine::insertionText(T::trimLines, kWednesday, NumericDateFormat::dottedShortWeekday));
}

TEST(LocalEditingEngineEntryPoints, AnEmptyTextStaysEmptyExceptWhenWrapped) {
    for (T tool : allLocalEditingTools()) {
        // Only the two wrapping tools add characters of their own. QString() compares equal to an
        // empty string that is not null, so either one passes.
        const QString expected = tool == T::wrapParentheses ? u("()") : tool == T::wrapCornerQuotes ? u("「」")
                                                                                                    : QString();
        EXPECT_EQ(LocalEditingEngine::transform(QString(), tool), expected) << rawValue(tool).toStdString();
    }
}

}  // namespace
}  // namespace qm::test
