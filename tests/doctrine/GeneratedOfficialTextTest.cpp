// The built-in synthetic text of this build: accepted by the library, and carrying every
// shape the reader reads (so the application's doctrine section shows all of them).
#include "doctrine/ScrivelOfficialDoctrineLibrary.h"
#include "sermon-data/PackResourceLookup.h"

#include <gtest/gtest.h>
#include "TestSupport.h"

using namespace qm;

namespace {


TEST(GeneratedOfficialText, IsAcceptedAndHasEveryShapeTheReaderReads) {
    ScrivelOfficialDoctrineLibrary library(ResourceBundle(QStringLiteral("generated"), {QStringLiteral(QM_RESOURCES_BUILD_DIR)}),
                                           std::nullopt, {std::make_shared<NoPackResources>(), {}});
    ASSERT_EQ(library.notice(), std::nullopt);
    const auto& parts = library.sections();
    ASSERT_EQ(parts.size(), 12u);
    EXPECT_EQ(parts[2].sources.size(), 3u);
    EXPECT_EQ(parts[2].body, parts[2].sources[0].body + QStringLiteral("\n\n") + parts[2].sources[1].body +
                                 QStringLiteral("\n\n") + parts[2].sources[2].body);

    const auto count = [](const ScrivelOfficialDoctrineSection& s, auto pred) {
        return std::count_if(s.headings.begin(), s.headings.end(), pred);
    };
    // Part 9 is prose only; part 5 has sections but no chapters; part 3's first chapter has
    // no sections.
    EXPECT_TRUE(parts[8].headings.empty());
    EXPECT_EQ(count(parts[4], [](const auto& h) { return h.level == 1; }), 0);
    EXPECT_GT(count(parts[4], [](const auto& h) { return h.level == 2; }), 0);
    const auto chapters3 = ScrivelDoctrineHeading::children(nullptr, 1, parts[2].headings);
    ASSERT_GE(chapters3.size(), 2u);
    EXPECT_TRUE(ScrivelDoctrineHeading::children(&chapters3[0], 2, parts[2].headings).empty());
    EXPECT_FALSE(ScrivelDoctrineHeading::children(&chapters3[1], 2, parts[2].headings).empty());

    // Part 11: numbered groups ending in 특별법 or 조치법, with 【...】 divisions between them,
    // and a numbered line of the form "3) ..." that is no group.
    const auto& p11 = parts[10];
    EXPECT_GE(count(p11, [](const auto& h) { return h.isNumberedGroup && h.title.endsWith(q(u"특별법")); }), 1);
    EXPECT_GE(count(p11, [](const auto& h) { return h.isNumberedGroup && h.title.endsWith(q(u"조치법")); }), 1);
    EXPECT_GE(count(p11, [](const auto& h) { return h.title.startsWith(q(u"【")); }), 6);
    EXPECT_GE(count(p11, [](const auto& h) { return !h.isNumberedGroup && h.title.contains(u')'); }), 1);

    // Every heading form of the parser somewhere in part 3.
    QStringList titles;
    for (const auto& h : parts[2].headings) titles << h.title;
    for (const char16_t* t : {u"제3장 교회 합성 본보기", u"제12절", u"【목적】 제1조(목적)", u"제5조의2 (정의)", u"제5조",
                              u"제2조（목적）", u"제2조", u"제 3 조", u"1. 빈 줄 사이의 항목 묶음"})
        EXPECT_TRUE(titles.contains(q(t))) << QString::fromUtf16(t).toStdString();

    // Line ends of every kind, and each memo keyword in some excerpt.
    QString all;
    for (const auto& s : parts) all += s.body;
    EXPECT_TRUE(all.contains(QStringLiteral("\r\n")));
    EXPECT_TRUE(all.contains(QChar(0x2028)));
    for (const char16_t* k : {u"구역회", u"당회", u"지방회", u"연회", u"직분", u"목사", u"장로", u"권사", u"집사", u"임원",
                              u"재판", u"선거", u"재산", u"은급"}) {
        bool found = false;
        for (const auto& s : parts)
            for (const auto& e : s.excerpts) found = found || e.relates(q(k), QStringLiteral("ko_KR"));
        EXPECT_TRUE(found) << QString::fromUtf16(k).toStdString();
    }
    // Every paragraph marker kind starts some line.
    for (const char16_t* m : {u"\n제1조", u"\n① ", u"\n㉑ ", u"\n㊿ ", u"1. ", u"1) ", u"\n(1) ", u"\n가. ", u"\n(가) ", u"\n가) "})
        EXPECT_TRUE(all.contains(q(m))) << QString::fromUtf16(m).toStdString();
}

}  // namespace
