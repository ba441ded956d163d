// The heading bar's rows: which rows show, what each lists and highlights, what a press
// changes, and the items and divisions of part 11.
#include "doctrine/ScrivelDoctrineNavigationModel.h"

#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace qm;
using NavigationRowKind = ScrivelDoctrineNavigationModel::RowKind;

namespace {


// Rows as "label: title, title*" with * on the highlighted one.
QStringList describe(const ScrivelDoctrineNavigationModel& m) {
    QStringList out;
    for (const auto& row : m.rows()) {
        QStringList titles;
        for (const auto& h : row.headings) titles << h.title + (row.highlighted == h.id() ? QStringLiteral("*") : QString());
        out << row.label + QStringLiteral(": ") + titles.join(QStringLiteral(", "));
    }
    return out;
}

ScrivelDoctrineNavigationModel modelOf(int part, const char16_t* body) {
    return ScrivelDoctrineNavigationModel(part, ScrivelDoctrineHeading::parse(q(body)));
}

ScrivelDoctrineHeading find(const ScrivelDoctrineNavigationModel& m, NavigationRowKind kind, const char16_t* title) {
    for (const auto& row : m.rows())
        if (row.kind == kind)
            for (const auto& h : row.headings)
                if (h.title == q(title)) return h;
    throw std::runtime_error("no such heading");
}

const char16_t* twoChapters = u"제1장 가\n제1절 가1\n제1조 a\n제2조 b\n제2절 가2\n제3조 c\n제2장 나\n제1절 나1\n제4조 d\n제2절 나2\n제5조 e";

TEST(DoctrineNavigation, FirstChapterAndSectionAreHighlightedItemsOnlyAfterAPress) {
    auto m = modelOf(3, twoChapters);
    EXPECT_EQ(describe(m), (QStringList{q(u"장: 제1장 가*, 제2장 나"), q(u"절: 제1절 가1*, 제2절 가2"), q(u"항목: 제1조, 제2조")}));

    // The second chapter: its sections with the first highlighted, its first section's items.
    const auto second = find(m, NavigationRowKind::chapters, u"제2장 나");
    EXPECT_EQ(m.press(NavigationRowKind::chapters, second).id(), second.id());
    EXPECT_EQ(describe(m), (QStringList{q(u"장: 제1장 가, 제2장 나*"), q(u"절: 제1절 나1*, 제2절 나2"), q(u"항목: 제4조")}));

    m.press(NavigationRowKind::sections, find(m, NavigationRowKind::sections, u"제2절 나2"));
    m.press(NavigationRowKind::items, find(m, NavigationRowKind::items, u"제5조"));
    EXPECT_EQ(describe(m), (QStringList{q(u"장: 제1장 가, 제2장 나*"), q(u"절: 제1절 나1, 제2절 나2*"), q(u"항목: 제5조*")}));

    // A chapter press clears the section choice but keeps the item, which now names no item
    // of the list, so nothing is highlighted in that row.
    m.press(NavigationRowKind::chapters, find(m, NavigationRowKind::chapters, u"제1장 가"));
    EXPECT_FALSE(m.subsectionID());
    EXPECT_TRUE(m.itemID());
    EXPECT_EQ(describe(m), (QStringList{q(u"장: 제1장 가*, 제2장 나"), q(u"절: 제1절 가1*, 제2절 가2"), q(u"항목: 제1조, 제2조")}));
}

TEST(DoctrineNavigation, RowsFollowWhatThePartHas) {
    struct Row {
        const char* name;
        const char16_t* body;
        QStringList rows;
    };
    const std::vector<Row> rows{
        {"NoHeadings", u"본문만 있다.\n둘째 줄.", {}},
        {"ChapterWithoutSections", u"제1장 가\n제1조 a\n제2조 b\n제2장 나\n제1절 나1\n제3조 c", {q(u"장: 제1장 가*, 제2장 나"), q(u"항목: 제1조, 제2조")}},
        {"SectionsWithoutChapters", u"제1절 가\n제1조 a\n제2절 나\n제2조 b", {q(u"절: 제1절 가*, 제2절 나"), q(u"항목: 제1조")}},
        {"ArticlesOnly", u"제1조 a\n1. 항목\n제2조 b", {q(u"항목: 제1조, 1. 항목, 제2조")}},
        {"DivisionsOnlyInPart11", u"제1장 가\n【목적】 제1조 a", {q(u"장: 제1장 가*"), q(u"항목: 【목적】 제1조")}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto m = modelOf(3, r.body);
        EXPECT_EQ(describe(m), r.rows);
        EXPECT_EQ(m.hasHeadings(), !r.rows.isEmpty());
    }
}

TEST(DoctrineNavigation, Part11ListsNumberedGroupsAsItemsAndBracketHeadingsAsDivisions) {
    const char16_t* body =
        u"제1장 특별법\n\n1. 재산 특별법\n본문\n【목적】 제1조(목적) a\n【적용】 제2조 b\n3) 묶음이 아닌 줄\n\n"
        u"2. 처우 임시조치법\n본문\n【시행】 제3조 c\n\n3. 끝\n\n【부칙】 제4조 d";
    auto m = modelOf(11, body);
    // Before a press: the divisions after the first item, up to the second.
    EXPECT_EQ(describe(m), (QStringList{q(u"장: 제1장 특별법*"), q(u"항목: 1. 재산 특별법, 2. 처우 임시조치법, 3. 끝"),
                                        q(u"구분: 【목적】 제1조(목적), 【적용】 제2조")}));
    m.press(NavigationRowKind::items, find(m, NavigationRowKind::items, u"2. 처우 임시조치법"));
    EXPECT_EQ(describe(m), (QStringList{q(u"장: 제1장 특별법*"), q(u"항목: 1. 재산 특별법, 2. 처우 임시조치법*, 3. 끝"),
                                        q(u"구분: 【시행】 제3조")}));
    // The last item's divisions run to the end of the part.
    m.press(NavigationRowKind::items, find(m, NavigationRowKind::items, u"3. 끝"));
    EXPECT_EQ(describe(m).last(), q(u"구분: 【부칙】 제4조"));
    // Pressing a division only navigates.
    const auto before = describe(m);
    EXPECT_EQ(m.press(NavigationRowKind::divisions, find(m, NavigationRowKind::divisions, u"【부칙】 제4조")).title, q(u"【부칙】 제4조"));
    EXPECT_EQ(describe(m), before);

    // The same text as another part has no division row, and lists its level-3 headings.
    EXPECT_EQ(describe(modelOf(10, body)).size(), 2);
}

TEST(DoctrineNavigation, Part11WithoutItemsListsEveryDivision) {
    const auto m = modelOf(11, u"【목적】 제1조 a\n본문\n【적용】 제2조 b");
    EXPECT_EQ(describe(m), (QStringList{q(u"구분: 【목적】 제1조, 【적용】 제2조")}));
}

}  // namespace
