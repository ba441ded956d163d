/*
 * Supplies tinted icons for symbol names by way of the desktop icon theme. A name is looked up in
 * a fixed table, the matching theme icon is loaded, and its shape is refilled with the wanted
 * colour at several sizes. label() puts one such icon into a fixed-size QLabel. A name that is not
 * in the table ends as an empty icon, not as an error.
 */
#include "VantorSuiteUI/VantorSymbols.h"

#include <QHash>
#include <QLabel>
#include <QPainter>

namespace VantorSymbols {

namespace {

// The table is built on the first call and shared afterwards. Several names may lead to one theme
// icon, as "book" and "book.closed" do.
const QHash<QString, QString>& symbolThemeNames() {
    static const QHash<QString, QString> map{
        {QStringLiteral("info.circle"), QStringLiteral("dialog-information-symbolic")},
        {QStringLiteral("gearshape"), QStringLiteral("emblem-system-symbolic")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("edit-find-symbolic")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("edit-clear-symbolic")},
        {QStringLiteral("doc.text.magnifyingglass"), QStringLiteral("edit-find-replace-symbolic")},
        {QStringLiteral("hand.wave"), QStringLiteral("face-smile-symbolic")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("emblem-ok-symbolic")},
        {QStringLiteral("lock"), QStringLiteral("changes-prevent-symbolic")},
        {QStringLiteral("doc.on.doc"), QStringLiteral("edit-copy-symbolic")},
        {QStringLiteral("square.and.arrow.down"), QStringLiteral("document-save-symbolic")},
        {QStringLiteral("externaldrive"), QStringLiteral("drive-harddisk-symbolic")},
        {QStringLiteral("doc.text.fill"), QStringLiteral("x-office-document-symbolic")},
        {QStringLiteral("book.closed"), QStringLiteral("accessories-dictionary-symbolic")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("dialog-warning-symbolic")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning-symbolic")},
        {QStringLiteral("clock"), QStringLiteral("document-open-recent-symbolic")},
        {QStringLiteral("calendar.badge.clock"), QStringLiteral("x-office-calendar-symbolic")},
        {QStringLiteral("square.stack"), QStringLiteral("view-list-symbolic")},
        {QStringLiteral("wand.and.stars"), QStringLiteral("tools-check-spelling-symbolic")},
        {QStringLiteral("book"), QStringLiteral("accessories-dictionary-symbolic")},
        {QStringLiteral("books.vertical"), QStringLiteral("folder-documents-symbolic")},
        {QStringLiteral("quote.bubble"), QStringLiteral("user-available-symbolic")},
        {QStringLiteral("sparkles"), QStringLiteral("starred-symbolic")},
        {QStringLiteral("rectangle.grid.3x2"), QStringLiteral("view-grid-symbolic")},
        {QStringLiteral("rectangle.split.2x1"), QStringLiteral("view-dual-symbolic")},
        {QStringLiteral("xmark.circle"), QStringLiteral("window-close-symbolic")},
        {QStringLiteral("text.cursor"), QStringLiteral("insert-text-symbolic")},
        {QStringLiteral("photo.badge.arrow.down"), QStringLiteral("insert-image-symbolic")},
    };
    return map;
}

}  // namespace

// Gives an empty string for a name the table does not hold.
QString themeName(const QString& symbolName) { return symbolThemeNames().value(symbolName); }

QIcon symbol(const QString& name, const QColor& color) {
    // hicolor is the bare fallback theme and cannot be counted on for these icons. Setting the
    // theme name affects the whole application, not just this icon.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    const QIcon source = QIcon::fromTheme(themeName(name));
    if (source.isNull()) return {};
    // Symbolic icons are drawn as masks and tinted, so they follow the palette.
    QIcon tinted;
    // Seven sizes at two pixel ratios give up to 14 pixmaps, so common sizes need no rescaling.
    // Size 16 at ratio 2.0, for instance, asks for 32 × 32 device pixels.
    for (int size : {12, 14, 16, 20, 24, 32, 48}) {
        for (qreal dpr : {1.0, 2.0}) {
            QPixmap pm = source.pixmap(QSize(size, size), dpr);
            if (pm.isNull()) continue;
            QPainter painter(&pm);
            // SourceIn keeps the alpha already in the pixmap and replaces its colour, so a
            // half-transparent edge pixel stays half transparent under an opaque colour.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            // pm.rect() is in device pixels while the painter works in logical ones, so at ratio
            // 2.0 the fill overshoots and is clipped; the icon is still fully covered.
            painter.fillRect(pm.rect(), color);
            // Ends painting before the icon takes its copy of the pixmap.
            painter.end();
            tinted.addPixmap(pm);
        }
    }
    return tinted;
}

// The parent owns the label; with a null parent the caller must delete it or hand it on.
QLabel* label(const QString& name, int size, const QColor& color, QWidget* parent) {
    auto* l = new QLabel(parent);
    // Rendered once, for the colour and pixel ratio at this moment; later palette or screen
    // changes do not redraw it. An unknown name leaves the label blank but still at its fixed
    // size.
    l->setPixmap(symbol(name, color).pixmap(QSize(size, size), l->devicePixelRatioF()));
    l->setFixedSize(size, size);
    l->setAccessibleName(QString());
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

}  // namespace VantorSymbols
