/*
 * Derives fonts from the application's font, changing only size and weight, and builds the
 * search-hit format on top of them.
 */
#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"

#include "platform/FontCatalog.h"

#include <QGuiApplication>

namespace doctrine {

QFont DoctrineTextStyle::systemFont(double points, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    qm::FontCatalog::setPointSize(font, points);
    font.setWeight(weight);
    return font;
}

QColor DoctrineTextStyle::orange() { return QColor(255, 149, 0); }

QTextCharFormat DoctrineTextStyle::hitFormat(double points) {
    QTextCharFormat format;
    // FontPropertiesAll also stores properties the font never set explicitly.
    format.setFont(systemFont(points, QFont::Bold), QTextCharFormat::FontPropertiesAll);
    format.setForeground(orange());
    return format;
}

}  // namespace doctrine
