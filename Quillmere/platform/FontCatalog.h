#pragma once
// Installed font families, and the one place where a size in points becomes a font size.
// Here a point is a device-independent pixel, as on the platform the sizes come from.
#include <QFont>
#include <QStringList>
#include <memory>

namespace qm {

class FontCatalog {
public:
    virtual ~FontCatalog() = default;
    virtual QStringList families() const = 0;
    // Family names compare without regard to case, as fontconfig matches them.
    bool hasFamily(const QString& family) const;
    // Whether an installed face carries exactly this family name, asked of fontconfig for
    // that one name: nothing lists every installed family (which costs at start-up).
    static bool isInstalled(const QString& family);
    // Begins reading fontconfig's configuration and font caches on another thread (first
    // thing at start-up, while the application object is made); isInstalled waits for it.
    static void prepareInBackground();

    // Sets the font's size so that `points` device-independent pixels are drawn.
    static void setPointSize(QFont& font, double points);
    static QFont font(const QString& family, double points);
    static double pointSize(const QFont& font);  // the inverse of setPointSize
    // The family of the desktop's general interface font.
    static QString generalFamily();
};

// QFontDatabase (fontconfig) families.
std::unique_ptr<FontCatalog> makeSystemFontCatalog();

}  // namespace qm
