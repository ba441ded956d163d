#include "app/ui/sermon/SermonCardParts.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace qm::SermonCardParts {

using namespace QMDesign;

namespace {

// A style sheet on the box makes Qt's style sheet style take over its viewport's fill (the
// viewport's own fill off, a styled one on). The style then keeps a render-rule cache entry
// for every viewport it painted that way, never dropped (a viewport is no widget it styles),
// and a preview builds a new box every time: some 1 KiB an operation, for the whole session.
// Without a background in the sheet, the style fills that viewport with the palette's base
// colour, as the viewport's own fill does, so the viewport gets its own fill back each time
// the style has been at the box.
class PreviewTextBox : public QPlainTextEdit {
protected:
    bool event(QEvent* event) override {
        const bool handled = QPlainTextEdit::event(event);
        if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
            viewport()->setAttribute(Qt::WA_StyledBackground, false);
            viewport()->setAutoFillBackground(true);
        }
        return handled;
    }
};

}  // namespace

QLabel* caption(const QString& text) {
    auto* l = new QMLabel(text, TextStyle::subheadline);
    l->setFont(QMDesign::font(TextStyle::subheadline, QFont::DemiBold));
    return l;
}

QPushButton* iconButton(const QString& text, const QString& icon, bool prominent, const QString& id) {
    // The default button is drawn in the button colour, not filled, so its icon takes the text colour.
    auto* b = new QPushButton(text);
    b->setIcon(symbol(icon, b->palette().color(QPalette::ButtonText)));
    identify(b, id, text);
    if (prominent) b->setDefault(true);
    return b;
}

QHBoxLayout* boxTitleRow(const QPalette& palette, const QString& icon, const QString& title, QWidget* trailing) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(symbolLabel(icon, 14, palette.color(QPalette::WindowText)));
    row->addWidget(caption(title));
    row->addStretch(1);
    row->addWidget(trailing);
    return row;
}

QPlainTextEdit* previewText() {
    return new PreviewTextBox;
}

QLabel* badge(const QString& text) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(QMDesign::font(TextStyle::caption2, QFont::DemiBold));
    l->setStyleSheet(QStringLiteral("QLabel{color:#1a6fd6;background:rgba(26,111,214,31);border-radius:9px;padding:3px 8px;}"));
    return l;
}

QToolButton* closeButton(const QPalette& palette, std::function<void()> onClose) {
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("sermon.preview.close"));
    b->setAutoRaise(true);
    b->setIcon(symbol(QStringLiteral("xmark.circle.fill"), secondary(palette)));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(QStringLiteral("미리보기 닫기"));
    b->setAccessibleName(QStringLiteral("미리보기 닫기"));
    QObject::connect(b, &QToolButton::clicked, b, [onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
    return b;
}

QString hymnImageIdentity(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace qm::SermonCardParts
