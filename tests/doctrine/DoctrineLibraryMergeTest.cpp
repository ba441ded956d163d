// The three-way merge of the doctrine user library: the value rules, lists merged by
// identity in the proposed-then-file order, item labels, the recent sort, and whole states.
#include "doctrine/ScrivelDoctrineLibraryMerge.h"

#include <gtest/gtest.h>

using namespace qm;
using namespace doctrine;
using Merge = ScrivelDoctrineLibraryMerge;

namespace {

// A fixed UTC start makes the times the same on every machine; a larger argument is a later time.
QDateTime mergeTestTime(int seconds) {
    return QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1767225600000) + seconds * 1000, Qt::UTC);
}

// The id decides the identity and the other fields follow from it, except the time. Two calls with
// one id and different times therefore give the same item in two versions, which is how the tests
// below make changes and conflicts.
DoctrineBookmark mergeBookmark(const QString& id, int at = 0) {
    return {BookmarkID(id), EditionID(QStringLiteral("e1")), RegulationID(QStringLiteral("r1")),
            ContentUnitID(QStringLiteral("u-") + id), mergeTestTime(at)};
}

// Recent items are identified by their unit, so the same unit at two times is one item changed,
// not two items.
DoctrineRecentItem mergeRecent(const QString& unit, int at) {
    return {ContentUnitID(unit), EditionID(QStringLiteral("e1")), RegulationID(QStringLiteral("r1")), mergeTestTime(at)};
}

// The state keeps one position for each edition, and callers must store it under the same edition
// that they pass here.
DoctrineLastReadPosition mergePosition(const QString& edition, const QString& unit) {
    return {EditionID(edition), RegulationID(QStringLiteral("r1")), ContentUnitID(unit), std::nullopt, std::nullopt};
}

// The outcome as text: the value, "absent", or the conflict's label.
template <class T> QString outcome(const std::function<T()>& merge, const std::function<QString(const T&)>& show) {
    // Turns a value or a failure into text, so that one table column can hold either. A conflict
    // is told apart from other library errors because it alone carries a label; exceptions of
    // other types pass through to the test.
    try {
        return show(merge());
    } catch (const ScrivelDoctrineLibraryError& e) {
        if (e.kind() == ScrivelDoctrineLibraryError::Kind::conflictingChange) return QStringLiteral("conflict ") + e.label();
        return QStringLiteral("error ") + e.localizedDescription();
    }
}

// Joined in list order, so comparing the text checks the order as well as the contents.
QString bookmarkIDs(const std::vector<DoctrineBookmark>& list) {
    QStringList ids;
    for (const auto& b : list) ids << b.id.rawValue();
    return ids.join(u',');
}

QString recentIDs(const std::vector<DoctrineRecentItem>& list) {
    QStringList ids;
    for (const auto& r : list) ids << r.id.rawValue();
    return ids.join(u',');
}

// Tells mergeArray that two bookmarks are the same item when their ids match, whatever their other
// fields say.
const std::function<BookmarkID(const DoctrineBookmark&)> kBookmarkID = [](const DoctrineBookmark& b) { return b.id; };

}  // namespace

// All rows follow from four rules: if the proposal equals the base, the file's value stands; if
// the file equals the base, the proposal stands; if both made the same change, it is kept;
// otherwise there is a conflict. Absence counts as a value, so a removal against an untouched item
// wins, while a removal against a changed one conflicts.
TEST(DoctrineLibraryMerge, ValueRulesApplyInOrder) {
    const std::optional<int> absent;
    // The values start at 1 because the failure message prints an absent one as 0.
    const int X = 1, Y = 2, Z = 3;
    const struct {
        std::optional<int> base, proposed, current;
        const char* result;
    } rows[] = {
        {absent, absent, X, "1"},
        {absent, X, absent, "1"},
        {absent, X, X, "1"},
        {absent, X, Y, "conflict L"},
        {X, X, X, "1"},
        {X, X, Y, "2"},
        {X, Y, X, "2"},
        {X, Y, Y, "2"},
        {X, Y, Z, "conflict L"},
        {X, X, absent, "absent"},
        {X, absent, X, "absent"},
        {X, absent, absent, "absent"},
        {X, absent, Y, "conflict L"},
        {X, Y, absent, "conflict L"},
    };
    for (const auto& row : rows) {
        // The value type is written out because it cannot be deduced from a lambda passed as a
        // std::function.
        const QString got = outcome<std::optional<int>>(
            [&] { return Merge::mergeValue(row.base, row.proposed, row.current, QStringLiteral("L")); },
            [](const std::optional<int>& v) { return v ? QString::number(*v) : QStringLiteral("absent"); });
        EXPECT_EQ(got, QString::fromLatin1(row.result))
            << (row.base ? *row.base : 0) << " " << (row.proposed ? *row.proposed : 0) << " "
            << (row.current ? *row.current : 0);
    }
}

TEST(DoctrineLibraryMerge, ItemLabelsNameTheKeyTypeAndEscapeItsRawValue) {
    const struct {
        QString label;
        QString expected;
    } rows[] = {
        {Merge::itemLabel(QStringLiteral("bookmark"), BookmarkID(QStringLiteral("b1"))),
         QStringLiteral("bookmark:BookmarkID(rawValue: \"b1\")")},
        {Merge::itemLabel(QStringLiteral("last-read"), EditionID(QStringLiteral("e1"))),
         QStringLiteral("last-read:EditionID(rawValue: \"e1\")")},
        {Merge::itemLabel(QStringLiteral("recent"), ContentUnitID(QStringLiteral("제1조"))),
         QStringLiteral("recent:ContentUnitID(rawValue: \"제1조\")")},
        {Merge::itemLabel(QStringLiteral("bookmark"), BookmarkID(QStringLiteral("a\"b\\c"))),
         QStringLiteral("bookmark:BookmarkID(rawValue: \"a\\\"b\\\\c\")")},
        {Merge::itemLabel(QStringLiteral("bookmark"), BookmarkID(QStringLiteral("x\ny\tz\u0001"))),
         QStringLiteral("bookmark:BookmarkID(rawValue: \"x\\ny\\tz\\u{1}\")")},
    };
    for (const auto& row : rows) EXPECT_EQ(row.label, row.expected);
}

TEST(DoctrineLibraryMerge, ListsKeepTheProposedOrderThenTheFilesOwnItemsAsMerged) {
    // Traced by id: b is missing from the proposal and unchanged in the file, so it goes; d is
    // only in the proposal, so it stays; c is unchanged in the proposal, so the file's later
    // version wins; e is only in the file, so it is added.
    const std::vector<DoctrineBookmark> base{mergeBookmark("a"), mergeBookmark("b"), mergeBookmark("c")};
    // The saver dropped b and added d; the file changed c and gained e before it.
    const std::vector<DoctrineBookmark> proposed{mergeBookmark("d"), mergeBookmark("c"), mergeBookmark("a")};
    // Here e comes first, yet it ends up last in the result, because the proposed order is laid
    // down before the file's own items are appended.
    const std::vector<DoctrineBookmark> current{mergeBookmark("e"), mergeBookmark("a"), mergeBookmark("b"),
                                                mergeBookmark("c", 60)};
    const auto merged = Merge::mergeArray(base, proposed, current, kBookmarkID, QStringLiteral("bookmark"));
    EXPECT_EQ(bookmarkIDs(merged), QStringLiteral("d,c,a,e"));
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_EQ(merged[1].createdAt, mergeTestTime(60));  // the file's version of c, in the proposed place
}

TEST(DoctrineLibraryMerge, ARepeatedIdentityIsRefusedBeforeAnyConflict) {
    const std::vector<DoctrineBookmark> once{mergeBookmark("a")};
    // The same id twice with different times, so the list gives no single answer to which version
    // is meant.
    const std::vector<DoctrineBookmark> twice{mergeBookmark("a"), mergeBookmark("a", 5)};
    const std::vector<DoctrineBookmark> conflicting{mergeBookmark("a", 9)};
    // The rows hold references, so the vectors above must outlive them. In the middle row the
    // proposal has a at 0 and at 5 while the file has it at 9; the repetition is reported and not
    // the conflict.
    const struct {
        const char* name;
        const std::vector<DoctrineBookmark>&base, &proposed, &current;
    } rows[] = {
        {"in the base", twice, once, once},
        {"in the proposed list, beside a conflict", once, twice, conflicting},
        {"in the file", once, once, twice},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString got = outcome<std::vector<DoctrineBookmark>>(
            [&] { return Merge::mergeArray(row.base, row.proposed, row.current, kBookmarkID, QStringLiteral("bookmark")); },
            bookmarkIDs);
        EXPECT_EQ(got, QStringLiteral("error 보관함 항목이나 원문 위치가 올바르지 않습니다."));
    }
}

TEST(DoctrineLibraryMerge, RecentItemsSortNewestFirstThenByUnitIdInCodePointOrder) {
    // Equal times form three groups here: 5, 3 and 1. In the last group U+1F600 begins with the
    // UTF-16 unit D83D, which is below FF5E, so comparing units would put it first.
    std::vector<DoctrineRecentItem> recent{
        mergeRecent(QStringLiteral("b"), 5),
        mergeRecent(QStringLiteral("a"), 5),
        mergeRecent(QStringLiteral("z"), 9),
        mergeRecent(QStringLiteral("\U0001F600"), 1),
        mergeRecent(QStringLiteral("\uFF5E"), 1),        // U+FF5E sorts before U+1F600 although its UTF-16 unit is larger
        mergeRecent(QStringLiteral("\u1100\u1161"), 3),  // 가 as jamo: its NFC form U+AC00
        mergeRecent(QStringLiteral("\uAC01"), 3),
    };
    Merge::sortRecent(recent);
    // The jamo id comes out in its original spelling; composing it serves the comparison only and
    // does not rewrite the item.
    EXPECT_EQ(recentIDs(recent), QStringLiteral("z,a,b,\u1100\u1161,\uAC01,\uFF5E,\U0001F600"));
}

TEST(DoctrineLibraryMerge, WholeStatesMergeRecentThenBookmarksThenPositions) {
    // The recent items are stored oldest first on purpose, so that the sort shows even when
    // nothing was changed.
    DoctrineUserLibraryState base;
    base.bookmarks = {mergeBookmark("b1"), mergeBookmark("b2")};
    base.recent = {mergeRecent(QStringLiteral("u1"), 1), mergeRecent(QStringLiteral("u2"), 2)};
    base.lastReadByEdition.emplace(EditionID(QStringLiteral("e1")), mergePosition(QStringLiteral("e1"), QStringLiteral("u1")));

    const auto merged = [&](const std::function<void(DoctrineUserLibraryState&, DoctrineUserLibraryState&)>& change) {
        // Both sides start as copies of the base, so a row states only what differs: its first
        // argument is the proposed state and its second the file's.
        DoctrineUserLibraryState proposed = base, current = base;
        change(proposed, current);
        return outcome<DoctrineUserLibraryState>(
            [&] { return Merge::mergeState(base, proposed, current); },
            [](const DoctrineUserLibraryState& s) {
                QStringList editions;
                for (const auto& [e, p] : s.lastReadByEdition) editions << e.rawValue() + QLatin1Char('=') + p.unitID.rawValue();
                // Sorted so that the expected text does not depend on the order in which the
                // container yields the editions.
                editions.sort();
                // The result reads as recent, bookmarks and positions, separated by bars.
                return recentIDs(s.recent) + QLatin1Char('|') + bookmarkIDs(s.bookmarks) + QLatin1Char('|') +
                       editions.join(u',');
            });
    };
    const struct {
        const char* name;
        std::function<void(DoctrineUserLibraryState&, DoctrineUserLibraryState&)> change;
        const char* result;
    } rows[] = {
        {"nothing changed: recent comes back newest first", [](auto&, auto&) {}, "u2,u1|b1,b2|e1=u1"},
        {"another window added a bookmark", [](auto&, auto& c) { c.bookmarks.push_back(mergeBookmark("b9")); },
         "u2,u1|b1,b2,b9|e1=u1"},
        {"this window removed an untouched bookmark", [](auto& p, auto&) { p.bookmarks.erase(p.bookmarks.begin()); },
         "u2,u1|b2|e1=u1"},
        {"removed here, re-created there", [](auto& p, auto& c) {
             p.bookmarks.erase(p.bookmarks.begin());
             // Against the base, the proposal has no b1 and the file has a changed one, so neither
             // side is untouched and the removal is not carried out.
             c.bookmarks[0] = mergeBookmark("b1", 30);
         },
         "conflict bookmark:BookmarkID(rawValue: \"b1\")"},
        {"both opened one unit at different times", [](auto& p, auto& c) {
             // The base has no u3, so each side added its own version; the times 7 and 8 alone
             // make them differ.
             p.recent.push_back(mergeRecent(QStringLiteral("u3"), 7));
             c.recent.push_back(mergeRecent(QStringLiteral("u3"), 8));
         },
         "conflict recent:ContentUnitID(rawValue: \"u3\")"},
        {"both recorded the identical opening", [](auto& p, auto& c) {
             // Two equal additions become one item, and time 7 puts it ahead of u2 and u1.
             p.recent.push_back(mergeRecent(QStringLiteral("u3"), 7));
             c.recent.push_back(mergeRecent(QStringLiteral("u3"), 7));
         },
         "u3,u2,u1|b1,b2|e1=u1"},
        {"two places read in one edition", [](auto& p, auto& c) {
             p.lastReadByEdition.insert_or_assign(EditionID(QStringLiteral("e1")), mergePosition(QStringLiteral("e1"), QStringLiteral("u5")));
             c.lastReadByEdition.insert_or_assign(EditionID(QStringLiteral("e1")), mergePosition(QStringLiteral("e1"), QStringLiteral("u6")));
         },
         "conflict last-read:EditionID(rawValue: \"e1\")"},
        {"positions in two editions", [](auto& p, auto& c) {
             // Positions are merged edition by edition: the proposal alone changed e1 and the file
             // alone added e2, so both survive.
             p.lastReadByEdition.insert_or_assign(EditionID(QStringLiteral("e1")), mergePosition(QStringLiteral("e1"), QStringLiteral("u5")));
             c.lastReadByEdition.emplace(EditionID(QStringLiteral("e2")), mergePosition(QStringLiteral("e2"), QStringLiteral("u7")));
         },
         "u2,u1|b1,b2|e1=u5,e2=u7"},
        {"a recent conflict is reported before a repeated bookmark", [](auto& p, auto& c) {
             // This repetition would be an error of its own, but the recent items are merged
             // first, and their conflict over u1, at 40 against 41 with 1 in the base, ends the
             // merge before the bookmarks are reached.
             p.bookmarks.push_back(mergeBookmark("b1"));
             p.recent[0] = mergeRecent(QStringLiteral("u1"), 40);
             c.recent[0] = mergeRecent(QStringLiteral("u1"), 41);
         },
         "conflict recent:ContentUnitID(rawValue: \"u1\")"},
        {"a repeated bookmark fails before a bookmark conflict", [](auto& p, auto& c) {
             // The proposal now lists b1, b2, b1. Although b2 also conflicts, at 50 against 51,
             // the list is checked for repeated ids before its items are compared.
             p.bookmarks.push_back(mergeBookmark("b1"));
             p.bookmarks[1] = mergeBookmark("b2", 50);
             c.bookmarks[1] = mergeBookmark("b2", 51);
         },
         "error 보관함 항목이나 원문 위치가 올바르지 않습니다."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Read as UTF-8 because one expected result contains Hangul; the value table above is
        // plain ASCII and can use Latin-1.
        EXPECT_EQ(merged(row.change), QString::fromUtf8(row.result));
    }
}
