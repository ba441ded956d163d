/*
 * Gives the reader's screens their shared text styles, colours, busy row and yield. A style sets
 * pixel size and weight, while the font family and base colour come from the widget. Colours are
 * written into a label's own palette, so they are fixed at the moment of the call.
 */
#include "doctrine-ui/DoctrineDisciplineView/DoctrineViewSupport.h"

#include <QCoro/QCoroTimer>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QWidget>

namespace doctrine {

namespace {
double doctrineStylePixels(DoctrineViewTextStyle style) {
    switch (style) {
    case DoctrineViewTextStyle::caption: return 11;
    case DoctrineViewTextStyle::callout: return 13;
    case DoctrineViewTextStyle::body: return 14;
    // Same size as body; doctrineFont tells the two apart by weight.
    case DoctrineViewTextStyle::headline: return 14;
    case DoctrineViewTextStyle::title3: return 17;
    case DoctrineViewTextStyle::title2: return 20;
    }
    return 14;
}
}  // namespace

QFont doctrineFont(const QWidget* widget, DoctrineViewTextStyle style, bool bold) {
    // With no widget the application's default font is the base.
    QFont font = widget ? widget->font() : QFont();
    font.setPixelSize(int(doctrineStylePixels(style)));
    if (bold || style == DoctrineViewTextStyle::headline) font.setWeight(QFont::Bold);
    return font;
}

QColor doctrineSecondaryColor(const QWidget* widget) {
    QColor c = (widget ? widget->palette() : QPalette()).color(QPalette::WindowText);
    // The alpha is set, not multiplied, so making a label secondary twice leaves it at 0.62. The
    // hue is whatever WindowText holds now, including a colour set earlier on that label.
    c.setAlphaF(0.62);
    return c;
}

QLabel* doctrineLabel(const QString& text, QWidget* parent, DoctrineViewTextStyle style, bool bold) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    label->setFont(doctrineFont(label, style, bold));
    return label;
}

void doctrineSetColor(QLabel* label, const QColor& color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

void doctrineSetSecondary(QLabel* label) { doctrineSetColor(label, doctrineSecondaryColor(label)); }

qm::Task<void> doctrineYield() {
    // Even a zero timer fires from the event loop, so the caller resumes after control has gone
    // back to it.
    auto sleeping = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await sleeping;
}

QWidget* doctrineProgressRow(const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QProgressBar(row);
    // An equal minimum and maximum make QProgressBar show a busy indicator with no percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(120);
    bar->setAccessibleName(text);
    layout->addWidget(bar);
    layout->addWidget(doctrineLabel(text, row));
    layout->addStretch(1);
    return row;
}

}  // namespace doctrine
