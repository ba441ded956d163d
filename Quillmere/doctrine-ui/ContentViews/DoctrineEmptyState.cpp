/*
 * Builds a centred notice from a drawn book symbol, a title and a detail text, one above the
 * other.
 */
#include "doctrine-ui/ContentViews/DoctrineEmptyState.h"

#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace doctrine {

DoctrineEmptyState::DoctrineEmptyState(const QString& title, const QString& detail, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);
    // Together with the stretch at the end, this shares out the spare height and keeps the content
    // in the middle.
    layout->addStretch(1);
    auto label = [this](const QString& text, const QFont& font) {
        auto* l = new QLabel(this);
        // Set before the text, so that markup in a title or detail is shown as typed.
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
        l->setFont(font);
        l->setAlignment(Qt::AlignHCenter);
        l->setWordWrap(true);
        l->setAccessibleName(text);
        return l;
    };
    // A closed book, drawn: no image file to ship.
    auto* symbol = new QLabel(this);
    QPixmap book(28, 32);
    book.fill(Qt::transparent);
    {
        // The enclosing braces end the painter before the pixmap is handed to the label.
        QPainter p(&book);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette().color(QPalette::PlaceholderText), 2);
        p.setPen(pen);
        // The 2-pixel pen reaches 1 pixel past the outline, so the ink spans 2 to 26 across and 1
        // to 31 down, inside the 28 by 32 pixmap.
        p.drawRoundedRect(QRectF(3, 2, 22, 28), 3, 3);
        p.drawLine(QPointF(8, 2), QPointF(8, 30));
    }
    symbol->setPixmap(book);
    symbol->setAlignment(Qt::AlignHCenter);
    symbol->setAccessibleName(QStringLiteral("닫힌 책"));
    layout->addWidget(symbol);
    layout->addWidget(label(title, DoctrineTextStyle::systemFont(15, QFont::DemiBold)));
    QLabel* d = label(detail, DoctrineTextStyle::systemFont(13));
    d->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(d);
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

}  // namespace doctrine
