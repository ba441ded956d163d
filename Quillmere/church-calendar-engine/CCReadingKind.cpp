/*
 * Maps reading kinds to Korean labels; a value matching no case falls past the switch to a null
 * string.
 */
#include "CCReadingKind.h"

QString displayName(CCReadingKind kind) {
    switch (kind) {
    case CCReadingKind::first: return QStringLiteral(u"구약·사도행전");  // U+00B7 MIDDLE DOT
    case CCReadingKind::psalm: return QStringLiteral(u"시편");
    case CCReadingKind::epistle: return QStringLiteral(u"서신서");
    case CCReadingKind::gospel: return QStringLiteral(u"복음서");
    }
    return {};
}
