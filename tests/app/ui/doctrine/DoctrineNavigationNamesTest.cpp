// What a screen reader says for a heading button: the title and "으로 이동" or "로 이동", as
// the title's last syllable is read.
#include "app/ui/doctrine/ScrivelDoctrineNavigationView.h"

#include <QAbstractButton>
#include <gtest/gtest.h>
#include "TestSupport.h"

namespace qm {
namespace {

TEST(DoctrineNavigationNames, HeadingButtonsTakeTheParticleTheirTitleNeeds) {
    struct Row {
        const char16_t* title;
        const char16_t* name;
    };
    const Row rows[] = {
        {u"제1장 총칙", u"제1장 총칙으로 이동"},
        {u"제2장 교회", u"제2장 교회로 이동"},
        {u"제3장 총회 규율", u"제3장 총회 규율로 이동"},
        {u"제4장 합성 역사와 교리 1", u"제4장 합성 역사와 교리 1로 이동"},
        {u"제5장 합성 역사와 교리 3", u"제5장 합성 역사와 교리 3으로 이동"},
    };
    std::vector<ScrivelDoctrineHeading> headings;
    qsizetype at = 0;
    for (const Row& r : rows) {
        const QString title = q(r.title);
        headings.push_back({title, 1, {at, title.size()}, false});
        at += title.size() + 1;
    }
    ScrivelDoctrineNavigationView view(ScrivelDoctrineNavigationModel(1, headings), {});
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(q(rows[i].title).toStdString());
        const QAbstractButton* button = view.button(ScrivelDoctrineNavigationModel::RowKind::chapters, headings[i].id());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->accessibleName(), q(rows[i].name));
    }
}

}  // namespace
}  // namespace qm
