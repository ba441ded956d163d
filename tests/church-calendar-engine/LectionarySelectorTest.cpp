/*
 * Exercises the choice of one reading from a day's bundles and the handing of that reading to a
 * Bible text provider. Slots are built by running notations through the parser, grouped into
 * bundles and passed to the selector, whose result is flattened to one line and compared with the
 * expected text. A second test puts the selected ranges into a request, awaits a small table-based
 * provider and inspects the answers. The expected lines therefore depend on the parser and on the
 * describe helper as well as on the selector.
 */
#include "church-calendar-engine/CCBibleLookupResult.h"
#include "church-calendar-engine/CCBibleRequest.h"
#include "church-calendar-engine/CCBibleTextProvider.h"
#include "church-calendar-engine/CCLectionarySelector.h"
#include "church-calendar-engine/CCReferenceParser.h"

#include <gtest/gtest.h>

#include "CalendarTestSupport.h"

#include <QCoroTask>
#include <optional>

using cc_test::describe;
using K = CCReadingKind;
using S = CCReadingSelectionStatus;

namespace {

// The alternatives come from the parser itself, so a notation it rejects throws here before any
// selection takes place.
CCReadingSlot selectorSlot(K kind, const char8_t* notation) {
    CCReadingSlot s;
    s.kind = kind;
    s.originalNotation = q(notation);
    s.alternatives = CCReferenceParser::parse(s.originalNotation);
    return s;
}

// The name is the id in capitals, so "d1/D1" in a summary shows that the selector took both values
// from the same bundle.
CCReadingBundle selectorBundle(const char* id, bool dedicated, QList<CCReadingSlot> readings) {
    CCReadingBundle b;
    b.id = QString::fromLatin1(id);
    b.name = b.id.toUpper();
    b.isDedicated = dedicated;
    b.readings = std::move(readings);
    return b;
}

// Status, bundle, notations, ranges and notices as one line.
QString selectionSummary(const CCSelectedReading& r) {
    // An absent value prints as "-" while an empty string prints as nothing, which keeps the two
    // apart in the expected lines.
    auto opt = [](const std::optional<QString>& s) { return s ? *s : QStringLiteral("-"); };
    return QStringLiteral("%1 %2 %3/%4 [%5] [%6] [%7] [%8]")
        .arg(rawValue(r.status), rawValue(r.kind), opt(r.bundleID), opt(r.bundleName), opt(r.originalNotation),
             opt(r.selectedAlternativeNotation), describe(r.ranges).join(", "), r.notices.join(", "));
}

// Built during static initialisation, before the first test runs: a notation that failed to parse
// here would end the whole program, not fail one test.
const CCReadingBundle regularR = selectorBundle("r", false, {selectorSlot(K::gospel, u8"요한복음 3:16")});
const CCReadingBundle dedicatedD = selectorBundle("d", true, {selectorSlot(K::gospel, u8"마가복음 10:13-16")});

}  // namespace

TEST(LectionarySelector, DedicatedFirstThenListOrderFirstAlternativeOnly) {
    // Edited by hand so that the first alternative has a notice but no ranges, while the second
    // keeps its range. The expected referenceUnavailable shows that selection stays with the first
    // alternative and still passes on its notice.
    CCReadingSlot noRanges = selectorSlot(K::epistle, u8"로마서 1:1");
    noRanges.alternatives[0].ranges.clear();
    noRanges.alternatives[0].notices = {"kept"};
    noRanges.originalNotation = q(u8"로마서 1:1 혹은 로마서 2:1");
    noRanges.alternatives.append(CCReferenceParser::parse(q(u8"로마서 2:1")));
    CCReadingSlot noAlternatives = selectorSlot(K::psalm, u8"시편 23");
    noAlternatives.alternatives.clear();

    // Being dedicated outranks position, and position settles the rest: with r, d1 and d in that
    // order and a gospel in each, d1 is expected.
    const struct {
        const char* name;
        QList<CCReadingBundle> bundles;
        K kind;
        const char8_t* expected;
    } rows[] = {
        {"a dedicated bundle after a regular one wins", {regularR, dedicatedD}, K::gospel, u8"selected gospel d/D [마가복음 10:13-16] [마가복음 10:13-16] [Mark 마가복음 10:13-10:16] []"},
        {"a dedicated bundle without the kind falls back",
         {selectorBundle("d", true, {selectorSlot(K::psalm, u8"시편 23"), selectorSlot(K::epistle, u8"로마서 8:1")}), regularR},
         K::gospel,
         u8"selected gospel r/R [요한복음 3:16] [요한복음 3:16] [John 요한복음 3:16-3:16] []"},
        {"no bundle has the kind",
         {selectorBundle("d", true, {selectorSlot(K::psalm, u8"시편 23"), selectorSlot(K::epistle, u8"로마서 8:1")}), regularR},
         K::first,
         u8"kindMissing first -/- [-] [-] [] []"},
        {"two regular bundles: the first", {regularR, selectorBundle("r2", false, {selectorSlot(K::gospel, u8"누가복음 1:1")})}, K::gospel, u8"selected gospel r/R [요한복음 3:16] [요한복음 3:16] [John 요한복음 3:16-3:16] []"},
        {"two dedicated bundles: the first",
         {regularR, selectorBundle("d1", true, {selectorSlot(K::gospel, u8"누가복음 1:1")}), dedicatedD},
         K::gospel,
         u8"selected gospel d1/D1 [누가복음 1:1] [누가복음 1:1] [Luke 누가복음 1:1-1:1] []"},
        {"alternatives: the first part only",
         {selectorBundle("r", false, {selectorSlot(K::gospel, u8"마태복음 5:1-12a 혹은 마태복음 5:1-10")})},
         K::gospel,
         u8"selected gospel r/R [마태복음 5:1-12a 혹은 마태복음 5:1-10] [마태복음 5:1-12a] [Matt 마태복음 5:1-5:12+] "
         u8"[부분절(a/b/c) 표기는 원문에 보존하고 해당 절 전체를 표시합니다.]"},
        {"a first alternative without ranges, though the second has some", {selectorBundle("r", false, {noRanges})}, K::epistle, u8"referenceUnavailable epistle r/R [로마서 1:1 혹은 로마서 2:1] [로마서 1:1] [] [kept]"},
        {"a slot without alternatives", {selectorBundle("r", false, {noAlternatives})}, K::psalm, u8"referenceUnavailable psalm r/R [시편 23] [-] [] []"},
        {"the first slot of the kind in the bundle",
         {selectorBundle("r", false, {selectorSlot(K::psalm, u8"시편 1"), selectorSlot(K::psalm, u8"시편 2")})},
         K::psalm,
         u8"selected psalm r/R [시편 1] [시편 1] [Ps 시편 1-1] []"},
        {"no bundles", {}, K::epistle, u8"kindMissing epistle -/- [-] [-] [] []"},
    };
    for (const auto& row : rows) {
        const auto got = CCLectionarySelector::select(row.bundles, row.kind);
        EXPECT_EQ(selectionSummary(got), q(row.expected)) << row.name;
        // A repeated call on the same input has to give an equal value, which would expose state
        // carried over from the first call.
        EXPECT_EQ(got, CCLectionarySelector::select(row.bundles, row.kind)) << row.name;
    }
}

namespace {
// A provider as the application would write one: answers from what it holds.
class TableProvider final : public CCBibleTextProvider {
public:
    // The request is taken by value, so the coroutine owns its copy even when the caller passes a
    // temporary. The empty check has to come before ranges[0] is read. Answering with the book id
    // as the text lets the test see which ranges arrived.
    QCoro::Task<CCBibleLookupResult> lookup(CCBibleRequest request) override {
        if (request.translationID != "krv") co_return CCBibleLookupResult::unavailable(q(u8"없는 역본"));
        if (request.ranges.isEmpty()) co_return CCBibleLookupResult::failed(q(u8"구절 없음"));
        co_return CCBibleLookupResult::available(request.ranges[0].bookID, q(u8"개역한글"));
    }
};
}  // namespace

TEST(BibleTextRequests, ARequestCarriesTheSelectedRangesToAProvider) {
    const auto reading = CCLectionarySelector::select({dedicatedD}, K::gospel);
    const CCBibleRequest request("krv", reading.ranges);
    EXPECT_EQ(request.ranges, reading.ranges);
    TableProvider provider;
    std::optional<CCBibleLookupResult> answer, missing;
    auto ask = [&]() -> QCoro::Task<> {
        answer = co_await provider.lookup(request);
        missing = co_await provider.lookup(CCBibleRequest("niv", reading.ranges));
    };
    // Blocks until the coroutine has finished, so the locals that ask captured by reference are
    // alive throughout and both answers are filled in when it returns.
    QCoro::waitFor(ask());
    ASSERT_TRUE(answer && missing);
    EXPECT_EQ(answer->kind(), CCBibleLookupResult::Case::available);
    EXPECT_EQ(answer->text(), "Mark");
    EXPECT_EQ(answer->translationName(), q(u8"개역한글"));
    EXPECT_EQ(*missing, CCBibleLookupResult::unavailable(q(u8"없는 역본")));
    EXPECT_EQ(missing->message(), q(u8"없는 역본"));
    // Both sides carry the same message, so they can differ only if equality also compares the
    // case.
    EXPECT_NE(CCBibleLookupResult::preparing("m"), CCBibleLookupResult::failed("m"));
}
