// Every reading-view state (full and compact), the status-line states and the four content
// views on one page, in a light and a dark palette. With QM_SCREENSHOT_DIR set the pages are
// saved there for looking at (run under Xvfb with QT_QPA_PLATFORM=xcb).
#include "suite-ui/VantorCard.h"
#include "suite-ui/VantorEmptyState.h"
#include "suite-ui/VantorOperationStatusView.h"
#include "suite-ui/VantorSectionHeader.h"
#include "suite-ui/VantorStatusText.h"
#include "suite-ui/VantorTextStyle.h"
#include "suite-ui/VantorTopReadingCompactView.h"
#include "suite-ui/VantorTopReadingView.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using Snapshot = VantorTopReadingSnapshot;

// Setting a role without naming a colour group applies it to active, inactive and disabled alike,
// so the pages look the same whether or not their window has focus.
QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x26, 0x26, 0x28));
    p.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::Base, QColor(0x32, 0x32, 0x35));
    p.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3D));
    p.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::Highlight, QColor(0x0A, 0x84, 0xFF));
    return p;
}

// Wraps a view in a box with its caption above it and returns the box, which the caller still has
// to place in a layout. The box belongs to the given parent and owns both the caption and the
// view, so deleting the page deletes all of them.
QWidget* captioned(const QString& caption, QWidget* view, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(new VantorLabel(caption, VantorText::font(VantorTextStyle::caption), VantorLabel::Tone::secondary,
                                 VantorLabel::Lines::one, box));
    // Views arrive here without a parent; this hands their ownership to the box.
    view->setParent(box);
    l->addWidget(view);
    return box;
}

// Builds a grid with one row per state, the full view in column 0 and the compact view in column
// 1, both made from the same snapshot so that they can be compared side by side.
QWidget* readingPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout(page);
    // The line breaks in the passage give the ready state three lines of text, which makes its row
    // show a multi-line reading rather than a single verse.
    const VantorTopReadingContent verse(QStringLiteral("개역한글"), QStringLiteral("오늘의 말씀"), QStringLiteral("p"),
                                        QStringLiteral("f"), true, true,
                                        QStringLiteral("항상 기뻐하라\n쉬지 말고 기도하라\n범사에 감사하라"),
                                        QStringLiteral("데살로니가전서 5:16-18"), QStringLiteral("개역한글"), 15);
    const std::vector<std::pair<QString, Snapshot>> states{
        {QStringLiteral("ready"), Snapshot::ready(verse)},
        {QStringLiteral("failed"), Snapshot::failed(QStringLiteral("개역한글 번역 자료를 준비하지 못했습니다."))},
        {QStringLiteral("unavailable"), Snapshot::unavailable(QStringLiteral("표시할 말씀 본문이 없습니다."))},
        {QStringLiteral("preparing"), Snapshot::preparing()},
    };
    int row = 0;
    for (const auto& [name, snapshot] : states) {
        // The actions do nothing because the gallery never clicks; one lambda fills the three
        // callbacks of the full view and the four of the compact one.
        const auto act = [] {};
        grid->addWidget(captioned(QStringLiteral("full · ") + name, new VantorTopReadingView(snapshot, act, act, act), page), row, 0);
        grid->addWidget(captioned(QStringLiteral("compact · ") + name,
                                  new VantorTopReadingCompactView(snapshot, act, act, act, act), page),
                        row, 1);
        ++row;
    }
    return page;
}

// Stacks one status line for each listed status, then the content views, in a single column. Every
// widget is parented to the page directly or through the widget that holds it.
QWidget* statusPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    // Each view gets an action, even an empty one, because the cancel button appears only when the
    // status allows cancelling and an action is present. Here that is the progress line alone.
    for (const VantorOperationStatus& s :
         {VantorOperationStatus::progress(QStringLiteral("스크리벨에 붙이는 중"), true),
          VantorOperationStatus::success(QStringLiteral("붙였습니다"), VantorCompletionEvidence::hostConfirmed),
          VantorOperationStatus::sentUnconfirmed(QStringLiteral("보냈습니다"), QStringLiteral("문서에서 삽입 결과를 확인해 주세요.")),
          VantorOperationStatus::error(QStringLiteral("붙이지 못했습니다"), QStringLiteral("스크리벨을 찾지 못했습니다.")),
          VantorOperationStatus::idle(), VantorOperationStatus::cancelling(), VantorOperationStatus::cancelled()})
        column->addWidget(new VantorOperationStatusView(
            s, [] {}, page));
    // A subtitle is passed so that the header is drawn with both of its lines.
    column->addWidget(new VantorSectionHeader(QStringLiteral("교회력과 성서일과"),
                                              QStringLiteral("2026 오프라인 교회력 표시와 상단 오늘의 말씀에 사용할 성구 방식을 정합니다."), page));
    column->addWidget(new VantorCard(18, new VantorLabel(QStringLiteral("카드 안의 내용"), VantorText::font(VantorTextStyle::body)), page));
    column->addWidget(new VantorStatusText(QStringLiteral("교회력을 불러오는 중입니다."), VantorStatusText::Kind::progress, page));
    column->addWidget(new VantorStatusText(QStringLiteral("교회력 자료를 확인하지 못했습니다."), VantorStatusText::Kind::error, page));
    column->addWidget(new VantorStatusText(QStringLiteral("성서일과는 선택한 역본으로 표시됩니다."), VantorStatusText::Kind::info, page));
    column->addWidget(new VantorEmptyState(QStringLiteral("표시할 항목이 없습니다"),
                                           QStringLiteral("자료 팩을 설치하면 더 많은 번역본을 사용할 수 있습니다."),
                                           QStringLiteral("book.closed"), page));
    return page;
}

}  // namespace

// Lays out four windows, two pages in two palettes, and requires only that each ends up with a
// height. How the pages look is left to whoever opens the saved images.
TEST(KitGallery, EveryStateLaysOutInLightAndDark) {
    // An unset variable gives an empty string, which turns saving off; the windows are still built
    // and shown.
    const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    for (const bool dark : {false, true}) {
        // Both page functions take and return a QWidget pointer, so the braced list deduces one
        // pair type. A page function with another signature would not compile in this list.
        for (const auto& [name, make] : {std::pair{QStringLiteral("reading"), &readingPage},
                                         std::pair{QStringLiteral("status"), &statusPage}}) {
            QWidget window;
            window.setAutoFillBackground(true);
            // The light pass sets no palette and so uses the application's own. The dark one is
            // set before the page is built, and views created without a parent pick it up once
            // they are placed under the window.
            if (dark) window.setPalette(darkPalette());
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(make(&window));
            // The height hint is read after the page is added, since before that the layout would
            // be empty and the hint would not cover the page.
            window.resize(1000, window.sizeHint().height());
            window.show();
            // Delivers the pending show, layout and paint events, so that the height check and the
            // grab see a settled window.
            QApplication::processEvents();
            EXPECT_GT(window.height(), 0);
            if (!dir.isEmpty()) {
                QDir().mkpath(dir);
                // The name combines page and palette, as in kit-reading-dark.png, so one run gives
                // four separate files and a later run into the same directory replaces them.
                window.grab().save(dir + QStringLiteral("/kit-") + name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")) +
                                   QStringLiteral(".png"));
            }
        }
    }
}
