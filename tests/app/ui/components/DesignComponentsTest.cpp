// The shared design components.
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMEmptyState.h"
#include "app/ui/components/QMSearchField.h"
#include "app/ui/components/QMSettingsCard.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(DesignComponents, SearchFieldClearButtonAppearsWithTextAndEmptiesIt) {
    QMSearchField field(QStringLiteral("템플릿 검색"));
    field.show();
    EXPECT_EQ(field.field()->placeholderText(), QStringLiteral("템플릿 검색"));
    EXPECT_EQ(field.field()->accessibleName(), QStringLiteral("템플릿 검색"));
    EXPECT_FALSE(field.clearButton()->isVisible());
    QStringList seen;
    QObject::connect(&field, &QMSearchField::textChanged, [&](const QString& t) { seen << t; });
    field.field()->insert(QStringLiteral("가"));
    EXPECT_TRUE(field.clearButton()->isVisible());
    EXPECT_EQ(field.clearButton()->accessibleName(), QStringLiteral("검색어 지우기"));
    field.clearButton()->click();
    EXPECT_EQ(field.text(), QString());
    EXPECT_FALSE(field.clearButton()->isVisible());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("가"), QString()}));
}

TEST(DesignComponents, SettingsCardBorderIsTwiceAsOpaqueUnderIncreasedContrast) {
    QMSettingsCard card;
    EXPECT_DOUBLE_EQ(card.borderOpacity(), 0.25);
    card.setIncreasedContrast(true);
    EXPECT_DOUBLE_EQ(card.borderOpacity(), 0.5);
}

TEST(DesignComponents, ColoursFollowThePalette) {
    QPalette light, dark;
    light.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Base, QColor(0x28, 0x28, 0x28));
    dark.setColor(QPalette::WindowText, Qt::white);
    EXPECT_NE(QMDesign::canvas(light), QMDesign::canvas(dark));
    EXPECT_NE(QMDesign::surface(light), QMDesign::surface(dark));
    EXPECT_NE(QMDesign::border(light), QMDesign::border(dark));
    EXPECT_NEAR(QMDesign::border(light).alphaF(), QMDesign::separator(light).alphaF() * 0.45, 0.01);
}

TEST(DesignComponents, EmptyStateDetailWrapsWithin380AndIsCentred) {
    const QString longDetail = QString(QStringLiteral("아주 긴 설명 문장입니다. ")).repeated(12);
    QMEmptyState state(QStringLiteral("제목"), QStringLiteral("book"), longDetail);
    state.resize(900, 600);
    state.show();
    QApplication::processEvents();
    EXPECT_LE(state.detailLabel()->width(), QMEmptyState::detailMaxWidth);
    EXPECT_TRUE(state.detailLabel()->wordWrap());
    EXPECT_TRUE(state.detailLabel()->alignment() & Qt::AlignHCenter);
    EXPECT_GT(state.detailLabel()->height(), state.detailLabel()->fontMetrics().lineSpacing() * 2);
    EXPECT_EQ(state.accessibleName(), QStringLiteral("제목. ") + longDetail);
}

}  // namespace
}  // namespace qm
