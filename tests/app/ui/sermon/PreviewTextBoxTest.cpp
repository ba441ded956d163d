// The preview's text box under the cards' style sheets: the sheet sets its border and padding,
// and its viewport fills itself with the palette's base colour, after the first show and after
// the sheet changes, so Qt's style sheet style never paints (nor keeps anything of) a viewport.
#include "app/ui/sermon/SermonCardParts.h"

#include "../EventWaits.h"
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace qm;
using test::waitUntil;

namespace {

const QColor kBase(0xf0, 0xe0, 0xd0);
const QColor kWindow(0x20, 0x40, 0x60);

}  // namespace

TEST(PreviewTextBox, ItsViewportFillsItselfUnderEitherCardsSheetAndAfterTheSheetChanges) {
    // The application's palette (a style sheet keeps a widget's own palette from its children).
    const QPalette before = QApplication::palette();
    const std::shared_ptr<void> restore(nullptr, [&](void*) { QApplication::setPalette(before); });
    QPalette palette = before;
    palette.setColor(QPalette::Window, kWindow);
    palette.setColor(QPalette::Base, kBase);
    QApplication::setPalette(palette);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QPlainTextEdit* box = SermonCardParts::previewText();
    box->setReadOnly(true);
    layout->addWidget(box);
    box->setStyleSheet(QStringLiteral("QPlainTextEdit{border:1px solid rgba(0,0,0,40);border-radius:6px;padding:10px;}"));
    window.resize(320, 200);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return box->isVisible() && box->testAttribute(Qt::WA_WState_Polished); }));

    // The text preview's sheet, then the hymn's: border and padding inset the viewport.
    for (const auto& [sheet, inset] : {std::pair{QString(), 11}, std::pair{QStringLiteral("QPlainTextEdit{border:1px solid rgba(0,0,0,40);border-radius:6px;padding:5px;}"), 6}}) {
        SCOPED_TRACE(inset);
        if (!sheet.isEmpty()) box->setStyleSheet(sheet);
        ASSERT_TRUE(waitUntil([&] { return box->viewport()->geometry().topLeft() == QPoint(inset, inset); }))
            << box->viewport()->geometry().x();
        EXPECT_FALSE(box->viewport()->testAttribute(Qt::WA_StyledBackground));
        EXPECT_TRUE(box->viewport()->autoFillBackground());
        const QImage image = window.grab().toImage();
        const QPoint inside = box->viewport()->mapTo(&window, QPoint(box->viewport()->width() - 4, box->viewport()->height() - 4));
        EXPECT_EQ(image.pixelColor(inside * image.devicePixelRatio()), kBase);
        // Beside the box: the window's own colour.
        EXPECT_EQ(image.pixelColor(QPoint(2, 2) * image.devicePixelRatio()), kWindow);
    }
}
