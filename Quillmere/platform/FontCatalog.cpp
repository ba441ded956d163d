#include "platform/FontCatalog.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace qm {
namespace {

// Qt turns points into pixels with the logical DPI (pixels = points * dpi / 72).
double logicalDpi() {
    if (auto* screen = QGuiApplication::primaryScreen()) {
        const double dpi = screen->logicalDotsPerInchY();
        if (dpi > 0) return dpi;
    }
    return 96.0;
}

class SystemFontCatalog final : public FontCatalog {
public:
    QStringList families() const override { return QFontDatabase::families(); }
};

}  // namespace

bool FontCatalog::hasFamily(const QString& family) const {
    return !family.isEmpty() && families().contains(family, Qt::CaseInsensitive);
}

void FontCatalog::setPointSize(QFont& font, double points) {
    if (points > 0) font.setPointSizeF(points * 72.0 / logicalDpi());
}

QFont FontCatalog::font(const QString& family, double points) {
    QFont f(family);
    setPointSize(f, points);
    return f;
}

double FontCatalog::pointSize(const QFont& font) {
    if (font.pointSizeF() > 0) return font.pointSizeF() * logicalDpi() / 72.0;
    return font.pixelSize();
}

QString FontCatalog::generalFamily() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

std::unique_ptr<FontCatalog> makeSystemFontCatalog() {
    return std::make_unique<SystemFontCatalog>();
}

}  // namespace qm
