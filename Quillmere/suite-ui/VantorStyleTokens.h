#pragma once
// The suite's design values. The colour tokens are made once (safe against concurrent first
// use) and name a palette role; they are read from the widget's palette when painting, so a
// light/dark change recolours everything without rebuilding the tokens. Lengths in points.
#include <QColor>
#include <QPalette>

class VantorColorToken {
public:
    constexpr VantorColorToken(QPalette::ColorRole role, double opacity) : m_role(role), m_opacity(opacity) {}
    QColor resolve(const QPalette& palette) const;
    QPalette::ColorRole role() const { return m_role; }
    double opacity() const { return m_opacity; }

private:
    QPalette::ColorRole m_role;
    double m_opacity;
};

class VantorStyleTokens {
public:
    static const VantorStyleTokens& shared();

    const VantorColorToken accent;     // the system blue (the palette's highlight)
    const VantorColorToken canvas;     // the window background
    const VantorColorToken surface;    // the control background
    const VantorColorToken separator;  // the separator colour at opacity 0.5

    static constexpr double cardRadius = 14;
    static constexpr double cardPadding = 18;
    static constexpr double contentSpacing = 16;
    static constexpr double compactSidebarWidth = 220;
    static constexpr double previewWidth = 960;

    // Secondary text and symbols.
    static QColor secondary(const QPalette& palette);
    static QColor withAlpha(QColor c, double alpha);

private:
    VantorStyleTokens();
};
