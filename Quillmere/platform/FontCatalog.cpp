/*
 * Answers which font families are installed and converts between device-independent pixels and
 * Qt's point sizes. The full family list comes from Qt, while the check for one name asks
 * fontconfig directly. That check first waits for the background read, if one was begun, so
 * beginning it early lets the read overlap other start-up work.
 */
#include "platform/FontCatalog.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <fontconfig/fontconfig.h>

#include <future>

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

// fontconfig's own configuration read, begun by prepareInBackground.
std::shared_future<void>& preparation() {
    static std::shared_future<void> ready;
    return ready;
}

class SystemFontCatalog final : public FontCatalog {
public:
    QStringList families() const override { return QFontDatabase::families(); }
};

}  // namespace

bool FontCatalog::hasFamily(const QString& family) const {
    return !family.isEmpty() && families().contains(family, Qt::CaseInsensitive);
}

void FontCatalog::prepareInBackground() {
    if (preparation().valid()) return;
    try {
        // The future has to be kept: one from std::async that is dropped blocks in its destructor
        // until the task ends, which would make this call synchronous.
        preparation() = std::async(std::launch::async, [] { FcInit(); }).share();
    } catch (const std::system_error&) {
        // No thread: fontconfig reads its configuration when first asked.
    }
}

bool FontCatalog::isInstalled(const QString& family) {
    // A second reader would not wait for the first but read everything again.
    if (preparation().valid()) preparation().wait();
    if (family.isEmpty()) return false;
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, nullptr);
    // Because case is ignored here, the loop below compares again exactly: asking for "arial" may
    // list "Arial" but does not count as found.
    FcFontSet* fonts = FcFontList(nullptr, pattern, properties);  // fontconfig compares without case
    bool found = false;
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
        FcChar8* value = nullptr;
        // A face can carry several family names, so n walks them until fontconfig reports no more.
        // The string belongs to the pattern and is not freed here.
        for (int n = 0; !found && FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &value) == FcResultMatch; ++n)
            found = QString::fromUtf8(reinterpret_cast<const char*>(value)) == family;
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(properties);
    FcPatternDestroy(pattern);
    return found;
}

void FontCatalog::setPointSize(QFont& font, double points) {
    // At 96 dpi, 12 becomes 9 typographic points, which Qt draws as 12 pixels. Zero or a negative
    // size leaves the font as it was.
    if (points > 0) font.setPointSizeF(points * 72.0 / logicalDpi());
}

QFont FontCatalog::font(const QString& family, double points) {
    QFont f(family);
    setPointSize(f, points);
    return f;
}

double FontCatalog::pointSize(const QFont& font) {
    if (font.pointSizeF() > 0) return font.pointSizeF() * logicalDpi() / 72.0;
    // Qt reports -1 points for a font sized in pixels, and that size already is in the unit
    // returned.
    return font.pixelSize();
}

QString FontCatalog::generalFamily() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

std::unique_ptr<FontCatalog> makeSystemFontCatalog() {
    return std::make_unique<SystemFontCatalog>();
}

}  // namespace qm
