/*
 * Builds one font from a family name and a point size, checking that the family exists before
 * asking the catalogue for it.
 */
#include "app/ui/shell/header/HeaderFont.h"

#include "app/ui/components/QMDesign.h"
#include "platform/FontCatalog.h"
#include <QFontDatabase>

namespace qm::HeaderFont {

QFont make(const QString& family, double points) {
    if (family.isEmpty() || !QFontDatabase::hasFamily(family)) return QMDesign::systemFont(points);
    QFont f = FontCatalog::font(family, points);
    // Overrides whatever weight and slant the catalogue's font came with.
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    return f;
}

}  // namespace qm::HeaderFont
