#include "suite-ui/VantorStyleTokens.h"

QColor VantorStyleTokens::withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

QColor VantorColorToken::resolve(const QPalette& palette) const {
    QColor c = palette.color(QPalette::Active, m_role);
    c.setAlphaF(float(c.alphaF() * m_opacity));
    return c;
}

// The separator is the text colour at a quarter, then halved by the token's opacity.
VantorStyleTokens::VantorStyleTokens()
    : accent(QPalette::Highlight, 1.0),
      canvas(QPalette::Window, 1.0),
      surface(QPalette::Base, 1.0),
      separator(QPalette::WindowText, 0.25 * 0.5) {}

const VantorStyleTokens& VantorStyleTokens::shared() {
    static const VantorStyleTokens tokens;  // thread-safe first use
    return tokens;
}

QColor VantorStyleTokens::secondary(const QPalette& palette) {
    return withAlpha(palette.color(QPalette::WindowText), 0.55);
}
