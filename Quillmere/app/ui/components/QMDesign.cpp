#include "app/ui/components/QMDesign.h"

#include "suite-ui/VantorSymbols.h"
#include "platform/FontCatalog.h"
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QScreen>

namespace qm::QMDesign {

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

// The system blue: the palette's accent role when the theme gives a blue one, else the
// highlight colour, which desktop themes keep in their accent.
QColor accent(const QPalette& p) { return p.color(QPalette::Active, QPalette::Highlight); }
QColor canvas(const QPalette& p) { return p.color(QPalette::Window); }
QColor surface(const QPalette& p) { return p.color(QPalette::Base); }
QColor separator(const QPalette& p) { return withAlpha(p.color(QPalette::WindowText), 0.25); }
QColor border(const QPalette& p) {
    const QColor sep = separator(p);
    return withAlpha(sep, sep.alphaF() * 0.45);
}
QColor secondary(const QPalette& p) { return withAlpha(p.color(QPalette::WindowText), 0.55); }

QFont systemFont(double points, int weight) {
    QFont f = QApplication::font();
    FontCatalog::setPointSize(f, points);
    f.setWeight(QFont::Weight(weight));
    return f;
}

QFont monospacedFont(TextStyle style) {
    QFont f = font(style);
    // A Latin-only fixed font would borrow taller Hangul glyphs and crowd the lines.
    f.setFamilies({QStringLiteral("Noto Sans Mono CJK KR"), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    f.setStyleHint(QFont::Monospace);
    return f;
}

QFont font(TextStyle style, int weight) {
    double size = 13;
    int w = weight;
    switch (style) {
    case TextStyle::largeTitle: size = 26; break;
    case TextStyle::title: size = 22; break;
    case TextStyle::title2: size = 17; break;
    case TextStyle::title3: size = 15; break;
    case TextStyle::headline:
        size = 13;
        if (w == QFont::Normal) w = QFont::DemiBold;
        break;
    case TextStyle::body: size = 13; break;
    case TextStyle::callout: size = 12; break;
    case TextStyle::subheadline: size = 11; break;
    case TextStyle::footnote: size = 10; break;
    // Hangul at 10 pixels is hard to read; the captions stay one step larger.
    case TextStyle::caption: size = 11; break;
    case TextStyle::caption2: size = 10.5; break;
    }
    return systemFont(size, w);
}

// One symbol table for the whole program: the suite kit's.
QIcon symbol(const QString& name, const QColor& color) { return VantorSymbols::symbol(name, color); }

QLabel* symbolLabel(const QString& name, int size, const QColor& color, QWidget* parent) {
    return VantorSymbols::label(name, size, color, parent);
}

void identify(QWidget* w, const QString& identifier, const QString& accessibleName) {
    w->setObjectName(identifier);
    if (!accessibleName.isEmpty()) w->setAccessibleName(accessibleName);
}

QSize windowRoom(const QWidget* near) {
    // A title bar of the usual desktops (GNOME's is the tallest) and thin side borders.
    constexpr QSize frameAllowance(16, 56);
    const QScreen* screen = near ? near->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    return screen->availableGeometry().size() - frameAllowance;
}

QSize fittedToScreen(QSize preferred, const QWidget* near) {
    const QSize room = windowRoom(near);
    return room.isEmpty() ? preferred : preferred.boundedTo(room);
}

void fitSheet(QWidget* sheet) {
    if (QLayout* layout = sheet->layout()) layout->activate();
    const bool fixedWidth = sheet->minimumWidth() == sheet->maximumWidth();
    const int width = fixedWidth ? sheet->minimumWidth() : std::max(sheet->minimumWidth(), sheet->sizeHint().width());
    const int height = sheet->hasHeightForWidth() ? sheet->heightForWidth(width) : sheet->sizeHint().height();
    sheet->setFixedSize(width, std::max(height, sheet->minimumSizeHint().height()));
}

}  // namespace qm::QMDesign
