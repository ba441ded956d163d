/*
 * Maps colours to Korean labels and tells which one needs a border. The switch has no default, so
 * compilers can warn when a new colour is unhandled; a value outside the enumeration yields a null
 * string.
 */
#include "CCLiturgicalColor.h"

QString displayName(CCLiturgicalColor color) {
    switch (color) {
    case CCLiturgicalColor::white: return QStringLiteral(u"흰색");
    case CCLiturgicalColor::green: return QStringLiteral(u"녹색");
    case CCLiturgicalColor::purple: return QStringLiteral(u"보라색");
    case CCLiturgicalColor::red: return QStringLiteral(u"적색");
    case CCLiturgicalColor::black: return QStringLiteral(u"검정색");
    case CCLiturgicalColor::notProvided: return QStringLiteral(u"미제공");
    }
    return {};
}

bool requiresBorder(CCLiturgicalColor color) { return color == CCLiturgicalColor::white; }
