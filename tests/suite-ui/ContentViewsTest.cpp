// Style tokens and the four content views.
#include "suite-ui/VantorCard.h"
#include "suite-ui/VantorEmptyState.h"
#include "suite-ui/VantorSectionHeader.h"
#include "suite-ui/VantorStatusText.h"
#include "suite-ui/VantorStyleTokens.h"
#include "suite-ui/VantorTextStyle.h"
#include <gtest/gtest.h>
#include <QAccessible>
#include <QLayout>
#include <QLabel>
#include <thread>

// Checks the shared lengths, the palette-driven colours and the content views by building each
// object directly in the test body. Lengths are plain constants, while a colour token yields a
// colour only when handed a QPalette, so the colour checks fill in their own palettes. No widget
// is ever shown, so the one test that needs a position activates the layout by hand. Accessibility
// is read through Qt's interface for the widget, which gives the role, name and child count that a
// screen reader would get.
TEST(StyleTokens, LengthsAndOneSharedSet) {
    EXPECT_EQ(VantorStyleTokens::cardRadius, 14);
    EXPECT_EQ(VantorStyleTokens::cardPadding, 18);
    EXPECT_EQ(VantorStyleTokens::contentSpacing, 16);
    EXPECT_EQ(VantorStyleTokens::compactSidebarWidth, 220);
    EXPECT_EQ(VantorStyleTokens::previewWidth, 960);
    // Made once, whichever thread asks first.
    const VantorStyleTokens* seen[8] = {};
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so the array needs no lock. The index is captured
    // by value because the loop changes it while earlier threads may still be running.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = &VantorStyleTokens::shared(); });
    for (auto& t : threads) t.join();
    for (const VantorStyleTokens* s : seen) EXPECT_EQ(s, &VantorStyleTokens::shared());
}

// The same token gives the light and the dark colour: it is read from the palette it is given.
TEST(StyleTokens, ColoursComeFromThePaletteWhenPainting) {
    const auto& tokens = VantorStyleTokens::shared();
    QPalette light, dark;
    light.setColor(QPalette::Highlight, QColor(0, 122, 255));
    light.setColor(QPalette::Base, QColor(255, 255, 255));
    light.setColor(QPalette::WindowText, QColor(0, 0, 0));
    dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(255, 255, 255));
    EXPECT_EQ(tokens.accent.resolve(light), QColor(0, 122, 255));
    EXPECT_EQ(tokens.accent.resolve(dark), QColor(10, 132, 255));
    EXPECT_EQ(tokens.surface.resolve(dark), QColor(30, 30, 30));
    const QColor separator = tokens.separator.resolve(dark);
    // rgb() reports every colour as opaque, so this compares only the channels: the separator
    // takes its white from the dark palette's WindowText. Its transparency is checked separately
    // below.
    EXPECT_EQ(separator.rgb(), QColor(255, 255, 255).rgb());
    // The tolerance leaves room for an alpha rounded to 8 bits: 32/255 is about 0.1255, which
    // still passes.
    EXPECT_NEAR(separator.alphaF(), 0.125, 0.01);
}

TEST(ContentViews, SectionHeaderSubtitleLine) {
    VantorSectionHeader none(QStringLiteral("교회력과 성서일과"), std::nullopt);
    EXPECT_EQ(none.subtitleLabel(), nullptr);
    EXPECT_EQ(none.titleLabel()->font().bold(), true);
    // A null QString inside the optional still counts as a subtitle, unlike std::nullopt above, so
    // the label must exist even with nothing to show.
    VantorSectionHeader empty(QStringLiteral("제목"), QString());
    ASSERT_NE(empty.subtitleLabel(), nullptr);
    // An empty subtitle still reserves its line.
    EXPECT_GE(empty.subtitleLabel()->minimumHeight(), empty.subtitleLabel()->fontMetrics().height());
    EXPECT_GT(empty.sizeHint().height(), none.sizeHint().height());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&none)->role(), QAccessible::Heading);
    // No children means the inner title label is not announced a second time beside the heading
    // itself.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&none)->childCount(), 0);
}

TEST(ContentViews, EmptyStateIsOneElementNamedTitleAndDetail) {
    QString detail;
    for (int i = 0; i < 12; ++i) detail += QStringLiteral("자료를 불러오지 못했습니다. ");
    VantorEmptyState state(QStringLiteral("자료 없음"), detail, QStringLiteral("book.closed"));
    // The name joins title and detail with a full stop and a space, and keeps the blank that ends
    // the repeated detail text.
    EXPECT_EQ(state.accessibleName(), QStringLiteral("자료 없음. ") + detail);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&state)->text(QAccessible::Name), QStringLiteral("자료 없음. ") + detail);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&state)->childCount(), 0);
    // A long detail wraps within 380 points.
    EXPECT_EQ(state.detailLabel()->width(), VantorEmptyState::detailMaxWidth);
    EXPECT_TRUE(state.detailLabel()->wordWrap());
}

TEST(ContentViews, StatusTextKinds) {
    struct Row {
        VantorStatusText::Kind kind;
        const char* icon;
        QColor color;
    };
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    // Progress and error have fixed colours, whereas info follows the palette, so its expected
    // value is computed from the same palette that kindColor receives.
    for (const Row& r : {Row{VantorStatusText::Kind::progress, "clock", QColor(0xFF, 0x95, 0x00)},
                         Row{VantorStatusText::Kind::error, "exclamationmark.triangle.fill", QColor(0xFF, 0x3B, 0x30)},
                         Row{VantorStatusText::Kind::info, "info.circle", VantorStyleTokens::secondary(palette)}}) {
        SCOPED_TRACE(r.icon);
        EXPECT_EQ(VantorStatusText::iconName(r.kind), QString::fromLatin1(r.icon));
        EXPECT_EQ(VantorStatusText::kindColor(r.kind, palette), r.color);
    }
    VantorStatusText text(QStringLiteral("긴 메시지"), VantorStatusText::Kind::info);
    EXPECT_EQ(text.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

TEST(ContentViews, CardPadsItsContent) {
    auto* content = new QLabel(QStringLiteral("내용"));
    VantorCard card(18, content);
    card.resize(300, 200);
    // A hidden widget gets no layout pass from resize() alone; without this call the label would
    // not yet have its padded position.
    card.layout()->activate();
    EXPECT_EQ(content->geometry().topLeft(), QPoint(18, 18));
    EXPECT_EQ(card.content(), content);
}
